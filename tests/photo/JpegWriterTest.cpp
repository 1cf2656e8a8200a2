/*
 * Tests JpegWriter::save, which returns an empty string on success and otherwise a message naming
 * the path. The cases check several things. The file must land at exactly the given name and
 * decode through both PictureLoader and Qt's own JPEG reader. An existing file must be replaced
 * whole, or left untouched on any failure: a forced write failure, a real full file system,
 * read-only folders and files, or bad paths. Quality, colour resolution and input format must
 * behave as the assertions require. Each test works in a fresh temporary folder held by the
 * fixture.
 */
#include "TestPictures.h"

#include "photo/JpegWriter.h"
#include "photo/PictureLoader.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace TestPictures;

namespace {

class JpegWriterTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QStringList entries() const
    {
        // Hidden entries are listed too, so a leftover temporary whose name starts with a dot
        // would show up in the comparisons.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    JpegWriter m_writer;
    // Made fresh for each test, so every test compares against the same 200 x 150 picture in psnr.
    const QImage m_photo = photoLike(200, 150);
};

} // namespace

TEST_F(JpegWriterTest, WritesExactlyTheGivenPathReadableByAnyJpegReader)
{
    // None of these names ends in .jpg: one has a space and a non-ASCII letter, and one ends in
    // .tmp. The writer must neither add an extension nor treat the name as its own temporary.
    const QStringList names = {QStringLiteral("foto finale.v2"),
                               QStringLiteral("ritratto già firmato"), QStringLiteral("im1.tmp")};
    for (const QString &name : names) {
        const QString path = file(name);
        ASSERT_EQ(m_writer.save(m_photo, path, 90), QString()) << name.toStdString();

        const PictureLoader::Result ours = PictureLoader::load(path);
        ASSERT_TRUE(ours.ok()) << int(ours.error.code);
        // A PSNR above 35 dB against the source is the bar for a quality-90 encoding to count as
        // the same picture.
        EXPECT_GT(psnr(ours.image, m_photo), 35.0) << name.toStdString();

        QImageReader reader(path);
        // Makes Qt judge the format from the bytes, since the names carry no JPEG extension.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << name.toStdString();
        const QImage theirs = reader.read();
        ASSERT_FALSE(theirs.isNull()) << reader.errorString().toStdString();
        EXPECT_GT(psnr(theirs.convertToFormat(QImage::Format_RGB32), m_photo), 35.0);
    }
    // Nothing but the named files: no extension added, no temporary left.
    QStringList expected = names;
    // Sorted so that the comparison does not depend on the order in which the names were written.
    expected.sort();
    EXPECT_EQ(entries(), expected);
}

TEST_F(JpegWriterTest, ReplacesAnExistingFile)
{
    const QString path = file("copia.jpg");
    // 5000 bytes of 'x' are not a JPEG, so a successful load afterwards shows the whole content
    // was replaced.
    ASSERT_TRUE(writeFile(path, QByteArray(5000, 'x')));
    ASSERT_EQ(m_writer.save(m_photo, path, 90), QString());
    const PictureLoader::Result r = PictureLoader::load(path);
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    EXPECT_GT(psnr(r.image, m_photo), 35.0);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("copia.jpg")});
}

TEST_F(JpegWriterTest, FailureMidWriteLeavesTheOldFileAndNoTemporary)
{
    const QString path = file("originale.jpg");
    const QByteArray old = jpeg(photoLike(64, 64, 3));
    ASSERT_TRUE(writeFile(path, old));

    // Failing after 0, 1, 100 and 4096 bytes covers a failure before any byte is written, within
    // the first bytes, and further into the data. Each time the old file must keep its exact bytes
    // and no temporary may remain.
    for (qint64 failAfter : {0, 1, 100, 4096}) {
        m_writer.setWriteFailureAfter(failAfter);
        const QString error = m_writer.save(m_photo, path, 90);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("spazio su disco"))) << error.toStdString();
        EXPECT_EQ(readFile(path), old) << failAfter;
        EXPECT_EQ(entries(), QStringList{QStringLiteral("originale.jpg")}) << failAfter;
    }
    // -1 turns the forced failure off; the next save must then succeed and change the file.
    m_writer.setWriteFailureAfter(-1);
    EXPECT_EQ(m_writer.save(m_photo, path, 90), QString());
    EXPECT_NE(readFile(path), old);
}

TEST_F(JpegWriterTest, FullDiskLeavesTheOldFileAndNoTemporary)
{
    // A real full disk: a tiny memory file system, where we may mount one.
    QTemporaryDir mountPoint;
    // Mounting needs root, and a 128 KiB tmpfs fills quickly; anywhere else the test is skipped.
    if (geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(),
                                  "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const QString path = mountPoint.filePath(QStringLiteral("originale.jpg"));
    const QByteArray old = jpeg(photoLike(64, 64));
    const bool wrote = writeFile(path, old);
    // A 1500 x 1000 picture at quality 100 is expected to need more than the space left after the
    // old file.
    const QString error = m_writer.save(photoLike(1500, 1000), path, 100);
    const QByteArray after = readFile(path);
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden);
    ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);

    // The assertions come only after umount2, so a failing ASSERT cannot return with the file
    // system still mounted; MNT_DETACH unmounts it even while busy.
    ASSERT_TRUE(wrote);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("spazio su disco"))) << error.toStdString();
    EXPECT_EQ(after, old);
    EXPECT_EQ(left, QStringList{QStringLiteral("originale.jpg")});
}

