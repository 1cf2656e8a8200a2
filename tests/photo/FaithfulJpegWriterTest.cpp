#include "TestPictures.h"

#include "photo/AtomicSave.h"
#include "photo/FaithfulJpegWriter.h"
#include "photo/Orientation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

using namespace TestPictures;

namespace {

// A JPEG file's coded blocks and tables, as its coefficient reader sees them.
struct Coded
{
    struct Component
    {
        int h = 0, v = 0, widthInBlocks = 0, heightInBlocks = 0;
        std::vector<UINT16> quant;
        std::vector<JCOEF> blocks; // row after row of 64
        const JCOEF *block(int bx, int by) const
        {
            return blocks.data() + (size_t(by) * widthInBlocks + bx) * 64;
        }
    };
    int width = 0, height = 0, maxH = 1, maxV = 1;
    int warnings = 0;
    std::vector<Component> components;
};

struct Trap
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings = 0;
};

void jumpBack(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<Trap *>(c->err)->jump, 1);
}

void countWarning(j_common_ptr c, int level)
{
    if (level < 0)
        ++reinterpret_cast<Trap *>(c->err)->warnings;
}

bool readCoded(const QByteArray &file, Coded *out)
{
    jpeg_decompress_struct in{};
    Trap trap;
    in.err = jpeg_std_error(&trap.pub);
    trap.pub.error_exit = jumpBack;
    trap.pub.emit_message = countWarning;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&in);
        return false;
    }
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char *>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr *arrays = jpeg_read_coefficients(&in);
    out->width = int(in.image_width);
    out->height = int(in.image_height);
    out->maxH = in.max_h_samp_factor;
    out->maxV = in.max_v_samp_factor;
    out->components.resize(size_t(in.num_components));
    for (int c = 0; c < in.num_components; ++c) {
        const jpeg_component_info &ci = in.comp_info[c];
        Coded::Component &comp = out->components[size_t(c)];
        comp.h = ci.h_samp_factor;
        comp.v = ci.v_samp_factor;
        comp.widthInBlocks = int(ci.width_in_blocks);
        comp.heightInBlocks = int(ci.height_in_blocks);
        comp.quant.assign(ci.quant_table->quantval, ci.quant_table->quantval + 64);
        for (JDIMENSION row = 0; row < ci.height_in_blocks; ++row) {
            JBLOCKARRAY line = in.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&in),
                                                          arrays[c], row, 1, FALSE);
            for (JDIMENSION col = 0; col < ci.width_in_blocks; ++col)
                comp.blocks.insert(comp.blocks.end(), line[0][col], line[0][col] + 64);
        }
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    out->warnings = trap.warnings;
    return true;
}

// True when libjpeg decodes the whole file to pixels without a warning.
bool decodesCleanly(const QByteArray &file)
{
    jpeg_decompress_struct in{};
    Trap trap;
    in.err = jpeg_std_error(&trap.pub);
    trap.pub.error_exit = jumpBack;
    trap.pub.emit_message = countWarning;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&in);
        return false;
    }
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char *>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&in, TRUE);
    jpeg_start_decompress(&in);
    std::vector<JSAMPLE> line(size_t(in.output_width) * size_t(in.output_components));
    while (in.output_scanline < in.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    return trap.warnings == 0;
}

// Compares the two files block by block: where outside stored (in pixels of
// the stored picture) everything must match; returns how many blocks inside
// it differ, or -1 when a block outside differs or the structure changed.
// A block counts as inside only when all its pixels are.
int changedBlocksInside(const Coded &a, const Coded &b, const QRect &stored, std::string *why)
{
    if (a.components.size() != b.components.size() || a.maxH != b.maxH || a.maxV != b.maxV) {
        *why = "structure differs";
        return -1;
    }
    int inside = 0;
    for (size_t c = 0; c < a.components.size(); ++c) {
        const Coded::Component &ca = a.components[c], &cb = b.components[c];
        if (ca.h != cb.h || ca.v != cb.v || ca.widthInBlocks != cb.widthInBlocks ||
            ca.heightInBlocks != cb.heightInBlocks) {
            *why = "sampling or size differs";
            return -1;
        }
        if (ca.quant != cb.quant) {
            *why = "quantisation table differs";
            return -1;
        }
        const int pw = 8 * a.maxH / ca.h, ph = 8 * a.maxV / ca.v; // pixels per block
        for (int by = 0; by < ca.heightInBlocks; ++by)
            for (int bx = 0; bx < ca.widthInBlocks; ++bx) {
                const bool same =
                    std::equal(ca.block(bx, by), ca.block(bx, by) + 64, cb.block(bx, by));
                const QRect pixels =
                    QRect(bx * pw, by * ph, pw, ph).intersected(QRect(0, 0, a.width, a.height));
                if (stored.contains(pixels))
                    inside += same ? 0 : 1;
                else if (!same) {
                    *why = "block " + std::to_string(bx) + "," + std::to_string(by) +
                           " of component " + std::to_string(c) + " outside the area changed";
                    return -1;
                }
            }
    }
    return inside;
}

