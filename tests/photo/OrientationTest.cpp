#include "photo/Orientation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

enum Corner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

QPoint cornerOf(Corner c, const QSize &size)
{
    return {c == TopRight || c == BottomRight ? size.width() - 1 : 0,
            c == BottomLeft || c == BottomRight ? size.height() - 1 : 0};
}

// From the Exif table: where the stored first row and column belong seen
// upright, so where the stored picture's top-left and top-right pixels go.
struct Case
{
    int tag;
    Corner storedTopLeft, storedTopRight;
};
const Case Cases[] = {
    {1, TopLeft, TopRight},       // row 0 at the top, column 0 at the left
    {2, TopRight, TopLeft},       // row 0 at the top, column 0 at the right
    {3, BottomRight, BottomLeft}, // row 0 at the bottom, column 0 at the right
    {4, BottomLeft, BottomRight}, // row 0 at the bottom, column 0 at the left
    {5, TopLeft, BottomLeft},     // row 0 at the left, column 0 at the top
    {6, TopRight, BottomRight},   // row 0 at the right, column 0 at the top
    {7, BottomRight, TopRight},   // row 0 at the right, column 0 at the bottom
    {8, BottomLeft, TopLeft},     // row 0 at the left, column 0 at the bottom
};

} // namespace

TEST(OrientationTest, EveryTagPutsTheStoredCornersWhereExifSays)
{
    const QSize storedSize(5, 3);
    const QRgb topLeft = qRgb(255, 0, 0), topRight = qRgb(0, 255, 0);
    QImage stored(storedSize, QImage::Format_RGB32);
    stored.fill(Qt::black);
    stored.setPixel(0, 0, topLeft);
    stored.setPixel(storedSize.width() - 1, 0, topRight);
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.tag);
        const Orientation o(c.tag);
        const bool sideways = c.tag >= 5;
        const QSize upright = sideways ? QSize(3, 5) : QSize(5, 3);
        EXPECT_EQ(o.swapsAxes(), sideways);
        EXPECT_EQ(o.uprightSize(storedSize), upright);

        const QImage turned = o.upright(stored);
        ASSERT_EQ(turned.size(), upright);
        EXPECT_EQ(turned.pixel(cornerOf(c.storedTopLeft, upright)), topLeft);
        EXPECT_EQ(turned.pixel(cornerOf(c.storedTopRight, upright)), topRight);

        // A one-pixel rectangle and a row go where the pixels went.
        EXPECT_EQ(o.toUpright(QRect(0, 0, 1, 1), storedSize),
                  QRect(cornerOf(c.storedTopLeft, upright), QSize(1, 1)));
        const QPoint a = cornerOf(c.storedTopLeft, upright),
                     b = cornerOf(c.storedTopRight, upright);
        const QRect firstRow(0, 0, storedSize.width(), 1);
        EXPECT_EQ(o.toUpright(firstRow, storedSize),
                  QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
    }
}

TEST(OrientationTest, InverseUndoesEachTag)
{
    const QSize storedSize(7, 4);
    QImage stored(storedSize, QImage::Format_RGB32);
    for (int y = 0; y < storedSize.height(); ++y)
        for (int x = 0; x < storedSize.width(); ++x)
            stored.setPixel(x, y, qRgb(x * 30, y * 60, 0));
    const QRect part(1, 2, 3, 2);
    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        const Orientation o(tag);
        EXPECT_EQ(o.inverse().upright(o.upright(stored)), stored);
        EXPECT_EQ(o.inverse().inverse(), o);
        const QRect upright = o.toUpright(part, storedSize);
        EXPECT_EQ(upright.size(), o.swapsAxes() ? part.size().transposed() : part.size());
        EXPECT_EQ(o.toStored(upright, storedSize), part);
    }
}

TEST(OrientationTest, AValueOutsideTheTagsReadsAsStored)
{
    for (const int tag : {0, 9, -6, 65535}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(Orientation(tag), Orientation(1));
        EXPECT_EQ(Orientation(tag).tag(), 1);
    }
}
