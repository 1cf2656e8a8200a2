#pragma once

#include <QtGlobal>

// What a thread keeps of its buffers from one picture to the next, for every
// buffer alike. Keeping them lets a batch decode and code picture after
// picture into memory already in place; but one huge file must not leave its
// memory behind for the rest of a run. So a buffer stays while it is no
// larger than a usual photograph needs, and is given back once its picture
// is done otherwise. The memory budget counts with the same figures.
namespace BufferPolicy {

// The largest photograph whose buffers stay: 40 megapixels.
inline constexpr qint64 UsualPixels = 40'000'000;

// What such a photograph needs, buffer by buffer.
inline constexpr qint64 PictureBytes = 4 * UsualPixels;      // decoded, RGB32
inline constexpr qint64 CoefficientBytes = 3 * UsualPixels;  // 4:2:0, 2 bytes a sample
inline constexpr qint64 CodedBytes = 32LL * 1024 * 1024;     // a JPEG file, read or written
inline constexpr qint64 EncoderBytes = 6 * UsualPixels;      // TurboJPEG's 4:4:4 worst case

// Whether a buffer of capacity bytes stays for the next picture.
constexpr bool keeps(qint64 capacity, qint64 most)
{
    return capacity <= most;
}

} // namespace BufferPolicy