// A stand-in for the signature: a red bar and a white ring inside rect.
FaithfulJpegWriter::Signer paintedSigner(const QRect &rect, QRect *asked = nullptr)
{
    FaithfulJpegWriter::Signer s;
    s.area = [rect](const QSize &size) { return rect.intersected(QRect(QPoint(), size)); };
    s.sign = [rect, asked](QImage &pixels, const QRect &where) {
        if (asked)
            *asked = where;
        QPainter p(&pixels);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-where.topLeft());
        p.fillRect(rect.adjusted(4, rect.height() / 3, -4, -rect.height() / 3),
                   QColor(220, 30, 30));
        p.setPen(QPen(Qt::white, 3));
        p.drawEllipse(rect.adjusted(2, 2, -2, -2));
        return true;
    };
    return s;
}

QImage decoded(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "JPEG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// Sets the orientation by an Exif segment of the smallest kind after SOI.
QByteArray withOrientation(const QByteArray &jpegFile, int orientation)
{
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01", 18);
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(6, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xFF);
    segment += payload;
    return jpegFile.left(2) + segment + jpegFile.mid(2);
}

// Coded with Huffman tables fitted to the picture, as many editors do.
QByteArray fittedTables(const QImage &rgb32, int quality)
{
    return libjpegFile(rgb32, [quality](jpeg_compress_struct &c) {
        jpeg_set_quality(&c, quality, TRUE);
        c.optimize_coding = TRUE;
    });
}

QByteArray huffmanTables(const QByteArray &jpegFile)
{
    QByteArray tables;
    for (qsizetype pos = 2; pos + 4 <= jpegFile.size();) {
        const int length = (uchar(jpegFile[pos + 2]) << 8) | uchar(jpegFile[pos + 3]);
        if (uchar(jpegFile[pos + 1]) == 0xC4)
            tables += jpegFile.mid(pos + 4, length - 2);
        if (uchar(jpegFile[pos + 1]) == 0xDA)
            break;
        pos += 2 + length;
    }
    return tables;
}

// The pixels one MCU covers for the colour sampling a test chose.
QSize mcuOf(int subsamp)
{
    switch (subsamp) {
    case TJSAMP_420:
        return {16, 16};
    case TJSAMP_422:
        return {16, 8};
    default:
        return {8, 8};
    }
}

// The whole MCUs that stored touches, within a picture of size.
QRect inWholeUnits(const QRect &stored, const QSize &mcu, const QSize &size)
{
    const QRect r = stored.intersected(QRect(QPoint(), size));
    const int left = r.left() - r.left() % mcu.width();
    const int top = r.top() - r.top() % mcu.height();
    const int right = r.right() + mcu.width() - r.right() % mcu.width(); // one past
    const int bottom = r.bottom() + mcu.height() - r.bottom() % mcu.height();
    return QRect(left, top, right - left, bottom - top).intersected(QRect(QPoint(), size));
}

QByteArray segment(uchar marker, const QByteArray &payload)
{
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

} // namespace

TEST(FaithfulJpegWriterTest, KeepsEveryBlockOutsideTheSignatureAndTheTables)
{
    const struct
    {
        const char *name;
        int subsamp;
        QSize size;      // stored
        QRect signature; // upright
        int orientation;
        QRect storedSignature; // the signature's pixels in the stored picture
    } cases[] = {
        {"4:4:4 inside", TJSAMP_444, {160, 120}, {40, 30, 50, 40}, 1, {40, 30, 50, 40}},
        {"4:2:2 across the right and bottom edges",
         TJSAMP_422,
         {203, 157},
         {170, 130, 60, 40},
         1,
         {170, 130, 33, 27}},
        // Upright x is stored y counted from the bottom, upright y is stored x.
        {"4:2:0 turned sideways", TJSAMP_420, {200, 150}, {20, 100, 70, 30}, 6, {100, 60, 30, 70}},
        {"grey across the top-left corner, upside down",
         TJSAMP_GRAY,
         {130, 90},
         {-10, -5, 50, 30},
         3,
         {90, 65, 40, 25}},
    };
    const FaithfulJpegWriter writer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray source = withOrientation(
            jpeg(photoLike(c.size.width(), c.size.height()), c.subsamp, 80), c.orientation);
        QRect asked;
        const FaithfulJpegWriter::Result r =
            writer.encode(source, "foto.jpg", Orientation(c.orientation), paintedSigner(c.signature, &asked));
        ASSERT_TRUE(r.outcome.ok() && !r.outcome.note);

        const QRect stored = inWholeUnits(c.storedSignature, mcuOf(c.subsamp), c.size);
        // The signer was handed that area, turned upright.
        EXPECT_EQ(asked.size(), c.orientation >= 5 ? stored.size().transposed() : stored.size());
        const QSize uprightSize = c.orientation >= 5 ? c.size.transposed() : c.size;
        EXPECT_TRUE(asked.contains(c.signature.intersected(QRect(QPoint(), uprightSize))));

        Coded sourceBlocks, copyBlocks;
        ASSERT_TRUE(readCoded(source, &sourceBlocks));
        ASSERT_TRUE(readCoded(r.bytes, &copyBlocks));
        EXPECT_EQ(copyBlocks.warnings, 0);
        std::string why;
        const int changed = changedBlocksInside(sourceBlocks, copyBlocks, stored, &why);
        EXPECT_GT(changed, 0) << why;
        // Turned upright by Qt, the mark sits where the signer painted it.
        const int degrees = c.orientation == 6 ? 90 : c.orientation == 3 ? 180 : 0;
        const QTransform upright = QTransform().rotate(degrees);
        const QImage before = decoded(source).transformed(upright);
        const QImage after = decoded(r.bytes).transformed(upright);
        const QRect visible = c.signature.intersected(before.rect());
        const QPoint mark = QPoint(visible.center().x(), c.signature.center().y());
        EXPECT_GT(std::abs(qGray(after.pixel(mark)) - qGray(before.pixel(mark))) +
                      std::abs(qRed(after.pixel(mark)) - qRed(before.pixel(mark))),
                  40);
        // The orientation tag is the source's: the pixels were not turned.
        EXPECT_TRUE(r.bytes.contains(source.mid(2, 36)));
    }
}

