/*
 * Checks the frame through the main window. Applying a frame of width c grows the picture by c in
 * each dimension, draws a band c wide all round, and shrinks the photograph by c to fit inside it.
 * Removing the frame gives back the exact earlier pictures. The tests also cover how the width bar
 * and the colour button drop the frame while the "Colore cornice" item keeps it, the menu check,
 * the placement of the signature and the saved file. Every test builds the window with make() and
 * never shows it.
 */
#include "MainWindowFixture.h"
#include "PictureDifference.h"

#include "windows/SavePreviewDialog.h"
#include "ui_SavePreviewDialog.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

// The frame as the main window applies and removes it through applyFrameButton,
// frameWidthScrollBar, frameColorButton and the items "Cornice" and "Colore cornice".

namespace {

const QColor Magenta(255, 0, 255);

// Walks r with inclusive right and bottom edges, so a rectangle c wide checks exactly c columns.
// It compares the exact RGB value with no tolerance. An empty rectangle passes because its loops
// never run.
bool allColour(const QImage &img, const QRect &r, const QColor &colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != colour.rgb())
                return false;
    return true;
}

// The band of width c all round a framed picture is in colour.
void expectBand(const QImage &framed, int c, const QColor &colour)
{
    // The strips are top, bottom, left and right. The corners are checked twice, which does no
    // harm.
    const int w = framed.width(), h = framed.height();
    EXPECT_TRUE(allColour(framed, QRect(0, 0, w, c), colour));
    EXPECT_TRUE(allColour(framed, QRect(0, h - c, w, c), colour));
    EXPECT_TRUE(allColour(framed, QRect(0, 0, c, h), colour));
    EXPECT_TRUE(allColour(framed, QRect(w - c, 0, c, h), colour));
}

// Where the signature changed the picture clearly.
QRect stampedArea(const QImage &signedPicture, const QImage &clean)
{
    // Builds the bounding box of every pixel whose summed channel difference from clean exceeds
    // 120, so faint antialiased edges do not widen it. It stays empty if nothing changed, and it
    // reads only within clean's size.
    QRect area;
    for (int y = 0; y < clean.height(); ++y)
        for (int x = 0; x < clean.width(); ++x) {
            const QRgb p = signedPicture.pixel(x, y), q = clean.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                120)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

class MainWindowFrame : public MainWindowFixture
{
protected:
    // Picks colour as the frame colour through frameColorButton while no frame is on.
    void chooseFrameColour(const QColor &colour)
    {
        // The answer is queued before the click so the scripted colour dialog returns it.
        dialogs.colorAnswers.enqueue(colour);
        ui().frameColorButton->click();
    }
};

} // namespace

