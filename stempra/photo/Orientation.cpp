/*
 * Maps pixels, rectangles and whole images from a picture's stored layout to its upright one,
 * following the Exif orientation tag. Point mapping is the base: the rectangle form maps two
 * corners, and toStored runs the inverse orientation over the upright size.
 */
#include "photo/Orientation.h"

#include <QTransform>

#include <algorithm>

QPoint Orientation::toUpright(const QPoint &p, const QSize &storedSize) const
{
    const int x = p.x(), y = p.y(), w = storedSize.width(), h = storedSize.height();
    switch (m_tag) {
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    case 6:
        // Example, tag 6, stored 4×3: pixel (0,0) lands at (3-1-0, 0) = (2,0), the top right of
        // the 3×4 upright picture.
        return {h - 1 - y, x};
    case 7:
        return {h - 1 - y, w - 1 - x};
    case 8:
        return {y, w - 1 - x};
    default:
        return {x, y};
    }
}

QRect Orientation::toUpright(const QRect &stored, const QSize &storedSize) const
{
    if (stored.isEmpty())
        return {};
    const QPoint a = toUpright(stored.topLeft(), storedSize);
    const QPoint b = toUpright(stored.bottomRight(), storedSize);
    // Mirrors and turns can swap the corners' order. With tag 2 and width 10, x 2..4 maps to 7 and
    // 5, so min and max rebuild it as 5..7.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRect Orientation::toStored(const QRect &upright, const QSize &storedSize) const
{
    // The inverse maps from the upright layout, so it is given the upright size, not the stored
    // one.
    return inverse().toUpright(upright, uprightSize(storedSize));
}

QImage Orientation::upright(QImage stored) const
{
    const QTransform quarterTurn = QTransform().rotate(90);
    switch (m_tag) {
    case 2:
        return std::move(stored).mirrored(true, false);
    case 3:
        return std::move(stored).mirrored(true, true);
    case 4:
        return std::move(stored).mirrored(false, true);
    case 5:
        return std::move(stored).mirrored(false, true).transformed(quarterTurn);
    case 6:
        return stored.transformed(quarterTurn);
    case 7:
        return std::move(stored).mirrored(true, false).transformed(quarterTurn);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}
