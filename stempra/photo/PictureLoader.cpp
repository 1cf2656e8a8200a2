#include "photo/PictureLoader.h"

#include "photo/BufferPolicy.h"
#include "photo/HeifReader.h"

#include "photo/JpegSegments.h"
#include "photo/Orientation.h"
#include "photo/PixelBuffer.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <turbojpeg.h>

namespace {

// Room for metadata and unusually poor compression on top of the pixels
// themselves; anything larger is not a picture we could show anyway.
constexpr qint64 SlackBytes = 64LL * 1024 * 1024;

qint64 maxFileBytes(qint64 pixelBudget)
{
    return SlackBytes + 4 * std::max<qint64>(pixelBudget, 0);
}

Problem notAPicture(const QString &path)
{
    return {Problem::Code::NotAPicture, path};
}

Problem truncated(const QString &path)
{
    return {Problem::Code::Truncated, path};
}

Problem corrupt(const QString &path)
{
    return {Problem::Code::Damaged, path};
}

Problem tooLarge(const QString &path, qint64 width, qint64 height)
{
    return {
        Problem::Code::PictureTooLarge, path, {QString::number(width), QString::number(height)}};
}

Problem noMemory(const QString &path)
{
    return {Problem::Code::NoMemoryToLoad, path};
}

PictureLoader::Result failure(Problem problem)
{
    return {QImage(), std::move(problem), Orientation()};
}

// A handle for one picture. TurboJPEG keeps Huffman tables from the file
// before, so a file lacking its own decoded with a stranger's; and it stays
// stuck half-way through a header it failed on. Making one costs far less
// than decoding even a small picture.
struct Decompressor
{
    tjhandle handle = tjInitDecompress();
    Decompressor() = default;
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
    ~Decompressor()
    {
        if (handle)
            tjDestroy(handle);
    }
};

bool looksLikeJpeg(const QByteArray &data)
{
    return JpegSegments::isJpeg(reinterpret_cast<const uchar *>(data.constData()), data.size());
}

// Cameras often leave a few stray bytes between segments, and some editors
// write slightly malformed metadata; the picture itself decodes whole.
bool harmlessWarning(const char *text)
{
    static const char *const harmless[] = {
        "extraneous bytes before marker",
        "bad ICC marker",
        "Invalid SOS parameters for sequential JPEG",
        "Unknown Adobe color transform code",
    };
    const std::string_view said(text);
    for (const char *h : harmless)
        if (said.find(h) != std::string_view::npos)
            return true;
    return false;
}

bool reportsTruncation(const char *text)
{
    return std::string_view(text).find("Premature end of JPEG file") != std::string_view::npos;
}

inline uint mul255(uint a, uint b)
{
    const uint t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Turns the decoded CMYK bytes into RGB32 in place. Photoshop stores inverted
// ink (255 = none) and marks such files with its Adobe segment.
void cmykToRgb32(QImage &image, bool inverted)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *p = image.scanLine(y);
        auto *out = reinterpret_cast<QRgb *>(p);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            uint c = p[0], m = p[1], ye = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            out[x] = qRgb(mul255(c, k), mul255(m, k), mul255(ye, k));
        }
    }
}

// The resolution a new picture gets, for a reused one to match.
QSize freshDotsPerMeter()
{
    static const QSize dpm = [] {
        const QImage fresh(1, 1, QImage::Format_RGB32);
        return QSize(fresh.dotsPerMeterX(), fresh.dotsPerMeterY());
    }();
    return dpm;
}

PictureLoader::Result uprightResult(const QString &path, QImage stored, Orientation orientation)
{
    QImage image = orientation.upright(std::move(stored));
    if (image.isNull())
        return failure(noMemory(path));
    return {std::move(image), Problem(), orientation};
}