TEST_F(MainWindowFrame, AppliesABandAroundTheShrunkPhotographAndRemovesItExactly)
{
    make();
    const QImage unframed = form->cleanPicture();
    const QImage signedBefore = form->signedPicture();
    ASSERT_EQ(unframed.size(), QSize(1024, 768));
    chooseFrameColour(Magenta);
    EXPECT_FALSE(form->frameApplied());
    // Cleared so that the check after the click shows that applying through the button plays no
    // cue.
    sounds.played.clear();

    ui().applyFrameButton->click();
    ASSERT_TRUE(form->frameApplied());
    EXPECT_TRUE(form->signature().frameOn);
    EXPECT_TRUE(ui().actionFrame->isChecked());
    EXPECT_TRUE(sounds.played.isEmpty());
    const QImage framed = form->cleanPicture();
    // With the default width of 20, 1024 + 20 = 1044 and 768 + 20 = 788. The photograph inside is
    // 1024 − 20 = 1004 by 748.
    ASSERT_EQ(framed.size(), QSize(1044, 788));
    expectBand(framed, 20, Magenta);
    // The photograph fills (20, 20) 1004 x 748, smoothly shrunk.
    const QImage inner = framed.copy(20, 20, 1004, 748);
    const QImage expected =
        unframed.scaled(1004, 748, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    // The tolerance of 3 allows for small differences in smooth scaling.
    EXPECT_LE(worstDifference(inner, expected), 3);
    // Everything downstream sees the framed picture; the unframed size stays.
    EXPECT_EQ(form->signedPicture().size(), QSize(1044, 788));
    // cleanSize still reports the unframed size while cleanPicture returns the framed one.
    EXPECT_EQ(form->cleanSize(), QSize(1024, 768));
    EXPECT_EQ(form->unframedPicture(), unframed);
    EXPECT_EQ(form->previewImage().pixel(0, 0), Magenta.rgb());
    EXPECT_EQ(form->previewImage().pixel(form->previewImage().width() - 1,
                                         form->previewImage().height() - 1),
              Magenta.rgb());

    // A second click toggles the frame off.
    ui().applyFrameButton->click();
    EXPECT_FALSE(form->frameApplied());
    EXPECT_FALSE(form->signature().frameOn);
    EXPECT_FALSE(ui().actionFrame->isChecked());
    // Exact equality proves that removal restores the stored pictures and does not rebuild them.
    EXPECT_EQ(form->cleanPicture(), unframed);
    EXPECT_EQ(form->signedPicture(), signedBefore);
    EXPECT_NE(form->previewImage().pixel(0, 0), Magenta.rgb());
}

TEST_F(MainWindowFrame, OnePixelFrame)
{
    make();
    chooseFrameColour(Qt::black);
    ui().frameWidthScrollBar->setValue(1);
    EXPECT_EQ(form->signature().frameWidth, 1);
    ui().applyFrameButton->click();
    const QImage framed = form->cleanPicture();
    // Width 1 gives 1024 + 1 by 768 + 1, and the photograph fills x 1 to 1023 on row 1.
    ASSERT_EQ(framed.size(), QSize(1025, 769));
    expectBand(framed, 1, Qt::black);
    // The photograph starts right inside the band: not all of row 1 is black.
    EXPECT_FALSE(allColour(framed, QRect(1, 1, 1023, 1), Qt::black));
}

TEST_F(MainWindowFrame, SignatureKeepsItsPixelPositionFromTheTopLeft)
{
    make();
    // Green text with the shadow off gives stampedArea a clear contrast to measure against the
    // picture.
    dialogs.colorAnswers.enqueue(QColor(0, 255, 0));
    ui().textColorButton->click();
    ui().shadowButton->click(); // shadow off: only the green text
    ui().sizeScrollBar->setValue(60);
    ui().positionXScrollBar->setValue(300);
    ui().positionYScrollBar->setValue(200);
    chooseFrameColour(Magenta);
    // Measured before the frame goes on, as the reference for where the signature sits.
    const QRect without = stampedArea(form->signedPicture(), form->cleanPicture());
    ASSERT_FALSE(without.isEmpty());
    EXPECT_GE(without.left(), 300);
    EXPECT_GE(without.top(), 200);

    ui().applyFrameButton->click();
    ASSERT_TRUE(form->frameApplied());
    // After framing, the signature is not shifted by the band: its box stays at the same pixel
    // coordinates from the top left.
    const QRect with = stampedArea(form->signedPicture(), form->cleanPicture());
    // Within a pixel of antialiasing over a different background.
    EXPECT_NEAR(with.left(), without.left(), 1);
    EXPECT_NEAR(with.top(), without.top(), 1);
    EXPECT_NEAR(with.right(), without.right(), 1);
    EXPECT_NEAR(with.bottom(), without.bottom(), 1);
}

TEST_F(MainWindowFrame, WidthBarAndFrameColourButtonRemoveTheFrame)
{
    make();
    chooseFrameColour(Magenta);
    const QImage unframed = form->cleanPicture();

    ui().applyFrameButton->click();
    ASSERT_TRUE(form->frameApplied());
    // Moving the width bar while the frame is applied takes the frame off and unchecks both
    // controls.
    ui().frameWidthScrollBar->setValue(30);
    EXPECT_FALSE(ui().applyFrameButton->isChecked());
    EXPECT_FALSE(ui().actionFrame->isChecked());
    EXPECT_FALSE(form->frameApplied());
    EXPECT_EQ(form->cleanPicture(), unframed);
    // Applied again, it takes the new width.
    ui().applyFrameButton->click();
    // Width 30 gives 1024 + 30 by 768 + 30.
    EXPECT_EQ(form->cleanPicture().size(), QSize(1054, 798));
    expectBand(form->cleanPicture(), 30, Magenta);

    // A cancelled colour dialog changes nothing.
    sounds.played.clear();
    // colorDialogs counts how many colour dialogs opened, which proves the cancelled dialog was
    // really shown.
    const int asked = dialogs.colorDialogs;
    // An invalid QColor is the scripted form of a cancelled dialog.
    dialogs.colorAnswers.enqueue(QColor());
    ui().frameColorButton->click();
    EXPECT_EQ(dialogs.colorDialogs, asked + 1);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    EXPECT_TRUE(form->frameApplied());
    EXPECT_TRUE(ui().actionFrame->isChecked());
    EXPECT_EQ(form->signature().frameColor, Magenta);

    // A chosen colour is kept and the frame comes off.
    dialogs.colorAnswers.enqueue(QColor(Qt::red));
    // A colour picked through the button replaces the frame colour and removes an applied frame.
    ui().frameColorButton->click();
    EXPECT_EQ(form->signature().frameColor, QColor(Qt::red));
    EXPECT_FALSE(form->frameApplied());
    EXPECT_FALSE(ui().actionFrame->isChecked());
    EXPECT_EQ(form->cleanPicture(), unframed);
    ui().applyFrameButton->click();
    expectBand(form->cleanPicture(), 30, Qt::red);
}

TEST_F(MainWindowFrame, FrameColourItemKeepsTheAppliedFrame)
{
    make();
    chooseFrameColour(Magenta);
    ui().applyFrameButton->click();
    const QImage framed = form->cleanPicture();

    sounds.played.clear();
    dialogs.colorAnswers.enqueue(QColor(Qt::blue));
    // Unlike the button, the menu item keeps the frame applied and plays a beep, and the picture
    // keeps the old colour.
    ui().actionFrameColor->trigger();
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    EXPECT_EQ(form->signature().frameColor, QColor(Qt::blue));
    EXPECT_TRUE(form->frameApplied());
    EXPECT_TRUE(ui().applyFrameButton->isChecked());
    EXPECT_TRUE(ui().actionFrame->isChecked());
    // The old colour stays until the frame is applied again.
    EXPECT_EQ(form->cleanPicture(), framed);

    // A cancelled dialog from the menu item leaves the blue colour in place.
    dialogs.colorAnswers.enqueue(QColor());
    ui().actionFrameColor->trigger();
    EXPECT_EQ(form->signature().frameColor, QColor(Qt::blue));

    // Toggling off and on again redraws the band in the stored blue at the default width of 20.
    ui().applyFrameButton->click();
    ui().applyFrameButton->click();
    expectBand(form->cleanPicture(), 20, Qt::blue);
}

TEST_F(MainWindowFrame, MenuCheckFollowsCorniceWhicheverControlChangedIt)
{
    make();
    // Disabled until the first use of the open command, even when cancelled.
    ui().actionFrame->trigger();
    EXPECT_FALSE(ui().applyFrameButton->isChecked());
    EXPECT_FALSE(form->frameApplied());
    // No path is queued, so the open dialog comes back empty.
    ui().openButton->click();
    ASSERT_TRUE(ui().actionFrame->isEnabled());

    sounds.played.clear();
    ui().actionFrame->trigger();
    EXPECT_TRUE(ui().applyFrameButton->isChecked());
    EXPECT_TRUE(ui().actionFrame->isChecked());
    EXPECT_TRUE(form->frameApplied());
    // Applying through the menu item beeps once, while the button click in the first test plays
    // nothing.
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    EXPECT_EQ(form->signedPicture().size(), QSize(1044, 788));

    ui().actionFrame->trigger();
    EXPECT_FALSE(ui().applyFrameButton->isChecked());
    EXPECT_FALSE(ui().actionFrame->isChecked());
    EXPECT_FALSE(form->frameApplied());
    EXPECT_EQ(form->signedPicture().size(), QSize(1024, 768));

    ui().applyFrameButton->click();
    EXPECT_TRUE(ui().actionFrame->isChecked());
    ui().actionFrame->trigger();
    EXPECT_FALSE(ui().applyFrameButton->isChecked());
    ui().actionFrame->trigger();
    EXPECT_TRUE(ui().applyFrameButton->isChecked());
    // Changing the width while the frame is applied clears the menu check as well.
    ui().frameWidthScrollBar->setValue(21);
    EXPECT_FALSE(ui().actionFrame->isChecked());
    // Moving the width with no frame on leaves everything off.
    ui().frameWidthScrollBar->setValue(22);
    EXPECT_FALSE(ui().applyFrameButton->isChecked());
    EXPECT_FALSE(form->frameApplied());
}

TEST_F(MainWindowFrame, SavedPictureCarriesTheFrame)
{
    make();
    chooseFrameColour(Magenta);
    ui().applyFrameButton->click();
    const QString target = dir.filePath(QStringLiteral("framed.jpg"));
    dialogs.saveAnswers.enqueue(target);
    ui().saveButton->click();
    // Looks for the visible preview dialog among the top-level widgets; if several are found, the
    // last one wins.
    SavePreviewDialog *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<SavePreviewDialog *>(w); d && d->isVisible())
            preview = d;
    ASSERT_NE(preview, nullptr);
    preview->controls()->saveButton->click();

    const QImage saved(target);
    ASSERT_EQ(saved.size(), QSize(1044, 788));
    // The points lie inside the band near two opposite corners and on the left edge. The tolerance
    // of 8 allows for JPEG loss.
    for (const QPoint p : {QPoint(2, 2), QPoint(1041, 785), QPoint(10, 400)}) {
        const QRgb c = saved.pixel(p);
        EXPECT_NEAR(qRed(c), 255, 8);
        EXPECT_NEAR(qGreen(c), 0, 8);
        EXPECT_NEAR(qBlue(c), 255, 8);
    }
}
