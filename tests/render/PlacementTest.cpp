/*
 * Checks that anchored placement puts the signature at the requested margin and height for all
 * nine anchors, and that anchor codes read back through codeToAnchor. It also checks that
 * placementOf recovers a placement from free window positions, and that placeSignature turns that
 * placement back into the very same settings. Text too long for the picture must be shrunk until
 * signatureFitsWhole holds.
 */
#include "render/Placement.h"
#include "render/Compositor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds settings holding only a fixed text and the given rotation; every other field keeps its
// default, so each test sets what it needs.
SignatureSettings signature(int rotation)
{
    SignatureSettings s;
    s.text = QStringLiteral("© Mario Rossi 2026");
    s.rotation = rotation;
    return s;
}

} // namespace

TEST(Placement, EveryAnchorKeepsTheTextInsideWithTheMarginAndHeight)
{
    const QSize pictures[] = {{4000, 3000}, {2000, 3000}, {640, 480}};
    for (const QSize &picture : pictures)
        for (int rotation : {0, 45})
            for (int a = 0; a < 9; ++a) {
                // Anchors are numbered row by row: a % 3 picks the column and a / 3 the row. As
                // checkAxis reads them below, 0 is the near edge, 2 the far edge and 1 centred.
                const Anchor anchor = Anchor(a);
                SCOPED_TRACE(testing::Message()
                             << picture.width() << "x" << picture.height() << " rotation "
                             << rotation << " anchor " << anchorCode(anchor).toStdString());
                Anchor parsed;
                // Codes are read without regard to case: the upper-cased code must parse back to
                // the same anchor.
                ASSERT_TRUE(codeToAnchor(anchorCode(anchor).toUpper(), &parsed));
                EXPECT_EQ(parsed, anchor);

                // Margin and height are counted in hundredths of the shorter side. For 640x480 the
                // unit is 4.8, so the height must be lround(19.2) = 19 and the margin 14.4 pixels.
                const double unit = qMin(picture.width(), picture.height()) / 100.0;
                const SignatureSettings s =
                    placeSignature(anchoredPlacement(anchor, 3, 4), signature(rotation), picture);
                EXPECT_EQ(s.glyphHeight, std::lround(4 * unit));
                EXPECT_TRUE(signatureFitsWhole(picture, s));

                const QRectF box = signatureInkRect(s);
                const double margin = 3 * unit;
                // Near and far sides may exceed the margin by less than one pixel, for rounding; a
                // centred axis may be off by at most one pixel.
                auto checkAxis = [&](int side, double lo, double hi, double length) {
                    if (side == 0) {
                        EXPECT_GE(lo, margin);
                        EXPECT_LT(lo, margin + 1);
                    } else if (side == 2) {
                        EXPECT_GE(length - hi, margin);
                        EXPECT_LT(length - hi, margin + 1);
                    } else {
                        EXPECT_LE(std::abs((lo + hi) / 2 - length / 2), 1.0);
                    }
                };
                checkAxis(a % 3, box.left(), box.right(), picture.width());
                checkAxis(a / 3, box.top(), box.bottom(), picture.height());
            }
    Anchor unused;
    // A code that names no anchor is refused.
    EXPECT_FALSE(codeToAnchor(QStringLiteral("nord"), &unused));
}

TEST(Placement, WindowSettingsComeBackFromTheirPlacement)
{
    const QSize picture(1200, 800);
    struct
    {
        int x, y, rotation, height;
        Anchor expected;
    } cases[] = {
        {10, 12, 0, 24, Anchor::TopLeft},       {420, 30, 0, 40, Anchor::Top},
        {800, 5, 0, 30, Anchor::TopRight},      {40, 560, 90, 36, Anchor::Left},
        {500, 390, 30, 48, Anchor::Centre},     {1120, 100, 270, 60, Anchor::Right},
        {25, 700, 0, 24, Anchor::BottomLeft},   {430, 740, 0, 24, Anchor::Bottom},
        {900, 750, 0, 24, Anchor::BottomRight}, {700, 700, 30, 52, Anchor::BottomRight},
    };
    // Each case is a free position set in the window. placementOf must name the expected anchor,
    // and placing that placement again must give back equal settings, so nothing drifts between
    // window and placement.
    for (const auto &c : cases) {
        SignatureSettings s = signature(c.rotation);
        s.posX = c.x;
        s.posY = c.y;
        s.glyphHeight = c.height;
        s.pointSize = c.height;
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " rotation " << c.rotation);
        // The round trip is only required of positions where the whole text fits.
        ASSERT_TRUE(signatureFitsWhole(picture, s));
        const Placement p = placementOf(s, picture);
        EXPECT_EQ(p.anchor, c.expected);
        EXPECT_EQ(placeSignature(p, s, picture), s);
    }
}

TEST(Placement, TextTooLargeForThePictureIsMadeSmallerToShowWhole)
{
    const QSize picture(640, 480);
    SignatureSettings s = signature(0);
    s.text = QStringLiteral("© Studio Fotografico Mario Rossi, Milano");
    // The long text cannot fit at its requested size, so placeSignature shrinks it. The resulting
    // height must lie strictly between 10 and 48 pixels, and the text must then fit whole.
    const SignatureSettings placed = placeSignature({Anchor::Bottom, 2, 2, 10}, s, picture);
    EXPECT_LT(placed.glyphHeight, 48);
    EXPECT_GT(placed.glyphHeight, 10);
    EXPECT_TRUE(signatureFitsWhole(picture, placed));
}
