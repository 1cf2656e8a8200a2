/*
 * Checks that JPEGs carrying each of the eight Exif orientation tags load upright, and that
 * malformed or out-of-range Exif leaves the orientation at its default. A four-colour upright
 * picture is rearranged by stored() into the layout a camera would write for a tag. It is then
 * compressed and given an APP1 segment from exifSegment(), which withSegment() places right after
 * the start marker. PictureLoader's full and reduced decodes must undo the tag, while the hostile
 * cases call JpegSegments::exifOrientation directly on hand-built TIFF blocks.
 */
#include "TestPictures.h"

#include "photo/JpegSegments.h"
#include "photo/PictureLoader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TestPictures;

namespace {

// Four flat quadrants in different colours: every one of the eight ways of
// storing a picture puts them somewhere else.
const QRgb Quadrant[2][2] = {{qRgb(220, 30, 30), qRgb(30, 200, 40)},
                             {qRgb(40, 60, 220), qRgb(240, 220, 40)}};
// Both sizes divide by 4, so each quadrant is 24 by 16 pixels and the quarter-size decode is 12 by
// 8 with 6 by 4 quadrants.
constexpr int UprightWidth = 48, UprightHeight = 32;

QImage uprightPicture()
{
    QImage image(UprightWidth, UprightHeight, QImage::Format_RGB32);
    // Integer division picks the quadrant: y * 2 / 32 is 0 for rows 0 to 15 and 1 for rows 16 to
    // 31, and x * 2 / 48 likewise splits at column 24.
    for (int y = 0; y < UprightHeight; ++y)
        for (int x = 0; x < UprightWidth; ++x)
            image.setPixel(x, y, Quadrant[y * 2 / UprightHeight][x * 2 / UprightWidth]);
    return image;
}

// The picture as a camera stores it with this orientation tag, built from
// the tag's own definition: where the stored first row and column belong.
QImage stored(const QImage &upright, int orientation)
{
    const int w = upright.width(), h = upright.height();
    // Tags 5 to 8 swap the axes, so the stored picture is 32 wide and 48 high for the 48 by 32
    // upright one.
    const bool sideways = orientation >= 5;
    QImage out(sideways ? h : w, sideways ? w : h, QImage::Format_RGB32);
    for (int sy = 0; sy < out.height(); ++sy)
        for (int sx = 0; sx < out.width(); ++sx) {
            int ux, uy;
            if (!sideways) {
                // Tag 1 copies, 2 mirrors left-right, 3 turns half round and 4 mirrors top-bottom.
                const bool rowAtTop = orientation <= 2;
                const bool columnAtLeft = orientation == 1 || orientation == 4;
                uy = rowAtTop ? sy : h - 1 - sy;
                ux = columnAtLeft ? sx : w - 1 - sx;
            } else {
                const bool rowAtLeft = orientation == 5 || orientation == 8;
                const bool columnAtTop = orientation == 5 || orientation == 6;
                // Each stored row becomes an upright column; for tag 6, stored pixel (0, 0) takes
                // upright pixel (47, 0), so the file's top-left is the upright top-right.
                ux = rowAtLeft ? sy : w - 1 - sy;
                uy = columnAtTop ? sx : h - 1 - sx;
            }
            out.setPixel(sx, sy, upright.pixel(ux, uy));
        }
    return out;
}

QByteArray exifApp1(const QByteArray &tiff)
{
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The length counts itself but not the marker: the 38-byte TIFF block from exifSegment gives 6
    // + 38 + 2 = 46, written high byte first.
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

// An Exif segment whose first directory holds a resolution tag and then the
// orientation tag, in either byte order.
QByteArray exifSegment(int orientation, bool bigEndian)
{
    QByteArray tiff;
    // u16 and u32 append in the byte order the header names, so the same calls build either an II
    // or an MM block.
    auto u16 = [&](uint v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8)};
        tiff.append(bigEndian ? b[1] : b[0]).append(bigEndian ? b[0] : b[1]);
    };
    auto u32 = [&](quint32 v) {
        u16(bigEndian ? v >> 16 : v & 0xFFFF);
        u16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    // A 12-byte directory entry: tag, type, count 1 and a 4-byte value field whose first two bytes
    // hold the SHORT, padded with zeros.
    auto shortEntry = [&](uint tag, uint value) {
        u16(tag);
        u16(3); // SHORT
        u32(1);
        u16(value);
        u16(0);
    };
    tiff.append(bigEndian ? "MM" : "II");
    u16(42);
    // The first directory starts right after the 8-byte header; it holds its entry count, two
    // entries and a zero next-directory offset, 38 bytes in all.
    u32(8);
    u16(2);
    shortEntry(0x0128, 2); // resolution unit: inches
    shortEntry(0x0112, uint(orientation));
    u32(0);
    return exifApp1(tiff);
}

QByteArray withSegment(QByteArray jpegBytes, const QByteArray &segment)
{
    // Offset 2 puts the segment directly after the SOI marker.
    return jpegBytes.insert(2, segment);
}

} // namespace

