/*
 * Builds an HEIC picture in memory with libheif's HEVC encoder. It has a gradient with a solid
 * marker square, a Display P3 ICC profile and a quarter-turn container rotation, plus EXIF and XMP
 * attached to the encoded image. iphoneLike returns the bytes and the stored profile, or, on any
 * libheif failure, empty bytes and the library's message. Every libheif object is held by a
 * unique_ptr with its release function, so each early return frees what was made so far. save
 * writes the bytes out.
 */
#include "HeifSample.h"

#include <QColorSpace>
#include <QFile>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

#include <memory>

namespace {

// Exiv2 turns the tags into one big-endian EXIF block; the GPS rationals read as 45°27'30" N and
// 9°11'15" E.
QByteArray exifBlock()
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Apple";
    exif["Exif.Image.Model"] = "iPhone 14 Pro";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 10:20:30";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "45/1 27/1 3000/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "9/1 11/1 1500/100";
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
}

const char Xmp[] = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                   "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                   "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                   "xmp:Rating=\"4\" xmp:CreatorTool=\"HeifSample\"/></rdf:RDF></x:xmpmeta>"
                   "<?xpacket end=\"w\"?>";

// libheif may call this several times; each chunk is appended to the QByteArray passed as
// userdata, and success is always reported.
heif_error writeToArray(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

namespace HeifSample {

Made iphoneLike()
{
    Made made;
    // libheif's message can be null; clearing bytes makes an empty array the sign of failure for
    // callers.
    auto fail = [&made](const heif_error &e) {
        made.error = QString::fromUtf8(e.message ? e.message : "?");
        made.bytes.clear();
        return made;
    };
    std::unique_ptr<heif_context, void (*)(heif_context *)> ctx(heif_context_alloc(),
                                                                heif_context_free);
    heif_encoder *encoderRaw = nullptr;
    // Fails when libheif has no HEVC encoder available.
    heif_error e =
        heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &encoderRaw);
    if (e.code != heif_error_Ok)
        return fail(e);
    std::unique_ptr<heif_encoder, void (*)(heif_encoder *)> encoder(encoderRaw,
                                                                    heif_encoder_release);
    // Lossy at quality 90, so decoded colours come back near, not equal to, the values written.
    heif_encoder_set_lossy_quality(encoder.get(), 90);

    heif_image *imageRaw = nullptr;
    e = heif_image_create(Width, Height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &imageRaw);
    if (e.code != heif_error_Ok)
        return fail(e);
    std::unique_ptr<heif_image, void (*)(const heif_image *)> image(imageRaw, heif_image_release);
    // One interleaved plane at 8 bits per channel, three bytes per pixel.
    heif_image_add_plane(image.get(), heif_channel_interleaved, Width, Height, 8);
    int stride = 0;
    // Rows may be padded beyond 3 × Width bytes, so each row is addressed through the stride.
    uint8_t *p = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint8_t *px = p + y * stride + 3 * x;
            const bool marker = x < Marker && y < Marker;
            // Outside the marker, red runs 40 to 103 across the width, green 120 to 167 down the
            // height, and blue stays 160.
            px[0] = uint8_t(marker ? MarkerColour.red() : 40 + x / 2);
            px[1] = uint8_t(marker ? MarkerColour.green() : 120 + y / 2);
            px[2] = uint8_t(marker ? MarkerColour.blue() : 160);
        }
    // Kept in the result so tests can compare the profile read back with this one.
    made.icc = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    heif_image_set_raw_color_profile(image.get(), "prof", made.icc.constData(),
                                     size_t(made.icc.size()));

    std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options *)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    // The turn is stored as a container transform; the encoded pixels stay landscape.
    options->image_orientation = heif_orientation_rotate_90_cw;
    heif_image_handle *handleRaw = nullptr;
    e = heif_context_encode_image(ctx.get(), image.get(), encoder.get(), options.get(), &handleRaw);
    if (e.code != heif_error_Ok)
        return fail(e);
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> handle(
        handleRaw, heif_image_handle_release);
    const QByteArray exif = exifBlock();
    // Metadata is attached to the handle of the encoded image, so it must follow encoding and come
    // before writing.
    e = heif_context_add_exif_metadata(ctx.get(), handle.get(), exif.constData(), int(exif.size()));
    if (e.code != heif_error_Ok)
        return fail(e);
    // sizeof counts the closing NUL, which is left out.
    e = heif_context_add_XMP_metadata(ctx.get(), handle.get(), Xmp, int(sizeof Xmp - 1));
    if (e.code != heif_error_Ok)
        return fail(e);
    heif_writer writer{1, writeToArray};
    e = heif_context_write(ctx.get(), &writer, &made.bytes);
    if (e.code != heif_error_Ok)
        return fail(e);
    return made;
}

bool save(const QByteArray &bytes, const QString &path)
{
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace HeifSample