TEST_F(JpegWriterTest, UnwritablePlacesAreReportedByName)
{
    // A parent that is a regular file stops root as well as anyone else.
    const QString notAFolder = file("documento");
    // A regular file named documento, so any path beneath it fails at the parent.
    ASSERT_TRUE(writeFile(notAFolder, "testo"));
    const QString inside = notAFolder + QStringLiteral("/foto.jpg");
    QString error = m_writer.save(m_photo, inside, 90);
    EXPECT_TRUE(error.contains(inside)) << error.toStdString();
    EXPECT_EQ(readFile(notAFolder), QByteArray("testo"));

    const QString missing = file("manca/foto.jpg");
    error = m_writer.save(m_photo, missing, 90);
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("cartella non esiste"))) << error.toStdString();

    // A folder of that name is not replaced by a file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("album")));
    // When the target is an existing folder, the error must name it and the folder must stay in
    // place.
    error = m_writer.save(m_photo, file("album"), 90);
    EXPECT_TRUE(error.contains(file("album"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(file("album")).isDir());

    // A null image and an empty path are both refused with a message, and the null image leaves no
    // file behind.
    EXPECT_FALSE(m_writer.save(QImage(), file("vuota.jpg"), 90).isEmpty());
    EXPECT_FALSE(QFile::exists(file("vuota.jpg")));
    EXPECT_FALSE(m_writer.save(m_photo, QString(), 90).isEmpty());
}

TEST_F(JpegWriterTest, ReadOnlyFolderKeepsTheOldFile)
{
    // Root is not stopped by permission bits, so the refusal could not be observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QString folder = file("sola-lettura");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/foto.jpg");
    const QByteArray old = jpeg(photoLike(32, 32));
    ASSERT_TRUE(writeFile(path, old));
    // Read and execute without write: the folder can be listed and its file opened, but nothing
    // can be created or renamed inside it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString error = m_writer.save(m_photo, path, 90);
    // Write permission is restored at once, so that QTemporaryDir can delete the folder
    // afterwards.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(readFile(path), old);
    // Only foto.jpg: no temporary made in the folder may survive.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"foto.jpg"});

    // A write-protected file in a writable folder is not replaced either.
    const QString locked = file("protetta.jpg");
    ASSERT_TRUE(writeFile(locked, old));
    // The file itself is owner read-only while its folder stays writable; the writer must still
    // refuse with "accesso negato" and not replace it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    const QString lockedError = m_writer.save(m_photo, locked, 90);
    EXPECT_TRUE(lockedError.contains(locked)) << lockedError.toStdString();
    EXPECT_TRUE(lockedError.contains(QStringLiteral("accesso negato")))
        << lockedError.toStdString();
    EXPECT_EQ(readFile(locked), old);
}

TEST_F(JpegWriterTest, QualityRunsFromZeroToHundredAndSizeFallsWithIt)
{
    // Starts above any possible size, so the first quality, 100, passes the comparison.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (int quality : {100, 90, 60, 30, 10, 0}) {
        const QString path = file(QStringLiteral("q%1").arg(quality));
        ASSERT_EQ(m_writer.save(m_photo, path, quality), QString()) << quality;
        ASSERT_TRUE(PictureLoader::load(path).ok()) << quality;
        const qint64 size = QFileInfo(path).size();
        // Each step down in quality must give a strictly smaller file.
        EXPECT_LT(size, previous) << quality;
        previous = size;
    }
    // 0 is the bottom of the scale, the same as 1.
    ASSERT_EQ(m_writer.save(m_photo, file("q1"), 1), QString());
    // Comparing whole files rather than sizes shows that both settings give the very same
    // encoding.
    EXPECT_EQ(readFile(file("q1")), readFile(file("q0")));
}

TEST_F(JpegWriterTest, ThinColouredTextKeepsItsColour)
{
    // A one-pixel red line over a grey photo: with halved colour resolution
    // it would come back a washed-out pink.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    // Row 31 is the red line.
    for (int x = 0; x < 64; ++x)
        picture.setPixel(x, 31, qRgb(230, 20, 20));
    ASSERT_EQ(m_writer.save(picture, file("firma.jpg"), 90), QString());
    const PictureLoader::Result r = PictureLoader::load(file("firma.jpg"));
    ASSERT_TRUE(r.ok());
    // Samples every 7th pixel from x = 4 to x = 53, away from the edges; each must stay strongly
    // red, with red over 190 and green under 70.
    for (int x = 4; x < 60; x += 7) {
        const QRgb p = r.image.pixel(x, 31);
        EXPECT_GT(qRed(p), 190) << x;
        EXPECT_LT(qGreen(p), 70) << x;
    }
}

TEST_F(JpegWriterTest, ConvertsOtherFormatsBeforeEncoding)
{
    for (QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        // Premultiplied ARGB, 24-bit RGB and 8-bit grey, all converted from the same photo.
        const QImage picture = m_photo.convertToFormat(format);
        const QString path = file(QStringLiteral("formato-%1.jpg").arg(int(format)));
        ASSERT_EQ(m_writer.save(picture, path, 95), QString()) << format;
        const PictureLoader::Result r = PictureLoader::load(path);
        ASSERT_TRUE(r.ok());
        // The reference is the converted picture, so the grey case is judged against grey and not
        // against the colour original.
        EXPECT_GT(psnr(r.image, picture.convertToFormat(QImage::Format_RGB32)), 35.0) << format;
    }
}
