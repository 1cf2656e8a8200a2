#include "CommandLineRun.h"
#include "HeifSample.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray exiftool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), arguments);
    if (!tool.waitForFinished(60000))
        return {};
    return tool.readAllStandardOutput();
}

// The copy made of source: whatever its name, the one file in folder named
// after the source.
QString copyOf(const QString &folder, const QString &source)
{
    const QStringList found =
        QDir(folder).entryList({QFileInfo(source).completeBaseName() + ".*"}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

bool isRed(QRgb p)
{
    return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90;
}

} // namespace

// A folder as a phone fills it: a portrait HEIC, a damaged one, a JPEG and
// a PNG. The damaged one is named and fails the run; the others are signed,
// the HEIC upright with its EXIF, XMP and colour profile.
TEST(HeifSigning, FolderOfPhoneShotsSignedUprightWithTheirMetadata)
{
    const HeifSample::Made made = HeifSample::iphoneLike();
    ASSERT_FALSE(made.bytes.isEmpty()) << made.error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(HeifSample::save(made.bytes, dir.filePath("phone.heic")));
    ASSERT_TRUE(
        HeifSample::save(made.bytes.left(made.bytes.size() / 2), dir.filePath("broken.HEIC")));
    QImage plain(64, 48, QImage::Format_RGB32);
    plain.fill(QColor(90, 140, 200));
    ASSERT_TRUE(plain.save(dir.filePath("a.jpg"), "JPG"));
    ASSERT_TRUE(plain.save(dir.filePath("b.png"), "PNG"));
    ASSERT_TRUE(plain.save(dir.filePath("c.jpeg"), "JPG")); // not among the formats asked

    const CommandRun run =
        runArgs({"--sign-folder", dir.path(), "--formats", "jpg,heic,png", "--faithful", "--text",
                 "M", "--anchor", "sw", "--size-pct", "15"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("broken.HEIC")) << run.err.toStdString();
    // No faithful copy of a HEIC: said, and written the normal way.
    EXPECT_TRUE((run.out + run.err).contains("phone.heic")) << run.out.toStdString();

    const QString sign = dir.filePath("sign");
    for (const char *name : {"a.jpg", "b.png", "phone.heic"}) {
        const QString copy = copyOf(sign, name);
        QImageReader reader(copy);
        EXPECT_EQ(reader.format(), "jpeg") << name << " -> " << copy.toStdString();
    }
    EXPECT_EQ(copyOf(sign, "broken.HEIC"), QString());
    EXPECT_EQ(copyOf(sign, "c.jpeg"), QString());

    const QString copy = copyOf(sign, "phone.heic");
    const QImage signedCopy(copy);
    ASSERT_EQ(signedCopy.size(), QSize(HeifSample::Height, HeifSample::Width));
    // Orientation 6 turns the stored top-left corner to the top-right.
    const int m = HeifSample::Marker / 2, w = signedCopy.width(), h = signedCopy.height();
    EXPECT_TRUE(isRed(signedCopy.pixel(w - m, m)));
    EXPECT_FALSE(isRed(signedCopy.pixel(m, m)));
    EXPECT_FALSE(isRed(signedCopy.pixel(w - m, h - m)));

    const QJsonArray tags =
        QJsonDocument::fromJson(
            exiftool({"-j", "-n", "-Make", "-Model", "-DateTimeOriginal", "-GPSLatitude",
                      "-GPSLongitude", "-Orientation", "-XMP:Rating", copy}))
            .array();
    ASSERT_EQ(tags.size(), 1) << "exiftool is needed";
    const QJsonObject t = tags.first().toObject();
    EXPECT_EQ(t["Make"].toString(), "Apple");
    EXPECT_EQ(t["Model"].toString(), "iPhone 14 Pro");
    EXPECT_EQ(t["DateTimeOriginal"].toString(), "2024:05:17 10:20:30");
    EXPECT_NEAR(t["GPSLatitude"].toDouble(), 45 + 27 / 60.0 + 30 / 3600.0, 1e-6);
    EXPECT_NEAR(t["GPSLongitude"].toDouble(), 9 + 11 / 60.0 + 15 / 3600.0, 1e-6);
    EXPECT_EQ(t["Orientation"].toInt(), 1);
    EXPECT_EQ(t["Rating"].toInt(), 4);
    EXPECT_EQ(exiftool({"-b", "-ICC_Profile", copy}), made.icc);
}

TEST(HeifSigning, FormatsOptionRefusesWhatCannotBeRead)
{
    QTemporaryDir dir;
    const struct
    {
        QStringList arguments;
        const char *said;
    } cases[] = {
        {{"--sign-folder", dir.path(), "--formats", "jpg,gif"}, "gif"},
        {{"--sign-folder", dir.path(), "--formats", " , "}, "--formats"},
        {{"--sign", "a.heic", "--out", "b.jpg", "--formats", "heic"}, "--formats"},
    };
    for (const auto &c : cases) {
        const CommandRun run = runArgs(c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    }
}
