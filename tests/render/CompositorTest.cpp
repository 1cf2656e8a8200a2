/*
 * Tests composeSignature, signInPlace and the incremental Compositor, all of which draw a
 * signature's text, optional black shadow passes and an opacity blend onto a clean picture. Most
 * results are compared with reference, an independent drawing over the whole picture blended by
 * plain arithmetic, while expectedShadow gives the shadow offsets that drawing should use.
 * Compositor keeps the picture given to setClean, redraws from it on each render and returns the
 * rectangle to refresh. The tests check that incremental renders equal from-scratch ones under
 * random one-setting edits, on several threads at once, and when image allocation fails.
 */
#include "render/Compositor.h"
#include "render/ImageAllocation.h"
#include "render/RotatedText.h"

#include "RenderTestSupport.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Drawn straight onto a full copy of the picture, blended pixel by pixel with
// plain arithmetic: shares neither the text rectangle nor the blend code.
QImage reference(const QImage &clean, const SignatureSettings &s, QList<int> shadowOffsets)
{
    // The text is drawn on a full-size copy, so nothing is cut to a text rectangle; blending
    // happens afterwards against the untouched clean picture.
    QImage printed = clean.copy();
    {
        QPainter p(&printed);
        // Each pass draws the whole text moved right and down by offset, with rotation multiplied
        // by ten and italic and underline passed as -1 when set and 0 otherwise.
        auto pass = [&](int offset) {
            drawRotatedText(p, s.text, float(s.posX + offset), float(s.posY + offset), s.faceName,
                            s.glyphHeight, 700, s.rotation * 10, s.italic ? -1 : 0,
                            s.underline ? -1 : 0, 0);
        };
        // Shadow passes go first, in black, so the coloured pass at offset 0 lies on top of them.
        p.setPen(Qt::black);
        for (int offset : shadowOffsets)
            pass(offset);
        p.setPen(s.textColor);
        pass(0);
    }
    // Only the low byte of opacity counts, so 256 acts as 0 and 384 as 128, as the blend tests
    // require.
    const int a = s.opacity & 0xff;
    QImage out = clean.copy();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pr = printed.pixel(x, y), c = clean.pixel(x, y);
            // Same half-up rounding as round(x / 255), written out here so that the blend code is
            // not reused.
            auto mix = [a](int p, int b) { return (2 * (p * a + b * (255 - a)) + 255) / 510; };
            out.setPixel(
                x, y,
                qRgb(mix(qRed(pr), qRed(c)), mix(qGreen(pr), qGreen(c)), mix(qBlue(pr), qBlue(c))));
        }
    return out;
}

QList<int> expectedShadow(const SignatureSettings &s)
{
    if (!s.shadow)
        return {};
    // The number of passes switches on pointSize above 39: 39.0 gives offsets 1 and 2, while 39.5
    // and 40 give 1, 2 and 3.
    return s.pointSize > 39 ? QList<int>{1, 2, 3} : QList<int>{1, 2};
}

SignatureSettings sample()
{
    SignatureSettings s;
    s.text = QStringLiteral("Foto di Lia");
    s.glyphHeight = 48;
    s.pointSize = 48;
    s.posX = 30;
    s.posY = 40;
    s.textColor = QColor(250, 240, 20);
    return s;
}

SignatureSettings randomSettings(QRandomGenerator &rng, const QSize &size)
{
    // Accented letters, a symbol and spaces make sure non-ASCII glyphs and blanks are drawn too.
    static const QString alphabet = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-_@àèéìòù©/");
    SignatureSettings s;
    s.text.clear();
    // The upper bound is excluded, so texts run from empty up to twelve characters.
    const int len = rng.bounded(0, 13);
    for (int i = 0; i < len; ++i)
        s.text += alphabet.at(rng.bounded(alphabet.size()));
    s.glyphHeight = rng.bounded(24, 201);
    // Point sizes lie on both sides of the 39 threshold, plus one equal to the glyph height.
    const double sizes[] = {9.75, 39.0, 39.5, 40.0, double(s.glyphHeight)};
    s.pointSize = sizes[rng.bounded(5)];
    s.rotation = rng.bounded(0, 361);
    // Positions over and beyond every edge, as well as inside.
    s.posX = rng.bounded(-150, size.width() + 50);
    s.posY = rng.bounded(-150, size.height() + 50);
    // Shadow is on three times in four.
    s.shadow = rng.bounded(4) != 0;
    // Besides the ends and values near them, 333 is included, whose low byte is 77.
    const int opacities[] = {0, 1, 128, 200, 254, 255, 256 + 77};
    s.opacity = opacities[rng.bounded(7)];
    s.italic = rng.bounded(2);
    s.underline = rng.bounded(2);
    // Setting the top byte to 0xff keeps the colour fully opaque.
    s.textColor = QColor::fromRgb(rng.generate() | 0xff000000u);
    // One time in twenty another face name is used.
    if (rng.bounded(20) == 0)
        s.faceName = QStringLiteral("DejaVu Serif");
    return s;
}

