/*
 * Reads HEIF pictures and their metadata through libheif. open parses the container, either from
 * memory without copying or from a file, with a side limit derived from the pixel budget, and
 * finds the primary picture's handle. decode checks the shown and stored sizes against the budget,
 * decodes to 8-bit interleaved RGB or RGBA with the container's transformations applied, and
 * flattens the result into RGB32. jpegHead gathers Exif, XMP and a raw ICC profile into segments
 * shaped like a JPEG head. problemFor maps libheif errors to Problem codes, and each libheif
 * object is released through a unique_ptr deleter.
 */
#include "photo/HeifReader.h"

#include "photo/JpegSegments.h"

#include "photo/PixelBuffer.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <mutex>

namespace {

void initialise()
{
    // Registers the decoders once; concurrent first uses would race on it.
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

struct ContextFree
{
    void operator()(heif_context *c) const { heif_context_free(c); }
};
struct HandleFree
{
    void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
};
struct ImageFree
{
    void operator()(heif_image *i) const { heif_image_release(i); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options *o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;
using Image = std::unique_ptr<heif_image, ImageFree>;

// libheif refuses on its own any side longer than this before allocating
// for it: never beyond the whole budget, and a panorama's long side within
// the budget passes where libheif's own 32768 would refuse it.
int sideLimit(qint64 pixelBudget)
{
    // Examples: a budget of 10000 gives 10000; 50,000,000 or LLONG_MAX gives 262144 (1 << 18); 0
    // or a negative budget gives 1.
    return int(std::clamp<qint64>(pixelBudget, 1, 1 << 18));
}

// Members are destroyed in reverse order of declaration, so primary is released before context is
// freed.
struct Opened
{
    Context context;
    Handle primary;
    heif_error error{heif_error_Ok, heif_suberror_Unspecified, nullptr};
};

// The container parsed and its primary picture found; nothing decoded.
template <typename Read> Opened open(qint64 pixelBudget, Read read)
{
    initialise();
    Opened o;
    // A failed allocation is reported as a memory error, not a crash.
    o.context.reset(heif_context_alloc());
    if (!o.context) {
        o.error = {heif_error_Memory_allocation_error, heif_suberror_Unspecified, nullptr};
        return o;
    }
    // The limit is set before reading, so the container is checked against it as it is parsed.
    heif_context_set_maximum_image_size_limit(o.context.get(), sideLimit(pixelBudget));
    o.error = read(o.context.get());
    if (o.error.code != heif_error_Ok)
        return o;
    heif_image_handle *handle = nullptr;
    o.error = heif_context_get_primary_image_handle(o.context.get(), &handle);
    // The handle is taken into ownership even when an error came back, so any handle returned is
    // still released.
    o.primary.reset(handle);
    // Success with no handle counts as invalid input.
    if (o.error.code == heif_error_Ok && !handle)
        o.error = {heif_error_Invalid_input, heif_suberror_Unspecified, nullptr};
    return o;
}

Opened openBytes(const QByteArray &bytes, qint64 pixelBudget)
{
    // Without copy, the context points into bytes; bytes must outlive the returned Opened.
    return open(pixelBudget, [&bytes](heif_context *c) {
        return heif_context_read_from_memory_without_copy(c, bytes.constData(),
                                                          size_t(bytes.size()), nullptr);
    });
}

Opened openFile(const QString &path, qint64 pixelBudget)
{
    // QFile::encodeName gives the path in the local 8-bit file name encoding that libheif's C API
    // takes.
    const QByteArray name = QFile::encodeName(path);
    return open(pixelBudget, [&name](heif_context *c) {
        return heif_context_read_from_file(c, name.constData(), nullptr);
    });
}

Problem problemFor(const heif_error &error, const QString &name)
{
    // The subcode is checked before the code, so a refusal on size counts as too large whatever
    // its code.
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return {Problem::Code::PictureTooLarge, name}; // its size is what libheif refused
    switch (error.code) {
    case heif_error_Memory_allocation_error:
        return {Problem::Code::NoMemoryToLoad, name};
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
    case heif_error_Plugin_loading_error:
        return {Problem::Code::HeifUnsupported, name};
    default:
        break;
    }
    // Of the remaining errors, only running out of data counts as truncated; everything else is
    // damaged.
    if (error.subcode == heif_suberror_End_of_data)
        return {Problem::Code::Truncated, name};
    return {Problem::Code::Damaged, name};
}

Problem tooLarge(const QString &name, qint64 width, qint64 height)
{
    return {
        Problem::Code::PictureTooLarge, name, {QString::number(width), QString::number(height)}};
}

// RGBA or RGB rows into RGB32; transparent parts on white paper, as a print.
void toRgb32(const uint8_t *from, int stride, bool alpha, QImage &image)
{
    // Each channel is blended onto white with rounding: (c*a + 255*(255-a) + 127) / 255. For c = 0
    // and a = 128: (0 + 32385 + 127) / 255 = 127. At a = 255 the colour is unchanged; at a = 0 it
    // becomes 255.
    for (int y = 0; y < image.height(); ++y) {
        // stride is bytes per row; multiplying in qsizetype keeps large pictures from overflowing
        // int.
        const uint8_t *p = from + qsizetype(y) * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (alpha) {
                const uint a = p[3], white = 255 * (255 - a);
                out[x] = qRgb((p[0] * a + white + 127) / 255, (p[1] * a + white + 127) / 255,
                              (p[2] * a + white + 127) / 255);
                p += 4;
            } else {
                out[x] = qRgb(p[0], p[1], p[2]);
                p += 3;
            }
        }
    }
}

QByteArray metadataBlock(heif_image_handle *handle, heif_item_id id)
{
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    // An empty block, or one over 16 MiB, is treated as absent.
    if (size == 0 || size > size_t(16 << 20))
        return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, data.data()).code != heif_error_Ok)
        return {};
    return data;
}

QByteArray jpegHead(heif_image_handle *handle)
{
    QByteArray exif, xmp, icc;
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
    // A negative count is taken as zero.
    std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
    if (count > 0)
        heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
    for (heif_item_id id : ids) {
        const char *type = heif_image_handle_get_metadata_type(handle, id);
        const char *content = heif_image_handle_get_metadata_content_type(handle, id);
        // The first readable Exif block wins; one that fails the checks below leaves exif empty,
        // so a later Exif block is still tried.
        if (type && std::strcmp(type, "Exif") == 0 && exif.isEmpty()) {
            // The block opens with the offset of the TIFF header past its
            // own four bytes.
            const QByteArray block = metadataBlock(handle, id);
            if (block.size() < 4)
                continue;
            // Big-endian 32-bit offset. Example: a 10-byte block with skip 0 keeps its last 6
            // bytes. skip must be below size - 4, so at least one byte remains.
            const quint32 skip = quint32(uchar(block[0])) << 24 | quint32(uchar(block[1])) << 16 |
                                 quint32(uchar(block[2])) << 8 | uchar(block[3]);
            if (skip < quint32(block.size() - 4))
                exif = block.mid(4 + qsizetype(skip));
        } else if (type && std::strcmp(type, "mime") == 0 && content &&
                   std::strcmp(content, "application/rdf+xml") == 0 && xmp.isEmpty()) {
            xmp = metadataBlock(handle, id);
        }
    }
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle);
    // Only raw ICC profiles are copied; colour given by other profile types is not carried over.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        // A profile over 64 MiB is left out.
        if (size > 0 && size < size_t(64 << 20)) {
            icc.resize(qsizetype(size));
            if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
                icc.clear();
        }
    }
    if (exif.isEmpty() && xmp.isEmpty() && icc.isEmpty())
        return {};

    // The head opens with SOI; a block that would not fit one segment beside its signature is left
    // out.
    QByteArray out("\xFF\xD8", 2);
    for (const auto &[signature, block] :
         {std::pair{JpegSegments::ExifSignature, exif}, std::pair{JpegSegments::XmpSignature, xmp}})
        if (!block.isEmpty() && signature.size() + block.size() <= JpegSegments::MaxPayload)
            JpegSegments::append(out, 0xE1, signature + block);
    JpegSegments::appendIcc(out, icc); // a profile too large for a JPEG is left out
    out += "\xFF\xD9";
    return out;
}

} // namespace