TEST(PictureOrientationTest, EveryExifOrientationLoadsUpright)
{
    QTemporaryDir dir;
    const QImage upright = uprightPicture();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
        // Even tags get a big-endian block and odd tags a little-endian one, so both byte orders
        // are exercised.
        const QByteArray bytes = withSegment(jpeg(stored(upright, orientation), TJSAMP_444, 100),
                                             exifSegment(orientation, orientation % 2 == 0));
        ASSERT_TRUE(writeFile(path, bytes));

        const PictureLoader::Result whole = PictureLoader::load(path);
        ASSERT_TRUE(whole.ok()) << int(whole.error.code);
        EXPECT_EQ(whole.orientation.tag(), orientation);
        // With quality 100 and no chroma subsampling a correct round trip stays above 35 dB, and a
        // misplaced quadrant would pull it far lower.
        EXPECT_GT(psnr(whole.image, upright), 35.0) << "orientation " << orientation;

        // The save preview's reduced decode: a quarter of the upright size.
        const PictureLoader::Result reduced =
            PictureLoader::loadReduced(path, QSize(UprightWidth / 4, UprightHeight / 4));
        ASSERT_TRUE(reduced.ok()) << int(reduced.error.code);
        EXPECT_EQ(reduced.orientation.tag(), orientation);
        ASSERT_EQ(reduced.image.size(), QSize(UprightWidth / 4, UprightHeight / 4))
            << "orientation " << orientation;
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                // Each 6 by 4 quadrant of the 12 by 8 result is sampled at its centre, (3, 2), (9,
                // 2), (3, 6) and (9, 6), away from the borders between colours.
                const QRgb got = reduced.image.pixel(qx * 6 + 3, qy * 4 + 2);
                const QRgb want = Quadrant[qy][qx];
                EXPECT_NEAR(qRed(got), qRed(want), 12) << "orientation " << orientation;
                EXPECT_NEAR(qGreen(got), qGreen(want), 12) << "orientation " << orientation;
                EXPECT_NEAR(qBlue(got), qBlue(want), 12) << "orientation " << orientation;
            }
    }
}

TEST(PictureOrientationTest, HostileOrUnknownExifLeavesThePictureAsStored)
{
    // Directory offset 0x7FFFFFFF, far past the end of the 8-byte block.
    QByteArray farDirectory("II*\0\xFF\xFF\xFF\x7F", 8);
    QByteArray endlessDirectory("II*\0\x08\0\0\0\xFF\xFF", 10); // 65535 entries in 10 bytes
    // A big-endian block announcing one entry, cut off right after the orientation tag's type
    // field.
    QByteArray cutEntry("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03", 14);
    // Dropping marker, length and Exif header, 2 + 2 + 6 = 10 bytes, leaves the TIFF block; 9 lies
    // outside the eight defined tags.
    QByteArray unknownValue = exifSegment(9, false).mid(10); // the TIFF block alone
    QByteArray notAShort = exifSegment(6, true).mid(10);
    // 8 + 2 + 12 skips header, entry count and first entry; the type sits at bytes 2 and 3 of the
    // entry, and in big-endian order byte 3 is the low one.
    notAShort[8 + 2 + 12 + 3] = 4; // the orientation entry's type becomes LONG
    const QImage picture = uprightPicture();
    const QByteArray plain = jpeg(picture, TJSAMP_444, 100);
    for (const QByteArray &tiff :
         {farDirectory, endlessDirectory, cutEntry, unknownValue, notAShort}) {
        const QByteArray bytes = withSegment(plain, exifApp1(tiff));
        EXPECT_EQ(JpegSegments::exifOrientation(reinterpret_cast<const uchar *>(bytes.constData()),
                                                bytes.size()),
                  Orientation())
            << tiff.toHex().toStdString();
    }
    // A segment that claims more than the file holds is not read at all.
    QByteArray cut = exifSegment(6, false);
    // Byte 3 is the length's low byte, so 46 becomes 127 while only the 48-byte segment follows
    // the SOI.
    cut[3] = char(0x7F);
    const QByteArray truncated = withSegment(plain, cut).left(2 + cut.size());
    EXPECT_EQ(JpegSegments::exifOrientation(reinterpret_cast<const uchar *>(truncated.constData()),
                                            truncated.size()),
              Orientation());
}
