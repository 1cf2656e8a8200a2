#include "TestPictures.h"

#include "photo/JpegSegments.h"
#include "photo/PictureLoader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace TestPictures;
using Code = Problem::Code;

namespace {

class PictureLoaderTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // Loads a file that must be refused and checks that the reason names it.
    Problem refusal(const QString &path, qint64 budget = PictureLoader::DefaultPixelBudget) const
    {
        const PictureLoader::Result r = PictureLoader::load(path, budget);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.image.isNull());
        EXPECT_EQ(r.error.file, path);
        return r.error;
    }

    QTemporaryDir m_dir;
};

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

bool near(QRgb p, int r, int g, int b, int tolerance = 12)
{
    return std::abs(qRed(p) - r) <= tolerance && std::abs(qGreen(p) - g) <= tolerance &&
           std::abs(qBlue(p) - b) <= tolerance;
}

// A sequential JPEG that sends each colour component in a scan of its own,
// as some encoders write it.
QByteArray scanPerComponent(const QImage &picture)
{
    return libjpegFile(picture, [](jpeg_compress_struct &c) {
        static const jpeg_scan_info scans[] = {
            {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
        c.scan_info = scans;
        c.num_scans = 3;
    });
}

} // namespace

TEST_F(PictureLoaderTest, AComponentNoScanBringsIsRefusedNotMadeUp)
{
    // A file that ends after the first of such scans has no data for the
    // other components: the decoder would show whatever its memory held.
    const QImage source = photoLike(64, 48);
    const QByteArray whole = scanPerComponent(source);
    const PictureLoader::Result r = PictureLoader::load(write("scans.jpg", whole));
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    EXPECT_GT(psnr(r.image, source), 30.0);
    const QByteArray sos("\xFF\xDA", 2);
    const qsizetype second = whole.indexOf(sos, whole.indexOf(sos) + 2);
    ASSERT_GT(second, 0);
    const QString cut = write("first-scan.jpg", whole.left(second) + QByteArray("\xFF\xD9", 2));
    EXPECT_EQ(refusal(cut).code, Code::Damaged);
    EXPECT_FALSE(PictureLoader::loadReduced(cut, QSize(8, 8)).ok());
}

TEST_F(PictureLoaderTest, DecodesBaselineProgressiveAndSubsampledJpegsIntoRgb32)
{
    const QImage source = photoLike(160, 120);
    struct Case
    {
        const char *name;
        int subsamp;
        int flags;
    } cases[] = {{"baseline.jpg", TJSAMP_444, 0},
                 {"progressive.jpg", TJSAMP_420, TJFLAG_PROGRESSIVE},
                 {"subsampled.jpg", TJSAMP_422, 0}};
    for (const Case &c : cases) {
        const QString path = write(c.name, jpeg(source, c.subsamp, 95, c.flags));
        const PictureLoader::Result r = PictureLoader::load(path);
        ASSERT_TRUE(r.ok()) << c.name << ": " << int(r.error.code);
        EXPECT_EQ(r.image.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(r.image.size(), source.size()) << c.name;
        EXPECT_GT(psnr(r.image, source), 32.0) << c.name;
    }
}

TEST_F(PictureLoaderTest, DecodesGrayscaleAsEqualChannels)
{
    const QImage source = photoLike(64, 48);
    const PictureLoader::Result r =
        PictureLoader::load(write("grey.jpg", jpeg(source, TJSAMP_GRAY)));
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    ASSERT_EQ(r.image.format(), QImage::Format_RGB32);
    for (int y = 0; y < r.image.height(); y += 7)
        for (int x = 0; x < r.image.width(); x += 5) {
            const QRgb p = at(r.image, x, y);
            EXPECT_EQ(qRed(p), qGreen(p));
            EXPECT_EQ(qGreen(p), qBlue(p));
            const QRgb q = source.pixel(x, y);
            EXPECT_NEAR(qRed(p), 0.299 * qRed(q) + 0.587 * qGreen(q) + 0.114 * qBlue(q), 10)
                << x << "," << y;
        }
}

TEST_F(PictureLoaderTest, DecodesPhotoshopStyleCmykToTheRightColours)
{
    // Four bands in inverted ink values (255 = no ink), as Photoshop stores
    // them: red, green, blue, mid grey.
    const int w = 64, h = 64;
    const uchar bands[4][4] = {
        {255, 0, 0, 255},     // no cyan, full magenta and yellow: red
        {0, 255, 0, 255},     // green
        {0, 0, 255, 255},     // blue
        {255, 255, 255, 128}, // half black: grey
    };
    QByteArray cmyk(w * h * 4, Qt::Uninitialized);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(cmyk.data() + (y * w + x) * 4, bands[y / 16], 4);
    const QByteArray bytes = compress(reinterpret_cast<const uchar *>(cmyk.constData()), w, w * 4,
                                      h, TJPF_CMYK, TJSAMP_444, 100);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(JpegSegments::hasAdobeSegment(reinterpret_cast<const uchar *>(bytes.constData()),
                                              bytes.size()));

    const PictureLoader::Result r = PictureLoader::load(write("cmyk.jpg", bytes));
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    ASSERT_EQ(r.image.format(), QImage::Format_RGB32);
    EXPECT_TRUE(near(at(r.image, 30, 8), 255, 0, 0)) << std::hex << at(r.image, 30, 8);
    EXPECT_TRUE(near(at(r.image, 30, 24), 0, 255, 0)) << std::hex << at(r.image, 30, 24);
    EXPECT_TRUE(near(at(r.image, 30, 40), 0, 0, 255)) << std::hex << at(r.image, 30, 40);
    EXPECT_TRUE(near(at(r.image, 30, 56), 128, 128, 128)) << std::hex << at(r.image, 30, 56);
}

TEST_F(PictureLoaderTest, ReadsOtherFormatsAndDetectsJpegByContent)
{
    const QImage source = photoLike(50, 30);
    // A PNG named like a JPEG and a JPEG named like a PNG.
    const QString png = file("really-a-png.jpg");
    ASSERT_TRUE(QImageWriter(png, "png").write(source));
    const PictureLoader::Result p = PictureLoader::load(png);
    ASSERT_TRUE(p.ok()) << int(p.error.code);
    EXPECT_EQ(p.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(p.image, source);

    const PictureLoader::Result j = PictureLoader::load(write("really-a-jpeg.png", jpeg(source)));
    ASSERT_TRUE(j.ok()) << int(j.error.code);
    EXPECT_GT(psnr(j.image, source), 32.0);
}

TEST_F(PictureLoaderTest, TransparentPartsOfOtherFormatsBecomeWhite)
{
    QImage source(8, 8, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixel(2, 2, qRgba(200, 10, 10, 255));
    const QString path = file("alpha.png");
    ASSERT_TRUE(QImageWriter(path, "png").write(source));
    const PictureLoader::Result r = PictureLoader::load(path);
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(at(r.image, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(at(r.image, 2, 2), qRgb(200, 10, 10));
}

TEST_F(PictureLoaderTest, RefusesMissingEmptyFolderAndNonPictureFilesByName)
{
    EXPECT_EQ(refusal(file("nowhere.jpg")).code, Code::FileMissing);
    EXPECT_EQ(refusal(write("empty.jpg", QByteArray())).code, Code::FileEmpty);
    EXPECT_EQ(refusal(m_dir.path()).code, Code::IsAFolder);
    EXPECT_EQ(refusal(write("notes.jpg", "just some words, not a picture\n")).code,
              Code::NotAPicture);
    // Starts like a JPEG, then nothing sensible follows.
    refusal(write("garbage.jpg", QByteArray("\xFF\xD8\xFF\xE0garbage", 11)));
}

TEST_F(PictureLoaderTest, RefusesUnreadableFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const QString path = write("locked.jpg", jpeg(photoLike(16, 16)));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    EXPECT_EQ(refusal(path).code, Code::ReadDenied);
}

TEST_F(PictureLoaderTest, RefusesTruncatedJpegInsteadOfFillingItGrey)
{
    const QByteArray whole = jpeg(photoLike(256, 256), TJSAMP_420, 90);
    EXPECT_EQ(refusal(write("half.jpg", whole.left(whole.size() / 2))).code, Code::Truncated);
    EXPECT_EQ(refusal(write("nearly.jpg", whole.left(whole.size() - 40))).code, Code::Truncated);
    // Progressive files stop early between scans, too.
    const QByteArray progressive = jpeg(photoLike(256, 256), TJSAMP_420, 90, TJFLAG_PROGRESSIVE);
    refusal(write("half-progressive.jpg", progressive.left(progressive.size() / 2)));
}

TEST_F(PictureLoaderTest, StrayBytesBetweenSegmentsAreToleratedButNotAHiddenTruncation)
{
    // Some cameras leave padding before a marker; the decoder warns about it
    // and still decodes the whole picture.
    const QImage source = photoLike(128, 96);
    QByteArray bytes = jpeg(source);
    const qsizetype sos = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(sos, 0);
    bytes.insert(sos, QByteArray(3, '\0'));
    const PictureLoader::Result r = PictureLoader::load(write("padded.jpg", bytes));
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    EXPECT_GT(psnr(r.image, source), 32.0);

    // That first warning must not hide a file that also stops early.
    refusal(write("padded-and-cut.jpg", bytes.left(bytes.size() * 2 / 3)));
}

TEST_F(PictureLoaderTest, RefusesPicturesOverTheBudgetBeforeAllocating)
{
    // A small valid JPEG whose frame header claims 60000 x 60000 pixels:
    // allocating for it would need 14 GB.
    QByteArray bytes = jpeg(photoLike(16, 16));
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int i : {5, 7}) { // height, then width, big-endian
        bytes[sof + i] = char(0xEA);
        bytes[sof + i + 1] = char(0x60);
    }
    const Problem huge = refusal(write("huge %2.jpg", bytes));
    EXPECT_EQ(huge, Problem(Code::PictureTooLarge, file("huge %2.jpg"), {"60000", "60000"}));

    // With a tiny budget even a small file is refused, JPEG or not.
    const QImage small = photoLike(40, 30);
    EXPECT_EQ(refusal(write("small.jpg", jpeg(small)), 1000).code, Code::PictureTooLarge);
    const QString png = file("small.png");
    ASSERT_TRUE(QImageWriter(png, "png").write(small));
    EXPECT_EQ(refusal(png, 1000).code, Code::PictureTooLarge);
    EXPECT_TRUE(PictureLoader::load(png, 1200).ok());
}

TEST_F(PictureLoaderTest, LoadIntoReusesAMatchingBufferAndNeverWritesASharedOne)
{
    const QImage first = photoLike(96, 64, 1);
    const QImage second = photoLike(96, 64, 2);
    const QString a = write("a.jpg", jpeg(first));
    const QString b = write("b.jpg", jpeg(second));

    PictureLoader::Result r = PictureLoader::load(a);
    ASSERT_TRUE(r.ok());
    const uchar *buffer = r.image.constBits();
    r = PictureLoader::loadInto(b, std::move(r.image));
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    EXPECT_EQ(r.image.constBits(), buffer);
    EXPECT_GT(psnr(r.image, second), 32.0);

    // A buffer still shared with a caller's copy is left alone.
    const QImage kept = r.image;
    r = PictureLoader::loadInto(a, QImage(r.image));
    ASSERT_TRUE(r.ok());
    EXPECT_GT(psnr(kept, second), 32.0);
    EXPECT_GT(psnr(r.image, first), 32.0);

    // A buffer of another size or format just gives way to a new one.
    for (QImage other :
         {QImage(10, 10, QImage::Format_RGB32), QImage(96, 64, QImage::Format_ARGB32)}) {
        r = PictureLoader::loadInto(a, std::move(other));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.image.size(), first.size());
        EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
        EXPECT_GT(psnr(r.image, first), 32.0);
    }
}

TEST_F(PictureLoaderTest, LargePicturesAreWritableOwnedAndReusable)
{
    // Big enough for the decoder's separately mapped buffers.
    const QImage source = photoLike(1500, 1000);
    const QString path = write("large.jpg", jpeg(source, TJSAMP_420, 90));
    PictureLoader::Result r = PictureLoader::load(path);
    ASSERT_TRUE(r.ok()) << int(r.error.code);
    EXPECT_GT(psnr(r.image, source), 32.0);

    // A copy that is painted on leaves the loaded picture alone, and the
    // other way round.
    QImage copy = r.image;
    copy.fill(Qt::black);
    EXPECT_GT(psnr(r.image, source), 32.0);
    r.image.setPixel(1499, 999, qRgb(1, 2, 3));
    EXPECT_EQ(r.image.pixel(1499, 999), qRgb(1, 2, 3));
    EXPECT_EQ(copy.pixel(1499, 999), qRgb(0, 0, 0));

    const uchar *buffer = r.image.constBits();
    r = PictureLoader::loadInto(path, std::move(r.image));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image.constBits(), buffer);
    EXPECT_GT(psnr(r.image, source), 32.0);
}

TEST_F(PictureLoaderTest, LargePicturesInTurnNeverShareOrKeepStalePixels)
{
    const QImage one = photoLike(1500, 1000, 1);
    const QImage two = photoLike(1500, 1000, 2);
    const QImage tall = photoLike(1000, 1500, 3);
    const QString a = write("one.jpg", jpeg(one, TJSAMP_420, 90));
    const QString b = write("two.jpg", jpeg(two, TJSAMP_420, 90));
    const QString c = write("tall.jpg", jpeg(tall, TJSAMP_420, 90));

    PictureLoader::Result first = PictureLoader::load(a);
    PictureLoader::Result second = PictureLoader::load(b); // while the first is held
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(first.image.constBits(), second.image.constBits());
    EXPECT_GT(psnr(first.image, one), 32.0);
    EXPECT_GT(psnr(second.image, two), 32.0);

    // Memory given back is used again, always fully overwritten.
    first = {};
    const PictureLoader::Result third = PictureLoader::load(c);
    ASSERT_TRUE(third.ok());
    EXPECT_GT(psnr(third.image, tall), 32.0);
    EXPECT_GT(psnr(second.image, two), 32.0);
}

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's address space now, in bytes.
qint64 addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

// jpeg with its frame header claiming side x side pixels.
QByteArray claiming(QByteArray jpeg, const char *frameMarker, int side)
{
    const qsizetype sof = jpeg.indexOf(QByteArray(frameMarker, 2));
    EXPECT_GT(sof, 0);
    for (int i : {5, 7}) { // height, then width, big-endian
        jpeg[sof + i] = char(side >> 8);
        jpeg[sof + i + 1] = char(side & 0xFF);
    }
    return jpeg;
}

} // namespace

TEST_F(PictureLoaderTest, FewBytesClaimingAHugePictureAreRefusedBeforeTheyCostItsMemory)
{
    // Small JPEGs whose frame header claims 12000 x 12000 pixels (576 MB).
    QByteArray fake = jpeg(photoLike(32, 32), TJSAMP_420, 85);
    const qsizetype sof = fake.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int i : {5, 7}) {
        fake[sof + i] = char(12000 >> 8);
        fake[sof + i + 1] = char(12000 & 0xFF);
    }
    QByteArray progressive = jpeg(photoLike(32, 32), TJSAMP_420, 85, TJFLAG_PROGRESSIVE);
    const qsizetype sof2 = progressive.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(sof2, 0);
    for (int i : {5, 7}) {
        progressive[sof2 + i] = char(12000 >> 8);
        progressive[sof2 + i + 1] = char(12000 & 0xFF);
    }
    // Padding after the end marker passes the length check, so the decoder
    // itself has to stop where the data runs out.
    const QByteArray padding(400'000, '\0');
    const long before = peakKilobytes();
    for (const QByteArray &bytes : {fake, progressive, fake + padding, progressive + padding})
        refusal(write("fake.jpg", bytes));
    EXPECT_LT(peakKilobytes() - before, 100 * 1024);
}

TEST_F(PictureLoaderTest, AClaimTheScanDataCannotHoldIsRefusedWithoutAskingForItsMemory)
{
    // 12000 x 12000 pixels at 4:2:0: each chroma plane alone has 750 x 750
    // blocks, and every block's first coefficient costs at least a bit.
    constexpr int Side = 12000;
    constexpr qint64 LeastScanBytes = (Side / 16) * (Side / 16) / 8;
    constexpr qint64 Claimed = qint64(Side) * Side * 4;
    const QByteArray files[] = {
        claiming(jpeg(photoLike(32, 32), TJSAMP_420, 85), "\xFF\xC0", Side),
        claiming(jpeg(photoLike(32, 32), TJSAMP_420, 85, TJFLAG_PROGRESSIVE), "\xFF\xC2", Side),
    };
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    const qint64 now = addressSpace();
    ASSERT_GT(now, 0);
    for (const QByteArray &bytes : files) {
        ASSERT_LT(bytes.size(), LeastScanBytes);
        const QString path = write("claim.jpg", bytes);
        // Room for a quarter of the claimed picture: had the loader asked
        // for it, it would say memory ran out instead.
        rlimit tight = old;
        tight.rlim_cur = rlim_t(now + Claimed / 4);
        ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
        const PictureLoader::Result r = PictureLoader::load(path);
        setrlimit(RLIMIT_AS, &old);
        EXPECT_EQ(r.error, Problem(Code::Truncated, path));
    }
}

TEST_F(PictureLoaderTest, DeclaredLengthsPastTheEndOfTheFileAreRefusedBeforeReading)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(photoLike(16, 16)));
    const QByteArray png = buffer.data();
    // A text chunk of a few bytes claiming 1.7 GB, ahead of the picture data.
    QByteArray text("\x65\x54\x00\x00zTXtComment\0\0", 18);
    text += QByteArray(60, 'x');
    const QByteArray hostilePng = png.left(33) + text + png.mid(33);
    QByteArray hostileIcon("\0\0\1\0\1\0", 6);
    hostileIcon += QByteArray("\x10\x10\0\0\1\0\x20\0\0\0\0\x70\x16\0\0\0", 16); // 1.8 GB at 22
    hostileIcon += QByteArray(40, '\0');
    const long before = peakKilobytes();
    for (const QByteArray &bytes : {hostilePng, hostileIcon})
        EXPECT_EQ(refusal(write("hostile.jpg", bytes)).code, Code::Truncated);
    EXPECT_LT(peakKilobytes() - before, 100 * 1024);
}

