#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// How a picture is stored against how it is seen: the Exif orientation tag
// (1 to 8). Exif numbers each way by where the stored first row and column
// belong: a mirror first, then a quarter turn clockwise. A value outside 1
// to 8 reads as 1, as cameras that write one mean nothing by it.
class Orientation
{
public:
    Orientation() = default;
    explicit Orientation(int tag) : m_tag(tag >= 1 && tag <= 8 ? tag : 1) {}

    int tag() const { return m_tag; }
    // Stored on its side: width and height trade places upright.
    bool swapsAxes() const { return m_tag >= 5; }
    // The orientation that turns the upright picture back to how it is
    // stored: the two quarter turns undo each other, the rest undo
    // themselves.
    Orientation inverse() const { return Orientation(m_tag == 6 ? 8 : m_tag == 8 ? 6 : m_tag); }

    QSize uprightSize(const QSize &stored) const
    {
        return swapsAxes() ? stored.transposed() : stored;
    }
    // Where pixel p of a stored picture of storedSize lands upright.
    QPoint toUpright(const QPoint &p, const QSize &storedSize) const;
    // The rectangles mapped whole; an empty rectangle stays empty.
    QRect toUpright(const QRect &stored, const QSize &storedSize) const;
    QRect toStored(const QRect &upright, const QSize &storedSize) const;

    // The stored picture turned upright; null when memory runs out.
    QImage upright(QImage stored) const;

    bool operator==(const Orientation &other) const = default;

private:
    int m_tag = 1;
};
