// Signed copies read back with exiftool, an independent reader: every tag of
// the source comes back with its value but for what the copy must change,
// no new warning, maker notes byte for byte at their offset, and no byte of
// a removed picture left anywhere in the file.

#include "TestPictures.h"

#include "photo/FaithfulJpegWriter.h"
#include "photo/JpegSegments.h"
#include "photo/JpegWriter.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {

// The two length bytes count themselves, so a 12-byte payload gives a length of 14, written
// big-endian after FF and the marker.
QByteArray segment(uchar marker, const QByteArray &payload)
{
    const int length = int(payload.size()) + 2;
    return QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) +
           payload;
}

// The file with segments put right after its start marker (and its JFIF
// header, unless dropJfif).
QByteArray withSegments(const QByteArray &jpeg, const QByteArray &segments, bool dropJfif = false)
{
    // Bytes 4 and 5 hold the length of the segment right after the start marker, taken here as the
    // JFIF header; that segment ends at 4 plus its length, so a length of 16 ends it at byte 20.
    const int jfifEnd = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    // With dropJfif, only the two start-marker bytes are kept before the new segments, so the JFIF
    // header is gone.
    return jpeg.left(dropJfif ? 2 : jfifEnd) + segments + jpeg.mid(jfifEnd);
}

QByteArray be(quint32 v, int bytes)
{
    // Big-endian in the given number of bytes: be(0xB000, 2) gives B0 00, and be(8, 4) gives 00 00
    // 00 08.
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b += char(v >> (8 * i));
    return b;
}

// Coded unlike the photo, so that its first bytes are its own, not tables
// that the photo's copy shares.
QByteArray thumbnail(quint32 seed, QSize size = {24, 16})
{
    // 4:2:0 sampling at quality 80, with the seed changing the content, so thumbnails made from
    // different seeds also differ in their first bytes.
    return TestPictures::jpeg(TestPictures::photoLike(size.width(), size.height(), seed),
                              TJSAMP_420, 80);
}

// exiv2 as a camera's firmware: EXIF with GPS, a thumbnail and an opaque
// maker note holding a preview picture of its own, XMP, IPTC and a profile.
QByteArray cameraPhoto(const QByteArray &plain, const QByteArray &thumb, const QByteArray &preview)
{
    // exiv2 opens the plain JPEG from memory; the metadata set below is written into it.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(plain.data()),
                                           long(plain.size()));
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Stempra Optics";
    exif["Exif.Image.Model"] = "SO-1";
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.XResolution"] = Exiv2::URational(240, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(240, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Photo.DateTimeOriginal"] = "2026:06:01 10:20:30";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "45/1 27/1 0/1";
    // The preview sits inside the maker note with 64 bytes on each side, so it can be found only
    // by looking inside the note, not at either of its edges.
    const QByteArray note = QByteArray(64, 'S') + preview + QByteArray(64, 'N');
    Exiv2::DataValue maker(Exiv2::undefined);
    maker.read(reinterpret_cast<const Exiv2::byte *>(note.data()), long(note.size()));
    exif.add(Exiv2::ExifKey("Exif.Photo.MakerNote"), &maker);
    // The EXIF thumbnail goes into IFD1, a group that mayDiffer lets the copy drop.
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(thumb.data()),
                                            long(thumb.size()));
    image->setExifData(exif);
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.creator"] = "Anna Rossi";
    xmp["Xmp.exif.GPSLatitude"] = "45,27.0N";
    image->setXmpData(xmp);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.City"] = "Verona";
    image->setIptcData(iptc);
    const QByteArray icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte *>(icc.data()), long(icc.size()));
    // An ICC profile made by QColorSpace, which the copy must carry through, even when stripping.
    image->setIccProfile(profile, false);
    // writeMetadata rewrites the image in its in-memory io, which is then read back whole as the
    // result.
    image->writeMetadata();
    Exiv2::BasicIo &io = image->io();
    io.open();
    Exiv2::DataBuf out = io.read(long(io.size()));
    return QByteArray(reinterpret_cast<const char *>(out.pData_), qsizetype(out.size_));
}

