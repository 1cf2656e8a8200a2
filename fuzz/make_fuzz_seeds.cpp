// Writes the fuzz target's seed corpus into the folder given: small pictures
// in every coding the loader meets, a photo carrying EXIF, XMP, IPTC and an
// ICC profile for the metadata path, and one photo for each awkward case of
// the metadata's edit (thumbnails and previews to cut, a moved maker note,
// XMP that does not parse, Photoshop resources, MPF, print sizes, JFXX,
// other applications' segments).

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <jpeglib.h>
#include <turbojpeg.h>

namespace {

// Every seed picture is this size except the 16x8 one. withLibjpeg and gif read these constants
// rather than the image's own size, so they expect an image of exactly this size.
constexpr int Width = 48, Height = 32;

// The pattern keeps red (x*5, at most 235) and green (y*7, at most 217) below 256, while blue
// wraps. For example, x=47 and y=31 give 1457 % 256 = 177, so every coding gets varied content.
QImage picture()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
    return image;
}

// Compresses at quality 85 into a buffer TurboJPEG allocates, copies it out and frees it. On
// failure it returns an empty array, which main reports as a seed not written. The small seed
// passes 16x8 in place of the defaults.
QByteArray turbo(const uchar *pixels, int pitch, int pixelFormat, int subsamp, int flags,
                 int width = Width, int height = Height)
{
    tjhandle tj = tjInitCompress();
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    QByteArray out;
    if (tjCompress2(tj, pixels, width, pitch, height, pixelFormat, &buffer, &size, subsamp, 85,
                    flags) == 0)
        out = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    tjFree(buffer);
    tjDestroy(tj);
    return out;
}

// The codings TurboJPEG's compressor does not offer.
QByteArray withLibjpeg(const QImage &image, bool arithmetic, int restartRows)
{
    // With the standard error manager and no override, a libjpeg error ends the process instead of
    // returning here.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = Width;
    cinfo.image_height = Height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // These are set after jpeg_set_defaults, which would otherwise reset arithmetic coding and
    // restart intervals to their defaults.
    cinfo.arith_code = arithmetic;
    cinfo.restart_in_rows = restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    // One packed RGB row of 3 bytes per pixel, refilled from the QImage for each scanline.
    QByteArray row(Width * 3, '\0');
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < Width; ++x) {
            const QRgb p = image.pixel(x, int(cinfo.next_scanline));
            row[3 * x] = char(qRed(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qBlue(p));
        }
        JSAMPROW rows[] = {reinterpret_cast<JSAMPLE *>(row.data())};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated the buffer, so the bytes are copied out before it is released with
    // free.
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    free(buffer);
    return out;
}

QByteArray segment(uchar marker, const QByteArray &payload)
{
    // The length counts its own two bytes and the payload but not the marker. A 6-byte payload
    // gives 00 08 after the two marker bytes.
    const int length = int(payload.size()) + 2;
    return QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) +
           payload;
}

