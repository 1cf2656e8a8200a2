#pragma once

#include <QtGlobal>

#include <cstddef>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// Where an encoder writes: memory grown as needed and kept for the next
// picture, so that a batch does not have fresh memory cleared per file.
class JpegOutputBuffer
{
public:
    JpegOutputBuffer() = default;
    JpegOutputBuffer(const JpegOutputBuffer &) = delete;
    JpegOutputBuffer &operator=(const JpegOutputBuffer &) = delete;
    ~JpegOutputBuffer();

    // Room for at least bytes; false when memory runs out.
    bool reserve(size_t bytes);
    // Gives the memory back when it holds more than most bytes.
    void trim(size_t most);
    // Makes out write here, from the start.
    void receive(jpeg_compress_struct &out);

    const uchar *data() const { return m_data; }
    // What the last encoder wrote.
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }

private:
    struct Destination
    {
        jpeg_destination_mgr pub;
        JpegOutputBuffer *buffer;
    };
    static void start(j_compress_ptr c);
    static boolean grow(j_compress_ptr c);
    static void end(j_compress_ptr c);

    uchar *m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
    Destination m_destination{};
};
