#include "photo/PixelBuffer.h"

#include "photo/BufferPolicy.h"

#ifdef Q_OS_LINUX
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <utility>
#endif

namespace PixelBuffer {

#ifdef Q_OS_LINUX
namespace {

constexpr size_t HugePage = 2 * 1024 * 1024;
// Below this the ordinary allocator is quick enough.
constexpr qsizetype HugeFrom = 4 * 1024 * 1024;

struct Mapping
{
    void *start;
    size_t length;
};

// The last picture let go is kept for the next one of about its size: a
// batch or the save preview then decodes into memory that is already in
// place instead of having the system clear 48 MB afresh for every file.
constexpr size_t SpareAtMost = size_t(BufferPolicy::PictureBytes);
std::mutex spareMutex;
Mapping *spare = nullptr;

void unmap(Mapping *m)
{
    munmap(m->start, m->length);
    delete m;
}

void release(void *info)
{
    auto *m = static_cast<Mapping *>(info);
    if (m->length <= SpareAtMost) {
        const std::lock_guard lock(spareMutex);
        std::swap(m, spare);
    }
    if (m)
        unmap(m);
}

Mapping *takeSpare(size_t length)
{
    const std::lock_guard lock(spareMutex);
    if (!spare || spare->length < length || spare->length > length + length / 4)
        return nullptr;
    return std::exchange(spare, nullptr);
}

Mapping *map(size_t length)
{
    // Map one page more than needed, then keep the aligned middle.
    void *raw = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (base + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (start > base)
        munmap(raw, start - base);
    if (const size_t tail = base + length + HugePage - (start + length))
        munmap(reinterpret_cast<void *>(start + length), tail);
    void *pixels = reinterpret_cast<void *>(start);
    madvise(pixels, length, MADV_HUGEPAGE); // a hint; fine if refused
    return new Mapping{pixels, length};
}

QImage hugePaged(int width, int height, qsizetype bytesPerLine, qsizetype bytes)
{
    const size_t length = (size_t(bytes) + HugePage - 1) / HugePage * HugePage;
    Mapping *m = takeSpare(length);
    if (!m)
        m = map(length);
    if (!m)
        return QImage();
    QImage image(static_cast<uchar *>(m->start), width, height, bytesPerLine, QImage::Format_RGB32,
                 release, m);
    if (image.isNull())
        unmap(m);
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
