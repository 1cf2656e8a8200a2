#include "TestPictures.h"

#include "photo/JpegWriter.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureLoader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {

// A real profile grown larger than one JPEG segment, so that it has to
// travel in several numbered pieces.
QByteArray bigIccProfile()
{
    // Pads a real Adobe RGB profile with filler, one byte per pass, until it reaches exactly 70000
    // bytes, more than a single JPEG segment's 16-bit length can hold.
    QByteArray icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    for (int i = 0; icc.size() < 70000; ++i)
        icc += char(i * 7 + i / 256);
    // An ICC profile begins with its total size as a big-endian 32-bit number, so the first four
    // bytes are rewritten to the padded length: 70000 is 0x00011170, giving bytes 00 01 11 70.
    const quint32 size = quint32(icc.size());
    for (int i = 0; i < 4; ++i)
        icc[i] = char(size >> (24 - 8 * i));
    return icc;
}

// What a phone writes for a portrait photo stored sideways.
QByteArray phonePhoto(const QByteArray &icc)
{
    // The stored picture is 64 x 48; with orientation 6 it shows as the 48 x 64 portrait that the
    // fixture's upright picture matches.
    const QByteArray plain = TestPictures::jpeg(TestPictures::photoLike(64, 48));
    const QByteArray thumbnail = TestPictures::jpeg(TestPictures::photoLike(16, 12, 3));
    // Exiv2 works on the encoded bytes in memory; writeMetadata below rewrites that in-memory
    // file.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(plain.data()),
                                           long(plain.size()));
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Fotofonino";
    exif["Exif.Image.Model"] = "FF 12 Pro";
    // The signed copy is expected to carry 1 here, since the writer receives a picture that is
    // already upright.
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Image.Copyright"] = "Anna Rossi";
    exif["Exif.Photo.DateTimeOriginal"] = "2026:06:01 10:20:30";
    // These describe the stored 64 x 48 picture; the signed copy must report them swapped, as 48
    // and 64.
    exif["Exif.Photo.PixelXDimension"] = uint32_t(64);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(48);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "45/1 27/1 0/1";
    // A camera's typical few tens of kB of maker data.
    Exiv2::DataValue padding(Exiv2::undefined);
    // 30000 filler bytes make the EXIF block large; they also lie past the 400 bytes the truncated
    // case keeps.
    padding.read(std::vector<Exiv2::byte>(30000, 0x5A).data(), 30000);
    exif.add(Exiv2::ExifKey("Exif.Photo.UserComment"), &padding);
    // The thumbnail is set only so the copy can be checked to have dropped it.
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(thumbnail.data()),
                                            long(thumbnail.size()));
    image->setExifData(exif);
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.creator"] = "Anna Rossi";
    // XMP repeats the orientation so both places can be checked for the reset to 1.
    xmp["Xmp.tiff.Orientation"] = "6";
    xmp["Xmp.exif.GPSLatitude"] = "45,27.0N";
    image->setXmpData(xmp);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.City"] = "Verona";
    image->setIptcData(iptc);
    Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte *>(icc.data()), long(icc.size()));
    image->setIccProfile(profile, false);
    image->writeMetadata();
    // After writeMetadata the io is reopened and read in full to get the finished file's bytes.
    Exiv2::BasicIo &io = image->io();
    io.open();
    Exiv2::DataBuf out = io.read(long(io.size()));
    return QByteArray(reinterpret_cast<const char *>(out.pData_), qsizetype(out.size_));
}

struct ReadBack
{
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    QByteArray icc;
    // A missing key reads as "(none)", so presence and absence are checked with one string
    // comparison; the auto parameters let one helper serve EXIF, XMP and IPTC data alike.
    static std::string text(const auto &data, const auto &key)
    {
        const auto i = data.findKey(key);
        return i == data.end() ? std::string("(none)") : i->toString();
    }
    std::string exifText(const char *key) const { return text(exif, Exiv2::ExifKey(key)); }
    std::string xmpText(const char *key) const { return text(xmp, Exiv2::XmpKey(key)); }
    std::string iptcText(const char *key) const { return text(iptc, Exiv2::IptcKey(key)); }
    // Tells whether any EXIF entry belongs to the group, such as GPSInfo or Thumbnail.
    bool hasGroup(const char *group) const
    {
        return std::any_of(exif.begin(), exif.end(),
                           [&](const Exiv2::Exifdatum &d) { return d.groupName() == group; });
    }
};

ReadBack readBack(const QString &path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    // icc stays empty unless the file defines a profile, so a lost profile fails the byte
    // comparison.
    ReadBack r{image->exifData(), image->xmpData(), image->iptcData(), {}};
    if (image->iccProfileDefined())
        r.icc = QByteArray(reinterpret_cast<const char *>(image->iccProfile()->pData_),
                           qsizetype(image->iccProfile()->size_));
    return r;
}

