#include "render/Resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Grey levels of one row of a picture whose columns alone vary.
std::vector<double> rowGreys(const QImage &image, int y)
{
    std::vector<double> row;
    for (int x = 0; x < image.width(); ++x)
        row.push_back(qGray(image.pixel(x, y)));
    return row;
}

double stddev(const std::vector<double> &v)
{
    double mean = 0, sq = 0;
    for (double x : v)
        mean += x;
    mean /= double(v.size());
    for (double x : v)
        sq += (x - mean) * (x - mean);
    return std::sqrt(sq / double(v.size()));
}

// A picture of width x height whose column x has the grey level column(x).
template <typename F>
QImage columns(int width, int height, F column)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::vector<QRgb> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int g = column(x);
        row[size_t(x)] = qRgb(g, g, g);
    }
    for (int y = 0; y < height; ++y)
        std::copy(row.begin(), row.end(), reinterpret_cast<QRgb *>(image.scanLine(y)));
    return image;
}

} // namespace

TEST(Resample, DetailFinerThanTheCopyFadesToEvenGreyWhereABoxFilterLeavesMoire)
{
    // One-pixel black and white stripes, far beyond what 2048 pixels hold.
    const QImage stripes = columns(6000, 4000, [](int x) { return x % 2 ? 255 : 0; });
    QImage copy;
    ASSERT_TRUE(lanczosShrink(stripes, QSize(2048, 1365), copy));
    ASSERT_EQ(copy.size(), QSize(2048, 1365));
    for (int y : {0, 700, 1364}) {
        const std::vector<double> row = rowGreys(copy, y);
        EXPECT_LT(stddev(row), 2.0) << "row " << y;
        EXPECT_NEAR(row[1024], 127.5, 2.0);
    }

    // The same reduction by averaging each copy pixel's footprint (a box
    // filter), worked out here: its windows of 6000/2048 = 2.93 source
    // pixels hold one or two white stripes in turn, a beat that shows.
    const double step = 6000.0 / 2048.0;
    std::vector<double> box;
    for (int o = 0; o < 2048; ++o) {
        const double from = o * step, to = from + step;
        double sum = 0;
        for (int x = int(from); x < int(std::ceil(to)); ++x) {
            const double cover = std::min(to, x + 1.0) - std::max(from, double(x));
            sum += cover * (x % 2 ? 255 : 0);
        }
        box.push_back(sum / step);
    }
    EXPECT_GT(stddev(box), 10.0) << "the box filter must fail where Lanczos passes";
}

TEST(Resample, CoarseDetailKeepsItsContrast)
{
    // A sine grating of 60 source pixels a period: about 20 pixels in the copy.
    constexpr double Pi = 3.14159265358979;
    const QImage grating = columns(
        6000, 40, [&](int x) { return int(std::lround(128 + 100 * std::sin(2 * Pi * x / 60.0))); });
    QImage copy;
    ASSERT_TRUE(lanczosShrink(grating, QSize(2048, 14), copy));
    const std::vector<double> row = rowGreys(copy, 7);
    // Away from the borders, where the window is moved inside the picture.
    double low = 255, high = 0;
    for (size_t x = 20; x + 20 < row.size(); ++x) {
        low = std::min(low, row[x]);
        high = std::max(high, row[x]);
    }
    EXPECT_GE(high - low, 0.95 * 200);
    EXPECT_LE(high - low, 1.02 * 200) << "no ringing beyond the source's range";
}

TEST(Resample, RefusesToEnlargeOrToMakeNothing)
{
    const QImage small = columns(100, 50, [](int) { return 80; });
    QImage copy(10, 10, QImage::Format_RGB32);
    EXPECT_FALSE(lanczosShrink(small, QSize(101, 50), copy));
    EXPECT_TRUE(copy.isNull());
    EXPECT_FALSE(lanczosShrink(small, QSize(0, 10), copy));
    // A flat picture stays flat, edges included: the weights sum to one.
    ASSERT_TRUE(lanczosShrink(small, QSize(33, 17), copy));
    for (QPoint p : {QPoint(0, 0), QPoint(32, 16), QPoint(16, 8)})
        EXPECT_EQ(qGray(copy.pixel(p)), 80);
}