// An independent look at the first Exif segment: where its maker note lies
// from the TIFF header, and its TIFF block's offset in the file.
struct MakerNote
{
    // tiffAt is the file offset of the TIFF header; offset and size are the maker note's value
    // offset from that header and its byte count, left at -1 and 0 when no note is found.
    qint64 tiffAt = -1, offset = -1, size = 0;
    qint64 entry = -1; // from the TIFF header
};

MakerNote makerNote(const QByteArray &file)
{
    MakerNote m;
    // Only the first Exif identifier in the file is used.
    const qsizetype exif = file.indexOf(QByteArray("Exif\0\0", 6));
    if (exif < 0)
        return m;
    const QByteArray t = file.mid(exif + 6);
    // Byte order comes from the TIFF header: II means little-endian, anything else big-endian.
    const bool le = t.startsWith("II");
    auto u16 = [&](qint64 at) {
        const uint a = uchar(t[at]), b = uchar(t[at + 1]);
        return le ? a | b << 8 : a << 8 | b;
    };
    auto u32 = [&](qint64 at) {
        return le ? u16(at) | quint32(u16(at + 2)) << 16 : quint32(u16(at)) << 16 | u16(at + 2);
    };
    // An IFD is a two-byte entry count followed by 12-byte entries whose first two bytes are the
    // tag; returns the matching entry's position from the TIFF header, or -1.
    auto find = [&](qint64 dir, uint tag) -> qint64 {
        for (uint i = 0, n = u16(dir); i < n; ++i)
            if (u16(dir + 2 + 12 * i) == tag)
                return dir + 2 + 12 * i;
        return -1;
    };
    // The IFD0 offset sits at byte 4 of the TIFF header; tag 0x8769 points to the Exif IFD, whose
    // offset is in the entry's bytes 8 to 11, and 0x927C is the maker note within it.
    const qint64 exifIfd = find(u32(4), 0x8769);
    const qint64 entry = exifIfd < 0 ? -1 : find(u32(exifIfd + 8), 0x927C);
    if (entry >= 0)
        m = {exif + 6, u32(entry + 8), u32(entry + 4), entry};
    return m;
}

// An editor's rewrite: the maker note moved to the block's end, its own
// offsets still counting from where the camera put it.
QByteArray makerNoteMoved(const QByteArray &file)
{
    const MakerNote m = makerNote(file);
    if (m.offset < 0)
        return {};
    // Steps back over the six-byte Exif identifier and the four bytes of marker and length, to
    // where the APP1 segment starts.
    const qsizetype segmentAt = m.tiffAt - 6 - 4;
    const int length = uchar(file[segmentAt + 2]) << 8 | uchar(file[segmentAt + 3]);
    // The length counts its own two bytes and the six-byte Exif identifier, so the TIFF block is
    // length - 8 bytes long.
    QByteArray tiff = file.mid(m.tiffAt, length - 8);
    // The moved note starts 16 zero bytes past the block's end: a block of 1000 bytes puts it at
    // 1016.
    const qsizetype newAt = tiff.size() + 16;
    // The note's bytes are appended while the originals stay where they were; only the entry's
    // offset field changes, to point at the copy.
    tiff += QByteArray(16, '\0') + tiff.mid(m.offset, m.size);
    const qsizetype entryAt = m.entry;
    // The new offset is written into bytes 8 to 11 of the maker note entry, in the block's own
    // byte order.
    for (int i = 0; i < 4; ++i)
        tiff[entryAt + 8 + i] =
            char(tiff.startsWith("II") ? newAt >> (8 * i) : newAt >> (24 - 8 * i));
    // The rest of the file resumes after the old segment, which takes 2 marker bytes plus its
    // length.
    return file.left(segmentAt) + segment(0xE1, QByteArray("Exif\0\0", 6) + tiff) +
           file.mid(segmentAt + 2 + length);
}

QJsonObject exiftool(const QString &path)
{
    QProcess p;
    // -a keeps duplicate tags, -u adds unknown ones, -G1 prefixes each key with its family-1
    // group, -n gives raw numbers, and -j prints a JSON array with one object per file.
    p.start("exiftool", {"-a", "-u", "-G1", "-n", "-j", path});
    p.waitForFinished(30000);
    // Gives an empty object when the tool fails or prints nothing, which the test's check on the
    // source's result catches.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
}

