/*
 * Shrinks a picture with a separable Lanczos-3 filter. tapsFor builds each output pixel's first
 * input pixel and normalised weights, once per axis. filterRow applies the horizontal taps to one
 * input row and gives four floats per output pixel. lanczosShrink keeps those filtered rows in a
 * ring buffer, mixes them with the vertical taps and writes rounded, opaque RGB32 bytes. If any
 * buffer cannot be allocated, the job stops and target is left null.
 */
#include "render/Resample.h"

#include "render/ImageAllocation.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int Lobes = 3;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos(double x)
{
    return std::abs(x) < Lobes ? sinc(x) * sinc(x / Lobes) : 0.0;
}

// For every output pixel of one axis, the run of input pixels it reads and
// their weights, which sum to 1. Taps are padded to one count for all, so
// the inner loops have a fixed length.
struct Taps
{
    int count = 0;
    std::vector<int> first;
    std::vector<float> weights; // count per output pixel
};

Taps tapsFor(int in, int out)
{
    Taps t;
    const double scale = double(in) / out;
    // When shrinking, scale > 1 widens the window to 3 * scale input pixels and stretch widens the
    // kernel to match, so it filters at the output's spacing; for 4000 to 1000 pixels scale is 4,
    // support 12 and count 25.
    const double support = Lobes * std::max(scale, 1.0);
    const double stretch = 1.0 / std::max(scale, 1.0);
    t.count = std::min(in, int(std::ceil(support)) * 2 + 1);
    t.first.resize(size_t(out));
    t.weights.assign(size_t(out) * size_t(t.count), 0.0f);
    std::vector<double> w(size_t(t.count));
    for (int o = 0; o < out; ++o) {
        const double centre = (o + 0.5) * scale;
        // The window moved inside the picture: edge pixels weigh for what
        // lies beyond them rather than dragging the border dark.
        const int first = std::clamp(int(std::floor(centre - support + 0.5)), 0, in - t.count);
        double sum = 0.0;
        for (int k = 0; k < t.count; ++k) {
            w[size_t(k)] = lanczos((first + k + 0.5 - centre) * stretch);
            sum += w[size_t(k)];
        }
        t.first[size_t(o)] = first;
        float *dst = &t.weights[size_t(o) * size_t(t.count)];
        for (int k = 0; k < t.count; ++k)
            dst[k] = float(w[size_t(k)] / sum);
    }
    return t;
}

// One input row filtered across into out (4 floats a pixel: B, G, R, unused).
void filterRow(const QRgb *in, const Taps &t, int outWidth, float *out)
{
#ifdef __SSE2__
    // A pixel's four bytes as four lanes: one multiply-add per tap.
    const int n = t.count;
    const __m128i zero = _mm_setzero_si128();
    for (int o = 0; o < outWidth; ++o) {
        const QRgb *px = in + t.first[size_t(o)];
        const float *w = &t.weights[size_t(o) * size_t(n)];
        __m128 sum = _mm_setzero_ps();
        for (int k = 0; k < n; ++k) {
            // Zero-extends the pixel's four bytes into four 32-bit lanes, in memory order B, G, R,
            // A, and then converts them to floats.
            const __m128i bytes = _mm_cvtsi32_si128(int(px[k]));
            const __m128i words = _mm_unpacklo_epi8(bytes, zero);
            const __m128 lanes = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
            sum = _mm_add_ps(sum, _mm_mul_ps(lanes, _mm_set1_ps(w[k])));
        }
        _mm_storeu_ps(out, sum);
        out += 4;
    }
#else
    const int n = t.count;
    for (int o = 0; o < outWidth; ++o) {
        const auto *px = reinterpret_cast<const uchar *>(in + t.first[size_t(o)]);
        const float *w = &t.weights[size_t(o) * size_t(n)];
        float b = 0, g = 0, r = 0, a = 0;
        for (int k = 0; k < n; ++k, px += 4) {
            b += w[k] * px[0];
            g += w[k] * px[1];
            r += w[k] * px[2];
            a += w[k] * px[3];
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out[3] = a;
        out += 4;
    }
#endif
}

inline uchar toByte(float v)
{
    // Lanczos lobes are partly negative, so a filtered value can fall below 0 or rise above 255
    // beside sharp edges; it is rounded and clamped.
    return uchar(std::clamp(int(v + 0.5f), 0, 255));
}

} // namespace

