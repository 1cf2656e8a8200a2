// Feeds arbitrary bytes to the loader's HEIF path: the picture decoded
// through PictureLoader::decode() as a worker does, the size read from the
// container alone, and the metadata laid out as a JPEG head and read back
// with exiv2. Inputs that are not HEIF are left out, since fuzz_loader has
// the other formats.

#include "photo/HeifReader.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureHeader.h"
#include "photo/PictureLoader.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// Smaller than the program's budget so that each run stays quick; the code
// that enforces it is the same.
constexpr qint64 FuzzPixelBudget = 2'000'000;

void check(bool condition)
{
    if (!condition)
        std::abort(); // a broken promise of the reader is a finding too
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!HeifReader::isHeif(bytes.constData(), bytes.size()))
        return 0;
    const PictureLoader::Result r =
        PictureLoader::decode(bytes, QStringLiteral("fuzz.heic"), QImage(), FuzzPixelBudget);
    if (r.ok()) {
        check(!r.image.isNull() && r.image.format() == QImage::Format_RGB32);
        check(qint64(r.image.width()) * r.image.height() <= FuzzPixelBudget);
        check(r.orientation == Orientation());
    } else {
        check(r.image.isNull() && r.error.file == QStringLiteral("fuzz.heic"));
    }

    const QByteArray head = HeifReader::metadataAsJpegHead(bytes);
    if (!head.isEmpty()) {
        check(head.startsWith("\xFF\xD8") && head.endsWith("\xFF\xD9"));
        const PhotoMetadata metadata =
            PhotoMetadata::fromBytes(head.constData(), head.size(), QStringLiteral("fuzz.heic"));
        if (r.ok())
            metadata.segments(r.image.size());
    }

    // The header reader goes by the file, as the batch's budget does.
    char path[] = "/tmp/fuzz_heif_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
        const bool written = write(fd, data, size) == ssize_t(size);
        close(fd);
        if (written) {
            // The container's claim need not match the coded picture (libheif
            // 1.15 does not compare them), so only its reading is exercised.
            const QSize header = PictureHeader::size(QString::fromLocal8Bit(path));
            check(!header.isValid() || (header.width() > 0 && header.height() > 0));
        }
        unlink(path);
    }
    return 0;
}
