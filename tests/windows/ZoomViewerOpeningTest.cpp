/*
 * Tests how the main window opens its zoom viewer: through the start-up key, a left press on the
 * preview, or the Anteprima action on F5. The viewer disables the main window while open and shows
 * the signed picture. Closing it re-enables the window, the next open builds a viewer for the
 * current picture, and closing the main window destroys an open viewer.
 */
#include "MainWindowFixture.h"
#include "windows/ZoomViewer.h"

#include <QAction>
#include <QLabel>

namespace {

TEST_F(MainWindowFixture, StartUpKeyOpensTheViewerThroughAnteprima)
{
    make();
    form->show();
    form->activateWindow();
    // The viewer appears only after the window is shown and active, so the test polls for it
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->viewer() != nullptr; }));
    EXPECT_TRUE(form->viewer()->isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(form->viewer()->picture(), form->signedPicture());
    form->viewer()->close();
    EXPECT_TRUE(form->isEnabled());
    // Closing the viewer plays close.wav as the last sound.
    EXPECT_EQ(sounds.played.last(), QStringLiteral("close.wav"));
}

TEST_F(MainWindowFixture, LeftPressOnThePreviewOpensTheViewerOtherButtonsDoNot)
{
    MainWindow &form = make();
    showInner(1016, 563);
    ASSERT_EQ(form.viewer(), nullptr);
    ASSERT_TRUE(form.isEnabled());

    QTest::mouseClick(ui().previewLabel, Qt::RightButton, {}, {5, 5});
    QTest::mouseClick(ui().previewLabel, Qt::MiddleButton, {}, {5, 5});
    // Right and middle presses leave the window as it was, with no viewer and still enabled.
    EXPECT_EQ(form.viewer(), nullptr);
    EXPECT_TRUE(form.isEnabled());

    QTest::mouseClick(ui().previewLabel, Qt::LeftButton, {}, {5, 5});
    ASSERT_NE(form.viewer(), nullptr);
    EXPECT_TRUE(form.viewer()->isVisible());
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(form.viewer()->picture(), form.signedPicture());
}

TEST_F(MainWindowFixture, AnteprimaOpensTheViewerAfreshAfterEachClose)
{
    MainWindow &form = make();
    showInner(1016, 563);
    ASSERT_EQ(form.viewer(), nullptr);
    ASSERT_TRUE(form.isEnabled());
    ASSERT_EQ(ui().actionPreview->text().remove(QLatin1Char('&')), QStringLiteral("Anteprima"));
    EXPECT_EQ(ui().actionPreview->shortcut(), QKeySequence(Qt::Key_F5));

    ui().actionPreview->trigger();
    // The QPointer turns null when the viewer is deleted, so it can detect destruction.
    QPointer<ZoomViewer> first = form.viewer();
    ASSERT_NE(first, nullptr);
    const QImage before = first->picture();
    first->close();
    // Deletion may be deferred, so the test waits for the pointer to clear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    EXPECT_TRUE(form.isEnabled());

    // A changed signature shows in the next viewer, map included.
    ui().signatureLineEdit->setText(QStringLiteral("altra firma, ben visibile"));
    ASSERT_NE(form.signedPicture(), before);
    ui().actionPreview->trigger();
    ASSERT_NE(form.viewer(), nullptr);
    EXPECT_EQ(form.viewer()->picture(), form.signedPicture());
    // The map must match one built from the new picture, which shows the viewer was built afresh
    // and not reused.
    EXPECT_EQ(form.viewer()->cleanMap(), ZoomViewer::buildMap(form.signedPicture(), {117, 102}));
}

TEST_F(MainWindowFixture, ClosingTheMainWindowTakesAnOpenViewerAlong)
{
    MainWindow &form = make();
    showInner(1016, 563);
    ASSERT_EQ(form.viewer(), nullptr);
    ASSERT_TRUE(form.isEnabled());
    ui().actionPreview->trigger();
    QPointer<ZoomViewer> viewer = form.viewer();
    ASSERT_NE(viewer, nullptr);
    form.close();
    // Deleting the fixture's window must take the viewer with it, which the cleared pointer
    // confirms.
    this->form.reset();
    EXPECT_TRUE(viewer.isNull());
}

} // namespace
