/*
 * Checks the faithful option, which keeps the source JPEG's quantisation tables in the signed
 * copy, both from the command line and through BatchSigner. quantTables walks the JPEG segment
 * chain to collect those tables, and the tests compare them between source and copy. When a
 * faithful copy cannot be made, as with a frame or a PNG under a JPEG name, the copy is written
 * the normal way and a message or note says so.
 */
#include "signing/BatchSigner.h"
#include "texts/BatchSummary.h"
#include "CommandLineRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// A photo-like picture saved as a camera would: quality 75, colour at half
// resolution.
QImage photo(int width, int height)
{
    // The colour gradients plus grain stay below 255 in each channel: red at most 60 + 149 + 15 =
    // 224, and blue at most 120 + 39 + 15 = 174. So nothing clips, and the encoder has real detail
    // to work on.
    QImage image(width, height, QImage::Format_RGB32);
    quint32 grain = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A linear congruential step from a fixed seed, so every run draws the same grain. The
            // top 4 bits of the state give 0..15.
            grain = grain * 1103515245u + 12345u;
            const int n = int(grain >> 28); // sensor grain, 0..15
            image.setPixel(x, y,
                           qRgb(60 + x * 150 / width + n, 40 + y * 170 / height + n,
                                120 + ((x * 3 + y * 5) % 40) + n));
        }
    return image;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The quantisation table segments, in file order.
QList<QByteArray> quantTables(const QByteArray &jpeg)
{
    // Starts after the 2-byte start marker and reads each segment's big-endian length, which
    // counts its own 2 bytes but not the marker. A DQT segment (0xDB) of length 67 keeps 65 table
    // bytes, and the next marker lies 69 bytes on. The walk stops at start of scan (0xDA), because
    // the entropy-coded data after it has no segment lengths to follow.
    QList<QByteArray> tables;
    for (qsizetype pos = 2; pos + 4 <= jpeg.size();) {
        const uchar marker = uchar(jpeg[pos + 1]);
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (marker == 0xDB)
            tables << jpeg.mid(pos + 4, length - 2);
        if (marker == 0xDA)
            break;
        pos += 2 + length;
    }
    return tables;
}

// Signature options shared by the runs below.
const QStringList Signature = {"--text", "Mario Rossi", "--size",  "40", "--x",     "30",
                               "--y",    "200",         "--angle", "15", "--color", "#FF2020"};

} // namespace

TEST(FaithfulSigning, CommandLineKeepsTheOriginalsTablesOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("foto.jpg");
    ASSERT_TRUE(photo(1200, 900).save(source, "JPG", 75));
    const QByteArray original = bytesOf(source);

    // --faithful together with --quality is refused, and nothing is written.
    const CommandRun both = runArgs(QStringList{"--sign", source, "--out", dir.filePath("q.jpg"),
                                               "--faithful", "--quality", "80"});
    EXPECT_EQ(both.code, CommandLine::BadUsage);
    EXPECT_FALSE(QFile::exists(dir.filePath("q.jpg")));

    const QString faithful = dir.filePath("fedele.jpg");
    // A faithful run must succeed silently, keep the source's tables, stay within a tenth of the
    // source's size and still differ in pixels.
    const CommandRun done =
        runArgs(QStringList{"--sign", source, "--out", faithful, "--faithful"} + Signature);
    ASSERT_EQ(done.code, CommandLine::Done) << done.err.toStdString();
    EXPECT_TRUE(done.err.isEmpty()) << done.err.toStdString();
    const QByteArray copy = bytesOf(faithful);
    EXPECT_EQ(quantTables(copy), quantTables(original));
    EXPECT_LT(std::abs(copy.size() - original.size()), original.size() / 10);
    EXPECT_NE(QImage::fromData(copy), QImage::fromData(original)); // the signature is there

    // The frame changes every pixel: the normal path writes the copy.
    const QString framed = dir.filePath("cornice.jpg");
    // A frame changes every pixel, so the run still succeeds but explains on standard error why no
    // faithful copy was made, naming the frame ("cornice"). The copy has new tables.
    const CommandRun fallback = runArgs(
        QStringList{"--sign", source, "--out", framed, "--faithful", "--frame", "10"} + Signature);
    EXPECT_EQ(fallback.code, CommandLine::Done);
    EXPECT_TRUE(fallback.err.contains("Copia fedele non possibile")) << fallback.err.toStdString();
    EXPECT_TRUE(fallback.err.contains("cornice"));
    EXPECT_NE(quantTables(bytesOf(framed)), quantTables(original));
}

TEST(FaithfulSigning, FolderSigningNotesEachPictureWrittenTheNormalWay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(photo(300, 200).save(dir.filePath("a.jpg"), "JPG", 75));
    // A PNG under a JPEG name: readable, but its blocks cannot be kept.
    ASSERT_TRUE(photo(200, 300).save(dir.filePath("b.jpg"), "PNG"));

    // Two workers sign the folder. Both pictures are written, but exactly one note is produced,
    // naming the PNG. The real JPEG keeps its tables.
    BatchSigner signer;
    BatchSigner::Options options;
    options.faithful = true;
    options.workers = 2;
    // start returns an empty Problem when the job begins; waitForFinished blocks until every
    // picture is done.
    ASSERT_EQ(signer.start(dir.path(), options), Problem());
    signer.waitForFinished();
    EXPECT_EQ(signer.writtenCount(), 2);
    const QStringList notes = BatchSummary::notes(signer);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().contains("b.jpg")) << notes.first().toStdString();
    EXPECT_EQ(quantTables(bytesOf(dir.filePath("sign/a.jpg"))),
              quantTables(bytesOf(dir.filePath("a.jpg"))));
}