class PhotoMetadataTest : public ::testing::Test
{
protected:
    // Members initialise in declaration order, so dir must exist before source and output take
    // paths inside it.
    QTemporaryDir dir;
    const QByteArray icc = bigIccProfile();
    QString source = dir.filePath("phone.jpg");
    QString output = dir.filePath("signed.jpg");
    // The picture as the loader hands it over: upright.
    const QImage upright = TestPictures::photoLike(48, 64, 11);

    void SetUp() override { ASSERT_TRUE(TestPictures::writeFile(source, phonePhoto(icc))); }

    Problem sign(const PhotoMetadata &metadata)
    {
        // Quality 90; any error fails the test, the output must decode at the upright size, and
        // the warning is handed back for each test to judge.
        const Outcome outcome = JpegWriter().save(upright, output, 90, metadata);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(QImage(output).size(), upright.size()) << "the file decodes";
        return outcome.warning;
    }
};

} // namespace

TEST_F(PhotoMetadataTest, SignedCopyKeepsTheSourceMetadataUprightAndWithoutThumbnail)
{
    const PhotoMetadata metadata = PhotoMetadata::read(source);
    EXPECT_EQ(sign(metadata), Problem());

    const ReadBack r = readBack(output);
    EXPECT_EQ(r.exifText("Exif.Image.Make"), "Fotofonino");
    EXPECT_EQ(r.exifText("Exif.Image.Model"), "FF 12 Pro");
    EXPECT_EQ(r.exifText("Exif.Photo.DateTimeOriginal"), "2026:06:01 10:20:30");
    EXPECT_EQ(r.exifText("Exif.Image.Copyright"), "Anna Rossi");
    // Orientation must be reset to 1 and kept as an unsigned short, the type readers expect.
    EXPECT_EQ(r.exifText("Exif.Image.Orientation"), "1");
    EXPECT_EQ(r.exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->typeId(),
              Exiv2::unsignedShort);
    // The dimensions follow the written upright picture, so 64 x 48 becomes 48 x 64.
    EXPECT_EQ(r.exifText("Exif.Photo.PixelXDimension"), "48");
    EXPECT_EQ(r.exifText("Exif.Photo.PixelYDimension"), "64");
    EXPECT_TRUE(r.hasGroup("GPSInfo"));
    EXPECT_FALSE(r.hasGroup("Thumbnail"));
    // Besides the group being gone, no thumbnail bytes may be extractable either.
    EXPECT_EQ(Exiv2::ExifThumbC(r.exif).copy().size_, 0);
    // Compared byte for byte, so the profile's split over several segments must be rejoined
    // exactly.
    EXPECT_EQ(r.icc, icc);
    EXPECT_NE(r.xmp.findKey(Exiv2::XmpKey("Xmp.dc.creator")), r.xmp.end());
    EXPECT_EQ(r.xmpText("Xmp.tiff.Orientation"), "1");
    EXPECT_EQ(r.iptcText("Iptc.Application2.City"), "Verona");
}

TEST_F(PhotoMetadataTest, ChoicesStripOrAddWhatTheUserAsked)
{
    const QString notice = QStringLiteral("© Anna Rossi 2026");
    struct Case
    {
        const char *name;
        MetadataChoice choice;
        bool keepsCamera, keepsGps;
        const char *copyright;
    };
    const Case cases[] = {
        {"strip", {true, false, {}}, false, false, "(none)"},
        {"strip GPS", {false, true, {}}, true, false, "Anna Rossi"},
        {"copyright", {false, false, notice}, true, true, "© Anna Rossi 2026"},
        {"strip with copyright", {true, false, notice}, false, false, "© Anna Rossi 2026"},
    };
    // Read once; every case signs the same source and overwrites the same output.
    const PhotoMetadata source = PhotoMetadata::read(this->source);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sign(source.chosen(c.choice));
        const ReadBack r = readBack(output);
        EXPECT_EQ(r.exifText("Exif.Image.Make") != "(none)", c.keepsCamera);
        EXPECT_EQ(r.hasGroup("GPSInfo"), c.keepsGps);
        EXPECT_EQ(r.xmp.findKey(Exiv2::XmpKey("Xmp.exif.GPSLatitude")) != r.xmp.end(), c.keepsGps);
        // IPTC follows keepsCamera: a full strip removes the city, while stripping only GPS keeps
        // it.
        EXPECT_EQ(r.iptc.findKey(Exiv2::IptcKey("Iptc.Application2.City")) != r.iptc.end(),
                  c.keepsCamera);
        EXPECT_EQ(r.icc, icc) << "the colour profile always stays";
        EXPECT_EQ(r.exifText("Exif.Image.Copyright"), c.copyright);
        if (!c.choice.copyright.isEmpty()) {
            EXPECT_EQ(r.xmpText("Xmp.dc.rights"),
                      "lang=\"x-default\" " + c.choice.copyright.toStdString());
            EXPECT_EQ(r.iptcText("Iptc.Application2.Copyright"), c.choice.copyright.toStdString());
        }
    }
}

