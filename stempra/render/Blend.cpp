#include "render/Blend.h"

#include <QRect>

namespace {

// Two 8-bit channels per 32-bit word, each in a 16-bit lane: the products
// stay below 65536, so the lanes never carry into each other. Adding 128 and
// then folding in the high byte divides by 255 with exact rounding.
inline quint32 mixLanes(quint32 p, quint32 b, quint32 a, quint32 ia)
{
    quint32 t = p * a + b * ia + 0x00800080u;
    return t + ((t >> 8) & 0x00ff00ffu);
}

inline QRgb mix(QRgb p, QRgb b, quint32 a, quint32 ia)
{
    const quint32 rb = (mixLanes(p & 0x00ff00ffu, b & 0x00ff00ffu, a, ia) >> 8) & 0x00ff00ffu;
    const quint32 ag =
        mixLanes((p >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu, a, ia) & 0xff00ff00u;
    return ag | rb;
}

} // namespace

void blendRow(const QRgb *printed, const QRgb *background, QRgb *out, int count, int opacity)
{
    const quint32 a = quint32(opacity) & 0xffu;
    const quint32 ia = 255u - a;
    if (a == 255) {
        for (int i = 0; i < count; ++i)
            out[i] = printed[i];
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QRgb p = printed[i];
        const QRgb b = background[i];
        // Most of a signature's rectangle is untouched background.
        out[i] = p == b ? b : mix(p, b, a, ia);
    }
}

void blendTransparent(QImage &target, const QImage &printed, int opacity, QPoint at)
{
    Q_ASSERT(target.format() == QImage::Format_RGB32 && printed.format() == QImage::Format_RGB32);
    const QRect area = QRect(at, printed.size()).intersected(target.rect());
    if (area.isEmpty() || (opacity & 0xff) == 0)
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(target.scanLine(y)) + area.left();
        const auto *src = reinterpret_cast<const QRgb *>(printed.constScanLine(y - at.y())) +
                          (area.left() - at.x());
        blendRow(src, row, row, area.width(), opacity);
    }
}
