#pragma once

#include <QImage>

// Fresh RGB32 pictures for the decoder. Large ones are backed by huge pages
// where the system offers them: on some machines touching a new 48 MB
// picture page by page costs more than decoding a photograph into it. The
// memory of the last large picture released is kept for the next one.
namespace PixelBuffer {
// A null image when the memory cannot be had.
QImage rgb32(int width, int height);
} // namespace PixelBuffer
