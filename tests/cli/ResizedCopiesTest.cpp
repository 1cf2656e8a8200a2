/*
 * Tests --resize, --name, --out-dir, --report and --skip-existing through the in-process command
 * line. plain makes flat grey pictures so that sizes, colours and the signature's white letters
 * are easy to measure. letters counts ink and soft-edge pixels, so a resized copy can be compared
 * with one signed on a small source. The naming test sets dates with exiftool and is skipped when
 * the tool is absent.
 */
#include "CommandLineRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage plain(int width, int height, int grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(grey, grey, grey));
    return image;
}

// The signature's white letters on a grey-100 picture: how many pixels are
// ink, how many lie between ink and ground (the letters' soft edges), and
// where the ink is.
struct Letters
{
    int ink = 0;
    int edge = 0;
    QRect box;
};

// A grey above 215 counts as ink and grows the bounding box, while 141..215 counts as edge. The
// grey-100 ground falls below both. The edge-to-ink ratio measures how soft the letters are.
Letters letters(const QImage &copy)
{
    Letters l;
    const QImage image = copy.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            if (g > 215) {
                ++l.ink;
                l.box |= QRect(x, y, 1, 1);
            } else if (g > 140) {
                ++l.edge;
            }
        }
    return l;
}

QString exiftool()
{
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

QString runTool(const QStringList &arguments)
{
    QProcess p;
    p.start(exiftool(), arguments);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ResizedCopies, EachSizeFormIsExactAndNothingIsEnlarged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(1200, 900, 90).save(dir.filePath("p.jpg"), nullptr, 95));
    struct Case
    {
        const char *rule;
        QSize expected; // by hand from 1200 x 900
    };
    // A bare number sets the width and keeps 4:3, so 600 gives 600x450. A box such as 300x300 fits
    // the picture inside it, so the width binds at 300x225. A percentage scales both sides: 40%
    // gives 480x360. A width above the source's keeps 1200x900.
    const Case cases[] = {
        {"600", {600, 450}},     // the decoder's 1/2 lands on it
        {"500", {500, 375}},     // decoded at 5/8, then filtered
        {"300x300", {300, 225}}, // the width binds
        {"40%", {480, 360}},
        {"5000", {1200, 900}}, // never larger
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const QString out = dir.filePath(QStringLiteral("out-%1.jpg").arg(c.expected.width()));
        const CommandRun run =
            runArgs({"--sign", dir.filePath("p.jpg"), "--out", out, "--resize", c.rule});
        ASSERT_EQ(run.code, CommandLine::Done) << run.err.toStdString();
        const QImage copy(out);
        EXPECT_EQ(copy.size(), c.expected);
        // The bottom-right pixel stays within 3 of grey 90, so scaling leaves no dark edge and no
        // colour shift.
        EXPECT_NEAR(qGray(copy.pixel(copy.width() - 1, copy.height() - 1)), 90, 3);
    }
}

TEST(ResizedCopies, SignatureIsScaledWithThePictureAndAsSharpAsOnASmallSource)
{
    QTemporaryDir dir;
    ASSERT_TRUE(plain(6000, 4000, 100).save(dir.filePath("big.jpg"), nullptr, 95));
    ASSERT_TRUE(plain(2048, 1365, 100).save(dir.filePath("small.jpg"), nullptr, 95));
    // No shadow, so only white letters lie on the grey ground; quality 95 keeps their edges close
    // to what was drawn.
    const QStringList look = {"--text", "Hg Ma", "--no-shadow", "--quality", "95"};
    const CommandRun big = runArgs(QStringList{"--sign", dir.filePath("big.jpg"), "--out",
                                               dir.filePath("big-2048.jpg"), "--resize", "2048",
                                               "--size", "150", "--x", "600", "--y", "900"} +
                                   look);
    ASSERT_EQ(big.code, CommandLine::Done) << big.err.toStdString();
    // The same settings scaled by hand: 2048 / 6000 = 0.3413, so 150 -> 51,
    // 600 -> 205 and 900 -> 307.
    const CommandRun small =
        runArgs(QStringList{"--sign", dir.filePath("small.jpg"), "--out", dir.filePath("s.jpg"),
                            "--size", "51", "--x", "205", "--y", "307"} +
                look);
    ASSERT_EQ(small.code, CommandLine::Done) << small.err.toStdString();

    const QImage resized(dir.filePath("big-2048.jpg"));
    ASSERT_EQ(resized.size(), QSize(2048, 1365));
    const Letters a = letters(resized);
    const Letters b = letters(QImage(dir.filePath("s.jpg")));
    // More than 500 ink pixels ensures the comparisons below are not between two nearly empty
    // counts.
    ASSERT_GT(b.ink, 500);
    // Ink counts within 10% of each other mean the letters are about the same size.
    EXPECT_NEAR(a.ink, b.ink, 0.1 * b.ink) << "the same letters, as large";
    EXPECT_LE((a.box.topLeft() - b.box.topLeft()).manhattanLength(), 3) << "in the same place";
    EXPECT_LE(std::abs(a.box.width() - b.box.width()), 3);
    // Letters drawn on the reduced picture have edges as narrow as those drawn
    // on a small source; letters reduced with the picture would not.
    EXPECT_LE(double(a.edge) / a.ink, 1.15 * double(b.edge) / b.ink);
}

