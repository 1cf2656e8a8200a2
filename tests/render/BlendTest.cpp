/*
 * Checks blendTransparent, which mixes a printed image into a target by an opacity, against an
 * exact rounded formula. The first test builds images in which every pixel pairs a printed value
 * with a clean value, so all 65536 pairs are met at each of the 256 opacities. The other tests
 * check that equal inputs stay unchanged, that only the opacity's low byte counts, and that a
 * placement offset changes only the pixels inside the overlap.
 */
#include "render/Blend.h"

#include <gtest/gtest.h>

namespace {

// Integer form of round((printed*a + clean*(255-a)) / 255): doubling and adding 255 before
// dividing by 510 rounds half up, e.g. printed 250, clean 0, a 128 gives x 32000 and
// (64000+255)/510 = 125.
int expected(int printed, int clean, int a)
{
    const int x = printed * a + clean * (255 - a);
    return (2 * x + 255) / 510; // round(x / 255); never a tie, 255 is odd
}

// Printed value x and clean value y in every channel at pixel (x, y), each
// channel shifted a little so that channels cannot be mixed up unnoticed.
QRgb channels(int v, int shift)
{
    // Green and blue are the value moved on by shift and 2*shift and wrapped to 0..255; with shift
    // 17 and value 250, green is 11 and blue is 28.
    return qRgb(v, (v + shift) & 0xff, (v + 2 * shift) & 0xff);
}

} // namespace

TEST(Blend, MatchesRoundedFormulaForEveryValueAndOpacity)
{
    QImage printed(256, 256, QImage::Format_RGB32);
    QImage clean(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            printed.setPixel(x, y, channels(x, 17));
            clean.setPixel(x, y, channels(y, 101));
        }
    for (int a = 0; a < 256; ++a) {
        QImage target = clean.copy();
        blendTransparent(target, printed, a);
        int wrong = 0;
        // The outer loop stops after five wrong pixels, so a broken opacity does not flood the
        // log.
        for (int y = 0; y < 256 && wrong < 5; ++y)
            for (int x = 0; x < 256; ++x) {
                const QRgb p = printed.pixel(x, y), c = clean.pixel(x, y), t = target.pixel(x, y);
                const QRgb want =
                    qRgb(expected(qRed(p), qRed(c), a), expected(qGreen(p), qGreen(c), a),
                         expected(qBlue(p), qBlue(c), a));
                if (t != want && ++wrong < 5)
                    ADD_FAILURE() << "a=" << a << " at " << x << "," << y << " got " << std::hex
                                  << t << " want " << want;
            }
        // At opacity 0 the formula yields the clean value and at 255 the printed one, so whole
        // images are compared as well.
        if (a == 0) {
            EXPECT_EQ(target, clean);
        }
        if (a == 255) {
            EXPECT_EQ(target, printed);
        }
    }
}

TEST(Blend, EqualPixelsStayUnchangedAtEveryOpacity)
{
    QImage picture(64, 4, QImage::Format_RGB32);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 4; ++y)
            picture.setPixel(x, y, qRgb(x * 4, 255 - x * 4, (x * 37 + y) & 0xff));
    for (int a = 0; a < 256; ++a) {
        QImage target = picture.copy();
        blendTransparent(target, picture, a);
        ASSERT_EQ(target, picture) << "opacity " << a;
    }
}

TEST(Blend, UsesOnlyTheLowByteOfOpacity)
{
    QImage printed(8, 8, QImage::Format_RGB32);
    printed.fill(qRgb(250, 10, 128));
    QImage clean(8, 8, QImage::Format_RGB32);
    clean.fill(qRgb(0, 200, 33));
    QImage at128 = clean.copy();
    blendTransparent(at128, printed, 128);
    // Per channel: red (2*32000+255)/510 = 125, green (2*(1280+25400)+255)/510 = 105, blue
    // (2*(16384+4191)+255)/510 = 81.
    EXPECT_EQ(at128.pixel(3, 3), qRgb(125, 105, 81));
    // Each of these has low byte 0x80, so each must give exactly the opacity-128 result.
    for (int opacity : {256 + 128, 0x7f000080, -128}) { // -128 is 0xffffff80
        QImage t = clean.copy();
        blendTransparent(t, printed, opacity);
        EXPECT_EQ(t, at128) << opacity;
    }
    QImage t = clean.copy();
    blendTransparent(t, printed, 256); // low byte 0
    EXPECT_EQ(t, clean);
}

TEST(Blend, SubRectangleTouchesOnlyItsAreaAndClipsAtTheEdges)
{
    QImage clean(40, 30, QImage::Format_RGB32);
    clean.fill(qRgb(10, 20, 30));
    QImage printed(10, 10, QImage::Format_RGB32);
    printed.fill(qRgb(210, 220, 230));

    QImage inside = clean.copy();
    blendTransparent(inside, printed, 255, QPoint(5, 7));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // QRect(5, 7, 10, 10) covers x 5..14 and y 7..16, where the printed image lands.
            const bool in = QRect(5, 7, 10, 10).contains(x, y);
            ASSERT_EQ(inside.pixel(x, y), in ? qRgb(210, 220, 230) : qRgb(10, 20, 30))
                << x << "," << y;
        }

    // Hanging over every edge: only the overlap changes, nothing crashes.
    for (QPoint at : {QPoint(-5, -5), QPoint(35, 25), QPoint(-20, 0), QPoint(100, 100)}) {
        QImage t = clean.copy();
        blendTransparent(t, printed, 255, at);
        // Every channel differs between the two colours, so at opacity 255 each overlap pixel
        // changes: (-5,-5) gives 5x5 = 25, and (100,100) gives an empty overlap with nothing
        // changed.
        const QRect overlap = QRect(at, QSize(10, 10)) & clean.rect();
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                changed += t.pixel(x, y) != clean.pixel(x, y);
        EXPECT_EQ(changed, overlap.width() * overlap.height()) << at.x() << "," << at.y();
    }
}
