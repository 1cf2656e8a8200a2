/*
 * Checks the signature's ink rectangle and the whole-fit test built on it. The table of cases
 * feeds both tests through inkSettings, which turns a case into SignatureSettings at position 0,
 * 0. The first test draws each case on a test picture and compares the changed pixels with
 * signatureInkRect. The second places each case at the outermost positions inside a 3000 x 2000
 * picture and asks signatureFitsWhole. A last test covers the default settings, a position off the
 * picture and settings with nothing to draw.
 */
#include "render/Compositor.h"

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One rendering case: rotation, style flags and a height that inkSettings uses for both the glyph
// height and the point size.
struct InkCase
{
    int rotation;
    bool italic;
    bool underline;
    bool shadow;
    int height;
    const char *face = "Arial";
    // Marks stacked on one letter reach far above the cell.
    bool stackedMarks = false;
};

const InkCase inkCases[] = {
    {0, false, false, true, 24},
    {0, true, true, true, 120},
    {30, false, true, false, 60},
    {90, true, false, true, 48},
    {215, false, false, true, 80},
    {0, false, true, false, 200},
    {333, true, true, true, 36},
    {0, false, false, true, 40, "DejaVu Sans", true},
    {30, false, false, true, 40, "Arial", true},
};

SignatureSettings inkSettings(const InkCase &c)
{
    SignatureSettings s;
    s.text = QStringLiteral("© Foto Lia, jg_");
    // With stackedMarks the text becomes "a", then thirty copies of one mark code point, then "b",
    // so all the marks pile onto the single letter a.
    if (c.stackedMarks)
        s.text = QStringLiteral("a") + QString(30, QChar(0x0304)) + QStringLiteral("b");
    s.faceName = QString::fromLatin1(c.face);
    s.rotation = c.rotation;
    s.italic = c.italic;
    s.underline = c.underline;
    s.shadow = c.shadow;
    s.glyphHeight = c.height;
    s.pointSize = c.height;
    return s;
}

} // namespace

// The ink box is what the fit check trusts: every changed pixel must lie in
// it, and upright it must not be much larger than the pixels.
TEST(SignatureInk, CoversEveryChangedPixelAndUprightLittleMore)
{
    for (const InkCase &c : inkCases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " height " << c.height);
        SignatureSettings s = inkSettings(c);
        // Pads the aligned ink box by 20 pixels on each side. A box at (-30, -50) of 100 x 60
        // gives a 140 x 100 picture, and the posX 50 and posY 70 below move the ink to (20, 20),
        // away from every edge.
        const QRect around = signatureInkRect(s).toAlignedRect().adjusted(-20, -20, 20, 20);
        const QImage clean = testPicture(around.width(), around.height());
        s.posX = -around.left();
        s.posY = -around.top();
        const QRect changed = diffBounds(clean, composeSignature(clean, s));
        // Taken again after the move, so it is in the same coordinates as the changed pixels.
        const QRectF ink = signatureInkRect(s);
        ASSERT_FALSE(changed.isEmpty());
        // QRect right and bottom are inclusive, hence the +1; each edge is allowed one pixel of
        // slack around the rounded ink box.
        EXPECT_GE(changed.left(), std::floor(ink.left()) - 1);
        EXPECT_GE(changed.top(), std::floor(ink.top()) - 1);
        EXPECT_LE(changed.right() + 1, std::ceil(ink.right()) + 1);
        EXPECT_LE(changed.bottom() + 1, std::ceil(ink.bottom()) + 1);
        if (c.rotation == 0) {
            // The slack grows with size: 2.72 pixels at height 24 and 5.6 at height 120. Only
            // upright cases are held to this tightness.
            const double loose = 2 + 0.03 * c.height;
            EXPECT_LE(changed.left() - ink.left(), loose);
            EXPECT_LE(changed.top() - ink.top(), loose);
            EXPECT_LE(ink.right() - (changed.right() + 1), loose);
            EXPECT_LE(ink.bottom() - (changed.bottom() + 1), loose);
        }
    }
}

// Pushed against each edge the signature fits; two pixels further it does not.
TEST(SignatureFitsWhole, FitsUpToEachEdgeAndNotPastIt)
{
    const QSize picture(3000, 2000);
    for (const InkCase &c : inkCases) {
        const SignatureSettings base = inkSettings(c);
        const QRectF ink = signatureInkRect(base); // at position 0, 0
        // These are the outermost whole positions that keep the ink inside. An ink.left of -3.4
        // gives left 4, so the ink starts at 0.6. An ink.right of 250.2 gives right floor(2749.8)
        // = 2749, so the ink ends at 2999.2.
        const int left = int(std::ceil(-ink.left()));
        const int top = int(std::ceil(-ink.top()));
        const int right = int(std::floor(picture.width() - ink.right()));
        const int bottom = int(std::floor(picture.height() - ink.bottom()));
        // Each edge is tried at the middle of the other axis, so only that one edge decides the
        // result.
        const int midX = (left + right) / 2, midY = (top + bottom) / 2;
        struct
        {
            int x, y, dx, dy;
        } edges[] = {
            {left, midY, -2, 0}, {right, midY, 2, 0}, {midX, top, 0, -2}, {midX, bottom, 0, 2}};
        for (const auto &e : edges) {
            SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " at " << e.x << ","
                                            << e.y << " pushed " << e.dx << "," << e.dy);
            SignatureSettings s = base;
            s.posX = e.x;
            s.posY = e.y;
            EXPECT_TRUE(signatureFitsWhole(picture, s));
            // Two pixels past the outermost position: moving from left 4 to 2 puts the ink at
            // -1.4.
            s.posX += e.dx;
            s.posY += e.dy;
            EXPECT_FALSE(signatureFitsWhole(picture, s));
        }
    }
}

TEST(SignatureFitsWhole, DefaultSignatureFitsAndNothingToShowAlwaysFits)
{
    // Default settings fit a 640 x 480 picture and posX 5000 does not. Clearing the text or
    // setting opacity 0 makes even that far position count as fitting.
    EXPECT_TRUE(signatureFitsWhole(QSize(640, 480), SignatureSettings{}));
    SignatureSettings far;
    far.posX = 5000;
    EXPECT_FALSE(signatureFitsWhole(QSize(640, 480), far));
    SignatureSettings empty = far;
    empty.text.clear();
    EXPECT_TRUE(signatureFitsWhole(QSize(640, 480), empty));
    SignatureSettings invisible = far;
    invisible.opacity = 0;
    EXPECT_TRUE(signatureFitsWhole(QSize(640, 480), invisible));
}