PictureLoader::Result decodeJpeg(const QString &path, const QByteArray &data, QImage &&reuse,
                                 qint64 pixelBudget, tjscalingfactor scale = {1, 1})
{
    // The header reader also makes the second pass; the strict one stops at
    // the first warning, a flag TurboJPEG keeps in the handle.
    const Decompressor reader, strictReader;
    tjhandle tj = reader.handle;
    if (!tj || !strictReader.handle)
        return failure(noMemory(path));
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());

    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, bytes, size, &width, &height, &subsamp, &colorspace) != 0) {
        const char *text = tjGetErrorStr2(tj);
        const bool harmless = tjGetErrorCode(tj) == TJERR_WARNING && harmlessWarning(text);
        const bool cut = reportsTruncation(text);
        if (!harmless)
            return failure(cut ? truncated(path) : corrupt(path));
    }
    if (width <= 0 || height <= 0)
        return failure(corrupt(path));
    if (qint64(width) * height > pixelBudget)
        return failure(tooLarge(path, width, height));
    // A header can claim a huge picture over a few bytes of data; refuse it
    // before its memory is asked for.
    if (const qint64 least = JpegSegments::leastScanBytes(bytes, data.size());
        least > 0 && JpegSegments::scanBytes(bytes, data.size()) < least)
        return failure(truncated(path));
    if (!JpegSegments::everyComponentScanned(bytes, data.size()))
        return failure(corrupt(path));
    width = TJSCALED(width, scale);
    height = TJSCALED(height, scale);

    QImage image;
    // Only bare pixels are reused: a colour profile or text that an earlier
    // picture left on the buffer would pass for this one's. That includes a
    // profile Qt could not read, which it keeps with the picture all the same.
    if (reuse.width() == width && reuse.height() == height &&
        reuse.format() == QImage::Format_RGB32 && reuse.colorSpace() == QColorSpace() &&
        reuse.textKeys().isEmpty()) {
        image = std::move(reuse);
        image.setDotsPerMeterX(freshDotsPerMeter().width());
        image.setDotsPerMeterY(freshDotsPerMeter().height());
    }
    reuse = QImage(); // let a mismatched buffer go before the new one is made
    if (image.isNull())
        image = PixelBuffer::rgb32(width, height);
    if (image.isNull())
        return failure(noMemory(path));

    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    const int pixelFormat = cmyk ? TJPF_CMYK : TJPF_BGRX; // BGRX is RGB32 on little-endian
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TJPF_BGRX matches RGB32 only on little-endian");

    // bits() detaches a shared buffer, so a caller's copy is never overwritten.
    // The first pass stops at the first warning: a file that runs out of
    // data would otherwise have the decoder fill, and so commit, the whole
    // picture in grey before we could refuse it.
    uchar *pixels = image.bits();
    const int pitch = int(image.bytesPerLine());
    tjhandle strict = strictReader.handle;
    if (tjDecompress2(strict, bytes, size, pixels, width, pitch, height, pixelFormat,
                      TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING) != 0) {
        const char *text = tjGetErrorStr2(strict);
        if (tjGetErrorCode(strict) != TJERR_WARNING || reportsTruncation(text))
            return failure(reportsTruncation(text) ? truncated(path) : corrupt(path));
        if (!harmlessWarning(text))
            return failure(corrupt(path));
        // Stopped at a warning that complete files carry too: decode again,
        // letting such warnings pass.
        if (tjDecompress2(tj, bytes, size, pixels, width, pitch, height, pixelFormat,
                          TJFLAG_LIMITSCANS) != 0) {
            text = tjGetErrorStr2(tj);
            if (tjGetErrorCode(tj) != TJERR_WARNING)
                return failure(reportsTruncation(text) ? truncated(path) : corrupt(path));
            // The decoder fills what it could not read with grey; refuse that
            // rather than let a half-grey picture be signed unnoticed.
            if (reportsTruncation(text))
                return failure(truncated(path));
            if (!harmlessWarning(text))
                return failure(corrupt(path));
        }
        // Only the first warning is reported: make sure a harmless one did
        // not hide a file that stops early.
        if (!JpegSegments::hasEndAfterScan(bytes, data.size()))
            return failure(truncated(path));
    }
    if (cmyk)
        cmykToRgb32(image, JpegSegments::hasAdobeSegment(bytes, data.size()));
    return uprightResult(path, std::move(image), JpegSegments::exifOrientation(bytes, data.size()));
}