// The pictures exiftool finds in a file, each of which the copy must lose.
QList<QByteArray> pictures(const QString &path)
{
    QProcess p;
    // -b asks for binary values, which the JSON output carries as base64 text.
    p.start("exiftool", {"-j", "-b", "-ThumbnailImage", "-PreviewImage", "-PhotoshopThumbnail",
                         "-OtherImage", "-MPImage2", path});
    p.waitForFinished(30000);
    const QJsonObject tags =
        QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
    QList<QByteArray> found;
    for (const QJsonValue &value : tags) {
        // mid(7) drops the seven-character "base64:" prefix; only values with that prefix whose
        // bytes start with the JPEG start marker FF D8 count as pictures.
        const QByteArray picture = QByteArray::fromBase64(value.toString().mid(7).toLatin1());
        if (value.toString().startsWith("base64:") && picture.startsWith("\xff\xd8"))
            found.append(picture);
    }
    return found;
}

bool mayDiffer(const QString &key)
{
    // Keys have the form Group:Tag, as -G1 produces them.
    const QString group = key.section(':', 0, 0), tag = key.section(':', 1);
    // Groups whose whole content the copy may change or drop: the file and the tool, derived
    // values, embedded pictures and their indexes.
    static const QStringList groups = {"SourceFile", "System", "File",     "ExifTool", "Composite",
                                       "Adobe",      "IFD1",   "FlashPix", "MPF0",     "JFXX"};
    // Sizes and orientation that the copy may rewrite, thumbnails it removes, the XMP writer tag,
    // and the unparsed maker-note tag.
    static const QStringList tags = {"Orientation",     "ImageWidth",     "ImageHeight",
                                     "ImageLength",     "ExifImageWidth", "ExifImageHeight",
                                     "XMPToolkit",      "ThumbnailImage", "PhotoshopThumbnail",
                                     "MakerNoteUnknown"};
    return groups.contains(group) || group.startsWith("MPImage") || tags.contains(tag) ||
           (group == "JFIF" && tag.startsWith("Thumbnail"));
}

struct Case
{
    std::string name;
    QByteArray source;
    QList<QByteArray> removed; // pictures whose bytes must not stay
    // Set false where the maker note holds a preview that must be removed, so its bytes cannot
    // stay the same.
    bool sameMakerNote = true;
    bool damaged = false; // said once, the copy still written
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    // Without exiftool, no case is built, and the fixture skips the test anyway.
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        return all;
    const QByteArray plain = TestPictures::jpeg(TestPictures::photoLike(64, 48));
    const QByteArray thumb = thumbnail(3), preview = thumbnail(5, {40, 30});
    const QByteArray camera = cameraPhoto(plain, thumb, preview);
    // Both the EXIF thumbnail and the preview inside the maker note must be gone from the copy.
    all.push_back({"opaque maker note with a preview", camera, {thumb, preview}, false});
    all.push_back({"maker note moved", makerNoteMoved(camera), {thumb, preview}, false});

    const QByteArray repeated =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
        "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
        "<tiff:Make>Nikon</tiff:Make><tiff:Make>Nikon</tiff:Make><dc:format>image/jpeg</dc:format>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // The repeated property is expected to bring one MetadataDamaged warning, while the copy is
    // still written.
    all.push_back({"XMP repeating a property",
                   withSegments(plain, segment(0xE1, "http://ns.adobe.com/xap/1.0/" +
                                                         QByteArray(1, '\0') + repeated)),
                   {},
                   true,
                   true});

    auto resource = [](uint id, const QByteArray &data) {
        // Each resource is the 8BIM signature, a two-byte id, an empty name padded to two bytes, a
        // four-byte size, and the data padded to an even length.
        return "8BIM" + be(id, 2) + QByteArray(2, '\0') + be(quint32(data.size()), 4) + data +
               QByteArray(data.size() & 1, '\0');
    };
    // TimeCreated as a photographer wrote it: no time zone.
    const QByteArray iptc = QByteArray::fromHex("1c020000020004") +
                            QByteArray::fromHex("1c025a0006") + "Verona" +
                            QByteArray::fromHex("1c023c0006") + "143947";
    const QByteArray photoshopThumb = thumbnail(9);
    // The first resource holds resolutions of 300 in 16.16 fixed point (300 << 16); the third
    // holds the thumbnail after a 28-byte header.
    const QByteArray resources =
        resource(0x03ED,
                 be(300 << 16, 4) + be(1, 2) + be(1, 2) + be(300 << 16, 4) + be(1, 2) + be(1, 2)) +
        resource(0x0404, iptc) + resource(0x040C, be(1, 4) + QByteArray(24, '\0') + photoshopThumb);
    all.push_back(
        {"Photoshop resources with a thumbnail",
         withSegments(plain, segment(0xED, QByteArray("Photoshop 3.0\0", 14) + resources)),
         {photoshopThumb}});

