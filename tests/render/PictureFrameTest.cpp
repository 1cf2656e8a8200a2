/*
 * Tests framePicture, which returns an image c pixels larger than the input in each dimension,
 * with a band of the given colour c wide at every edge and the input scaled into the (w - c) by (h
 * - c) area inside. expectFramed checks the size, format, band colour and closeness to Qt's smooth
 * scaling. The other tests cover pictures no larger than the band, reuse of a caller's canvas
 * including framing an image into itself, averaging rather than picking pixels when shrinking, and
 * agreement with an exact area average.
 */
#include "render/PictureFrame.h"

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The bounds are inclusive, since QRect's right and bottom are the last pixels inside.
bool allColour(const QImage &img, const QRect &r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != colour)
                return false;
    return true;
}

void expectFramed(const QImage &framed, const QImage &picture, int c, QRgb colour)
{
    const int w = picture.width(), h = picture.height();
    ASSERT_EQ(framed.size(), QSize(w + c, h + c));
    ASSERT_EQ(framed.format(), QImage::Format_RGB32);
    // For 1024x768 with c 20, the photograph occupies 1004x748 at x 20..1023 and y 20..767,
    // leaving a 20-pixel band on all four sides of the 1044x788 result.
    const QRect inner(c, c, w - c, h - c);
    EXPECT_TRUE(allColour(framed, QRect(0, 0, w + c, c), colour));
    EXPECT_TRUE(allColour(framed, QRect(0, inner.bottom() + 1, w + c, c), colour));
    EXPECT_TRUE(allColour(framed, QRect(0, 0, c, h + c), colour));
    // inner.right() + 1 equals w, so the right band spans columns w to w + c - 1.
    EXPECT_TRUE(allColour(framed, QRect(inner.right() + 1, 0, c, h + c), colour));
    // Qt's own smooth scaling, give or take its rounding.
    const QImage scaled =
        picture.scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < inner.height(); ++y)
        for (int x = 0; x < inner.width(); ++x) {
            const QRgb a = framed.pixel(c + x, c + y), b = scaled.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    // Up to 2 per channel allows for rounding differences from Qt's scaler.
    EXPECT_LE(worst, 2);
}

} // namespace

TEST(PictureFrame, BandAroundTheScaledPhotograph)
{
    const QImage picture = testPicture(1024, 768);
    const QColor colour(200, 30, 60);
    const QImage framed = framePicture(picture, 20, colour);
    EXPECT_EQ(framed.size(), QSize(1044, 788));
    expectFramed(framed, picture, 20, colour.rgb());
    // The photograph's corners land at the inner corners, unmirrored.
    EXPECT_NEAR(qRed(framed.pixel(20, 20)), qRed(picture.pixel(0, 0)), 3);
    // (1023, 767) is the inner bottom-right corner, where the picture's own bottom-right pixel
    // should land.
    EXPECT_NEAR(qGreen(framed.pixel(1023, 767)), qGreen(picture.pixel(1023, 767)), 3);
    EXPECT_NEAR(qRed(framed.pixel(1023, 20)), qRed(picture.pixel(1023, 0)), 3);

    // With c 1 the inner area is 1023x767, one pixel smaller than the picture each way.
    const QImage thin = framePicture(picture, 1, Qt::black);
    EXPECT_EQ(thin.size(), QSize(1025, 769));
    expectFramed(thin, picture, 1, qRgb(0, 0, 0));
}

TEST(PictureFrame, PictureNoLargerThanTheBandGivesOnlyTheFrameColour)
{
    const QColor colour(10, 200, 90);
    // Every size has a side of at most 50, leaving no inner area, so the whole result must be
    // frame colour.
    for (QSize size : {QSize(30, 30), QSize(50, 400), QSize(400, 50), QSize(1, 1)}) {
        const QImage framed = framePicture(testPicture(size.width(), size.height()), 50, colour);
        ASSERT_EQ(framed.size(), size + QSize(50, 50));
        EXPECT_TRUE(allColour(framed, framed.rect(), colour.rgb())) << size.width();
    }
    // One pixel more than the band leaves one pixel of photograph.
    const QImage picture = testPicture(51, 60);
    const QImage framed = framePicture(picture, 50, colour);
    expectFramed(framed, picture, 50, colour.rgb());
    // A null picture gives a null result, not an empty frame.
    EXPECT_TRUE(framePicture(QImage(), 20, colour).isNull());
}

