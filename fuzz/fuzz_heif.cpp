// Feeds arbitrary bytes to the loader's HEIF path: the picture decoded
// through PictureLoader::decode() as a worker does, the size read from the
// container alone, and the metadata laid out as a JPEG head and read back
// with exiv2. Inputs that are not HEIF are left out, since fuzz_loader has
// the other formats.

#include "FuzzSupport.h"

#include "photo/HeifReader.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureHeader.h"
#include "photo/PictureLoader.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using Fuzz::check;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!HeifReader::isHeif(bytes.constData(), bytes.size()))
        return 0;
    const PictureLoader::Result r =
        PictureLoader::decode(bytes, QStringLiteral("fuzz.heic"), QImage(), Fuzz::PixelBudget);
    Fuzz::checkResult(r);
    // Upright already, and a failure names the file.
    check(r.ok() ? r.orientation == Orientation() : r.error.file == QStringLiteral("fuzz.heic"));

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
