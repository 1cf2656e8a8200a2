/*
 * Builds a textured test picture and compares two pictures pixel by pixel, giving either the
 * bounding box or the count of the pixels that differ.
 */
#include "RenderTestSupport.h"

QImage testPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Channels stay in range without clamping: red reaches at most 40 + 149 + 4 = 193,
            // green 60 + 139 + 6 = 205 and blue 90 + 60 = 150. qMax guards a zero width or height.
            const int r = 40 + (x * 150) / qMax(1, width) + ((x * 7 + y * 3) % 5);
            const int g = 60 + (y * 140) / qMax(1, height) + ((x * 5 + y * 11) % 7);
            const int b = 90 + ((x + y) % 61);
            row[x] = qRgb(r, g, b);
        }
    }
    return img;
}

QRect diffBounds(const QImage &a, const QImage &b)
{
    // Starts empty; uniting each differing pixel grows it to their bounding box, and it stays
    // empty when the pictures match. Both pictures are read with a's size, so b must be at least
    // as large.
    QRect r;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x])
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

int diffCount(const QImage &a, const QImage &b)
{
    // Each differing pixel adds one, since the comparison converts to 0 or 1.
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += ra[x] != rb[x];
    }
    return n;
}