// One setting changed at a time, as the editing controls do.
void mutate(SignatureSettings &s, QRandomGenerator &rng, const QSize &size)
{
    const SignatureSettings r = randomSettings(rng, size);
    // Cases 0 to 8 change a single field; case 9, the default, takes the whole random settings at
    // once.
    switch (rng.bounded(10)) {
    case 0:
        s.text = r.text;
        break;
    case 1:
        s.glyphHeight = r.glyphHeight;
        // Two times in three the point size equals the new glyph height, otherwise it is one of
        // the random sizes.
        s.pointSize = rng.bounded(3) ? r.glyphHeight : r.pointSize;
        break;
    case 2:
        s.rotation = r.rotation;
        break;
    case 3:
        s.posX = r.posX;
        break;
    case 4:
        s.posY = r.posY;
        break;
    case 5:
        s.shadow = !s.shadow;
        break;
    case 6:
        s.opacity = r.opacity;
        break;
    case 7:
        s.italic = !s.italic;
        break;
    case 8:
        s.underline = !s.underline;
        break;
    default:
        s = r;
        break;
    }
}

} // namespace

TEST(Compositor, MatchesADirectFullPictureDrawingWithTheRightShadowPasses)
{
    const QImage clean = testPicture(360, 200);
    SignatureSettings s = sample();
    QImage previous;
    // These sizes give two, two, three and three shadow passes, each tried with and without
    // shadow.
    for (double pointSize : {9.75, 39.0, 39.5, 200.0})
        for (bool shadow : {true, false}) {
            s.pointSize = pointSize;
            s.shadow = shadow;
            const QImage got = composeSignature(clean, s);
            EXPECT_EQ(got, reference(clean, s, expectedShadow(s)))
                << "pointSize " << pointSize << " shadow " << shadow;
            EXPECT_EQ(got.format(), QImage::Format_RGB32);
        }
    // The three cases really differ, so the comparison above tells them apart.
    s.shadow = true;
    s.pointSize = 39.0;
    const QImage two = composeSignature(clean, s);
    s.pointSize = 39.5;
    const QImage three = composeSignature(clean, s);
    s.shadow = false;
    const QImage none = composeSignature(clean, s);
    EXPECT_NE(two, three);
    EXPECT_NE(two, none);
    // Black shadow reaches one pixel further right and down with the third pass.
    const QRect d2 = diffBounds(two, clean), d3 = diffBounds(three, clean);
    // With offsets up to 3 instead of 2, the lowest changed row moves down by one, while the top
    // stays where the unshifted coloured pass puts it.
    EXPECT_EQ(d3.bottom(), d2.bottom() + 1);
    EXPECT_EQ(d3.top(), d2.top());
}

TEST(Compositor, OpacityBlendsOnlyTheSignature)
{
    const QImage clean = testPicture(360, 200);
    SignatureSettings s = sample();
    // Opacities 0 and 256 both have low byte 0, so no trace of the text may show.
    s.opacity = 0;
    EXPECT_EQ(composeSignature(clean, s), clean);
    s.opacity = 256; // low byte 0
    EXPECT_EQ(composeSignature(clean, s), clean);

    s.opacity = 255;
    const QImage full = composeSignature(clean, s);
    EXPECT_EQ(full, reference(clean, s, expectedShadow(s)));
    s.opacity = 128;
    const QImage half = composeSignature(clean, s);
    EXPECT_EQ(half, reference(clean, s, expectedShadow(s)));
    s.opacity = 256 + 128;
    EXPECT_EQ(composeSignature(clean, s), half);
    // Exactly the pixels the opaque signature changes take on the opacity.
    EXPECT_EQ(diffBounds(half, clean), diffBounds(full, clean));
    EXPECT_LE(diffCount(half, clean), diffCount(full, clean));
}

TEST(Compositor, EmptyTextLeavesThePictureUnchanged)
{
    const QImage clean = testPicture(200, 100);
    SignatureSettings s = sample();
    s.text.clear();
    EXPECT_EQ(composeSignature(clean, s), clean);
    // The Compositor first draws a visible signature; rendering the empty text afterwards must
    // bring it back to the clean picture.
    Compositor c;
    c.setClean(clean);
    c.render(sample());
    EXPECT_NE(c.signedImage(), clean);
    c.render(s);
    EXPECT_EQ(c.signedImage(), clean);
}