    // MPF: a second picture after the first one's end, indexed from APP2.
    const QByteArray second = thumbnail(13, {32, 24});
    // The MPF index in APP2: the identifier, a big-endian TIFF header, and an IFD of three entries
    // at offset 8.
    QByteArray mpf = QByteArray("MPF\0MM\0\x2a", 8) + be(8, 4) + be(3, 2);
    mpf += be(0xB000, 2) + be(7, 2) + be(4, 4) + "0100";
    mpf += be(0xB001, 2) + be(4, 2) + be(1, 4) + be(2, 4);
    // The entry list is 32 bytes, two entries of 16, at offset 50 from the TIFF header: 8 bytes of
    // header, 2 of count, 36 of entries and 4 for the next-IFD offset.
    mpf += be(0xB002, 2) + be(7, 2) + be(32, 4) + be(50, 4) + be(0, 4);
    // The first picture's final size: the plain file, plus the APP2 marker and length, plus the
    // MPF payload so far, plus its 32 bytes of entries still to come.
    const qsizetype first = plain.size() + 4 + mpf.size() + 32;
    // Where the MPF TIFF header lands in the built file: after the start marker and JFIF header,
    // the APP2 marker and length, and the four-byte MPF identifier. The second picture's offset
    // counts from here.
    const qsizetype tiffAt = 4 + (uchar(plain[4]) << 8 | uchar(plain[5])) + 4 + 4;
    mpf += be(0x030000, 4) + be(quint32(first), 4) + be(0, 4) + be(0, 4);
    // The second picture starts where the first ends, so its offset is first - tiffAt.
    mpf += be(0, 4) + be(quint32(second.size()), 4) + be(quint32(first - tiffAt), 4) + be(0, 4);
    all.push_back({"MPF", withSegments(plain, segment(0xE2, mpf)) + second, {second}});

    QByteArray dpi300 = plain;
    // In plain's JFIF header, byte 13 is the density unit and bytes 14 to 17 are the two
    // densities: unit 1 with 0x012C in each gives 300 dots per inch.
    dpi300.replace(13, 5, QByteArray("\x01\x01\x2c\x01\x2c", 5));
    all.push_back({"JFIF at 300 dpi", dpi300, {}});
    // Here 240 dpi comes only from EXIF, which the test's resolution check relies on.
    all.push_back({"EXIF at 240 dpi, no JFIF",
                   withSegments(cameraPhoto(plain, thumb, {}), {}, true),
                   {thumb}});
    const QByteArray jfxx = thumbnail(21);
    // The JFXX segment goes after dpi300's JFIF header; 0x10 is the extension code for a
    // JPEG-coded thumbnail.
    all.push_back({"JFXX thumbnail",
                   withSegments(dpi300, segment(0xE0, QByteArray("JFXX\0\x10", 6) + jfxx)),
                   {jfxx}});

    // The camera photos kept with the tests, unless the environment names
    // another collection to try.
    const QString other = qEnvironmentVariable("STEMPRA_CAMERA_PHOTOS");
    // QT_TESTCASE_SOURCEDIR is the test's own source folder.
    const QDir cameras(other.isEmpty()
                           ? QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath("data/cameras")
                           : other);
    if (!cameras.exists())
        return all;
    // Sorted by name, so cases run in a fixed order; each photo also gets a moved-note variant
    // when its maker note can be found.
    for (const QString &name : cameras.entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
        const QByteArray photo = TestPictures::readFile(cameras.filePath(name));
        // removed is empty here; the test adds the pictures exiftool finds in the source itself.
        all.push_back({name.toStdString(), photo, {}});
        if (const QByteArray moved = makerNoteMoved(photo); !moved.isEmpty())
            all.push_back({name.toStdString() + ", maker note moved", moved, {}});
    }
    return all;
}

