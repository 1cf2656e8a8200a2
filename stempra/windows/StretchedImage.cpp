/*
 * Draws the label's pixmap scaled to the largest centred rectangle of its proportions inside the
 * contents rectangle.
 */
#include "windows/StretchedImage.h"

#include <QPainter>

QRect StretchedImage::fittedRect(const QSize &pictureSize, const QRect &box)
{
    if (pictureSize.isEmpty() || box.isEmpty())
        return {};
    // A very thin picture still gets one pixel: 4000×10 in a 100×100 box scales to 100×0, widened
    // to 100×1.
    const QSize size = pictureSize.scaled(box.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    return {box.topLeft() +
                QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2),
            size};
}

void StretchedImage::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(fittedRect(picture.deviceIndependentSize().toSize(), contentsRect()),
                       picture);
}
