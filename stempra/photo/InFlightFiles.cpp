/*
 * Keeps a fixed table of path slots that a signal handler can walk. Each slot is claimed by an
 * atomic compare-exchange from Free to Filling, filled with a path, and then marked Held.
 * removeAll only reads Held slots and calls unlink, and takes no locks. Paths are read from the
 * /proc/self/fd link of the file or folder.
 */
#include "photo/InFlightFiles.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int SlotCount = 256; // far more than there are workers
constexpr int PathBytes = 4096;

enum State : int
{
    Free,
    Filling,
    Held
};

struct Slot
{
    std::atomic<int> state{Free};
    char path[PathBytes];
};

Slot slots[SlotCount];

} // namespace

namespace {

int holdPath(const char *path, size_t length)
{
    for (int i = 0; i < SlotCount; ++i) {
        int expected = Free;
        // While the slot is Filling, removeAll skips it, so a half-copied path is never unlinked.
        if (slots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(slots[i].path, path, length);
            slots[i].path[length] = '\0';
            slots[i].state.store(Held);
            return i;
        }
    }
    // A full table gives -1, just like a nameless file.
    return -1;
}

} // namespace

int InFlightFiles::holdName(int dirFd, const char *name)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
    char target[PathBytes];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    const size_t nameLength = std::strlen(name);
    // The check leaves room for the added '/' and the terminating NUL within PathBytes.
    if (n <= 0 || size_t(n) + 1 + nameLength >= PathBytes)
        return -1;
    target[n] = '/';
    std::memcpy(target + n + 1, name, nameLength);
    return holdPath(target, size_t(n) + 1 + nameLength);
}

int InFlightFiles::hold(int fd)
{
    if (fd < 0)
        return -1;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PathBytes];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return -1;
    target[n] = '\0';
    // An unnamed temporary shows as "/dir/#123 (deleted)".
    static const char deleted[] = " (deleted)";
    const size_t tail = sizeof deleted - 1;
    // A deleted file has no name left to unlink.
    if (size_t(n) >= tail && std::memcmp(target + n - tail, deleted, tail) == 0)
        return -1;
    return holdPath(target, size_t(n));
}

void InFlightFiles::release(int slot)
{
    if (slot >= 0 && slot < SlotCount)
        slots[slot].state.store(Free);
}

void InFlightFiles::removeAll()
{
    for (Slot &s : slots)
        if (s.state.load() == Held)
            unlink(s.path);
}