// Decoding at 1/2, 1/4 or 1/8 skips most of the inverse transform and the
// colour conversion, which is what makes a preview of a large picture cheap.
// A null image when TurboJPEG cannot decode it so; atLeast is upright.
QImage decodeReduced(const QByteArray &data, QSize atLeast, Orientation orientation,
                     qint64 pixelBudget)
{
    const Decompressor reader, strictReader;
    tjhandle tj = reader.handle;
    if (!tj || !strictReader.handle)
        return QImage();
    if (orientation.swapsAxes())
        atLeast.transpose();
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, bytes, size, &width, &height, &subsamp, &colorspace) != 0)
        return QImage();
    if (width <= 0 || height <= 0 || qint64(width) * height > pixelBudget)
        return QImage();
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        return QImage();
    if (const qint64 least = JpegSegments::leastScanBytes(bytes, data.size());
        least > 0 && JpegSegments::scanBytes(bytes, data.size()) < least)
        return QImage();
    if (!JpegSegments::everyComponentScanned(bytes, data.size()))
        return QImage();
    int denom = 1;
    for (int d : {8, 4, 2}) {
        const tjscalingfactor factor{1, d};
        if (TJSCALED(width, factor) >= atLeast.width() &&
            TJSCALED(height, factor) >= atLeast.height()) {
            denom = d;
            break;
        }
    }
    const tjscalingfactor factor{1, denom};
    QImage image(TJSCALED(width, factor), TJSCALED(height, factor), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // Any warning sends the file to the whole decode, which tells a harmless
    // one from a file that stops early.
    tjhandle strict = strictReader.handle;
    if (tjDecompress2(strict, bytes, size, image.bits(), image.width(),
                      static_cast<int>(image.bytesPerLine()), image.height(), TJPF_BGRX,
                      TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING) != 0)
        return QImage();
    return orientation.upright(std::move(image));
}

// The smallest of TurboJPEG's reductions that still covers atLeast (both as
// stored); 1/1 when none does.
tjscalingfactor coveringScale(QSize stored, QSize atLeast)
{
    tjscalingfactor best{1, 1};
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom || f.num * best.denom >= best.num * f.denom)
            continue;
        if (TJSCALED(stored.width(), f) >= atLeast.width() &&
            TJSCALED(stored.height(), f) >= atLeast.height())
            best = f;
    }
    return best;
}

// A JPEG decoded just large enough for wanted(upright size).
PictureLoader::Result decodeJpegForSize(const QString &path, const QByteArray &data,
                                        const std::function<QSize(QSize)> &wanted, QImage &&reuse,
                                        QSize *fullSize, qint64 pixelBudget)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const Orientation orientation = JpegSegments::exifOrientation(bytes, data.size());
    QSize stored;
    if (const Decompressor reader; reader.handle) {
        int width = 0, height = 0, subsamp = 0, colorspace = 0;
        // Errors are the whole decode's to report; only the size counts here.
        tjDecompressHeader3(reader.handle, bytes, static_cast<unsigned long>(data.size()), &width,
                            &height, &subsamp, &colorspace);
        stored = QSize(width, height);
    }
    tjscalingfactor scale{1, 1};
    QSize full = stored;
    if (!stored.isEmpty() && qint64(stored.width()) * stored.height() <= pixelBudget) {
        if (orientation.swapsAxes())
            full.transpose();
        QSize atLeast = wanted(full);
        if (orientation.swapsAxes())
            atLeast.transpose();
        scale = coveringScale(stored, atLeast);
    }
    PictureLoader::Result result =
        decodeJpeg(path, data, std::move(reuse), pixelBudget, scale);
    *fullSize = result.ok() ? full : QSize();
    return result;
}

int exifNumber(QImageIOHandler::Transformations t)
{
    using T = QImageIOHandler::Transformation;
    static const QImageIOHandler::Transformations byNumber[] = {T::TransformationNone,
                                                                T::TransformationMirror,
                                                                T::TransformationRotate180,
                                                                T::TransformationFlip,
                                                                T::TransformationFlipAndRotate90,
                                                                T::TransformationRotate90,
                                                                T::TransformationMirrorAndRotate90,
                                                                T::TransformationRotate270};
    for (int i = 0; i < 8; ++i)
        if (byNumber[i] == t)
            return i + 1;
    return 1;
}

void allowLargeReads(qint64 pixelBudget)
{
    // Qt refuses large pictures on its own; our budget is the limit that counts.
    static std::once_flag once;
    std::call_once(once, [pixelBudget] {
        const qint64 mb = std::max(pixelBudget, PictureLoader::DefaultPixelBudget) * 8 >> 20;
        QImageReader::setAllocationLimit(int(std::min<qint64>(mb + 1, INT_MAX)));
    });
}

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

