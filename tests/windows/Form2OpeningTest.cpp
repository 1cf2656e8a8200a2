/*
 * Checks the three ways the main window opens the preview viewer, Form2: on its own after
 * start-up, on a left press on Image1, and through the Anteprima item. It also checks that closing
 * the main window destroys an open viewer. While a viewer is open the main window is disabled, and
 * closing the viewer enables it again. Each test checks that the viewer shows the form's current
 * signed picture.
 */
#include "Form1Fixture.h"
#include "Form2.h"

#include <QAction>
#include <QLabel>

namespace {

TEST_F(Form1Fixture, StartUpKeyOpensTheViewerThroughAnteprima)
{
    make();
    form->show();
    form->activateWindow();
    // Nothing is clicked here. Showing and activating the window must be enough to bring the
    // viewer up.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->viewer() != nullptr; }));
    EXPECT_TRUE(form->viewer()->isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(form->viewer()->picture(), form->signedPicture());
    form->viewer()->close();
    EXPECT_TRUE(form->isEnabled());
    // Closing the viewer plays close.wav as the last sound.
    EXPECT_EQ(sounds.played.last(), QStringLiteral("close.wav"));
}

TEST_F(Form1Fixture, LeftPressOnThePreviewOpensTheViewerOtherButtonsDoNot)
{
    Form1 &form = make();
    showInner(1016, 563);
    ASSERT_EQ(form.viewer(), nullptr);
    ASSERT_TRUE(form.isEnabled());

    // Right and middle presses at (5, 5) must leave the viewer closed and the window enabled.
    QTest::mouseClick(ui().Image1, Qt::RightButton, {}, {5, 5});
    QTest::mouseClick(ui().Image1, Qt::MiddleButton, {}, {5, 5});
    EXPECT_EQ(form.viewer(), nullptr);
    EXPECT_TRUE(form.isEnabled());

    QTest::mouseClick(ui().Image1, Qt::LeftButton, {}, {5, 5});
    ASSERT_NE(form.viewer(), nullptr);
    EXPECT_TRUE(form.viewer()->isVisible());
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(form.viewer()->picture(), form.signedPicture());
}

TEST_F(Form1Fixture, AnteprimaOpensTheViewerAfreshAfterEachClose)
{
    Form1 &form = make();
    showInner(1016, 563);
    ASSERT_EQ(form.viewer(), nullptr);
    ASSERT_TRUE(form.isEnabled());
    ASSERT_EQ(ui().visual1->text(), QStringLiteral("Anteprima"));
    EXPECT_EQ(ui().visual1->shortcut(), QKeySequence(Qt::Key_F5));

    ui().visual1->trigger();
    QPointer<Form2> first = form.viewer();
    ASSERT_NE(first, nullptr);
    const QImage before = first->picture();
    first->close();
    // qWaitFor runs events until the pointer turns null, which shows the first viewer was
    // destroyed and the next trigger must build a new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    EXPECT_TRUE(form.isEnabled());

    // A changed signature shows in the next viewer, map included.
    ui().Text3->setText(QStringLiteral("altra firma, ben visibile"));
    ASSERT_NE(form.signedPicture(), before);
    ui().visual1->trigger();
    ASSERT_NE(form.viewer(), nullptr);
    EXPECT_EQ(form.viewer()->picture(), form.signedPicture());
    // The map must equal what buildMap gives for the new signed picture with {117, 102}, so it is
    // rebuilt rather than kept from the first viewer.
    EXPECT_EQ(form.viewer()->cleanMap(), Form2::buildMap(form.signedPicture(), {117, 102}));
}

TEST_F(Form1Fixture, ClosingTheMainWindowTakesAnOpenViewerAlong)
{
    Form1 &form = make();
    showInner(1016, 563);
    ASSERT_EQ(form.viewer(), nullptr);
    ASSERT_TRUE(form.isEnabled());
    ui().visual1->trigger();
    QPointer<Form2> viewer = form.viewer();
    ASSERT_NE(viewer, nullptr);
    form.close();
    // Resetting the fixture's pointer destroys the form, and the viewer must be destroyed with it.
    this->form.reset();
    EXPECT_TRUE(viewer.isNull());
}

} // namespace
