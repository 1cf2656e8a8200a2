#include "render/Compositor.h"
#include "render/Placement.h"
#include "PictureDifference.h"
#include "RenderTestSupport.h"

#include <QPainter>
#include <QRadialGradient>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

// The contrast ratio of the accessibility guidelines, written out on its own.
double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QImage flat(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A red disc whose edge fades out over a fifth of its radius.
std::shared_ptr<const QImage> softLogo()
{
    QImage logo(100, 100, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    QRadialGradient g(50, 50, 50);
    g.setColorAt(0.0, QColor(255, 0, 0, 255));
    g.setColorAt(0.8, QColor(255, 0, 0, 255));
    g.setColorAt(1.0, QColor(255, 0, 0, 0));
    p.fillRect(logo.rect(), g);
    return std::make_shared<const QImage>(logo);
}

// Bright sky: a pale blue gradient; dark forest: deep greens with texture.
QImage sky(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(170 + y * 40 / h, 205 + y * 30 / h, 245));
    return image;
}
QImage forest(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    quint32 state = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int n = int(state >> 27);
            image.setPixel(x, y, qRgb(10 + n, 40 + n * 2, 15 + n));
        }
    return image;
}

} // namespace

TEST(SignatureDesign, SoftLogoEdgeBlendsAndFadesWithTheTransparencyBar)
{
    const QRgb grey = qRgb(40, 40, 40);
    const QImage clean = flat(1000, 800, grey);
    SignatureSettings s;
    s.text = QStringLiteral("Studio");
    s.logo = softLogo();
    s.logoPct = 10;
    const Placement se = anchoredPlacement(Anchor::BottomRight, 2, 5);
    const QImage opaque = composeSignature(clean, placeSignature(se, s, clean.size()));
    s.opacity = 128;
    const QImage faded = composeSignature(clean, placeSignature(se, s, clean.size()));

    // The logo is 80 pixels high (10% of 800) and lies left of the text.
    int pure = 0, blends = 0;
    QPoint centre;
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb c = opaque.pixel(x, y);
            if (qGreen(c) != qBlue(c) || qRed(c) <= qGreen(c))
                continue; // not a shade of the red logo over grey
            if (c == qRgb(255, 0, 0)) {
                ++pure;
                centre = QPoint(x, y);
            } else {
                ++blends;
            }
        }
    EXPECT_GT(pure, 1500);
    EXPECT_GT(blends, 100) << "the soft edge must be blended, not cut";
    // Half the opacity: the red over grey mixed half and half, rounded.
    const QRgb half = faded.pixel(centre);
    EXPECT_NEAR(qRed(half), (255 * 128 + 40 * 127) / 255, 1);
    EXPECT_NEAR(qGreen(half), (0 * 128 + 40 * 127) / 255, 1);
}

TEST(SignatureDesign, PatternLeavesNoQuarterWithoutASignature)
{
    for (const QSize size : {QSize(4000, 3000), QSize(3000, 4000), QSize(640, 480)}) {
        const QImage clean = flat(size.width(), size.height(), qRgb(90, 90, 90));
        SignatureSettings s;
        s.text = QStringLiteral("PROVINO");
        s.tile = true;
        s.tileGapPct = 10;
        s.rotation = 30;
        const SignatureSettings placed =
            placeSignature(anchoredPlacement(Anchor::BottomRight, 2, 4), s, size);
        const QImage signedPicture = composeSignature(clean, placed);
        const int w = size.width() / 2, h = size.height() / 2;
        for (const QRect quarter : {QRect(0, 0, w, h), QRect(w, 0, w, h), QRect(0, h, w, h),
                                    QRect(w, h, w, h)})
            EXPECT_GT(diffCount(clean.copy(quarter), signedPicture.copy(quarter)), 200)
                << size.width() << "x" << size.height() << " quarter at " << quarter.x() << ","
                << quarter.y();
    }
}