enum class Mode
{
    Normal,
    Faithful,
};

// The signed copy's bytes, made as folder signing makes it.
QByteArray signedCopy(const QString &source, const QString &output, Mode mode,
                      const MetadataChoice &choice, Problem *warning)
{
    // The metadata to keep is read from the source and narrowed by the choice before either writer
    // runs.
    const PhotoMetadata metadata = PhotoMetadata::read(source).chosen(choice);
    if (mode == Mode::Normal) {
        const PictureLoader::Result loaded = PictureLoader::load(source);
        EXPECT_TRUE(loaded.ok());
        // Normal mode decodes the source to pixels and encodes them again at quality 90 with the
        // chosen metadata.
        const Outcome outcome = JpegWriter().save(loaded.image, output, 90, metadata);
        EXPECT_FALSE(outcome.error);
        *warning = outcome.warning;
    } else {
        const QByteArray bytes = TestPictures::readFile(source);
        FaithfulJpegWriter::Signer signer;
        // Faithful mode hands the source bytes to FaithfulJpegWriter with a signer that paints a
        // 16 x 16 area at the top left red; the EXIF orientation is read from the same bytes.
        signer.area = [](const QSize &) { return QRect(0, 0, 16, 16); };
        signer.sign = [](QImage &pixels, const QRect &) {
            pixels.fill(Qt::red);
            return true;
        };
        const FaithfulJpegWriter::Result r = FaithfulJpegWriter().encode(
            bytes, source,
            JpegSegments::exifOrientation(reinterpret_cast<const uchar *>(bytes.data()),
                                          bytes.size()),
            signer, &metadata);
        EXPECT_FALSE(r.outcome.error);
        EXPECT_FALSE(r.outcome.note);
        *warning = r.outcome.warning;
        EXPECT_TRUE(TestPictures::writeFile(output, r.bytes));
    }
    // Both modes end with a file on disk, read back here so the test compares exactly what was
    // written.
    const QByteArray copy = TestPictures::readFile(output);
    EXPECT_FALSE(QImage::fromData(copy, "JPEG").isNull()) << "the copy decodes";
    return copy;
}

class MetadataFidelity : public ::testing::TestWithParam<Mode>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running.
        if (QStandardPaths::findExecutable("exiftool").isEmpty())
            GTEST_SKIP() << "exiftool is missing (Debian libimage-exiftool-perl)";
    }
    QTemporaryDir dir;
};

} // namespace

TEST_P(MetadataFidelity, ExiftoolReadsEveryTagBackButWhatTheCopyMustChange)
{
    // cases() is rebuilt for each mode, so both writers see the same sources.
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.source.isEmpty());
        // The same two file names are used for every case, each case overwriting the last.
        const QString source = dir.filePath("source.jpg"), output = dir.filePath("copy.jpg");
        ASSERT_TRUE(TestPictures::writeFile(source, c.source));
        Problem warning;
        const QByteArray copy = signedCopy(source, output, GetParam(), {}, &warning);
        // Only the damaged case may warn, once, and the warning must name the source.
        EXPECT_EQ(warning, c.damaged ? Problem(Problem::Code::MetadataDamaged, source) : Problem());

        const QJsonObject before = exiftool(source), after = exiftool(output);
        ASSERT_FALSE(before.isEmpty());
        for (auto i = before.begin(); i != before.end(); ++i) {
            if (mayDiffer(i.key()))
                continue;
            // A warning in the source must still be reported for the copy, whatever its wording.
            if (i.key().endsWith(":Warning")) {
                EXPECT_TRUE(after.contains(i.key()))
                    << "as in the source: " << qPrintable(i.value().toString());
                continue;
            }
            // Every other tag must come back with the same value; a tag missing from the copy
            // reads as undefined and fails.
            EXPECT_EQ(after.value(i.key()), i.value()) << qPrintable(i.key());
        }
        for (auto i = after.begin(); i != after.end(); ++i) {
            if (i.key().endsWith(":Warning")) {
                // A warning found only in the copy, or with a changed text, is a failure.
                EXPECT_EQ(before.value(i.key()), i.value()) << "a new warning";
            }
        }
        // Without a JFIF header in the source, one in the copy tells the
        // EXIF's print size, not the encoder's 1:1.
        if (!before.contains("JFIF:ResolutionUnit") && before.contains("IFD0:XResolution") &&
            after.contains("JFIF:ResolutionUnit")) {
            // Applies only when the copy gained a JFIF header that the source lacked and the
            // source has an EXIF resolution: the JFIF density must equal the EXIF X resolution,
            // with a non-zero unit.
            EXPECT_EQ(after.value("JFIF:XResolution"), before.value("IFD0:XResolution"));
            EXPECT_NE(after.value("JFIF:ResolutionUnit").toInt(), 0);
        }

        // The maker note must keep both its offset from the TIFF header and its bytes, because its
        // own offsets count from where it lies.
        const MakerNote was = makerNote(c.source), is = makerNote(copy);
        if (c.sameMakerNote && was.offset >= 0) {
            EXPECT_EQ(is.offset, was.offset);
            EXPECT_EQ(copy.mid(is.tiffAt + is.offset, is.size),
                      c.source.mid(was.tiffAt + was.offset, was.size));
        }
        // The case's own pictures, plus any exiftool finds in the source, are all looked for by
        // their first 66 bytes.
        for (const QByteArray &picture : c.removed + pictures(source)) {
            // Asserting that the prefix is in the source keeps a wrong case from passing with
            // nothing to find.
            ASSERT_GE(c.source.indexOf(picture.left(66)), 0) << "the case holds its picture";
            EXPECT_LT(copy.indexOf(picture.left(66)), 0)
                << "a removed picture stays: " << picture.size() << " bytes at "
                << c.source.indexOf(picture.left(66));
        }
    }
}