quint32 littleEndian32(const uchar *p)
{
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// Readers trust the lengths a file declares and allocate for them before
// they find the data missing: a PNG text chunk of a few bytes can claim
// gigabytes. False when a declared PNG chunk or icon entry runs past the
// end of the file; other formats are left to the reader and the budget.
bool declaredLengthsFit(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    if (size >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) {
        for (qint64 pos = 8; pos + 8 <= size;) {
            const qint64 length = bigEndian32(p + pos);
            if (length > 0x7FFFFFFF || pos + 12 + length > size)
                return false;
            if (std::memcmp(p + pos + 4, "IEND", 4) == 0)
                break;
            pos += 12 + length;
        }
        return true;
    }
    const bool icon = size >= 6 && p[0] == 0 && p[1] == 0 && (p[2] == 1 || p[2] == 2) && p[3] == 0;
    if (icon) {
        const int entries = p[4] | p[5] << 8;
        for (int i = 0; i < entries; ++i) {
            const qint64 entry = 6 + 16 * qint64(i);
            if (entry + 16 > size ||
                qint64(littleEndian32(p + entry + 12)) + littleEndian32(p + entry + 8) > size)
                return false;
        }
    }
    return true;
}

PictureLoader::Result decodeOther(const QString &path, QByteArray &data, qint64 pixelBudget)
{
    if (!declaredLengthsFit(data))
        return failure(truncated(path));
    allowLargeReads(pixelBudget);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return failure(notAPicture(path));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > pixelBudget)
        return failure(tooLarge(path, size.width(), size.height()));

    QImage read = reader.read();
    if (read.isNull()) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            return failure(notAPicture(path));
        return failure(corrupt(path));
    }
    if (qint64(read.width()) * read.height() > pixelBudget)
        return failure(tooLarge(path, read.width(), read.height()));
    const Orientation orientation(exifNumber(reader.transformation()));

    if (!read.hasAlphaChannel()) {
        QImage rgb = read.convertToFormat(QImage::Format_RGB32);
        if (rgb.isNull())
            return failure(noMemory(path));
        return {std::move(rgb), Problem(), orientation};
    }
    // Transparent parts show as white paper, as a photo print would.
    QImage flat(read.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return failure(noMemory(path));
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, read);
    painter.end();
    return {std::move(flat), Problem(), orientation};
}

PictureLoader::Result decodeBytes(const QString &path, QByteArray &data, QImage &&reuse,
                                  qint64 pixelBudget)
{
    if (looksLikeJpeg(data))
        return decodeJpeg(path, data, std::move(reuse), pixelBudget);
    reuse = QImage();
    if (HeifReader::isHeif(data.constData(), data.size())) {
        // Upright already: the container's own turn is applied, and the
        // EXIF orientation that phones add is not turned again.
        HeifReader::Picture heif = HeifReader::decode(data, path, pixelBudget);
        return {std::move(heif.image), std::move(heif.error), Orientation()};
    }
    return decodeOther(path, data, pixelBudget);
}

// Reads the whole file with one read; the message names what went wrong.
Problem readFile(const QString &path, qint64 pixelBudget, QByteArray &data)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {Problem::Code::FileMissing, path};
    if (info.isDir())
        return {Problem::Code::IsAFolder, path};
    if (!info.isFile()) // a pipe or device could block or never end
        return notAPicture(path);
    if (info.size() > maxFileBytes(pixelBudget))
        return {Problem::Code::FileTooLarge, path};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
            return {Problem::Code::ReadDenied, path};
        return {Problem::Code::ReadFailed, path};
    }
    const qint64 expected = file.size();
    if (expected > maxFileBytes(pixelBudget))
        return {Problem::Code::FileTooLarge, path};
    try {
        data.resize(expected);
    } catch (const std::bad_alloc &) {
        return noMemory(path);
    }
    qint64 got = 0;
    while (got < expected) {
        const qint64 n = file.read(data.data() + got, expected - got);
        if (n < 0)
            return {Problem::Code::ReadFailed, path};
        if (n == 0)
            break; // shrank while we read: what is there gets judged as it is
        got += n;
    }
    data.truncate(got);
    if (data.isEmpty())
        return {Problem::Code::FileEmpty, path};
    return {};
}

} // namespace