TEST_F(PictureLoaderTest, ADamagedHeaderDoesNotSpoilTheNextPicture)
{
    // A batch worker goes on with the same decoder after a damaged file.
    const QImage source = photoLike(40, 30);
    const QByteArray good = jpeg(source);
    const QString damaged =
        write("damaged.jpg", good.left(2) + QByteArray("\xFF\x74\0\x04\0\0", 6) + good.mid(2));
    const QString path = write("good.jpg", good);
    for (int round = 0; round < 2; ++round) {
        refusal(damaged);
        const PictureLoader::Result whole = PictureLoader::load(path);
        EXPECT_TRUE(whole.ok()) << int(whole.error.code);
        refusal(damaged);
        const PictureLoader::Result preview = PictureLoader::loadReduced(path, QSize(10, 8));
        EXPECT_TRUE(preview.ok()) << int(preview.error.code);
    }
}

TEST_F(PictureLoaderTest, AReusedBufferCarriesNothingOfThePictureBefore)
{
    // A PNG with its own colour profile and text, then a bare JPEG of the
    // same size decoded into the PNG's buffer, as a batch worker does.
    QImage tagged = photoLike(40, 30, 1);
    tagged.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    tagged.setText(QStringLiteral("Comment"), QStringLiteral("prima"));
    const QString png = file("tagged.png");
    ASSERT_TRUE(QImageWriter(png, "png").write(tagged));
    const QString jpg = write("bare.jpg", jpeg(photoLike(40, 30, 2)));

    PictureLoader::Result first = PictureLoader::load(png);
    ASSERT_TRUE(first.ok() && first.image.colorSpace().isValid());
    const PictureLoader::Result next = PictureLoader::loadInto(jpg, std::move(first.image));
    ASSERT_TRUE(next.ok()) << int(next.error.code);
    EXPECT_EQ(next.image.colorSpace(), QColorSpace());
    EXPECT_TRUE(next.image.textKeys().isEmpty());
    EXPECT_EQ(next.image, PictureLoader::load(jpg).image);

    // A profile Qt could not read still rides on the picture that had it.
    QImage unread = photoLike(40, 30, 1);
    unread.setColorSpace(QColorSpace::fromIccProfile("not a profile"));
    ASSERT_NE(unread.colorSpace(), QColorSpace());
    EXPECT_EQ(PictureLoader::loadInto(jpg, std::move(unread)).image.colorSpace(), QColorSpace());
}

