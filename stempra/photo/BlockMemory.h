#pragma once

#include <cstddef>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// Memory a thread keeps for the coefficients of the next picture.
// The coefficients of a 12-megapixel photograph take 36 to 72 MB. Having
// the system clear that much fresh memory for every file costs more than the
// entropy coding itself, so each thread keeps its block memory for the next.
class KeptMemory
{
public:
    KeptMemory() = default;
    KeptMemory(const KeptMemory &) = delete;
    KeptMemory &operator=(const KeptMemory &) = delete;
    ~KeptMemory();

    // At least bytes, aligned for huge pages; null when memory runs out.
    void *get(size_t bytes);
    // Gives the memory back when it holds more than most bytes.
    void trim(size_t most);
    size_t size() const { return m_length; }

private:
    static constexpr size_t Huge = 2 * 1024 * 1024;
    void *m_start = nullptr;
    size_t m_length = 0;
};

// libjpeg asks its memory manager for whole-picture block arrays; these
// hooks take the manager's place for them, so that both the decoder that
// fills the arrays and the encoder that reads them use the kept memory.
class BlockArrays
{
public:
    // Before jpeg_read_coefficients on in; the arrays live in memory until
    // in is destroyed.
    void keepIn(jpeg_decompress_struct &in, KeptMemory &memory);
    // Lets an encoder read arrays made so.
    static void shareWith(jpeg_compress_struct &out);
    // One row of blocks of an array made so.
    static JBLOCKROW row(jvirt_barray_ptr array, int row);

    struct Array;

private:
    friend struct BlockArrayHooks;
    Array *m_first = nullptr;
    KeptMemory *m_memory = nullptr;
    void (*m_realizeOthers)(j_common_ptr) = nullptr;
};