namespace HeifReader {

bool isHeif(const char *data, qint64 size)
{
    if (size < 12)
        return false;
    // libheif is shown at most the first 64 bytes.
    const heif_filetype_result kind = heif_check_filetype(reinterpret_cast<const uint8_t *>(data),
                                                          int(std::min<qint64>(size, 64)));
    // A HEIF that libheif reports as unsupported still counts as HEIF.
    return kind == heif_filetype_yes_supported || kind == heif_filetype_yes_unsupported;
}

QSize size(const QString &path)
{
    // With LLONG_MAX, sideLimit gives 262144, so only that side limit applies.
    const Opened o = openFile(path, LLONG_MAX);
    if (o.error.code != heif_error_Ok)
        return {};
    const int width = heif_image_handle_get_width(o.primary.get());
    const int height = heif_image_handle_get_height(o.primary.get());
    // A non-positive side gives an invalid QSize, as for an unreadable file.
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

Picture decode(const QByteArray &bytes, const QString &name, qint64 pixelBudget)
{
    const Opened o = openBytes(bytes, pixelBudget);
    if (o.error.code != heif_error_Ok)
        return {QImage(), problemFor(o.error, name)};
    heif_image_handle *handle = o.primary.get();
    const qint64 width = heif_image_handle_get_width(handle);
    const qint64 height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0)
        return {QImage(), Problem(Problem::Code::Damaged, name)};
    // The stored picture may be larger than the one shown (a crop); both
    // are held while decoding.
    const qint64 storedWidth = heif_image_handle_get_ispe_width(handle);
    const qint64 storedHeight = heif_image_handle_get_ispe_height(handle);
    // Both sizes are checked before any pixel memory is asked for. Example: with a budget of
    // 100,000,000, a 12000x9000 picture (108,000,000 pixels) is refused and its sides are named.
    if (width * height > pixelBudget)
        return {QImage(), tooLarge(name, width, height)};
    if (storedWidth * storedHeight > pixelBudget)
        return {QImage(), tooLarge(name, storedWidth, storedHeight)};

    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    // Without options, libheif's defaults are used. Here transformations stay applied, and HDR is
    // brought to 8 bits so that toRgb32 can read one byte per sample.
    if (options) {
        options->ignore_transformations = 0;
        options->convert_hdr_to_8bit = 1;
        // Otherwise a damaged stream decodes to noise, passed off as the photo.
        options->strict_decoding = 1;
    }
    heif_image *decoded = nullptr;
    const heif_error error = heif_decode_image(
        handle, &decoded, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    const Image image(decoded);
    if (error.code != heif_error_Ok || !decoded)
        return {QImage(), problemFor(error, name)};
    int stride = 0;
    const uint8_t *plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(decoded, heif_channel_interleaved);
    const int h = heif_image_get_height(decoded, heif_channel_interleaved);
    // A row must hold at least 4 bytes per pixel with alpha, or 3 without, for toRgb32 to stay
    // inside the plane.
    if (!plane || w <= 0 || h <= 0 || stride < w * (alpha ? 4 : 3))
        return {QImage(), Problem(Problem::Code::Damaged, name)};
    // libheif hands out the coded picture's size, which need not be the one
    // the container claimed and we checked.
    if (qint64(w) * h > pixelBudget)
        return {QImage(), tooLarge(name, w, h)};
    QImage out = PixelBuffer::rgb32(w, h);
    // PixelBuffer::rgb32 gives a null image when it cannot allocate.
    if (out.isNull())
        return {QImage(), Problem(Problem::Code::NoMemoryToLoad, name)};
    toRgb32(plane, stride, alpha, out);
    return {std::move(out), Problem()};
}

QByteArray metadataAsJpegHead(const QString &path)
{
    const Opened o = openFile(path, LLONG_MAX);
    // A file that cannot be opened yields an empty head, just like one with no metadata.
    return o.error.code == heif_error_Ok ? jpegHead(o.primary.get()) : QByteArray();
}

QByteArray metadataAsJpegHead(const QByteArray &bytes)
{
    const Opened o = openBytes(bytes, LLONG_MAX);
    return o.error.code == heif_error_Ok ? jpegHead(o.primary.get()) : QByteArray();
}

} // namespace HeifReader
