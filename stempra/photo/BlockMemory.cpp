/*
 * Keeps libjpeg's whole-picture coefficient arrays in one block of memory that a thread reuses.
 * keepIn swaps three hooks into the decoder's memory manager. request records each array's shape
 * in a list, and realize first lets the original realize the other arrays, then lays every
 * recorded array end to end in a KeptMemory block. access hands out row pointers into that block.
 * keepIn must come before reading coefficients, and an encoder reads the same arrays once
 * shareWith gives it the access hook.
 */
#include "photo/BlockMemory.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// clang-format off
#include <jerror.h>
// clang-format on

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

KeptMemory::~KeptMemory()
{
    std::free(m_start);
}

void *KeptMemory::get(size_t bytes)
{
    // A large enough block is reused as is, with whatever the last picture left in it.
    if (bytes <= m_length)
        return m_start;
    // The old block goes first, so the old and new blocks are never held at once.
    std::free(m_start);
    m_start = nullptr;
    m_length = 0;
    // Room for a slightly larger picture next time.
    const size_t wanted = (bytes + bytes / 8 + Huge - 1) / Huge * Huge;
    m_start = std::aligned_alloc(Huge, wanted);
    if (!m_start)
        return nullptr;
#ifdef Q_OS_LINUX
    madvise(m_start, wanted, MADV_HUGEPAGE); // a hint; fine if refused
#endif
    m_length = wanted;
    return m_start;
}

void KeptMemory::trim(size_t most)
{
    // Memory of at most most bytes is kept for the next picture.
    if (m_length <= most)
        return;
    std::free(m_start);
    m_start = nullptr;
    m_length = 0;
}

struct BlockArrays::Array
{
    JDIMENSION blocksPerRow;
    JDIMENSION rows;
    bool zero;
    JBLOCKROW *rowStarts;
    Array *next;
};

struct BlockArrayHooks
{
    static BlockArrays *keeperOf(j_common_ptr c)
    {
        return static_cast<BlockArrays *>(c->client_data);
    }

    static jvirt_barray_ptr request(j_common_ptr c, int pool, boolean preZero,
                                    JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION)
    {
        // Only arrays that live as long as the image can sit in the kept block.
        if (pool != JPOOL_IMAGE)
            ERREXIT1(c, JERR_BAD_POOL_ID, pool);
        // The descriptor comes from libjpeg's image pool and goes with it; it joins the front of
        // the list.
        auto *a = static_cast<BlockArrays::Array *>(
            c->mem->alloc_small(c, JPOOL_IMAGE, sizeof(BlockArrays::Array)));
        BlockArrays *keeper = keeperOf(c);
        *a = BlockArrays::Array{blocksPerRow, rows, preZero != 0, nullptr, keeper->m_first};
        keeper->m_first = a;
        return reinterpret_cast<jvirt_barray_ptr>(a);
    }

    static size_t arrayBytes(const BlockArrays::Array &a)
    {
        const size_t bytes = size_t(a.blocksPerRow) * a.rows * sizeof(JBLOCK);
        // Rounds each array up to a multiple of 64 bytes, so the next array starts 64-byte
        // aligned.
        return (bytes + 63) / 64 * 64;
    }

    static void realize(j_common_ptr c)
    {
        BlockArrays *keeper = keeperOf(c);
        // Arrays other than coefficient blocks are still realised by libjpeg's original function.
        keeper->m_realizeOthers(c);
        size_t total = 0;
        for (BlockArrays::Array *a = keeper->m_first; a; a = a->next)
            total += arrayBytes(*a);
        auto *base = static_cast<char *>(keeper->m_memory->get(total));
        // Failure leaves through libjpeg's error exit, as its own allocators do.
        if (!base)
            ERREXIT1(c, JERR_OUT_OF_MEMORY, 10);
        for (BlockArrays::Array *a = keeper->m_first; a; a = a->next) {
            a->rowStarts = static_cast<JBLOCKROW *>(c->mem->alloc_small(
                c, JPOOL_IMAGE, std::max<size_t>(1, a->rows) * sizeof(JBLOCKROW)));
            const size_t rowBytes = size_t(a->blocksPerRow) * sizeof(JBLOCK);
            for (JDIMENSION r = 0; r < a->rows; ++r)
                a->rowStarts[r] = reinterpret_cast<JBLOCKROW>(base + r * rowBytes);
            // The block may hold the last picture's coefficients, so an array that asked for zeros
            // is cleared.
            if (a->zero)
                std::memset(base, 0, rowBytes * a->rows);
            base += arrayBytes(*a);
        }
    }

    static JBLOCKARRAY access(j_common_ptr c, jvirt_barray_ptr array, JDIMENSION start,
                              JDIMENSION count, boolean)
    {
        auto *a = reinterpret_cast<BlockArrays::Array *>(array);
        // Refuses unrealised arrays, ranges past the last row, and a start plus count that wraps
        // around.
        if (!a->rowStarts || start + count > a->rows || start + count < start)
            ERREXIT(c, JERR_BAD_VIRTUAL_ACCESS);
        return a->rowStarts + start;
    }
};

void BlockArrays::keepIn(jpeg_decompress_struct &in, KeptMemory &memory)
{
    m_memory = &memory;
    in.client_data = this;
    m_realizeOthers = in.mem->realize_virt_arrays;
    in.mem->request_virt_barray = BlockArrayHooks::request;
    in.mem->realize_virt_arrays = BlockArrayHooks::realize;
    in.mem->access_virt_barray = BlockArrayHooks::access;
}

void BlockArrays::shareWith(jpeg_compress_struct &out)
{
    // The encoder only reads the arrays; the decoder's memory manager still owns them.
    out.mem->access_virt_barray = BlockArrayHooks::access;
}

JBLOCKROW BlockArrays::row(jvirt_barray_ptr array, int row)
{
    return reinterpret_cast<const Array *>(array)->rowStarts[row];
}