// The recoded blocks against the whole signed picture coded afresh at the
// source's quality and colour sampling. (The normal writer samples colour at
// full resolution, which a faithful copy cannot: on a 4:2:0 source a red
// signature then scores about 6 dB lower there, whoever codes it.)
TEST(FaithfulJpegWriterTest, RecodedAreaIsAsGoodAsAFreshCodingAtTheSourceQuality)
{
    const QRect signature(50, 40, 90, 40);
    for (const int subsamp : {TJSAMP_420, TJSAMP_422, TJSAMP_444}) {
        SCOPED_TRACE(subsamp);
        const int quality = 75;
        const QByteArray source = jpeg(photoLike(240, 160, 3), subsamp, quality);
        QImage ideal = decoded(source);
        const FaithfulJpegWriter::Signer signer = paintedSigner(signature);
        ASSERT_TRUE(signer.sign(ideal, ideal.rect()));
        const FaithfulJpegWriter::Result r = FaithfulJpegWriter().encode(source, "f", Orientation(), signer);
        ASSERT_FALSE(r.bytes.isEmpty());

        const QRect area = inWholeUnits(signature, mcuOf(subsamp), ideal.size());
        const double fresh =
            psnr(decoded(jpeg(ideal, subsamp, quality)).copy(area), ideal.copy(area));
        const double faithful = psnr(decoded(r.bytes).copy(area), ideal.copy(area));
        EXPECT_GT(faithful, fresh - 1.0) << "fresh " << fresh << " faithful " << faithful;
    }
}

// A source with tables fitted to it keeps them, widened with codes for what
// the signature brings that they lack: the copy must decode whole.
TEST(FaithfulJpegWriterTest, FittedHuffmanTablesCodeTheNewBlocks)
{
    QImage flat(160, 120, QImage::Format_RGB32);
    flat.fill(qRgb(128, 128, 128));
    const struct
    {
        const char *name;
        QImage picture;
    } cases[] = {{"photo", photoLike(160, 120)}, {"flat grey", flat}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray source = fittedTables(c.picture, 85); // 4:2:0
        const QRect signature(30, 30, 60, 40);
        const FaithfulJpegWriter::Signer signer = paintedSigner(signature);
        const FaithfulJpegWriter::Result r = FaithfulJpegWriter().encode(source, "f", Orientation(), signer);
        ASSERT_FALSE(r.bytes.isEmpty());
        EXPECT_FALSE(huffmanTables(r.bytes).isEmpty());
        EXPECT_TRUE(decodesCleanly(r.bytes));

        Coded before, after;
        ASSERT_TRUE(readCoded(source, &before));
        ASSERT_TRUE(readCoded(r.bytes, &after));
        std::string why;
        const QRect area = inWholeUnits(signature, {16, 16}, c.picture.size());
        EXPECT_GT(changedBlocksInside(before, after, area, &why), 0) << why;
        QImage ideal = decoded(source);
        ASSERT_TRUE(signer.sign(ideal, ideal.rect()));
        EXPECT_GT(psnr(decoded(r.bytes).copy(area), ideal.copy(area)), 25.0);
    }
}