TEST(ResizedCopies, NamedCopiesFollowTheListingWithTheirDatesAndMetadata)
{
    if (exiftool().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    const QString src = dir.filePath("photos");
    ASSERT_TRUE(QDir().mkpath(src));
    QStringList firstDay, secondDay;
    // Thirty files p01..p30 in different greys. Every third one (i % 3 == 0) goes to the second
    // day's list and the rest to the first.
    for (int i = 1; i <= 30; ++i) {
        const QString file = src + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(plain(320, 240, 50 + i).save(file));
        (i % 3 ? firstDay : secondDay) << file;
    }
    runTool(QStringList{"-q", "-overwrite_original", "-DateTimeOriginal=2026:05:01 09:00:00"} +
            firstDay);
    runTool(QStringList{"-q", "-overwrite_original", "-DateTimeOriginal=2026:05:02 18:30:00"} +
            secondDay);

    const QString out = dir.filePath("web");
    // "{date}-{n:3}" names each copy after its own photo's date and a three-digit count in listing
    // order; p07, a first-day photo, becomes "<first day>-007.jpg".
    const QStringList args = {"--sign-folder", src,      "--out-dir", out,
                              "--name",        "{date}-{n:3}", "--report", dir.filePath("r.jsonl"),
                              "--text",        "A"};
    const CommandRun run = runArgs(args);
    ASSERT_EQ(run.code, CommandLine::Done) << run.err.toStdString();

    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << QStringLiteral("%1-%2.jpg")
                        .arg(i % 3 ? "2026-05-01" : "2026-05-02")
                        .arg(i, 3, 10, QLatin1Char('0'));
    // Both lists are sorted so the check does not depend on directory order.
    QStringList written = QDir(out).entryList(QDir::Files);
    written.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(written, sortedExpected);
    // Each copy keeps its own photo's date, read back by another tool.
    const QString dates = runTool({"-q", "-s3", "-f", "-DateTimeOriginal", out + "/" + expected[0],
                                   out + "/" + expected[2], out + "/" + expected[29]});
    EXPECT_EQ(dates.split('\n', Qt::SkipEmptyParts),
              QStringList({"2026:05:01 09:00:00", "2026:05:02 18:30:00", "2026:05:02 18:30:00"}));

    // Again with --skip-existing: the report lists every copy by its new name.
    const CommandRun again = runArgs(args + QStringList{"--skip-existing"});
    EXPECT_EQ(again.code, CommandLine::Done) << again.err.toStdString();
    QFile report(dir.filePath("r.jsonl"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(report.readAll());
    EXPECT_EQ(lines.count(QStringLiteral("\"status\":\"skipped\"")), 30);
    for (const QString &name : expected)
        EXPECT_TRUE(lines.contains(QStringLiteral("\"output\":\"%1/%2\"").arg(out, name)))
            << name.toStdString();
}

TEST(ResizedCopies, BadSizesPatternsAndClashingNamesWriteNothing)
{
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(plain(40, 30, 128).save(dir.filePath(name)));
    const QString d = dir.path();
    // Refused values: a zero width, more than 100%, a word, resizing together with --faithful, a
    // slash in the name, an unknown field, an unclosed brace, and a fixed name that would give
    // both photos the same copy.
    const QList<QStringList> bad = {
        {"--resize", "0"},
        {"--resize", "120%"},
        {"--resize", "big"},
        {"--resize", "800", "--faithful"},
        {"--name", "web/{name}"},
        {"--name", "{name}-{size}"},
        {"--name", "{n"},
        {"--name", "web"}, // both photos would be "web.jpg"
    };
    for (const QStringList &extra : bad) {
        const CommandRun run = runArgs(QStringList{"--sign-folder", d} + extra);
        EXPECT_EQ(run.code, CommandLine::BadUsage) << extra.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(d + "/sign")) << extra.join(' ').toStdString();
    }
    // The clash message names both sources that would share a name.
    const CommandRun clash = runArgs({"--sign-folder", d, "--name", "web"});
    EXPECT_TRUE(clash.err.contains("a.jpg") && clash.err.contains("b.jpg"))
        << clash.err.toStdString();
}
