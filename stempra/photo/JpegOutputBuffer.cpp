/*
 * Serves libjpeg as a destination manager over one heap block that outlives each encode. receive
 * installs the three callbacks, start hands out the whole current capacity, grow doubles it when
 * libjpeg fills it, and end records how many bytes were written.
 */
#include "photo/JpegOutputBuffer.h"

#include <cstdlib>

// clang-format off
#include <jerror.h>
// clang-format on

JpegOutputBuffer::~JpegOutputBuffer()
{
    std::free(m_data);
}

bool JpegOutputBuffer::reserve(size_t bytes)
{
    if (bytes <= m_capacity)
        return true;
    auto *grown = static_cast<uchar *>(std::realloc(m_data, bytes));
    if (!grown)
        return false;
    m_data = grown;
    m_capacity = bytes;
    return true;
}

void JpegOutputBuffer::trim(size_t most)
{
    // A block no larger than most is kept; a bigger one is freed whole rather than shrunk, so the
    // next encode regrows from zero.
    if (m_capacity <= most)
        return;
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_size = 0;
}

void JpegOutputBuffer::receive(jpeg_compress_struct &out)
{
    m_size = 0;
    m_destination.buffer = this;
    m_destination.pub.init_destination = start;
    m_destination.pub.empty_output_buffer = grow;
    m_destination.pub.term_destination = end;
    out.dest = &m_destination.pub;
}

void JpegOutputBuffer::start(j_compress_ptr c)
{
    // The cast holds because pub is Destination's first member and receive set c->dest to its
    // address.
    auto *d = reinterpret_cast<Destination *>(c->dest);
    d->pub.next_output_byte = d->buffer->m_data;
    d->pub.free_in_buffer = d->buffer->m_capacity;
}

boolean JpegOutputBuffer::grow(j_compress_ptr c)
{
    auto *d = reinterpret_cast<Destination *>(c->dest);
    const size_t used = d->buffer->m_capacity;
    if (!d->buffer->reserve(used * 2))
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 11);
    d->pub.next_output_byte = d->buffer->m_data + used;
    d->pub.free_in_buffer = d->buffer->m_capacity - used;
    return TRUE;
}

void JpegOutputBuffer::end(j_compress_ptr c)
{
    auto *d = reinterpret_cast<Destination *>(c->dest);
    d->buffer->m_size = d->buffer->m_capacity - d->pub.free_in_buffer;
}
