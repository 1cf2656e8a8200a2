#include "platform/JpegMarkers.h"

#include <cstring>

namespace {

constexpr uchar Sos = 0xDA;
constexpr uchar Eoi = 0xD9;
constexpr uchar App14 = 0xEE;

bool standalone(uchar marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Walks the segments before the first scan. Returns the offset of the first
// scan's marker, or -1 when the stream ends or breaks before it; visit sees
// each segment's marker and its payload.
template <typename Visit> qint64 walkHeader(const uchar *data, qint64 size, Visit visit)
{
    qint64 pos = 2; // past SOI
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) {
            ++pos; // stray bytes between segments, skipped as the decoder does
            continue;
        }
        while (pos + 1 < size && data[pos + 1] == 0xFF)
            ++pos; // fill bytes
        if (pos + 1 >= size)
            return -1;
        const uchar marker = data[pos + 1];
        if (marker == Sos)
            return pos;
        if (marker == Eoi)
            return -1;
        if (standalone(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= size)
            return -1;
        const qint64 length = (qint64(data[pos + 2]) << 8) | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            return -1;
        visit(marker, data + pos + 4, length - 2);
        pos += 2 + length;
    }
    return -1;
}

} // namespace

namespace JpegMarkers {

bool hasAdobeSegment(const uchar *data, qint64 size)
{
    bool found = false;
    walkHeader(data, size, [&](uchar marker, const uchar *payload, qint64 length) {
        if (marker == App14 && length >= 12 && std::memcmp(payload, "Adobe", 5) == 0)
            found = true;
    });
    return found;
}

bool hasEndAfterScan(const uchar *data, qint64 size)
{
    const qint64 scan = walkHeader(data, size, [](uchar, const uchar *, qint64) {});
    if (scan < 0)
        return false;
    // Entropy-coded data never holds FF D9 (a data FF is followed by 00), so
    // the first one after the scan header is the real end, wherever it sits.
    for (qint64 i = scan + 2; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] == Eoi)
            return true;
    return false;
}

} // namespace JpegMarkers
