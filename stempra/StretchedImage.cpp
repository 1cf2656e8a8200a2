/*
 * Draws the label's pixmap stretched over its contents rectangle, or nothing without one.
 */
#include "StretchedImage.h"

#include <QPainter>

void StretchedImage::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(contentsRect(), picture);
}
