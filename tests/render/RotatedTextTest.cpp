/*
 * Checks drawRotatedText, rotatedTextFont and rotatedTextBounds by drawing onto pictures and
 * measuring the ink. The requested height must be the whole cell, ascent plus descent, and the
 * text turns counterclockwise, in tenths of a degree, around the cell's top-left point. Only glyph
 * pixels may change, each toward the pen colour, and the painter's own state must survive the
 * call. Style flags and unknown faces are tested, and the computed bounds must hold every changed
 * pixel without being far too large.
 */
#include "render/RotatedText.h"

#include "RenderTestSupport.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Every test asks for this face; the first test expects it to resolve to Liberation Sans, so the
// measured sizes rest on that font.
const QString arial = QStringLiteral("Arial");

// Black, so that any drawn ink stands out to inkBounds.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Draws on a copy so the source picture stays unchanged for later comparisons. Weight 700 is
// passed throughout, and the escapement is in tenths of a degree. The tests pass both 1 and -1 to
// switch a style flag on.
QImage draw(const QImage &onto, const QString &text, float x, float y, int height,
            int escapement = 0, QColor colour = Qt::white, const QString &face = arial,
            qint16 italic = 0, qint16 underline = 0, qint16 strikeOut = 0)
{
    QImage img = onto.copy();
    QPainter p(&img);
    p.setPen(colour);
    drawRotatedText(p, text, x, y, face, height, 700, escapement, italic, underline, strikeOut);
    return img;
}

// Where any channel exceeds a small threshold: the ink on a black picture.
QRect inkBounds(const QImage &img)
{
    // Grey above 40 counts as ink, so the faintest anti-aliased fringe is left out.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 40)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(RotatedText, CellHeightIsTheRequestedPixelHeight)
{
    for (int height : {24, 39, 40, 100, 200}) {
        // Both the font's own ascent plus descent and the metrics rotatedTextFont reports must be
        // within a pixel of the requested height.
        const RotatedTextFont &f = rotatedTextFont(arial, height, 700, 0, 0, 0);
        EXPECT_EQ(QFontInfo(f.font).family(), QStringLiteral("Liberation Sans"));
        const QFontMetricsF fm(f.font);
        EXPECT_NEAR(fm.ascent() + fm.descent(), height, 1.0) << height;
        EXPECT_NEAR(f.ascent + f.descent, height, 1) << height;

        // The drawn cell: an "H" stands on the baseline, ascent below the top.
        QImage img = draw(blank(3 * height, 2 * height), QStringLiteral("H"), 10, 20, height);
        const QRect ink = inkBounds(img);
        // The H stands on the baseline, which lies ascent below the cell top at y = 20: its last
        // ink row plus one must be 20 + ascent, and its top one cap height higher.
        EXPECT_NEAR(ink.bottom() + 1, 20 + f.ascent, 1.0) << height;
        EXPECT_NEAR(ink.top(), 20 + f.ascent - fm.capHeight(), 1.5) << height;
        // The left-bearing allowance grows with size, 1 + height / 10, so it is 21 pixels at
        // height 200.
        EXPECT_NEAR(ink.left(), 10, 1 + height / 10) << height;
    }
    // Bigger cells really mean bigger glyphs.
    EXPECT_LT(rotatedTextFont(arial, 24, 700, 0, 0, 0).font.pixelSize(),
              rotatedTextFont(arial, 40, 700, 0, 0, 0).font.pixelSize());
}

TEST(RotatedText, TurnsCounterClockwiseAroundTheCellsTopLeft)
{
    const QString text = QStringLiteral("WWWWWW");
    const int h = 40;
    const QImage base = blank(600, 600);
    const QPoint ref(300, 300);

    // At zero escapement the cell hangs below and to the right of the point: ink stays within h
    // rows under y, and the line is over three times wider than tall.
    const QRect at0 = inkBounds(draw(base, text, ref.x(), ref.y(), h, 0));
    EXPECT_GE(at0.top(), ref.y());
    EXPECT_LE(at0.bottom(), ref.y() + h);
    EXPECT_GE(at0.left(), ref.x() - 2);
    EXPECT_GT(at0.width(), 3 * at0.height()); // runs along x

    // Upwards: the line extends above the point, the cell lies to its right.
    const QRect at90 = inkBounds(draw(base, text, ref.x(), ref.y(), h, 900));
    EXPECT_LE(at90.bottom(), ref.y() + 2);
    EXPECT_GE(at90.left(), ref.x());
    EXPECT_LE(at90.right(), ref.x() + h);
    // A quarter turn swaps the ink box's width and height, within two pixels.
    EXPECT_NEAR(at90.height(), at0.width(), 2);
    EXPECT_NEAR(at90.width(), at0.height(), 2);

    // Upside down, running to the left of the point and above it.
    const QRect at180 = inkBounds(draw(base, text, ref.x(), ref.y(), h, 1800));
    EXPECT_LE(at180.right(), ref.x() + 2);
    EXPECT_LE(at180.bottom(), ref.y());
    EXPECT_GE(at180.top(), ref.y() - h);
    EXPECT_NEAR(at180.width(), at0.width(), 2);

    // A whole turn draws exactly what no turn draws, and so does -3600.
    const QImage zero = draw(base, text, ref.x(), ref.y(), h, 0);
    // Full turns either way must give pixel-identical output, not merely similar output.
    EXPECT_EQ(draw(base, text, ref.x(), ref.y(), h, 3600), zero);
    EXPECT_EQ(draw(base, text, ref.x(), ref.y(), h, -3600), zero);
}

TEST(RotatedText, ChangesOnlyGlyphPixelsInThePenColour)
{
    const QImage base = testPicture(400, 120);
    const QColor pen(255, 40, 0);
    const QImage img = draw(base, QStringLiteral("Stempra 2024"), 10, 20, 60, 0, pen);
    const QRect changed = diffBounds(img, base);
    ASSERT_FALSE(changed.isEmpty());
    // Far fewer pixels than the text's box: the cell background stays.
    EXPECT_LT(diffCount(img, base), changed.width() * changed.height() / 2);
    int solid = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb got = img.pixel(x, y), was = base.pixel(x, y);
            if (got == was)
                continue;
            // Every changed pixel lies between the background and the pen.
            for (int shift : {16, 8, 0}) {
                auto ch = [shift](QRgb c) { return int((c >> shift) & 0xff); };
                const int lo = qMin(ch(was), ch(pen.rgb())), hi = qMax(ch(was), ch(pen.rgb()));
                ASSERT_GE(ch(got), lo - 1);
                ASSERT_LE(ch(got), hi + 1);
            }
            solid += got == pen.rgb();
        }
    // At least 200 pixels must take the exact pen colour, and over 50 others a partial mix, which
    // shows anti-aliased edges.
    EXPECT_GT(solid, 200);
    // Anti-aliased: there are pixels part way.
    EXPECT_GT(diffCount(img, base) - solid, 50);
}

