#pragma once

#include <QtGlobal>

// What a batch may hold at once: how much memory the process may use, what
// one worker holds for a picture, and what a worker keeps between pictures.
// The worker cap and the buffers' release go by the same numbers.
namespace MemoryBudget {

// The machine's physical memory, or its container's limit when that is
// lower. 0 when unknown.
qint64 usableBytes();


// What one worker holds at its worst for a picture of pixels: the decoded
// picture, the framed copy, the encoder's buffer and the file read in; for a
// faithful copy, the coded copy besides the source's fileBytes.
qint64 workerBytes(qint64 pixels, bool framed, bool faithful, qint64 fileBytes);

// The same for a copy made smaller: the picture decoded at decodedPixels
// (already reduced by the decoder), made outputPixels, and the encoder's
// buffer and the frame at that size; the file read in is fileBytes.
qint64 resizedWorkerBytes(qint64 decodedPixels, qint64 outputPixels, bool framed,
                          qint64 fileBytes);

// How many workers may each hold perWorker bytes at once: at most wanted, at
// least one, together within a quarter of memoryBytes (0: unknown, no cap).
int workerCap(int wanted, qint64 memoryBytes, qint64 perWorker);

} // namespace MemoryBudget
