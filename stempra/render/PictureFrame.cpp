#include "render/PictureFrame.h"

#include <QRect>

#include <algorithm>
#include <cstring>

namespace {

void fillRect(QImage &canvas, const QRect &r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(canvas.scanLine(y)) + r.left();
        std::fill(row, row + r.width(), colour);
    }
}

} // namespace

void framePicture(const QImage &picture, int frameWidth, const QColor &frameColor, QImage &canvas)
{
    if (picture.isNull()) {
        canvas = QImage();
        return;
    }
    // A shallow copy first: canvas may be the very picture being framed.
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    const int c = qMax(0, frameWidth);
    const int w = source.width();
    const int h = source.height();
    const QSize size(w + c, h + c);
    if (canvas.size() != size || canvas.format() != QImage::Format_RGB32)
        canvas = QImage(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return;
    const QRgb colour = frameColor.rgb() | 0xff000000u;
    const QRect inner(c, c, w - c, h - c);
    if (inner.isEmpty()) {
        fillRect(canvas, canvas.rect(), colour);
        return;
    }
    // Only the band needs the colour; the photograph covers the rest.
    fillRect(canvas, QRect(0, 0, size.width(), c), colour);
    fillRect(canvas, QRect(0, inner.bottom() + 1, size.width(), size.height() - inner.bottom() - 1),
             colour);
    fillRect(canvas, QRect(0, c, c, inner.height()), colour);
    fillRect(canvas, QRect(inner.right() + 1, c, size.width() - inner.right() - 1, inner.height()),
             colour);

    const QImage scaled =
        source.scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage rgb = scaled.format() == QImage::Format_RGB32
                           ? scaled
                           : scaled.convertToFormat(QImage::Format_RGB32);
    const auto bytes = size_t(inner.width()) * sizeof(QRgb);
    for (int y = 0; y < inner.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb *>(canvas.scanLine(c + y)) + c, rgb.constScanLine(y),
                    bytes);
}

QImage framePicture(const QImage &picture, int frameWidth, const QColor &frameColor)
{
    QImage canvas;
    framePicture(picture, frameWidth, frameColor, canvas);
    return canvas;
}
