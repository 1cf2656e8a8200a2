/*
 * Finds how much memory this process may use: the physical memory reported by sysconf, lowered by
 * any cgroup v2 or v1 limit. The smallest positive value wins, and the result is 0 when none of
 * them is known.
 */
#include "signing/MachineMemory.h"

#include <QFile>

#include <unistd.h>

namespace {

// A cgroup limit file holds a number of bytes, or "max" for none.
qint64 limitIn(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // A missing file, or "max", gives 0, which the caller treats as no limit.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 bytes = file.readLine().trimmed().toLongLong(&ok);
    return ok && bytes > 0 ? bytes : 0;
}

} // namespace

qint64 MachineMemory::usableBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    qint64 bytes = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
    for (const char *path :
         {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        const qint64 limit = limitIn(path);
        // For example, a 16 GiB machine with a 4 GiB cgroup limit gives 4 GiB.
        if (limit > 0 && (bytes == 0 || limit < bytes))
            bytes = limit;
    }
    return bytes;
}