TEST(SignatureDesign, AutomaticInkStandsOutFromWhatLiesUnderIt)
{
    struct Case
    {
        const char *name;
        QImage clean;
        bool autoInk;
        double least, most;
    };
    const Case cases[] = {
        {"sky, automatic", sky(900, 600), true, 4.5, 100},
        {"forest, automatic", forest(900, 600), true, 4.5, 100},
        {"sky, fixed white", sky(900, 600), false, 1.0, 1.5},
    };
    for (const Case &c : cases) {
        SignatureSettings s;
        s.text = QStringLiteral("www.stempra.example");
        s.shadow = false;
        s.autoInk = c.autoInk;
        const SignatureSettings placed =
            placeSignature(anchoredPlacement(Anchor::Centre, 0, 8), s, c.clean.size());
        const QImage out = composeSignature(c.clean, placed);
        // The ink is the colour most of the changed pixels took; what lies
        // under it is the clean picture where those pixels are.
        std::vector<QRgb> inks;
        std::vector<double> under;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (out.pixel(x, y) != c.clean.pixel(x, y)) {
                    inks.push_back(out.pixel(x, y));
                    under.push_back(luminance(c.clean.pixel(x, y)));
                }
        ASSERT_GT(inks.size(), 500u) << c.name;
        std::sort(inks.begin(), inks.end());
        QRgb ink = inks.front();
        size_t best = 0;
        for (size_t i = 0; i < inks.size();) {
            size_t j = i;
            while (j < inks.size() && inks[j] == inks[i])
                ++j;
            if (j - i > best) {
                best = j - i;
                ink = inks[i];
            }
            i = j;
        }
        std::nth_element(under.begin(), under.begin() + long(under.size() / 2), under.end());
        const double ratio = contrast(luminance(ink), under[under.size() / 2]);
        EXPECT_GE(ratio, c.least) << c.name;
        EXPECT_LT(ratio, c.most) << c.name;
    }
}

TEST(SignatureDesign, OutlineLiesUnderTheLettersAndWidensTheSignature)
{
    const QImage clean = flat(600, 200, qRgb(128, 128, 128));
    SignatureSettings s;
    s.text = QStringLiteral("Contorno");
    s.glyphHeight = 60;
    s.posX = 50;
    s.posY = 60;
    s.shadow = false;
    s.outlineColor = QColor(0, 0, 255);
    auto count = [](const QImage &image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const QImage plain = composeSignature(clean, s);
    s.outlineWidth = 3;
    const QImage outlined = composeSignature(clean, s);
    EXPECT_EQ(count(plain, qRgb(0, 0, 255)), 0);
    EXPECT_GT(count(outlined, qRgb(0, 0, 255)), 300);
    // The letters stay on top: about as much white as without the outline.
    EXPECT_NEAR(count(outlined, qRgb(255, 255, 255)), count(plain, qRgb(255, 255, 255)),
                count(plain, qRgb(255, 255, 255)) / 5);
    const QRect plainBox = diffBounds(clean, plain), outlinedBox = diffBounds(clean, outlined);
    EXPECT_GE(outlinedBox.width(), plainBox.width() + 4);
    EXPECT_GE(outlinedBox.height(), plainBox.height() + 4);
}

TEST(SignatureDesign, RepeatedRendersEqualAFreshComposition)
{
    // The compositor's partial repaint must give what a fresh run gives,
    // with the pattern, the logo and the automatic ink too.
    const QImage clean = testPicture(500, 400);
    Compositor compositor;
    compositor.setClean(clean);
    SignatureSettings s;
    s.logo = softLogo();
    s.autoInk = true;
    s.outlineWidth = 2;
    compositor.render(s);
    for (int step = 0; step < 3; ++step) {
        s.posX += 37;
        s.tile = step == 1;
        s.logoPlace = step == 2 ? LogoPlace::Above : LogoPlace::Left;
        compositor.render(s);
        EXPECT_EQ(compositor.signedImage(), composeSignature(clean, s)) << step;
    }
}

TEST(SignatureDesign, OutlineFollowsEveryChangeOfTextWidthColourAndAngle)
{
    // The outline is filled once and kept per thread: each change must show
    // as it does on a thread that never drew one.
    const QImage clean = testPicture(400, 300);
    SignatureSettings s;
    s.glyphHeight = 50;
    s.posX = 40;
    s.posY = 150;
    s.outlineWidth = 2;
    s.outlineColor = QColor(0, 0, 255);
    const std::vector<std::function<void(SignatureSettings &)>> changes = {
        [](SignatureSettings &) {},
        [](SignatureSettings &t) { t.outlineColor = QColor(255, 0, 0); },
        [](SignatureSettings &t) { t.outlineWidth = 4; },
        [](SignatureSettings &t) { t.text = QStringLiteral("Altro testo"); },
        [](SignatureSettings &t) { t.rotation = 30; },
        [](SignatureSettings &t) { t.posY += 17; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i](s);
        const QImage here = composeSignature(clean, s);
        QImage elsewhere;
        std::thread([&] { elsewhere = composeSignature(clean, s); }).join();
        // Turned letters may differ by a few shades at their edges from
        // thread to thread; a stale outline differs by whole colours.
        EXPECT_LE(worstDifference(here, elsewhere), 16) << "change " << i;
    }
}