TEST_F(PhotoMetadataTest, OtherFormatsKeepTheColourProfileTheLoaderFound)
{
    QImage png = upright;
    png.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QString pngPath = dir.filePath("scan.png");
    ASSERT_TRUE(png.save(pngPath));

    const PictureLoader::Result loaded = PictureLoader::load(pngPath);
    ASSERT_TRUE(loaded.ok());
    // The colour space the loader found is passed in, and the JPEG is expected to carry exactly
    // that profile.
    sign(PhotoMetadata::read(pngPath, loaded.image.colorSpace()));
    const ReadBack r = readBack(output);
    EXPECT_FALSE(r.icc.isEmpty());
    EXPECT_EQ(r.icc, png.colorSpace().iccProfile());
}

// A hostile or broken EXIF block must neither stop the signing nor hang it.
TEST_F(PhotoMetadataTest, BrokenExifBlocksAreSurvived)
{
    // Wraps TIFF bytes as an APP1 segment right after the SOI marker; the big-endian length counts
    // its own two bytes, so a 26-byte TIFF gives 6 + 26 + 2 = 34.
    auto withExif = [](const QByteArray &tiff) {
        QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
        const int length = int(app1.size()) + 2;
        const QByteArray jpeg = TestPictures::jpeg(TestPictures::photoLike(48, 64));
        return jpeg.left(2) + char(0xFF) + char(0xE1) + char(length >> 8) + char(length & 0xFF) +
               app1 + jpeg.mid(2);
    };
    // Little-endian TIFF header, IFD0 at 8 with one entry.
    auto ifd = [](quint16 tag, quint16 type, quint32 count, quint32 value, quint32 next) {
        // Little-endian TIFF header whose first directory starts at offset 8, right after it.
        QByteArray t("II*\0\x08\0\0\0", 8);
        auto put16 = [&](quint16 v) { t += char(v & 0xFF), t += char(v >> 8); };
        auto put32 = [&](quint32 v) { put16(quint16(v)), put16(quint16(v >> 16)); };
        put16(1);
        // One 12-byte entry: tag, type, count and value or offset, giving 26 bytes in all with the
        // header, entry count and next offset.
        put16(tag), put16(type), put32(count), put32(value);
        put32(next);
        return t;
    };
    QFile phone(source);
    ASSERT_TRUE(phone.open(QIODevice::ReadOnly));
    const QByteArray real = phone.readAll();
    // Finds the EXIF block in the phone photo that SetUp wrote.
    const qsizetype exifAt = real.indexOf(QByteArray("Exif\0\0", 6));
    ASSERT_GT(exifAt, 0);
    // Only 400 bytes of a block holding 30000 bytes of comment, so its later offsets point past
    // the end.
    const QByteArray realTiff = real.mid(exifAt + 6, 400);

    const struct
    {
        const char *name;
        QByteArray file;
        const char *make;
    } cases[] = {
        {"truncated APP1", withExif(realTiff), "Fotofonino"},
        {"IFD pointing to itself", withExif(ifd(0x8769, 4, 1, 8, 8)), "(none)"},
        {"huge count", withExif(ifd(0x010F, 2, 0x7FFFFFF0, 8, 0)), "(none)"},
        // Its EXIF directory lies over its own later entries and values,
        // so what they say is anybody's guess.
        {"directory inside its parent",
         withExif(QByteArray::fromHex(
             "49492a000800000005000f010200080000004a000000100102000800000052000000120103000100"
             "00000600000069870400010000001a00000025880400000100003200001080000000000000005374"
             "656d707261004675222222222222222222222222222255565758595a636465666768696a73747576"
             "7778797a222222222200000000000000000000010000f6d60001")),
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The source file is overwritten with each broken variant.
        ASSERT_TRUE(TestPictures::writeFile(source, c.file));
        QElapsedTimer timer;
        timer.start();
        const PhotoMetadata metadata = PhotoMetadata::read(source);
        const Problem warning = sign(metadata.chosen({false, false, QStringLiteral("Anna")}));
        // A two-second bound catches reading that loops, as a directory pointing to itself could
        // make it.
        EXPECT_LT(timer.elapsed(), 2000);
        // Every case must give exactly a MetadataDamaged warning naming the source, never an
        // error.
        EXPECT_EQ(warning, Problem(Problem::Code::MetadataDamaged, source));
        const ReadBack r = readBack(output);
        // A null make skips the check for the case whose readable fields are unpredictable.
        if (c.make)
            EXPECT_EQ(r.exifText("Exif.Image.Make"), c.make) << "what could be read is kept";
        EXPECT_EQ(r.exifText("Exif.Image.Copyright"), "Anna");
    }
}
