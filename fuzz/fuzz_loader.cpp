// Feeds arbitrary bytes to the picture loader as a folder-signing worker
// does: one file after another through loadInto(), keeping the last picture
// for reuse, then the metadata read and the segments the writers would add
// (kept, stripped, edited), which must be whole segments.
// A quarter of the inputs also go through the save preview's reduced decode,
// another quarter through the in-memory decode, which must agree. Every
// input also goes through the header reader and the segment walker; a JPEG
// the loader takes goes through the faithful writer, whose every accepted
// copy must decode under libjpeg without a warning, at the source's size.

#include "FuzzSupport.h"

#include "photo/FaithfulJpegWriter.h"
#include "photo/JpegSegments.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureHeader.h"
#include "photo/PictureLoader.h"

#include <QByteArray>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <unistd.h>
#include <vector>

namespace {

using Fuzz::check;
using Fuzz::checkResult;

// The walker never hands out a payload outside the data, and ends once.
void walkSegments(const uchar *data, qint64 size)
{
    JpegSegments walker(data, size);
    JpegSegments::Segment s;
    while (walker.next(s))
        check(s.offset >= 0 && s.payloadSize >= 0 && s.payload >= data &&
              s.payload + s.payloadSize <= data + size);
    check(walker.end() != JpegSegments::End::None && !walker.next(s));
    check(walker.position() >= 0 && walker.position() <= size);
}

// The metadata's segments are whole APP or comment segments, end to end,
// so that no copy is made unreadable by them.
void checkSegments(const QByteArray &segments)
{
    const auto *d = reinterpret_cast<const uchar *>(segments.constData());
    qint64 at = 0;
    while (at < segments.size()) {
        check(at + 4 <= segments.size() && d[at] == 0xFF);
        check((d[at + 1] >= 0xE0 && d[at + 1] <= 0xEF) || d[at + 1] == 0xFE);
        const qint64 length = qint64(d[at + 2]) << 8 | d[at + 3];
        check(length >= 2 && at + 2 + length <= segments.size());
        at += 2 + length;
    }
}

struct QuietErrors
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's view of a copy: true when it decodes whole, with no warning, at
// the given stored size.
bool decodesCleanly(const QByteArray &bytes, int width, int height)
{
    jpeg_decompress_struct in{};
    QuietErrors errors{};
    in.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<QuietErrors *>(c->err)->jump, 1);
    };
    errors.pub.output_message = [](j_common_ptr) {};
    std::vector<JSAMPLE> row; // before the jump point, so a jump back frees it
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&in);
        return false;
    }
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&in, TRUE);
    jpeg_start_decompress(&in);
    row.resize(size_t(in.output_width) * in.output_components);
    while (in.output_scanline < in.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&in, rows, 1);
    }
    jpeg_finish_decompress(&in);
    const bool clean = errors.pub.num_warnings == 0 && int(in.image_width) == width &&
                       int(in.image_height) == height;
    jpeg_destroy_decompress(&in);
    return clean;
}

void faithfulCopy(const QByteArray &source, const QString &name, Orientation orientation,
                  const PhotoMetadata &metadata)
{
    const auto *data = reinterpret_cast<const uchar *>(source.constData());
    int width = 0, height = 0;
    if (!JpegSegments::frameSize(data, source.size(), &width, &height))
        return;
    FaithfulJpegWriter::Signer signer;
    signer.area = [](const QSize &upright) {
        return QRect(upright.width() / 4, upright.height() / 3, upright.width() / 3 + 1, 9)
            .intersected(QRect(QPoint(), upright));
    };
    signer.sign = [](QImage &pixels, const QRect &) {
        pixels.fill(Qt::magenta);
        return true;
    };
    const FaithfulJpegWriter::Result copy =
        FaithfulJpegWriter().encode(source, name, orientation, signer, &metadata);
    if (!copy.outcome.ok() || copy.outcome.note)
        return;
    check(decodesCleanly(copy.bytes, width, height));
}

// The input before the current one: a finding that depends on what the
// reused picture held cannot be replayed from the last input alone.
std::vector<uint8_t> previousInput;

void writeBytes(const char *name, const uint8_t *data, size_t size)
{
    if (FILE *f = std::fopen(name, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Says how the file and memory decodes differ, keeps the two inputs that
// lead to it (replay them in order), then fails.
void reportDisagreement(const PictureLoader::Result &file, const PictureLoader::Result &memory,
                        const uint8_t *data, size_t size)
{
    std::fprintf(stderr,
                 "file: ok %d code %d %dx%d orientation %d; memory: ok %d code %d %dx%d "
                 "orientation %d; same colour space %d\n",
                 file.ok(), int(file.error.code), file.image.width(), file.image.height(),
                 file.orientation.tag(), memory.ok(), int(memory.error.code), memory.image.width(),
                 memory.image.height(), memory.orientation.tag(),
                 file.image.colorSpace() == memory.image.colorSpace());
    if (file.image.size() == memory.image.size() && !file.image.isNull()) {
        int differing = 0;
        for (int y = 0; y < file.image.height(); ++y)
            for (int x = 0; x < file.image.width(); ++x) {
                const QRgb a = file.image.pixel(x, y), b = memory.image.pixel(x, y);
                if (a != b && differing++ < 8)
                    std::fprintf(stderr, "  (%d,%d) file %08x memory %08x\n", x, y, a, b);
            }
        std::fprintf(stderr, "%d pixels differ\n", differing);
    }
    writeBytes("disagreement-previous", previousInput.data(), previousInput.size());
    writeBytes("disagreement-current", data, size);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path =
        QStringLiteral("/dev/shm/stempra-fuzz-%1.jpg").arg(QCoreApplication::applicationPid());
    static QImage reuse;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QSize header = PictureHeader::size(path);
    check(!header.isValid() || (header.width() >= 0 && header.height() >= 0));
    walkSegments(data, qint64(size));
    PictureLoader::Result r = PictureLoader::loadInto(path, std::move(reuse), Fuzz::PixelBudget);
    checkResult(r);
    if (size % 4 == 1) {
        // From memory, into a fresh picture: the same answer, the same pixels.
        const PictureLoader::Result again = PictureLoader::decode(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), path,
            QImage(), Fuzz::PixelBudget);
        if (again.ok() != r.ok() || again.image != r.image || again.orientation != r.orientation)
            reportDisagreement(r, again, data, size);
    }
    previousInput.assign(data, data + size);
    if (r.ok()) {
        const PhotoMetadata metadata = PhotoMetadata::fromBytes(
            reinterpret_cast<const char *>(data), qint64(size), path, r.image.colorSpace());
        Problem leftOut;
        checkSegments(metadata.chosen({}).segments(r.image.size(), &leftOut));
        checkSegments(
            metadata.chosen({false, true, QStringLiteral("© Lia")})
                .segments(r.image.size() / 2, nullptr, r.orientation, PhotoMetadata::Coding::Kept));
        checkSegments(metadata.chosen({true, false, size % 3 ? QString() : QStringLiteral("Lia")})
                          .segments(r.image.size(), nullptr, r.orientation,
                                    size % 3 == 1 ? PhotoMetadata::Coding::Kept
                                                  : PhotoMetadata::Coding::Fresh));
        if (size % 2 == 0 && JpegSegments::isJpeg(data, qint64(size)))
            faithfulCopy(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), path,
                         r.orientation, metadata);
        reuse = std::move(r.image);
    }
    if (size % 4 == 0)
        checkResult(PictureLoader::loadReduced(path, QSize(40, 30), Fuzz::PixelBudget));
    return 0;
}