TEST(Compositor, EachRunStartsFromTheCleanPicture)
{
    const QImage clean = testPicture(400, 300);
    Compositor c;
    c.setClean(clean);
    SignatureSettings s = sample();
    // The first render after setClean reports the whole picture as changed.
    EXPECT_EQ(c.render(s), clean.rect());
    const QRect first = diffBounds(c.signedImage(), clean);
    ASSERT_FALSE(first.isEmpty());

    s.posX = 100;
    s.posY = 200;
    const QRect changed = c.render(s);
    EXPECT_EQ(c.signedImage(), composeSignature(clean, s));
    // No trace of the first run at its old place.
    const QRect second = diffBounds(c.signedImage(), clean);
    ASSERT_FALSE(second.intersects(first));
    EXPECT_EQ(c.signedImage().copy(first), clean.copy(first));
    // The returned rectangle must cover both the old signature, to erase it, and the new one, to
    // draw it.
    EXPECT_TRUE(changed.contains(first));
    EXPECT_TRUE(changed.contains(second));
    // Nothing changed, nothing to refresh.
    EXPECT_TRUE(c.render(s).isEmpty());
}

TEST(Compositor, ARunLetsNoOtherEventInHalfWay)
{
    // A run nested inside another would draw over it without clearing.
    Compositor c;
    c.setClean(testPicture(300, 200));
    bool nested = false;
    // A zero-delay timer event is pending while render runs; had render processed events, nested
    // would already be true.
    QTimer::singleShot(0, [&] { nested = true; });
    c.render(sample());
    EXPECT_FALSE(nested);
    // Processing events afterwards shows that the event really was waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(nested); // the event was there to be let in
}

TEST(Compositor, TextAtTheEdgesIsCutAndThePictureKeepsItsSize)
{
    const QImage clean = testPicture(300, 200);
    SignatureSettings s = sample();
    s.text = QStringLiteral("Bordo destro e basso");
    s.posX = 250;
    s.posY = 180;
    // Text starting at 250,180 runs past the right and bottom edges; the result keeps the
    // picture's size and matches the reference, which the painter clips in the same way.
    const QImage got = composeSignature(clean, s);
    EXPECT_EQ(got.size(), clean.size());
    EXPECT_EQ(got, reference(clean, s, expectedShadow(s)));
    EXPECT_FALSE(diffBounds(got, clean).isEmpty());
    for (int rotation : {90, 180, 270}) {
        s.rotation = rotation;
        s.posX = rotation == 180 ? 20 : 150;
        s.posY = rotation == 270 ? 150 : 20;
        EXPECT_EQ(composeSignature(clean, s), reference(clean, s, expectedShadow(s))) << rotation;
    }
}

TEST(Compositor, IncrementalRunsEqualRunsFromScratch)
{
    const QSize size(480, 320);
    const QImage clean = testPicture(size.width(), size.height());
    // A fixed seed makes every run replay the same sequence of settings.
    QRandomGenerator rng(20240607);
    Compositor c;
    c.setClean(clean);
    SignatureSettings s = randomSettings(rng, size);
    c.render(s);
    QImage before = c.signedImage().copy();
    int signedSteps = 0;
    for (int step = 0; step < 400; ++step) {
        mutate(s, rng, size);
        const QRect changed = c.render(s);
        const QImage scratch = composeSignature(clean, s);
        ASSERT_EQ(c.signedImage(), scratch) << "step " << step;
        // The refresh rectangle must cover every pixel that differs from the previous frame,
        // unless none do.
        ASSERT_TRUE(changed.contains(diffBounds(before, c.signedImage())) ||
                    diffBounds(before, c.signedImage()).isEmpty())
            << "step " << step;
        QImage inPlace = clean.copy();
        // signInPlace on a fresh copy must give the same result, so all three paths agree.
        EXPECT_TRUE(signInPlace(inPlace, s));
        ASSERT_EQ(inPlace, scratch) << "step " << step;
        // Now and then against the independent drawing as well.
        if (step % 25 == 0) {
            ASSERT_EQ(scratch, reference(clean, s, expectedShadow(s))) << "step " << step;
        }
        signedSteps += scratch != clean;
        before = c.signedImage().copy();
    }
    // This keeps the run meaningful: if most random settings left the picture unchanged, the
    // equality checks above would prove little.
    EXPECT_GT(signedSteps, 150); // most steps really put text on the picture
}

TEST(Compositor, NewCleanPictureForgetsTheOldText)
{
    Compositor c;
    c.setClean(testPicture(300, 200));
    c.render(sample());
    // A picture of a different size, mirrored, so that stale pixels or the old size would show up.
    const QImage other = testPicture(200, 300).mirrored(true, false);
    c.setClean(other);
    SignatureSettings s = sample();
    s.posX = 5;
    // After a new clean picture, the next render reports the whole of the new rectangle.
    EXPECT_EQ(c.render(s), other.rect());
    EXPECT_EQ(c.signedImage(), composeSignature(other, s));
    EXPECT_EQ(c.clean(), other);
}

