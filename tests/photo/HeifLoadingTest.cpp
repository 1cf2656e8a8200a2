#include "HeifSample.h"
#include "TestPictures.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureHeader.h"
#include "photo/PictureLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool near(QRgb a, const QColor &b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// The stored picture's size box, to claim another size in it.
QByteArray withClaimedSize(QByteArray bytes, quint32 width, quint32 height)
{
    const qsizetype at = bytes.indexOf("ispe");
    if (at < 0)
        return {};
    for (int i = 0; i < 4; ++i) {
        bytes[at + 8 + i] = char(width >> (24 - 8 * i));
        bytes[at + 12 + i] = char(height >> (24 - 8 * i));
    }
    return bytes;
}

} // namespace

// A phone's portrait shot: stored landscape, turned by the container, with
// an EXIF orientation of 6 that must not turn it a second time.
TEST(HeifLoading, PhoneShotInPortraitComesUprightOnce)
{
    const HeifSample::Made made = HeifSample::iphoneLike();
    ASSERT_FALSE(made.bytes.isEmpty()) << made.error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("IMG_0001.HEIC");
    ASSERT_TRUE(HeifSample::save(made.bytes, path));

    const QSize shown(HeifSample::Height, HeifSample::Width);
    EXPECT_EQ(PictureHeader::size(path), shown);
    const PictureLoader::Result loaded = PictureLoader::load(path);
    ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.error);
    EXPECT_EQ(loaded.image.size(), shown);
    EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded.orientation, Orientation());
    // Turned a quarter clockwise, the stored top-left corner shows top-right.
    const int m = HeifSample::Marker / 2;
    EXPECT_TRUE(near(loaded.image.pixel(shown.width() - m, m), HeifSample::MarkerColour));
    for (const QPoint corner : {QPoint(m, m), QPoint(m, shown.height() - m),
                                QPoint(shown.width() - m, shown.height() - m)})
        EXPECT_FALSE(near(loaded.image.pixel(corner), HeifSample::MarkerColour))
            << corner.x() << "," << corner.y();

    // Its own metadata, for every reader of a photo's fields alike.
    const PhotoFields fields = PhotoMetadata::read(path, loaded.image.colorSpace()).fields();
    EXPECT_EQ(fields.taken, QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30)));
    EXPECT_EQ(fields.camera(), QStringLiteral("Apple iPhone 14 Pro"));
}

// Refused by name, before the pixels are asked for; never a crash or a grey
// picture passed off as the photo.
TEST(HeifLoading, RefusedByNameWhenTooLargeOrDamaged)
{
    const HeifSample::Made made = HeifSample::iphoneLike();
    ASSERT_FALSE(made.bytes.isEmpty()) << made.error.toStdString();
    const QByteArray &good = made.bytes;
    // The boxes that say where the picture is and how it is coded.
    QByteArray scrambled = good;
    for (qsizetype i = scrambled.indexOf("meta") + 8; i < scrambled.indexOf("mdat"); i += 3)
        scrambled[i] = char(scrambled[i] ^ 0x5A);

    using Code = Problem::Code;
    const struct
    {
        const char *name;
        QByteArray bytes;
        qint64 budget;
        std::vector<Code> codes; // any of them
        QStringList values;
    } cases[] = {
        {"over the budget", good, 96 * 128 - 1, {Code::PictureTooLarge}, {"128", "96"}},
        // 2 gigapixels claimed by a few kilobytes.
        {"claims a huge size",
         withClaimedSize(good, 50000, 40000),
         PictureLoader::DefaultPixelBudget,
         {Code::PictureTooLarge},
         {"40000", "50000"}},
        // A container claiming less than its coded picture holds.
        {"claims a small size",
         withClaimedSize(good, 8, 8),
         96 * 128 - 1,
         {Code::PictureTooLarge},
         {"128", "96"}},
        {"cut short",
         good.left(good.size() * 2 / 3),
         PictureLoader::DefaultPixelBudget,
         {Code::Truncated, Code::Damaged},
         {}},
        {"scrambled container",
         scrambled,
         PictureLoader::DefaultPixelBudget,
         {Code::Damaged, Code::Truncated},
         {}},
        {"container only",
         good.left(40),
         PictureLoader::DefaultPixelBudget,
         {Code::Truncated, Code::Damaged},
         {}},
    };
    for (const auto &c : cases) {
        const PictureLoader::Result r =
            PictureLoader::decode(c.bytes, QStringLiteral("IMG_0002.heic"), {}, c.budget);
        EXPECT_TRUE(r.image.isNull()) << c.name;
        EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), r.error.code), c.codes.end())
            << c.name << ": " << ::testing::PrintToString(r.error);
        EXPECT_EQ(r.error.file, QStringLiteral("IMG_0002.heic")) << c.name;
        // Either way round: the turn is the container's business.
        QStringList values = r.error.values;
        values.sort();
        if (!c.values.isEmpty()) {
            EXPECT_EQ(values, c.values) << c.name;
        }
    }
}