namespace {

// A baseline JPEG with Huffman tables fitted to its own data, as editors
// write them; TurboJPEG's compressor only writes the standard ones.
QByteArray optimizedJpeg(const QImage &image)
{
    return libjpegFile(image, [](jpeg_compress_struct &c) { c.optimize_coding = TRUE; });
}

} // namespace

TEST_F(PictureLoaderTest, AFileWithoutItsOwnTablesIsNotDecodedWithThePreviousFilesOnes)
{
    // The same picture with its Huffman tables cut out: the decoder must
    // judge it alone, not with the tables the file before left behind.
    const QByteArray whole = optimizedJpeg(photoLike(48, 32, 3));
    QByteArray cut = whole;
    for (qsizetype at = cut.indexOf("\xFF\xC4"); at > 0; at = cut.indexOf("\xFF\xC4")) {
        const int length = (uchar(cut[at + 2]) << 8) | uchar(cut[at + 3]);
        cut.remove(at, 2 + length);
    }
    const QString tables = write("tables.jpg", whole);
    const QString without = write("without.jpg", cut);
    const PictureLoader::Result alone = PictureLoader::load(without);
    ASSERT_TRUE(PictureLoader::load(tables).ok());
    const PictureLoader::Result afterTables = PictureLoader::load(without);
    EXPECT_EQ(afterTables.ok(), alone.ok());
    EXPECT_TRUE(afterTables.image == alone.image);
}