TEST_P(MetadataFidelity, StrippingLeavesOnlyTheProfileAndThePrintSize)
{
    // The source has the camera metadata, thumbnail and preview but no JFIF header, so its 240 dpi
    // can come only from EXIF.
    const QByteArray plain = TestPictures::jpeg(TestPictures::photoLike(64, 48));
    const QString source = dir.filePath("camera.jpg"), output = dir.filePath("copy.jpg");
    ASSERT_TRUE(TestPictures::writeFile(
        source, withSegments(cameraPhoto(plain, thumbnail(3), thumbnail(5)), {}, true)));
    const QStringList printSize = {"IFD0:XResolution", "IFD0:YResolution", "IFD0:ResolutionUnit",
                                   "JFIF:XResolution", "JFIF:YResolution", "JFIF:ResolutionUnit"};
    // As the labels say, the first run strips all metadata and the second only GPS; the profile
    // must survive both.
    for (const bool strip : {true, false}) {
        SCOPED_TRACE(strip ? "strip metadata" : "strip GPS");
        Problem warning;
        signedCopy(source, output, GetParam(), {strip, !strip, {}}, &warning);
        EXPECT_EQ(warning, Problem());
        const QJsonObject after = exiftool(output);
        EXPECT_TRUE(after.contains("ICC-header:ProfileVersion"));
        double dpi = 0;
        for (auto i = after.begin(); i != after.end(); ++i) {
            const QString group = i.key().section(':', 0, 0);
            // dpi ends up as the last X resolution listed, from IFD0 or JFIF, whichever comes
            // last; either way it must be 240.
            if (i.key().endsWith("XResolution"))
                dpi = i.value().toDouble();
            // With full stripping, any key outside the profile and the tool's own groups must be a
            // print-size tag or the JFIF version.
            if (strip && !group.startsWith("ICC") &&
                !QStringList{"SourceFile", "System", "File", "ExifTool", "Composite"}.contains(
                    group)) {
                EXPECT_TRUE(printSize.contains(i.key()) || i.key() == "JFIF:JFIFVersion")
                    << qPrintable(i.key());
            }
            // GPS must be gone from every group in both runs.
            EXPECT_FALSE(i.key().contains("GPS")) << qPrintable(i.key());
        }
        EXPECT_EQ(dpi, 240.0);
    }
}

// Runs each fixture test once per writer, named Normal and Faithful in the output.
INSTANTIATE_TEST_SUITE_P(Writers, MetadataFidelity, ::testing::Values(Mode::Normal, Mode::Faithful),
                         [](const auto &info) {
                             return info.param == Mode::Normal ? "Normal" : "Faithful";
                         });
