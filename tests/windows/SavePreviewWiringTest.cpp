/*
 * Drives the main-window fixture to check that the save button, the save action and F3 each open a
 * visible save-preview dialog. Each way must play one beep, disable the main window, start the
 * quality bar at 90 and show a preview close to the signed picture. Closing the dialog must
 * re-enable the window. A second test checks that closing the main window also closes an open
 * dialog. openDialog finds the dialog by scanning the top-level widgets.
 */
#include "MainWindowFixture.h"

#include "windows/SavePreviewDialog.h"
#include "ui_SavePreviewDialog.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>

// How the main window opens the save-preview dialog and gets it back.

namespace {

// Only a visible dialog counts, so a closed dialog that still exists as a widget is not mistaken
// for an open one.
SavePreviewDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<SavePreviewDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST_F(MainWindowFixture, ButtonMenuAndF3OpenTheDialogOnTheSignedPicture)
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
    // The window must start enabled, because the test treats a disabled window as proof that the
    // dialog took over.
    ASSERT_TRUE(form->isEnabled());
    ASSERT_EQ(openDialog(), nullptr);

    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(ui().saveButton, Qt::LeftButton); },
        [&] { ui().actionSave->trigger(); },
        [&] {
            form->activateWindow();
            // The main window is activated first so that the F3 key press reaches it as the active
            // window.
            QTest::keyClick(form.get(), Qt::Key_F3);
        },
    };
    for (const auto &open : ways) {
        // Clearing the recorded sounds makes each way prove exactly one beep of its own.
        sounds.played.clear();
        open();
        SavePreviewDialog *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(sounds.played, QStringList{"beep.wav"});
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(dialog->controls()->qualityScrollBar->value(), 90);
        const QImage shown = dialog->controls()->previewLabel->pixmap().toImage();
        const QImage expected = form->signedPicture()
                                    .scaled(shown.size(), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        // The preview is the picture coded at 90: close to it, not equal.
        const QImage got = shown.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(got.size(), expected.size());
        double total = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b));
            }
        // This is the mean absolute difference per channel. For example, a total of 120000 over a
        // 100x100 image gives 120000 / 30000 = 4, which would fail.
        EXPECT_LT(total / (3.0 * got.width() * got.height()), 4.0);
        dialog->close();
        // Closing the dialog hands control back to the main window each time, so the next way
        // starts from the same state.
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(MainWindowFixture, ClosingTheMainWindowClosesTheOpenDialog)
{
    make();
    form->show();
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != form.get() && w->isVisible())
            w->close();
    QTest::mouseClick(ui().saveButton, Qt::LeftButton);
    ASSERT_NE(openDialog(), nullptr);

    form->close();

    // After the main window closes, no visible dialog may be left.
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(form->isVisible());
}
