/*
 * Helpers shared by the photo tests that build synthetic pictures, encode them to JPEG through
 * TurboJPEG or libjpeg, move bytes to and from files and score decoded results by PSNR. The
 * encoders hand back the compressed stream as a QByteArray, empty when TurboJPEG fails, so tests
 * can splice segments into it before writing it out.
 */
#pragma once

#include "photo/Problem.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <ostream>
#include <turbojpeg.h>

// Pictures and JPEG streams the platform tests make for themselves.
// So that a failed comparison of reasons reads as one.
inline void PrintTo(const Problem &p, std::ostream *os)
{
    *os << "code " << int(p.code) << " for \"" << p.file.toStdString() << "\" ("
        << p.values.join(QLatin1Char(',')).toStdString() << ")";
}

namespace TestPictures {

// Smooth gradients with a little noise, like a photograph's content.
inline QImage photoLike(int width, int height, quint32 seed = 7)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed makes the noise repeat on every run.
    QRandomGenerator rng(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(9) yields 0 to 8, so the noise runs from -4 to 4 and is added equally to all
            // three channels.
            const int n = int(rng.bounded(9)) - 4;
            // Red ramps from 40 at the left to 220 at the right; std::max keeps a one-pixel-wide
            // picture from dividing by zero.
            const int r = 40 + 180 * x / std::max(1, width - 1) + n;
            const int g = 60 + 150 * y / std::max(1, height - 1) + n;
            const int b = 128 + int(90 * std::sin((x + y) / 37.0)) + n;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

// Compresses raw pixels with TurboJPEG as a camera or editor would.
inline QByteArray compress(const uchar *pixels, int width, int pitch, int height, int pixelFormat,
                           int subsamp, int quality, int flags = 0)
{
    tjhandle tj = tjInitCompress();
    // TurboJPEG allocates the output when the buffer is null; tjFree below releases it whether
    // compression succeeded or not.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    QByteArray out;
    if (tjCompress2(tj, pixels, width, pitch, height, pixelFormat, &buffer, &size, subsamp, quality,
                    flags) == 0)
        out = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    tjFree(buffer);
    tjDestroy(tj);
    return out;
}

inline QByteArray jpeg(const QImage &rgb32, int subsamp = TJSAMP_444, int quality = 95,
                       int flags = 0)
{
    // Format_RGB32 keeps each pixel as a 32-bit 0xffRRGGBB word, laid out as B, G, R, X on a
    // little-endian host, hence TJPF_BGRX; the pitch passes Qt's padded line length.
    return compress(rgb32.constBits(), rgb32.width(), int(rgb32.bytesPerLine()), rgb32.height(),
                    TJPF_BGRX, subsamp, quality, flags);
}

// A JPEG coded by libjpeg, with settings TurboJPEG's compressor does not
// offer: tune changes them after the defaults.
inline QByteArray libjpegFile(const QImage &picture,
                       const std::function<void(jpeg_compress_struct &)> &tune)
{
    // RGB888 gives three bytes per pixel in R, G, B order, matching input_components and JCS_RGB.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must follow the fields above, and tune must
    // follow it or the defaults would overwrite its changes.
    jpeg_set_defaults(&c);
    tune(c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    // jpeg_mem_dest allocated the buffer with malloc, so it is freed here once its bytes are
    // copied.
    std::free(out);
    return bytes;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Peak signal-to-noise ratio over the three colour channels, in dB.
inline double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    // Identical pictures score 99 rather than dividing by zero; an average squared error of 1
    // gives 10 log10(65025), about 48.1 dB, and the 35 dB bar allows about 20.6.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace TestPictures