bool lanczosShrink(const QImage &source, const QSize &size, QImage &target)
{
    if (source.isNull() || size.isEmpty() || size.width() > source.width() ||
        size.height() > source.height()) {
        target = QImage();
        return false;
    }
    const QImage in = source.format() == QImage::Format_RGB32 ||
                              source.format() == QImage::Format_ARGB32_Premultiplied
                          ? source
                          : source.convertToFormat(QImage::Format_RGB32);
    if (in.isNull()) {
        target = QImage();
        return false;
    }
    // A target of the wrong size or format, or one carrying a colour space, is replaced rather
    // than reused.
    if (target.size() != size || target.format() != QImage::Format_RGB32 ||
        target.colorSpace().isValid())
        target = allocateImage(size, QImage::Format_RGB32);
    if (target.isNull())
        return false;
    const int outW = size.width(), outH = size.height();
    try {
        const Taps across = tapsFor(in.width(), outW);
        const Taps down = tapsFor(in.height(), outH);
        // Rows filtered across, kept in a ring as long as an output row
        // reads them: each input row is filtered once.
        const int ring = down.count;
        const size_t rowFloats = size_t(outW) * 4;
        std::vector<float> rows(rowFloats * size_t(ring));
        // The count consecutive rows that one output row reads fall in distinct slots of row %
        // ring, and first never decreases from one output row to the next. A slot is therefore
        // overwritten only once its row is no longer needed. held records which input row each
        // slot holds.
        std::vector<int> held(size_t(ring), -1);
        std::vector<float> sum(rowFloats);
        for (int y = 0; y < outH; ++y) {
            const int first = down.first[size_t(y)];
            const float *w = &down.weights[size_t(y) * size_t(down.count)];
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int k = 0; k < down.count; ++k) {
                const int row = first + k;
                float *line = &rows[size_t(row % ring) * rowFloats];
                if (held[size_t(row % ring)] != row) {
                    filterRow(reinterpret_cast<const QRgb *>(in.constScanLine(row)), across, outW,
                              line);
                    held[size_t(row % ring)] = row;
                }
                const float wk = w[k];
                float *s = sum.data();
                for (size_t i = 0; i < rowFloats; ++i)
                    s[i] += wk * line[i];
            }
            auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
            const float *s = sum.data();
            int x = 0;
#ifdef __SSE2__
            // Rounded, saturated to bytes, alpha set: four pixels at a time.
            const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
            for (; x + 4 <= outW; x += 4, s += 16) {
                // _mm_cvtps_epi32 rounds to nearest under the default rounding mode; the two packs
                // saturate first to 16 and then to 8 bits, giving 16 bytes, four pixels, in B, G,
                // R, A order.
                const __m128i a = _mm_cvtps_epi32(_mm_loadu_ps(s));
                const __m128i b = _mm_cvtps_epi32(_mm_loadu_ps(s + 4));
                const __m128i c = _mm_cvtps_epi32(_mm_loadu_ps(s + 8));
                const __m128i d = _mm_cvtps_epi32(_mm_loadu_ps(s + 12));
                const __m128i packed =
                    _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
                // The OR with 0xff000000 sets every alpha byte to 255, whatever the fourth lane
                // held.
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                                 _mm_or_si128(packed, opaque));
            }
#endif
            // The remaining pixels, or all of them without SSE2, take the scalar path, which
            // ignores the fourth lane.
            for (; x < outW; ++x, s += 4)
                out[x] = qRgb(toByte(s[2]), toByte(s[1]), toByte(s[0]));
        }
    } catch (const std::bad_alloc &) {
        // tapsFor, the ring and the sums all allocate inside the try, so running out of memory
        // there leaves target null and returns false.
        target = QImage();
        return false;
    }
    return true;
}