// The tables a source holds at its end need not be those its blocks were
// coded with: here a table given after the picture data lacks most of the
// symbols the untouched blocks use. The copy must still decode cleanly.
TEST(FaithfulJpegWriterTest, EveryBlockHasACodeInTheTablesThatCodeIt)
{
    const QByteArray coded = fittedTables(photoLike(160, 120), 85);
    // Luminance AC table: three codes of two bits and one of three.
    QByteArray table(1, char(0x10));
    QByteArray bits(16, '\0');
    bits[1] = 3;
    bits[2] = 1;
    table += bits + QByteArray("\x00\x01\x02\x11", 4);
    ASSERT_EQ(coded.right(2), QByteArray("\xFF\xD9", 2));
    const QByteArray source = coded.chopped(2) + segment(0xC4, table) + coded.right(2);
    ASSERT_TRUE(decodesCleanly(source));

    const QRect signature(20, 20, 40, 30);
    const FaithfulJpegWriter::Result r =
        FaithfulJpegWriter().encode(source, "f", Orientation(), paintedSigner(signature));
    ASSERT_FALSE(r.bytes.isEmpty());
    EXPECT_TRUE(decodesCleanly(r.bytes));
    Coded before, after;
    ASSERT_TRUE(readCoded(source, &before));
    ASSERT_TRUE(readCoded(r.bytes, &after));
    std::string why;
    EXPECT_GT(
        changedBlocksInside(before, after, inWholeUnits(signature, {16, 16}, {160, 120}), &why), 0)
        << why;
}

TEST(FaithfulJpegWriterTest, KeepsHeaderSegments)
{
    QByteArray source = jpeg(photoLike(64, 48), TJSAMP_420, 90);
    const QByteArray icc = QByteArray("\xFF\xE2\x00\x14ICC_PROFILE\0\x01\x01", 18) + "abcd";
    source = source.left(2) + icc + source.mid(2);
    const FaithfulJpegWriter::Result r =
        FaithfulJpegWriter().encode(source, "firmata.jpg", Orientation(), paintedSigner({8, 8, 20, 20}));
    ASSERT_FALSE(r.bytes.isEmpty());
    EXPECT_TRUE(r.bytes.contains(icc));
    EXPECT_EQ(r.bytes.left(2), source.left(2));

    // The caller writes the copy through the one atomic save: whole, with
    // no temporary left beside it, and a missing folder named.
    QTemporaryDir dir;
    const QString path = dir.filePath("firmata.jpg");
    EXPECT_FALSE(AtomicSave::write(path, {r.bytes}));
    EXPECT_EQ(readFile(path), r.bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("firmata.jpg")});
    const QString missing = dir.filePath("manca/firmata.jpg");
    EXPECT_EQ(AtomicSave::write(missing, {r.bytes}),
              Problem(Problem::Code::SaveFolderMissing, missing));
}

TEST(FaithfulJpegWriterTest, SaysWhyASourceCannotBeCopiedFaithfully)
{
    using Code = Problem::Code;
    const QImage photo = photoLike(48, 32);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
    }
    QByteArray cmyk(48 * 32 * 4, char(90));
    QByteArray twelveBit = jpeg(photo);
    QByteArray lossless = jpeg(photo);
    QByteArray arithmetic = jpeg(photo);
    // The frame header alone says how a file is coded.
    const qsizetype sof = twelveBit.indexOf("\xFF\xC0");
    twelveBit[sof + 4] = 12;
    lossless[sof + 1] = char(0xC3);
    arithmetic[sof + 1] = char(0xC9);
    // A zero divisor in the quantisation table: JPEG allows none.
    QByteArray zeroQuant = jpeg(photo, TJSAMP_444, 90);
    const qsizetype dqt = zeroQuant.indexOf("\xFF\xDB");
    zeroQuant[dqt + 5 + 63] = 0;

    const struct
    {
        const char *name;
        QByteArray source;
        Problem note;
    } cases[] = {
        {"png", png, Code::FaithfulNotJpeg},
        {"arithmetic", arithmetic, Code::FaithfulArithmetic},
        {"cmyk",
         compress(reinterpret_cast<const uchar *>(cmyk.constData()), 48, 48 * 4, 32, TJPF_CMYK,
                  TJSAMP_444, 90),
         Code::FaithfulCmyk},
        {"12-bit", twelveBit, {Code::FaithfulPrecision, {}, {"12"}}},
        {"lossless", lossless, Code::FaithfulLossless},
        {"zero in the quantisation table", zeroQuant, Code::FaithfulDamaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.source.isEmpty());
        const FaithfulJpegWriter::Result r =
            FaithfulJpegWriter().encode(c.source, "x.jpg", Orientation(), paintedSigner({0, 0, 10, 10}));
        Problem expected = c.note;
        expected.file = "x.jpg";
        EXPECT_EQ(r.outcome.note, expected) << int(r.outcome.note.code);
        EXPECT_FALSE(r.outcome.error);
        EXPECT_TRUE(r.bytes.isEmpty()); // nothing encoded: the caller takes over
    }
}

