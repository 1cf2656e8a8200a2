/*
 * Hands out new pictures unless a limit shared across threads forbids them; a negative limit, the
 * default, means no limit.
 */
#include "render/ImageAllocation.h"

#include <atomic>

namespace {

// Batch workers allocate from several threads.
std::atomic<qint64> allocationLimit{-1};

} // namespace

QImage allocateImage(const QSize &size, QImage::Format format)
{
    const qint64 limit = allocationLimit.load(std::memory_order_relaxed);
    // The needed bytes are width times height times bits per pixel over eight: 1000x1000 RGB32
    // needs 4,000,000.
    if (limit >= 0 &&
        qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8 >
            limit)
        return QImage();
    return QImage(size, format);
}

void setImageAllocationLimit(qint64 bytes)
{
    allocationLimit.store(bytes, std::memory_order_relaxed);
}
