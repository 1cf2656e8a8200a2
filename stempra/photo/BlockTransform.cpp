#include "photo/BlockTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace BlockTransform {

namespace {

// Rounds half away from zero, as libjpeg's quantiser does, without a call.
inline int rounded(float v)
{
    return int(v < 0 ? v - 0.5f : v + 0.5f);
}

// basis[x][u]: the orthonormal DCT-II matrix, so that the forward transform
// is B^T f B and the inverse B F B^T.
const std::array<std::array<float, Block>, Block> &basis()
{
    static const auto table = [] {
        std::array<std::array<float, Block>, Block> t{};
        for (int x = 0; x < Block; ++x)
            for (int u = 0; u < Block; ++u)
                t[x][u] = float((u == 0 ? std::sqrt(0.5) : 1.0) / 2.0 *
                                std::cos((2 * x + 1) * u * M_PI / 16.0));
        return t;
    }();
    return table;
}

} // namespace

// Dequantised coefficients to samples, stored with a row stride.
void inverse(const JCOEF *coef, const UINT16 *quant, uchar *out, int stride)
{
    bool flat = true;
    for (int i = 1; i < 64 && flat; ++i)
        flat = coef[i] == 0;
    if (flat) {
        const float dc = float(coef[0]) * quant[0] / 8.0f + 128.0f;
        const auto v = uchar(toByte(dc));
        for (int y = 0; y < Block; ++y)
            std::memset(out + y * stride, v, Block);
        return;
    }
    const auto &b = basis();
    float f[64];
    for (int i = 0; i < 64; ++i)
        f[i] = float(coef[i]) * quant[i];
    float rows[64]; // rows[v][x] = sum_u F[v][u] b[x][u]
    for (int v = 0; v < Block; ++v)
        for (int x = 0; x < Block; ++x) {
            float s = 0;
            for (int u = 0; u < Block; ++u)
                s += f[v * Block + u] * b[x][u];
            rows[v * Block + x] = s;
        }
    for (int y = 0; y < Block; ++y)
        for (int x = 0; x < Block; ++x) {
            float s = 128.0f;
            for (int v = 0; v < Block; ++v)
                s += b[y][v] * rows[v * Block + x];
            out[y * stride + x] = uchar(toByte(s));
        }
}

// Samples (0..255, 64 in a row) to quantised coefficients.
void forward(const float *samples, const UINT16 *quant, JCOEF *coef)
{
    const auto &b = basis();
    float cols[64]; // cols[y][u] = sum_x (f[y][x]-128) b[x][u]
    for (int y = 0; y < Block; ++y)
        for (int u = 0; u < Block; ++u) {
            float s = 0;
            for (int x = 0; x < Block; ++x)
                s += (samples[y * Block + x] - 128.0f) * b[x][u];
            cols[y * Block + u] = s;
        }
    for (int v = 0; v < Block; ++v)
        for (int u = 0; u < Block; ++u) {
            float s = 0;
            for (int y = 0; y < Block; ++y)
                s += b[y][v] * cols[y * Block + u];
            // Baseline Huffman codes reach 10 bits of magnitude.
            const int q = rounded(s / float(quant[v * Block + u]));
            coef[v * Block + u] = JCOEF(std::clamp(q, -1023, 1023));
        }
}

} // namespace BlockTransform