PictureLoader::Result PictureLoader::load(const QString &path, qint64 pixelBudget)
{
    return loadInto(path, QImage(), pixelBudget);
}

namespace {

// The file's bytes go into one buffer the thread keeps, so that picture
// after picture reads into memory already in place; decode takes them.
template <typename Decode>
PictureLoader::Result decodeFile(const QString &path, qint64 pixelBudget, Decode &&decode)
{
    thread_local QByteArray data;
    struct Release
    {
        ~Release()
        {
            if (!BufferPolicy::keeps(data.capacity(), BufferPolicy::CodedBytes))
                data = QByteArray();
        }
    } release;

    try {
        if (Problem error = readFile(path, pixelBudget, data))
            return failure(std::move(error));
        return decode(data);
    } catch (const std::bad_alloc &) {
        return failure(noMemory(path));
    }
}

} // namespace

PictureLoader::Result PictureLoader::loadInto(const QString &path, QImage &&reuse,
                                              qint64 pixelBudget)
{
    return decodeFile(path, pixelBudget, [&](QByteArray &data) {
        return decodeBytes(path, data, std::move(reuse), pixelBudget);
    });
}

Problem PictureLoader::readBytes(const QString &path, QByteArray &data, qint64 pixelBudget)
{
    try {
        return readFile(path, pixelBudget, data);
    } catch (const std::bad_alloc &) {
        data = QByteArray();
        return noMemory(path);
    }
}

PictureLoader::Result PictureLoader::decode(const QByteArray &bytes, const QString &name,
                                            QImage &&reuse, qint64 pixelBudget)
{
    try {
        if (bytes.isEmpty())
            return failure({Problem::Code::FileEmpty, name});
        if (bytes.size() > maxFileBytes(pixelBudget))
            return failure({Problem::Code::FileTooLarge, name});
        QByteArray data = bytes; // shares, never copies: nothing writes to it
        return decodeBytes(name, data, std::move(reuse), pixelBudget);
    } catch (const std::bad_alloc &) {
        return failure(noMemory(name));
    }
}

PictureLoader::Result PictureLoader::loadReduced(const QString &path, QSize atLeast,
                                                 qint64 pixelBudget)
{
    try {
        QByteArray data;
        if (Problem error = readFile(path, pixelBudget, data))
            return failure(std::move(error));
        if (looksLikeJpeg(data)) {
            const Orientation orientation = JpegSegments::exifOrientation(
                reinterpret_cast<const uchar *>(data.constData()), data.size());
            if (QImage reduced = decodeReduced(data, atLeast, orientation, pixelBudget);
                !reduced.isNull())
                return {std::move(reduced), Problem(), orientation};
        }
    } catch (const std::bad_alloc &) {
        return failure(noMemory(path));
    }
    return load(path, pixelBudget);
}

PictureLoader::Result PictureLoader::decodeForSize(const QByteArray &bytes, const QString &name,
                                                   const std::function<QSize(QSize)> &wanted,
                                                   QImage &&reuse, QSize *fullSize,
                                                   qint64 pixelBudget)
{
    try {
        if (!bytes.isEmpty() && bytes.size() <= maxFileBytes(pixelBudget) && looksLikeJpeg(bytes))
            return decodeJpegForSize(name, bytes, wanted, std::move(reuse), fullSize, pixelBudget);
    } catch (const std::bad_alloc &) {
        *fullSize = QSize();
        return failure(noMemory(name));
    }
    Result result = decode(bytes, name, std::move(reuse), pixelBudget);
    *fullSize = result.image.size();
    return result;
}

PictureLoader::Result PictureLoader::loadForSize(const QString &path,
                                                 const std::function<QSize(QSize)> &wanted,
                                                 QImage &&reuse, QSize *fullSize,
                                                 qint64 pixelBudget)
{
    *fullSize = QSize();
    return decodeFile(path, pixelBudget, [&](const QByteArray &data) {
        return decodeForSize(data, path, wanted, std::move(reuse), fullSize, pixelBudget);
    });
}

QSize PictureLoader::reducedJpegSize(QSize stored, QSize atLeast)
{
    const tjscalingfactor f = coveringScale(stored, atLeast);
    return QSize(TJSCALED(stored.width(), f), TJSCALED(stored.height(), f));
}