// Little-endian TIFF: orientation 6, make, model, and pointers to an Exif
// directory (date taken) and a GPS directory, as a phone writes them.
QByteArray exif()
{
    // Offsets in every entry count from the start of t, the TIFF header, not from the "Exif"
    // prefix added at the end.
    QByteArray t("II*\0\x08\0\0\0", 8);
    auto u16 = [&](uint v) { t.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto entry = [&](uint tag, uint type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    const QByteArray make("Stempra\0", 8), model("Fuzz 1\0\0", 8),
        date("2024:05:01 10:20:30\0", 20);
    // IFD0 at 8 with 5 entries: 2 + 5 * 12 + 4 = 66 bytes, data from 74.
    const quint32 makeAt = 74, modelAt = 82, exifAt = 90, gpsAt = 90 + 18 + 20;
    // With 66 bytes of IFD0 ending at 74, the data follows: make at 74, model at 82, then the
    // 18-byte Exif directory at 90. Its date takes 20 bytes from 108, so the GPS directory starts
    // at 128.
    u16(5);
    entry(0x010F, 2, 8, makeAt);
    entry(0x0110, 2, 8, modelAt);
    entry(0x0112, 3, 1, 6);
    entry(0x8769, 4, 1, exifAt);
    entry(0x8825, 4, 1, gpsAt);
    u32(0);
    t += make;
    t += model;
    u16(1); // Exif directory: date taken, stored right after it
    entry(0x9003, 2, 20, exifAt + 18);
    u32(0);
    t += date;
    u16(1); // GPS directory: latitude reference only
    // The count of 2 covers the letter and its zero. Both fit inline in the 4-byte value field, so
    // nothing is stored elsewhere.
    entry(0x0001, 2, 2, 'N');
    u32(0);
    return QByteArray("Exif\0\0", 6) + t;
}

// Writes the low `bytes` bytes of v, least significant first. le(0x1234, 2) gives 34 12 and be
// gives 12 34.
QByteArray le(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char(v >> (8 * i));
    return b;
}

QByteArray be(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b += char(v >> (8 * i));
    return b;
}

// What a camera writes that a copy has to edit: a print size, an Exif
// directory with a maker note (a preview picture inside it), and a
// thumbnail in the second directory. With moved, the maker note lies
// further on than its own offsets say, as after an editor's rewrite.
QByteArray cameraExif(const QByteArray &picture, bool moved)
{
    const QByteArray note = QByteArray("Maker\0", 6) + le(8, 4) + picture + QByteArray(6, 'm');
    QByteArray t("II*\0\x08\0\0\0", 8);
    auto entry = [&](uint tag, uint type, quint32 count, quint32 value) {
        t += le(tag, 2) + le(type, 2) + le(count, 4) + le(value, 4);
    };
    // IFD0: 5 entries (8 + 66 = 74), resolutions 74..90, Exif IFD at 90
    // (2 + 12 + 4 = 18), the maker note at 108 (or 16 bytes on), then IFD1.
    const quint32 noteAt = 108 + (moved ? 16 : 0);
    // IFD1 follows the maker note, rounded up to an even offset, so an odd-sized note adds one
    // byte.
    const quint32 ifd1 = noteAt + quint32(note.size()) + (note.size() & 1);
    t += le(5, 2);
    entry(0x0112, 3, 1, 1);
    entry(0x011A, 5, 1, 74);
    entry(0x011B, 5, 1, 82);
    entry(0x0128, 3, 1, 2);
    entry(0x8769, 4, 1, 90);
    t += le(ifd1, 4);
    // These two 240/1 rationals land at 74 and 82, right after IFD0's next-directory pointer,
    // matching the offsets in the two resolution entries.
    t += le(240, 4) + le(1, 4) + le(240, 4) + le(1, 4);
    t += le(1, 2);
    entry(0x927C, 7, quint32(note.size()), noteAt);
    t += le(0, 4);
    // At this point t holds 108 bytes, so the zero padding is empty, or 16 bytes when moved.
    t += QByteArray(int(noteAt) - int(t.size()), '\0') + note;
    // Keeps IFD1 at the even offset computed in ifd1.
    if (t.size() & 1)
        t += '\0';
    // IFD1 with two entries takes 2 + 24 + 4 = 30 bytes, and the thumbnail is appended right after
    // it.
    const quint32 thumbAt = ifd1 + 2 + 2 * 12 + 4;
    t += le(2, 2);
    entry(0x0201, 4, 1, thumbAt);
    entry(0x0202, 4, 1, quint32(picture.size()));
    t += le(0, 4) + picture;
    return QByteArray("Exif\0\0", 6) + t;
}

// Photoshop's resources: print size, IPTC with a time of day and no zone,
// and a thumbnail.
QByteArray photoshop(const QByteArray &picture)
{
    // Each resource is its id, an empty name as two zero bytes, a big-endian size, and then the
    // data padded to an even length.
    auto resource = [](uint id, const QByteArray &data) {
        return "8BIM" + be(id, 2) + QByteArray(2, '\0') + be(quint32(data.size()), 4) + data +
               QByteArray(data.size() & 1, '\0');
    };
    const QByteArray iptc = QByteArray("\x1c\x02\x3c\x00\x06", 5) + "143947";
    // Here 300 << 16 places 300 in the high half of a 32-bit field.
    const QByteArray resolution =
        be(300 << 16, 4) + be(1, 2) + be(1, 2) + be(300 << 16, 4) + be(1, 2) + be(1, 2);
    return QByteArray("Photoshop 3.0\0", 14) + resource(0x03ED, resolution) +
           resource(0x0404, iptc) + resource(0x040C, be(1, 4) + QByteArray(24, '\0') + picture);
}

// A multi-picture index for a second picture that follows the first.
QByteArray withMpf(const QByteArray &jpeg, const QByteArray &second)
{
    QByteArray mpf = QByteArray("MPF\0MM\0\x2a", 8) + be(8, 4) + be(3, 2);
    mpf += be(0xB000, 2) + be(7, 2) + be(4, 4) + "0100";
    mpf += be(0xB001, 2) + be(4, 2) + be(1, 4) + be(2, 4);
    mpf += be(0xB002, 2) + be(7, 2) + be(32, 4) + be(50, 4) + be(0, 4);
    // The 4 stands for the APP2 marker and length and the 32 for the two 16-byte entries appended
    // below. So first equals the offset at which the second picture starts in the returned bytes.
    const quint32 first = quint32(jpeg.size() + 4 + mpf.size() + 32);
    mpf += be(0x030000, 4) + be(first, 4) + be(0, 4) + be(0, 4);
    mpf += be(0, 4) + be(quint32(second.size()), 4) + be(first - 10, 4) + be(0, 4);
    // The index goes in right after the first picture's two-byte start marker, and the second
    // picture is appended after the first one's end.
    return jpeg.left(2) + segment(0xE2, mpf) + jpeg.mid(2) + second;
}

QByteArray xmp()
{
    return QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:rights><rdf:Alt><rdf:li "
           "xml:lang=\"x-default\">Lia</rdf:li></rdf:Alt></dc:rights></rdf:Description>"
           "</rdf:RDF></x:xmpmeta>";
}

QByteArray iptc()
{
    const QByteArray dataset = QByteArray("\x1C\x02\x74\x00\x03", 5) + "Lia"; // copyright
    QByteArray resource("8BIM\x04\x04\0\0", 8);
    const int n = int(dataset.size());
    // A second operand of QByteArray makes these + signs concatenate bytes. Two plain chars would
    // add up as integers. The size is written big-endian in four bytes, the top two zero.
    resource += char(0) + QByteArray(1, char(0)) + char(n >> 8) + char(n & 0xFF);
    resource += dataset;
    // Resource data is padded to an even length.
    if (n % 2)
        resource += '\0';
    return QByteArray("Photoshop 3.0\0", 14) + resource;
}

QByteArray icc()
{
    return QByteArray("ICC_PROFILE\0\x01\x01", 14) +
           QColorSpace(QColorSpace::AdobeRgb).iccProfile();
}

// Writes through Qt's image writer into memory. If the writer fails, the result is empty and main
// reports that seed.
QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

// A GIF whose LZW stream clears the table often enough that every code
// stays nine bits wide: valid, if not small.
QByteArray gif(const QImage &image)
{
    QByteArray g("GIF89a");
    auto u16 = [&](uint v) { g.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(Width);
    u16(Height);
    g += char(0xF7); // global table of 256 colours
    // As in iptc(), the QByteArray keeps char + char from becoming integer addition.
    g += char(0) + QByteArray(1, char(0));
    // A 3-3-2 palette: red from bits 5 to 7 of i, green from bits 2 to 4, blue from bits 0 to 1.
    for (int i = 0; i < 256; ++i)
        g += char((i & 0xE0)) + QByteArray(1, char((i & 0x1C) << 3)) + char((i & 0x03) << 6);
    g += ',';
    u16(0);
    u16(0);
    u16(Width);
    u16(Height);
    g += char(0);
    // With a minimum code size of 8, the clear code is 256 and the end code 257, and codes start 9
    // bits wide.
    g += char(8); // minimum code size
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Codes are packed least significant bit first, as GIF expects, and whole bytes are emitted as
    // they fill.
    auto put = [&](uint code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            codes += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int sinceClear = 0;
    put(256);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const QRgb p = image.pixel(x, y);
            // This is the inverse of the palette above. The pixel (235, 217, 177) maps to 224 + 24
            // + 2 = 250, and palette entry 250 is (224, 192, 128).
            put((qRed(p) & 0xE0) | ((qGreen(p) >> 3) & 0x1C) | (qBlue(p) >> 6));
            // The table gains one entry per code after a clear, starting at 258. After 200 codes
            // it stands at most at 457, below 512, so the width never grows to 10 bits.
            if (++sinceClear == 200) {
                put(256);
                sinceClear = 0;
            }
        }
    put(257);
    // Flushes the last partial byte.
    if (count > 0)
        codes += char(bits & 0xFF);
    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length. A
    // zero-length block and the trailer follow.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        g += char(block.size());
        g += block;
    }
    g += char(0);
    g += ';';
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The program returns 2 for a wrong argument count and 1 for a seed it could not write.
    if (argc != 2) {
        std::fprintf(stderr, "uso: make_fuzz_seeds CARTELLA\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself if it does not exist yet.
    dir.mkpath(QStringLiteral("."));
    const QImage image = picture();
    const uchar *rgb32 = image.constBits();
    const int pitch = int(image.bytesPerLine());
    // Each pixel has exactly one of its four channels set to i % 256, the channel chosen by i % 4.
    // The rest stay zero.
    QByteArray cmyk(Width * Height * 4, '\0');
    for (int i = 0; i < Width * Height; ++i)
        cmyk[4 * i + (i % 4)] = char(i % 256);
    // The baseline JPEG is the base into which most metadata seeds splice their segments after its
    // first two bytes.
    const QByteArray baseline = turbo(rgb32, pitch, TJPF_BGRX, TJSAMP_420, 0);
    // A 16x8 JPEG serves as the embedded thumbnail, preview or second picture.
    const QImage tiny = image.copy(0, 0, 16, 8);
    const QByteArray small =
        turbo(tiny.constBits(), int(tiny.bytesPerLine()), TJPF_BGRX, TJSAMP_420, 0, 16, 8);
    // TurboJPEG's JFIF header says 1:1 with no unit; a printer's says 300 dpi.
    QByteArray jfif300 = baseline;
    // This overwrites 5 bytes at offset 13 of TurboJPEG's own header. The other bytes are
    // unchanged.
    jfif300.replace(13, 5, QByteArray("\x01\x01\x2c\x01\x2c", 5));
    QImage tagged = image;
    tagged.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));

    const struct
    {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        {"baseline.jpg", baseline},
        {"progressive.jpg", turbo(rgb32, pitch, TJPF_BGRX, TJSAMP_422, TJFLAG_PROGRESSIVE)},
        {"grey.jpg", turbo(rgb32, pitch, TJPF_BGRX, TJSAMP_GRAY, 0)},
        {"cmyk.jpg", turbo(reinterpret_cast<const uchar *>(cmyk.constData()), Width * 4, TJPF_CMYK,
                           TJSAMP_444, 0)},
        {"arithmetic.jpg", withLibjpeg(image, true, 0)},
        {"restart.jpg", withLibjpeg(image, false, 1)},
        {"metadata.jpg", baseline.left(2) + segment(0xE1, exif()) + segment(0xE1, xmp()) +
                             segment(0xED, iptc()) + segment(0xE2, icc()) + baseline.mid(2)},
        {"camera.jpg",
         baseline.left(2) + segment(0xE1, cameraExif(small, false)) + baseline.mid(2)},
        {"maker-note-moved.jpg",
         baseline.left(2) + segment(0xE1, cameraExif(small, true)) + baseline.mid(2)},
        {"xmp-repeated.jpg",
         baseline.left(2) +
             segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                               "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf="
                               "'http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                               "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='6'>"
                               "<tiff:Make>A</tiff:Make><tiff:Make>A</tiff:Make></rdf:Description>"
                               "</rdf:RDF></x:xmpmeta>") +
             baseline.mid(2)},
        {"photoshop.jpg", baseline.left(2) + segment(0xED, photoshop(small)) + baseline.mid(2)},
        {"mpf.jpg", withMpf(baseline, small)},
        {"jfif-300dpi.jpg", jfif300},
        {"jfxx.jpg",
         jfif300.left(20) + segment(0xE0, QByteArray("JFXX\0\x10", 6) + small) + jfif300.mid(20)},
        {"others.jpg", baseline.left(2) + segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\x01", 12)) +
                           segment(0xEC, QByteArray("Ducky\0\x01\0\x04\0\0\0\x50", 13)) +
                           segment(0xE5, QByteArray("opaque", 6) + small) +
                           segment(0xFE, "taken by Lia") + baseline.mid(2)},
        {"picture.png", encoded(image, "png")},
        {"profile.png", encoded(tagged, "png")},
        {"picture.gif", gif(image)},
    };
    // The loop stops at the first seed that fails, leaving the earlier files written. An empty
    // seed counts as a failure, since the generators return empty on error.
    for (const auto &seed : seeds) {
        QFile file(dir.filePath(QString::fromLatin1(seed.name)));
        if (seed.bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "make_fuzz_seeds: %s non scritto\n", seed.name);
            return 1;
        }
    }
    return 0;
}
