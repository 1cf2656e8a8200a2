/*
 * Shrinks an RGB32 picture into a preview by box averaging, either the whole preview or only the
 * part over a changed region. boxStart and boxEnd split each axis into one half-open run of source
 * pixels per preview pixel. scaleRect averages those runs for a rectangle of preview pixels.
 * previewRect turns a changed source rectangle into the preview rectangle whose runs touch it, so
 * scalePart recomputes just those pixels.
 */
#include "render/PreviewScaler.h"

#include <algorithm>
#include <vector>

namespace {

// First source index of preview index i along an axis of n source and m
// preview pixels; the box of i is [boxStart(i), boxEnd(i)).
inline int boxStart(int i, int n, int m)
{
    // Computed in 64 bits so that i * n cannot overflow int on large pictures; with n = 10 and m =
    // 4 the boxes start at 0, 2, 5 and 7.
    return int(qint64(i) * n / m);
}

inline int boxEnd(int i, int n, int m)
{
    // At least one pixel wide even when the preview is larger than the source: with n = 3 and m =
    // 4, preview pixels 0 and 1 both read source column 0.
    return std::max(boxStart(i, n, m) + 1, std::min(n, int(qint64(i + 1) * n / m)));
}

void scaleRect(const QImage &source, QImage &preview, const QRect &area)
{
    const int sw = source.width(), sh = source.height();
    const int pw = preview.width(), ph = preview.height();
    const int x0 = area.left(), x1 = area.right() + 1;
    std::vector<int> colStart(x1 - x0), colEnd(x1 - x0);
    // Only source columns from srcLeft up to srcRight are summed, the union of the area's column
    // boxes, so the sums vector is indexed from srcLeft.
    int srcLeft = sw, srcRight = 0;
    for (int px = x0; px < x1; ++px) {
        colStart[px - x0] = boxStart(px, sw, pw);
        colEnd[px - x0] = boxEnd(px, sw, pw);
        srcLeft = std::min(srcLeft, colStart[px - x0]);
        srcRight = std::max(srcRight, colEnd[px - x0]);
    }
    // Column sums of one preview row, per source column, then summed per box.
    std::vector<quint32> sums(size_t(srcRight - srcLeft) * 3);
    for (int py = area.top(); py <= area.bottom(); ++py) {
        const int ys = boxStart(py, sh, ph), ye = boxEnd(py, sh, ph);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = ys; y < ye; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            quint32 *s = sums.data();
            for (int x = srcLeft; x < srcRight; ++x, s += 3) {
                const QRgb c = line[x];
                s[0] += qRed(c);
                s[1] += qGreen(c);
                s[2] += qBlue(c);
            }
        }
        QRgb *out = reinterpret_cast<QRgb *>(preview.scanLine(py));
        const quint32 rows = quint32(ye - ys);
        for (int px = x0; px < x1; ++px) {
            const int xs = colStart[px - x0], xe = colEnd[px - x0];
            quint32 r = 0, g = 0, b = 0;
            for (int x = xs; x < xe; ++x) {
                const quint32 *s = &sums[size_t(x - srcLeft) * 3];
                r += s[0];
                g += s[1];
                b += s[2];
            }
            const quint32 n = rows * quint32(xe - xs);
            // Adding n / 2 before dividing rounds the average to nearest, and qRgb makes the alpha
            // byte opaque.
            out[px] = qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
        }
    }
}

} // namespace

void PreviewScaler::scaleAll(const QImage &source, QImage &preview)
{
    if (source.isNull() || preview.isNull())
        return;
    scaleRect(source, preview, preview.rect());
}

void PreviewScaler::scalePart(const QImage &source, QImage &preview, const QRect &sourceRect)
{
    if (source.isNull() || preview.isNull())
        return;
    const QRect area = previewRect(source.size(), preview.size(), sourceRect);
    if (!area.isEmpty())
        scaleRect(source, preview, area);
}

QRect PreviewScaler::previewRect(const QSize &source, const QSize &preview, const QRect &sourceRect)
{
    const QRect r = sourceRect & QRect(QPoint(0, 0), source);
    if (r.isEmpty() || preview.isEmpty())
        return QRect();
    // Estimate through the scale factor, then widen until every box that
    // meets r is inside; boxes are monotonic, so this settles quickly.
    auto span = [](int lo, int hi, int n, int m) {
        int a = std::clamp(int(qint64(lo) * m / n), 0, m - 1);
        int b = std::clamp(int(qint64(hi) * m / n), 0, m - 1);
        // Steps back while the previous box still reaches past lo, then forward past boxes that
        // end at or before lo, so a becomes the first box meeting lo; b likewise becomes the last
        // box starting at or before hi, the inclusive right or bottom edge.
        while (a > 0 && boxEnd(a - 1, n, m) > lo)
            --a;
        while (a < m - 1 && boxEnd(a, n, m) <= lo)
            ++a;
        while (b < m - 1 && boxStart(b + 1, n, m) <= hi)
            ++b;
        while (b > a && boxStart(b, n, m) > hi)
            --b;
        return std::pair{a, b};
    };
    const auto [x0, x1] = span(r.left(), r.right(), source.width(), preview.width());
    const auto [y0, y1] = span(r.top(), r.bottom(), source.height(), preview.height());
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}
