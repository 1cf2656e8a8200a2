#include "signing/MemoryBudget.h"

#include <QFile>

#include <algorithm>
#include <unistd.h>

namespace {

// A cgroup limit file holds a number of bytes, or "max" for none.
qint64 limitIn(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 bytes = file.readLine().trimmed().toLongLong(&ok);
    return ok && bytes > 0 ? bytes : 0;
}

} // namespace

namespace MemoryBudget {

qint64 usableBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    qint64 bytes = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
    for (const char *path :
         {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        const qint64 limit = limitIn(path);
        if (limit > 0 && (bytes == 0 || limit < bytes))
            bytes = limit;
    }
    return bytes;
}

qint64 workerBytes(qint64 pixels, bool framed, bool faithful, qint64 fileBytes)
{
    // 4 bytes a pixel each: the picture, the encoder's worst case and the
    // file read in; the frame's canvas besides.
    const qint64 perPixel = framed ? 16 : 12;
    qint64 bytes = std::max<qint64>(pixels, 0) * perPixel + 8 * 1024 * 1024;
    // The source's bytes are the file read in; its coded copy is not.
    if (faithful)
        bytes += std::max<qint64>(fileBytes, 0);
    return bytes;
}

qint64 resizedWorkerBytes(qint64 decodedPixels, qint64 outputPixels, bool framed,
                          qint64 fileBytes)
{
    // 4 bytes a pixel each: the decoded picture; the smaller one, the
    // encoder's worst case and the frame's canvas at the copy's size.
    const qint64 outputCopies = framed ? 3 : 2;
    return std::max<qint64>(decodedPixels, 0) * 4 +
           std::max<qint64>(outputPixels, 0) * 4 * outputCopies + std::max<qint64>(fileBytes, 0) +
           8 * 1024 * 1024;
}

int workerCap(int wanted, qint64 memoryBytes, qint64 perWorker)
{
    wanted = std::max(wanted, 1);
    if (memoryBytes <= 0 || perWorker <= 0)
        return wanted;
    const qint64 fit = memoryBytes / 4 / perWorker;
    return int(std::clamp<qint64>(fit, 1, wanted));
}

} // namespace MemoryBudget
