#pragma once

#include <QtGlobal>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// The 8x8 DCT between samples and quantised coefficients, in floating point.
namespace BlockTransform {

constexpr int Block = 8;

// A sample value rounded into 0..255.
inline int toByte(float v)
{
    return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5f);
}

// Dequantised coefficients (natural order) to samples, stored with a row
// stride.
void inverse(const JCOEF *coef, const UINT16 *quant, uchar *out, int stride);

// Samples (0..255, 64 in a row) to quantised coefficients. Every entry of
// quant must be at least 1.
void forward(const float *samples, const UINT16 *quant, JCOEF *coef);

} // namespace BlockTransform
