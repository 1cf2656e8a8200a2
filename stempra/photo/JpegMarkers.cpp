#include "photo/JpegMarkers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uchar Sos = 0xDA;
constexpr uchar Eoi = 0xD9;
constexpr uchar App1 = 0xE1;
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

// Reads tag 0x0112 from the first directory of a TIFF block; every offset
// is checked against the block, so a hostile one only yields 1.
int tiffOrientation(const uchar *tiff, qint64 size)
{
    if (size < 8)
        return 1;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return 1;
    auto u16 = [&](qint64 at) -> uint {
        return little ? tiff[at] | uint(tiff[at + 1]) << 8 : uint(tiff[at]) << 8 | tiff[at + 1];
    };
    auto u32 = [&](qint64 at) -> quint32 {
        return little ? u16(at) | quint32(u16(at + 2)) << 16 : quint32(u16(at)) << 16 | u16(at + 2);
    };
    if (u16(2) != 42)
        return 1;
    const qint64 directory = u32(4);
    if (directory < 8 || directory + 2 > size)
        return 1;
    const uint entries = u16(directory);
    for (uint i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * qint64(i);
        if (entry + 12 > size)
            return 1;
        if (u16(entry) != 0x0112)
            continue;
        constexpr uint Short = 3;
        const uint value = u16(entry + 8);
        return u16(entry + 2) == Short && u32(entry + 4) >= 1 && value >= 1 && value <= 8
                   ? int(value)
                   : 1;
    }
    return 1;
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

int exifOrientation(const uchar *data, qint64 size)
{
    int orientation = 0;
    walkHeader(data, size, [&](uchar marker, const uchar *payload, qint64 length) {
        // Only the first Exif segment counts, as in every viewer.
        if (orientation == 0 && marker == App1 && length >= 6 &&
            std::memcmp(payload, "Exif\0\0", 6) == 0)
            orientation = tiffOrientation(payload + 6, length - 6);
    });
    return orientation == 0 ? 1 : orientation;
}

qint64 leastScanBytes(const uchar *data, qint64 size)
{
    qint64 least = 0;
    bool frameSeen = false;
    const qint64 scan =
        walkHeader(data, size, [&](uchar marker, const uchar *payload, qint64 length) {
            // Frame headers are C0 to CF but for C4 (Huffman tables), C8
            // (reserved) and CC (arithmetic conditioning).
            if (frameSeen || marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 ||
                marker == 0xCC)
                return;
            frameSeen = true;
            const bool arithmetic = marker >= 0xC9;
            if (arithmetic || length < 6)
                return;
            const qint64 height = qint64(payload[1]) << 8 | payload[2];
            const qint64 width = qint64(payload[3]) << 8 | payload[4];
            const int components = payload[5];
            if (components == 0 || length < 6 + 3 * components)
                return;
            int hMax = 1, vMax = 1;
            for (int c = 0; c < components; ++c) {
                hMax = std::max(hMax, payload[7 + 3 * c] >> 4);
                vMax = std::max(vMax, payload[7 + 3 * c] & 15);
            }
            qint64 fewest = -1;
            for (int c = 0; c < components; ++c) {
                const int h = std::max(1, payload[7 + 3 * c] >> 4);
                const int v = std::max(1, payload[7 + 3 * c] & 15);
                const qint64 columns = ((width * h + hMax - 1) / hMax + 7) / 8;
                const qint64 rows = ((height * v + vMax - 1) / vMax + 7) / 8;
                if (fewest < 0 || columns * rows < fewest)
                    fewest = columns * rows;
            }
            least = fewest / 8;
        });
    return scan < 0 ? -1 : least;
}

qint64 scanBytes(const uchar *data, qint64 size)
{
    const qint64 scan = walkHeader(data, size, [](uchar, const uchar *, qint64) {});
    return scan < 0 ? 0 : size - scan;
}

} // namespace JpegMarkers
