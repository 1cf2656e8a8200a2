#include "render/PictureFrame.h"

#include "render/ImageAllocation.h"

#include <QRect>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void fillRect(QImage &canvas, const QRect &r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(canvas.scanLine(y)) + r.left();
        std::fill(row, row + r.width(), colour);
    }
}

// Area-averaging weights of one axis shrinking from `from` to `to` pixels:
// each target pixel is the mean of the source span it covers, partly covered
// source pixels counting by the part they share. Weights are fixed point and
// add up to exactly `one`, so that flat areas keep their exact colour.
struct AxisWeights
{
    std::vector<int> first; // first source pixel of each target pixel
    std::vector<int> start; // where its weights begin in `weight`
    std::vector<quint32> weight;

    AxisWeights(int from, int to, quint32 one) : first(size_t(to)), start(size_t(to) + 1)
    {
        for (int o = 0; o < to; ++o) {
            // In units of 1/to of a source pixel, target pixel o spans [lo, hi).
            const qint64 lo = qint64(o) * from, hi = lo + from;
            first[size_t(o)] = int(lo / to);
            start[size_t(o)] = int(weight.size());
            // Rounding where each source pixel ends, rather than each weight
            // on its own, keeps every weight whole and the sum exactly one.
            auto reached = [&](qint64 at) { return quint32(((at - lo) * one + from / 2) / from); };
            for (qint64 i = lo / to; i * to < hi; ++i)
                weight.push_back(reached(std::min((i + 1) * to, hi)) -
                                 reached(std::max(i * to, lo)));
        }
        start[size_t(to)] = int(weight.size());
    }
    int count(int o) const { return start[size_t(o) + 1] - start[size_t(o)]; }
    const quint32 *weights(int o) const { return weight.data() + start[size_t(o)]; }
};

// Shrinks source smoothly into the area `to` of canvas, each axis on its own,
// without a temporary picture: fresh memory for a 12-megapixel picture costs
// more than the scaling itself. to must be no larger than source. Red and
// blue share one word in 16-bit lanes, so the columns pass needs 8-bit
// weights; across, 12-bit weights still fit 32 bits per channel.
void shrinkInto(const QImage &source, QImage &canvas, const QRect &to)
{
    constexpr quint32 oneDown = 256, oneAcross = 4096;
    const AxisWeights wx(source.width(), to.width(), oneAcross);
    const AxisWeights wy(source.height(), to.height(), oneDown);
    const int width = source.width();
    std::vector<quint32> redBlue(static_cast<size_t>(width)), green(static_cast<size_t>(width));
    for (int y = 0; y < to.height(); ++y) {
        // Down the rows first: the weighted sum of each source column.
        const quint32 *w = wy.weights(y);
        quint32 *rb = redBlue.data();
        quint32 *g = green.data();
        for (int k = 0; k < wy.count(y); ++k) {
            const auto *row =
                reinterpret_cast<const QRgb *>(source.constScanLine(wy.first[size_t(y)] + k));
            const quint32 f = w[k];
            if (k == 0) {
                for (int i = 0; i < width; ++i) {
                    rb[i] = (row[i] & 0x00ff00ffu) * f;
                    g[i] = ((row[i] >> 8) & 0xffu) * f;
                }
            } else {
                for (int i = 0; i < width; ++i) {
                    rb[i] += (row[i] & 0x00ff00ffu) * f;
                    g[i] += ((row[i] >> 8) & 0xffu) * f;
                }
            }
        }
        // Then across, rounding once at the end.
        auto *out = reinterpret_cast<QRgb *>(canvas.scanLine(to.top() + y)) + to.left();
        for (int x = 0; x < to.width(); ++x) {
            const quint32 *v = wx.weights(x);
            const int i0 = wx.first[size_t(x)];
            quint32 r = 0, gg = 0, b = 0;
            for (int k = 0; k < wx.count(x); ++k) {
                r += (rb[i0 + k] >> 16) * v[k];
                b += (rb[i0 + k] & 0xffffu) * v[k];
                gg += g[i0 + k] * v[k];
            }
            constexpr quint32 half = oneDown * oneAcross / 2;
            constexpr int shift = 20; // log2(oneDown * oneAcross)
            out[x] =
                qRgb(int((r + half) >> shift), int((gg + half) >> shift), int((b + half) >> shift));
        }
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
        canvas = allocateImage(size, QImage::Format_RGB32);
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

    shrinkInto(source, canvas, inner);
}

QImage framePicture(const QImage &picture, int frameWidth, const QColor &frameColor)
{
    QImage canvas;
    framePicture(picture, frameWidth, frameColor, canvas);
    return canvas;
}
