/*
 * Draws a black disc on a white picture, loads it into the main window preview and into the save
 * preview, and measures the dark pixels each widget shows. If the scaling kept the aspect ratio,
 * the bounds are square within two pixels, and in the main preview they are also centred.
 */
#include "MainWindowFixture.h"
#include "windows/SavePreviewDialog.h"
#include "ui_SavePreviewDialog.h"

#include <QPainter>

// A circle on a tall or a wide picture must stay a circle in both previews.

namespace {

QImage discPicture(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The diameter is half the shorter side: 600 by 1200 gives a disc 300 across at (150, 450).
    const int d = std::min(w, h) / 2;
    p.drawEllipse(QRect((w - d) / 2, (h - d) / 2, d, d));
    return picture;
}

// The dark pixels' bounds in what the widget shows.
QRect inkBounds(QWidget *widget)
{
    const QImage shown = widget->grab().toImage();
    QRect bounds;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 60)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

using PreviewShape = MainWindowFixture;

TEST_F(PreviewShape, MainPreviewKeepsACircleRoundAndCentred)
{
    makeShown();
    for (const QSize size : {QSize(600, 1200), QSize(1500, 500)}) {
        SCOPED_TRACE(size.width());
        const QString path = dir.filePath(QStringLiteral("disc%1.jpg").arg(size.width()));
        ASSERT_TRUE(discPicture(size.width(), size.height()).save(path, "JPEG", 95));
        // The signature text is emptied so that it adds no dark pixels of its own.
        ui().signatureLineEdit->clear();
        dialogs.openAnswers.enqueue(path);
        form->openPicture();
        QApplication::processEvents();
        const QRect ink = inkBounds(ui().previewLabel);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.width(), ink.height(), 2);
        EXPECT_NEAR(ink.center().x(), ui().previewLabel->width() / 2, 2);
        EXPECT_NEAR(ink.center().y(), ui().previewLabel->height() / 2, 2);
    }
}

TEST(SavePreviewShape, SavePreviewKeepsACircleRound)
{
    QWidget owner;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer sounds;
    SavePreviewDialog dialog(&owner, &dialogs, &sounds);
    dialog.openPicture(discPicture(1800, 1200));
    QApplication::processEvents();
    const QRect ink = inkBounds(dialog.controls()->previewLabel);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.width(), ink.height(), 2);
    dialog.close();
}
