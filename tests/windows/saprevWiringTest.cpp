/*
 * Checks how the main window opens the save-preview dialog and gets control back. Each of the
 * three ways (button, menu action, F3) must play the beep and disable the form. Each must also
 * open the dialog with its scroll bar at 90, showing the signed picture scaled to the label.
 * Closing the dialog must re-enable the form, and closing the form must close a dialog that is
 * still open.
 */
#include "Form1Fixture.h"

#include "saprev.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>

// How the main window opens the save-preview dialog and gets it back.

namespace {

// Returns the first visible saprev among the top-level windows, or null. Hidden ones are skipped,
// so a dialog that was closed but not yet deleted does not count.
saprev *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<saprev *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST_F(Form1Fixture, ButtonMenuAndF3OpenTheDialogOnTheSignedPicture)
{
    make();
    form->show();
    QApplication::processEvents();
    closeStartUpViewer();
    // Whatever the start-up key opened is not under test here.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != form.get() && w->isVisible())
            w->close();
    QApplication::processEvents();
    ASSERT_TRUE(form->isEnabled());
    ASSERT_EQ(openDialog(), nullptr);

    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(ui().CommandButton2, Qt::LeftButton); },
        [&] { ui().file2->trigger(); },
        [&] {
            form->activateWindow();
            QTest::keyClick(form.get(), Qt::Key_F3);
        },
    };
    for (const auto &open : ways) {
        // Cleared on each pass so that each way's cue is checked on its own.
        sounds.played.clear();
        open();
        saprev *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(sounds.played, QStringList{"beep.wav"});
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(dialog->findChild<QScrollBar *>("hscroll1")->value(), 90);
        const QImage shown = dialog->findChild<QLabel *>("Image1")->pixmap().toImage();
        // The expected image is stretched to the shown size without keeping the aspect ratio. Both
        // images are then compared in RGB32, so a difference in pixel format alone does not fail
        // the test.
        const QImage expected = form->signedPicture().scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation);
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  expected.convertToFormat(QImage::Format_RGB32));
        dialog->close();
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(Form1Fixture, ClosingTheMainWindowClosesTheOpenDialog)
{
    make();
    form->show();
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != form.get() && w->isVisible())
            w->close();
    QTest::mouseClick(ui().CommandButton2, Qt::LeftButton);
    ASSERT_NE(openDialog(), nullptr);

    form->close();

    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(form->isVisible());
}