TEST(Compositor, BatchWorkersSignSideBySide)
{
    // Each worker thread has its own fonts and scratch space; results must not
    // depend on which thread signed or on what the others were doing. More
    // sizes than any font cache keeps, met by all workers at once.
    const QImage clean = testPicture(320, 240);
    QRandomGenerator rng(77);
    QList<SignatureSettings> jobs;
    // Glyph heights 24 to 202 in steps of two give 90 different sizes, and the fixed central
    // position and full opacity make every job visible.
    for (int i = 0; i < 90; ++i) {
        SignatureSettings s = randomSettings(rng, clean.size());
        s.text = QStringLiteral("Lavoro %1").arg(i);
        s.glyphHeight = 24 + 2 * i;
        s.posX = 160;
        s.posY = 120;
        s.opacity = 255;
        jobs.append(s);
    }
    constexpr int workerCount = 3;
    // Each worker writes only its own list, sized to the job count beforehand, so no two threads
    // touch the same element.
    std::vector<QList<QImage>> results(workerCount, QList<QImage>(jobs.size()));
    std::vector<std::thread> workers;
    for (int w = 0; w < workerCount; ++w)
        workers.emplace_back([&, w] {
            for (int k = 0; k < jobs.size(); ++k) {
                // Starting offsets 0, 30 and 60 make the workers draw different jobs at the same
                // moment.
                const int i = (k + w * 30) % jobs.size(); // each starts elsewhere
                QImage picture = clean.copy();
                if (!signInPlace(picture, jobs[i]))
                    picture = QImage();
                results[w][i] = picture;
            }
        });
    for (auto &t : workers)
        t.join();
    for (int i = 0; i < jobs.size(); ++i) {
        const QImage expected = composeSignature(clean, jobs[i]);
        // Every job must really change the picture, otherwise equal results would prove nothing.
        ASSERT_NE(expected, clean);
        for (int w = 0; w < workerCount; ++w)
            EXPECT_EQ(results[w][i], expected) << "job " << i << " worker " << w;
    }
}

TEST(Compositor, ANullPictureIsReportedAsNotSigned)
{
    // Batch signing relies on this to never write an unsigned copy as done.
    QImage none;
    EXPECT_FALSE(signInPlace(none, SignatureSettings()));
    EXPECT_TRUE(composeSignature(QImage(), SignatureSettings()).isNull());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // A real picture with default settings is reported as signed.
    EXPECT_TRUE(signInPlace(picture, SignatureSettings()));
}

TEST(Compositor, StackedCombiningMarksAreSignedWhole)
{
    // Marks piled on one letter (DejaVu stacks them) reach far above the cell.
    const QImage clean = testPicture(320, 400);
    SignatureSettings s = sample();
    // Thirty combining macrons (U+0304) stacked on the a, between two base letters.
    s.text = QStringLiteral("a") + QString(30, QChar(0x0304)) + QStringLiteral("b");
    s.posY = 300;
    for (const char *face : {"Arial", "DejaVu Sans"})
        for (int rotation : {0, 30}) {
            s.faceName = QString::fromLatin1(face);
            s.rotation = rotation;
            EXPECT_EQ(composeSignature(clean, s), reference(clean, s, expectedShadow(s)))
                << face << rotation;
            // Moved away again, the marks leave nothing behind.
            Compositor c;
            c.setClean(clean);
            c.render(s);
            SignatureSettings moved = s;
            // The second render must erase every mark of the first, including those drawn far
            // above the line.
            moved.posX += 40;
            c.render(moved);
            EXPECT_EQ(c.signedImage(), reference(clean, moved, expectedShadow(moved)))
                << face << rotation;
        }
}

TEST(Compositor, ASignatureWithNoMemoryToDrawIsReportedAndTriedAgain)
{
    const QImage clean = testPicture(400, 300);
    const SignatureSettings s = sample();
    Compositor c;
    c.setClean(clean);
    // A limit of 0 makes image allocation fail during this render; it is set back to -1 straight
    // after.
    setImageAllocationLimit(0);
    c.render(s);
    setImageAllocationLimit(-1);
    // The failure is recorded, and the picture stays clean rather than half drawn.
    EXPECT_FALSE(c.signatureDrawn());
    EXPECT_EQ(c.signedImage(), clean);
    // The same settings once memory is back draw it, rather than being
    // skipped as already done.
    EXPECT_FALSE(c.render(s).isEmpty());
    // A successful retry clears the failure flag and gives the same result as drawing from
    // scratch.
    EXPECT_TRUE(c.signatureDrawn());
    EXPECT_EQ(c.signedImage(), composeSignature(clean, s));
}
