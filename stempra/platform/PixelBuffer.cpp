/*
 * Allocates RGB32 pixel buffers for QImage. On Linux, a buffer of 4 MiB or more is mapped
 * anonymously, aligned to a 2 MiB boundary, with huge pages requested; its size is a whole number
 * of huge pages. The QImage owns that mapping and releases it through unmap when the image data
 * goes away. Smaller buffers, and other systems, use QImage's own allocator. For example, 1920 ×
 * 1080 gives 7680 bytes a line and 8294400 bytes in all, which rounds up to four huge pages
 * (8388608 bytes).
 */
#include "platform/PixelBuffer.h"

#ifdef Q_OS_LINUX
#include <cstdint>
#include <sys/mman.h>
#endif

namespace PixelBuffer {

#ifdef Q_OS_LINUX
namespace {

// The size and alignment unit of a huge-paged buffer.
constexpr size_t HugePage = 2 * 1024 * 1024;
// Below this the ordinary allocator is quick enough.
constexpr qsizetype HugeFrom = 4 * 1024 * 1024;

// The address and length that unmap must give back to munmap.
struct Mapping
{
    void *start;
    size_t length;
};

void unmap(void *info)
{
    auto *m = static_cast<Mapping *>(info);
    munmap(m->start, m->length);
    delete m;
}

QImage hugePaged(int width, int height, qsizetype bytesPerLine, qsizetype bytes)
{
    // Rounds bytes up to whole huge pages; 8294400 bytes becomes 4 × 2097152.
    const size_t length = (size_t(bytes) + HugePage - 1) / HugePage * HugePage;
    // Map one page more than needed, then keep the aligned middle.
    void *raw = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return QImage();
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    // The first 2 MiB boundary at or after base; the extra page mapped ensures length bytes still
    // fit after it.
    const std::uintptr_t start = (base + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (start > base)
        munmap(raw, start - base);
    // What lies past the aligned block: HugePage - (start - base) bytes, or a whole page when base
    // was already aligned.
    if (const size_t tail = base + length + HugePage - (start + length))
        munmap(reinterpret_cast<void *>(start + length), tail);
    void *pixels = reinterpret_cast<void *>(start);
    madvise(pixels, length, MADV_HUGEPAGE); // a hint; fine if refused

    // Passed with unmap to QImage, so that releasing the image unmaps the block and deletes this
    // record.
    auto *info = new Mapping{pixels, length};
    QImage image(static_cast<uchar *>(pixels), width, height, bytesPerLine, QImage::Format_RGB32,
                 unmap, info);
    // A null image does not hold the mapping, so the mapping and its record are released here.
    if (image.isNull())
        unmap(info);
    return image;
}

} // namespace
#endif

QImage rgb32(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
#ifdef Q_OS_LINUX
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const qsizetype bytes = bytesPerLine * height;
    if (bytes >= HugeFrom)
        return hugePaged(width, height, bytesPerLine, bytes);
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

} // namespace PixelBuffer