TEST(RotatedText, EmptyTextChangesNothingAndPainterStateIsKept)
{
    const QImage base = testPicture(200, 100);
    // Empty text at 45 degrees leaves the picture untouched.
    EXPECT_EQ(draw(base, QString(), 10, 10, 40, 450), base);

    QImage img = base.copy();
    QPainter p(&img);
    p.setPen(Qt::red);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(11);
    p.setFont(f);
    p.translate(3, 4);
    // The call changes font, rotation and translation for drawing; afterwards the painter's font,
    // its translation by (3, 4) and its red pen must be as before.
    drawRotatedText(p, QStringLiteral("abc"), 10, 10, arial, 40, 700, 450, -1, -1, -1);
    EXPECT_EQ(p.font(), f);
    EXPECT_EQ(p.transform(), QTransform::fromTranslate(3, 4));
    EXPECT_EQ(p.pen().color(), QColor(Qt::red));
}

TEST(RotatedText, StyleFlagsChangeTheDrawingAndUnknownFacesFallBack)
{
    const QImage base = blank(400, 100);
    const QString text = QStringLiteral("Firma");
    const QImage plain = draw(base, text, 5, 5, 50);
    const QImage italic = draw(base, text, 5, 5, 50, 0, Qt::white, arial, -1);
    const QImage underline = draw(base, text, 5, 5, 50, 0, Qt::white, arial, 0, 1);
    const QImage strike = draw(base, text, 5, 5, 50, 0, Qt::white, arial, 0, 0, 1);
    EXPECT_NE(italic, plain);
    EXPECT_NE(underline, plain);
    EXPECT_NE(strike, plain);
    // The underline runs below the baseline, under the whole word.
    const int ascent = rotatedTextFont(arial, 50, 700, 0, 1, 0).ascent;
    const QRect under = diffBounds(underline, plain);
    // The underline's changed pixels begin below the baseline, allowing two pixels, and span more
    // than three quarters of the plain word's width.
    EXPECT_GT(under.top(), 5 + ascent - 2);
    EXPECT_GT(under.width(), inkBounds(plain).width() * 3 / 4);

    const QImage missing =
        draw(base, text, 5, 5, 50, 0, Qt::white, QStringLiteral("No Such Face Stempra"));
    // An unknown face still draws: over 300 pixels change, and the ink height is within 10 pixels
    // of the Arial drawing.
    EXPECT_GT(diffCount(missing, base), 300);
    EXPECT_NEAR(inkBounds(missing).height(), inkBounds(plain).height(), 10);
}

TEST(RotatedText, BoundsHoldEveryChangedPixel)
{
    const QImage base = blank(700, 700);
    // Short enough to stay inside the picture at every angle.
    const QString texts[] = {QStringLiteral("jÅ|q"), QStringLiteral("W_y."), QStringLiteral("ƒ j"),
                             QStringLiteral("Ωμ文")};
    int cases = 0;
    for (const QString &text : texts)
        for (int height : {24, 61, 140})
            for (int esc : {0, 450, 900, 1350, 1800, 2250, 2700, 3150, 3590})
                for (qint16 style : {0, 1}) {
                    const float x = 350, y = 350;
                    const QImage img =
                        draw(base, text, x, y, height, esc, Qt::white, arial, style, style, 0);
                    const QRect changed = diffBounds(img, base);
                    const QRect bounds =
                        rotatedTextBounds(text, x, y, arial, height, 700, esc, style, style, 0);
                    // The bounds must hold every changed pixel at each angle, including 3590, just
                    // short of a full turn.
                    EXPECT_TRUE(bounds.contains(changed)) << text.toStdString() << " h=" << height
                                                          << " esc=" << esc << " style=" << style;
                    // Conservative, but not absurdly so.
                    EXPECT_LT(bounds.width() * bounds.height(),
                              4 * (changed.width() + 2 * height) * (changed.height() + 2 * height));
                    ++cases;
                }
    // 4 texts, 3 heights, 9 angles and 2 styles give 216 drawings, proving no loop was cut short.
    EXPECT_EQ(cases, 4 * 3 * 9 * 2);
    // Empty text has empty bounds.
    EXPECT_TRUE(rotatedTextBounds(QString(), 1, 1, arial, 40, 700, 0, 0, 0, 0).isEmpty());
}