TEST(PictureFrame, ReusesTheCallersCanvas)
{
    const QImage picture = testPicture(300, 200);
    QImage canvas;
    framePicture(picture, 10, Qt::white, canvas);
    // The buffer address shows afterwards whether the second call allocated a new image.
    const uchar *buffer = canvas.constBits();
    // A second, differently coloured frame into the same canvas: every band
    // pixel is overwritten, and no allocation is needed.
    framePicture(picture.mirrored(), 10, Qt::blue, canvas);
    EXPECT_EQ(canvas.constBits(), buffer);
    expectFramed(canvas, picture.mirrored(), 10, QColor(Qt::blue).rgb());
    // Framing a picture into itself works too.
    QImage self = picture;
    // Source and destination are the same image, yet the result must equal framing the unchanged
    // picture.
    framePicture(self, 7, Qt::red, self);
    expectFramed(self, picture, 7, QColor(Qt::red).rgb());
}

TEST(PictureFrame, ShrinkingAveragesInsteadOfPickingPixels)
{
    // Halving a one-pixel checkerboard must give even grey, not a pattern.
    QImage board(200, 120, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // The inner area is 100x20, exactly half each way, so each output pixel averages a 2x2 block
    // of two black and two white pixels, grey 127.5.
    const QImage framed = framePicture(board, 100, Qt::red); // 100 x 20 inside
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 200; ++x)
            ASSERT_NEAR(qGray(framed.pixel(x, y)), 128, 1) << x << "," << y;

    // A sharp edge stays where it was, and flat areas keep their exact colour.
    QImage halves(300, 90, QImage::Format_RGB32);
    halves.fill(qRgb(20, 40, 60));
    for (int y = 0; y < 90; ++y)
        for (int x = 150; x < 300; ++x)
            halves.setPixel(x, y, qRgb(220, 200, 180));
    // Shrinking 300 to 270 maps the edge at source x 150 to about 135, so output column 133 must
    // still be dark and 136 light, with nothing spread further.
    const QImage split = framePicture(halves, 30, Qt::black); // 270 x 60 inside
    for (int y = 30; y < 90; ++y) {
        ASSERT_EQ(split.pixel(30, y), qRgb(20, 40, 60));
        ASSERT_EQ(split.pixel(30 + 133, y), qRgb(20, 40, 60));
        ASSERT_EQ(split.pixel(30 + 136, y), qRgb(220, 200, 180));
        ASSERT_EQ(split.pixel(299, y), qRgb(220, 200, 180));
    }
}

namespace {

// The exact area average of source over the target pixel (tx, ty) of a
// shrink to `to`, in floating point, one channel picked by shift.
double areaAverage(const QImage &source, QSize to, int tx, int ty, int shift)
{
    // Length of the overlap between source pixel i and the source span [o*from/into,
    // (o+1)*from/into) covered by target pixel o, or zero when they do not meet.
    auto overlap = [](int i, int o, int from, int into) {
        const double lo = double(o) * from / into, hi = double(o + 1) * from / into;
        return std::max(0.0, std::min<double>(i + 1, hi) - std::max<double>(i, lo));
    };
    double sum = 0, area = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const double a = overlap(x, tx, source.width(), to.width()) *
                             overlap(y, ty, source.height(), to.height());
            sum += a * ((source.pixel(x, y) >> shift) & 0xFF);
            area += a;
        }
    // Dividing by the summed weights gives the average even where a span covers fractions of
    // pixels.
    return sum / area;
}

} // namespace

TEST(PictureFrame, OneRowOrColumnLeftIsTheAverageOfTheWholePicture)
{
    // Each band width is paired with a picture one pixel larger than it, so one side of the inner
    // area is a single row or column while the other is 100 - c long.
    for (int c = 1; c <= 50; ++c)
        for (const QSize size : {QSize(100, c + 1), QSize(c + 1, 100)}) {
            const QImage picture = testPicture(size.width(), size.height());
            const QImage framed = framePicture(picture, c, Qt::black);
            const QSize inner = size - QSize(c, c);
            // Every seventh pixel is checked in blue, green and red (shifts 0, 8 and 16), within
            // one unit of the exact average.
            for (int y = 0; y < inner.height(); y += 7)
                for (int x = 0; x < inner.width(); x += 7)
                    for (int shift : {0, 8, 16}) {
                        const double want = areaAverage(picture, inner, x, y, shift);
                        const int got = int((framed.pixel(c + x, c + y) >> shift) & 0xFF);
                        ASSERT_NEAR(got, want, 1.0)
                            << "width " << c << ", picture " << size.width() << "x" << size.height()
                            << ", at " << x << "," << y;
                    }
        }
}
