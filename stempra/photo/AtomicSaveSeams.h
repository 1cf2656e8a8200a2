#pragma once

#include <sys/types.h>

// The system calls AtomicSave makes where a test needs them to fail as a
// full disk or a file system without unnamed temporaries would.
namespace AtomicSave::Seams {
using OpenAt = int (*)(int dir, const char *name, int flags, mode_t mode);
using Write = ssize_t (*)(int fd, const void *data, size_t size);
extern OpenAt openAt;
extern Write write;
} // namespace AtomicSave::Seams