// A header may claim a picture far larger than its data could hold; the
// claim is refused from the headers, before memory is taken for its blocks.
// 240 megapixels at 4:2:0 make 5.6 million blocks of 128 bytes, 720 MB;
// the writer gets 256 MB of address space beyond what the test holds.
TEST(FaithfulJpegWriterTest, AHugeClaimOnAFewBytesIsRefusedBeforeItsMemoryIsTaken)
{
    QByteArray source = jpeg(photoLike(48, 32), TJSAMP_420, 90);
    const qsizetype sof = source.indexOf("\xFF\xC0");
    const int width = 16000, height = 15000;
    source[sof + 5] = char(height >> 8);
    source[sof + 6] = char(height & 0xFF);
    source[sof + 7] = char(width >> 8);
    source[sof + 8] = char(width & 0xFF);
    ASSERT_LT(source.size(), 1000);

    QFile status("/proc/self/status");
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmSize:");
    ASSERT_GE(at, 0);
    const rlim_t used = rlim_t(text.mid(at + 7, text.indexOf('\n', at) - at - 7)
                                   .replace("kB", "")
                                   .trimmed()
                                   .toLongLong()) *
                        1024;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = used + (rlim_t(256) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const FaithfulJpegWriter::Result r =
        FaithfulJpegWriter().encode(source, "x.jpg", Orientation(), paintedSigner({0, 0, 10, 10}));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_EQ(r.outcome.note, Problem(Problem::Code::FaithfulDamaged, "x.jpg"))
        << int(r.outcome.note.code);
    EXPECT_TRUE(r.bytes.isEmpty());
}

// A thread's memory for the next picture is kept only up to the size of a
// usual photograph: a 24-megapixel 4:4:4 picture holds 144 MB of
// coefficients, which must not stay with the thread once its copy is made.
TEST(FaithfulJpegWriterTest, GivesBackTheMemoryOfAPictureLargerThanUsual)
{
    const int width = 6000, height = 4000;
    QByteArray source;
    {
        jpeg_compress_struct out{};
        jpeg_error_mgr errors;
        out.err = jpeg_std_error(&errors);
        jpeg_create_compress(&out);
        unsigned char *buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&out, &buffer, &size);
        out.image_width = width;
        out.image_height = height;
        out.input_components = 3;
        out.in_color_space = JCS_RGB;
        jpeg_set_defaults(&out);
        out.comp_info[0].h_samp_factor = out.comp_info[0].v_samp_factor = 1;
        jpeg_start_compress(&out, TRUE);
        std::vector<JSAMPLE> line(size_t(width) * 3, 140);
        while (out.next_scanline < out.image_height) {
            JSAMPROW row = line.data();
            jpeg_write_scanlines(&out, &row, 1);
        }
        jpeg_finish_compress(&out);
        jpeg_destroy_compress(&out);
        source = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
        std::free(buffer);
    }
    const auto residentMb = [] {
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            return -1LL;
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("VmRSS:");
        return text.mid(at + 6, text.indexOf('\n', at) - at - 6)
                   .replace("kB", "")
                   .trimmed()
                   .toLongLong() /
               1024;
    };
    const long long before = residentMb();
    ASSERT_GT(before, 0);
    const FaithfulJpegWriter::Result r =
        FaithfulJpegWriter().encode(source, "grande.jpg", Orientation(), paintedSigner({100, 100, 80, 40}));
    ASSERT_FALSE(r.bytes.isEmpty());
    EXPECT_LT(residentMb() - before, 48);
}
