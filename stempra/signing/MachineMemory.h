#pragma once

#include <QtGlobal>

// How much memory this process may use: the machine's physical memory, or
// its container's limit when that is lower. 0 when unknown.
namespace MachineMemory {
qint64 usableBytes();
} // namespace MachineMemory
