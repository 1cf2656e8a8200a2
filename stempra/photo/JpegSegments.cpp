/*
 * Reads the marker structure of a JPEG byte range without decoding it, and writes segments. A
 * JpegSegments walker steps from just past the start marker through each segment that carries a
 * length. It stops at the first scan, an end marker, data that runs out, or an impossible length.
 * Most queries run one walker and look at its segments or the End it reached, while queries about
 * what follows the first scan search the entropy-coded bytes for markers themselves.
 */
#include "photo/JpegSegments.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace {

constexpr uchar Sos = 0xDA;
constexpr uchar Eoi = 0xD9;
constexpr uchar App1 = 0xE1;
constexpr uchar App14 = 0xEE;

// Markers without a length field: 0x01, the restart markers D0 to D7, and the start marker D8.
bool standalone(uchar marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

bool isFrame(uchar marker)
{
    // C0 to CF but for C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Reads tag 0x0112 from the first directory of a TIFF block; every offset
// is checked against the block, so a hostile one only yields 1.
int tiffOrientation(const uchar *tiff, qint64 size)
{
    // Eight bytes hold the byte-order mark, the value 42 and the first directory's offset, which
    // are read below without further checks.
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
        // Entries are 12 bytes: tag, type, count and a four-byte value field whose first two bytes
        // hold a short; with directory 8 the third entry starts at 8 + 2 + 24 = 34.
        const qint64 entry = directory + 2 + 12 * qint64(i);
        if (entry + 12 > size)
            return 1;
        if (u16(entry) != 0x0112)
            continue;
        constexpr uint Short = 3;
        const uint value = u16(entry + 8);
        // The first entry tagged 0x0112 decides: it counts only as a short with a count of at
        // least one and a value from 1 to 8.
        return u16(entry + 2) == Short && u32(entry + 4) >= 1 && value >= 1 && value <= 8
                   ? int(value)
                   : 1;
    }
    return 1;
}

} // namespace

bool JpegSegments::isJpeg(const uchar *data, qint64 size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

JpegSegments::JpegSegments(const uchar *data, qint64 size) : m_data(data), m_size(size)
{
    // A non-JPEG start ends the walk at once with position 0; otherwise it starts at 2, just past
    // the start marker.
    if (!isJpeg(data, size)) {
        m_end = End::NotJpeg;
        m_pos = 0;
    }
}

bool JpegSegments::next(Segment &segment)
{
    const uchar *d = m_data;
    while (m_end == End::None) {
        if (m_pos + 1 >= m_size) {
            m_end = End::Cut;
            break;
        }
        // Stray bytes between segments (a 0xFF 0x00 among them), and fill
        // bytes before a marker, are skipped as the decoder does.
        if (d[m_pos] != 0xFF || d[m_pos + 1] == 0x00) {
            ++m_pos;
            continue;
        }
        if (d[m_pos + 1] == 0xFF) {
            ++m_pos;
            continue;
        }
        const uchar marker = d[m_pos + 1];
        if (marker == Sos) {
            m_end = End::Scan;
            break;
        }
        if (marker == Eoi) {
            m_end = End::EndOfImage;
            break;
        }
        if (standalone(marker)) {
            m_pos += 2;
            continue;
        }
        if (m_pos + 3 >= m_size) {
            m_end = End::Cut;
            break;
        }
        const qint64 length = qint64(d[m_pos + 2]) << 8 | d[m_pos + 3];
        if (length < 2) {
            m_end = End::Broken;
            break;
        }
        // The segment spans 2 + length bytes from m_pos and must fit; FF E0 00 10 at offset 2
        // gives length 16, a 14-byte payload from offset 6, and the walk resumes at 20.
        if (length > m_size - m_pos - 2) {
            m_end = End::Cut;
            break;
        }
        segment = Segment{marker, m_pos, d + m_pos + 4, length - 2};
        m_pos += 2 + length;
        return true;
    }
    return false;
}

JpegSegments::End JpegSegments::walk(const uchar *data, qint64 size, qint64 *position)
{
    JpegSegments walker(data, size);
    Segment s;
    while (walker.next(s)) {
    }
    if (position)
        *position = walker.position();
    return walker.end();
}

bool JpegSegments::hasAdobeSegment(const uchar *data, qint64 size)
{
    JpegSegments walker(data, size);
    Segment s;
    // The payload must begin with the name's five letters and hold at least 12 bytes.
    while (walker.next(s))
        if (s.marker == App14 && s.payloadSize >= 12 && std::memcmp(s.payload, "Adobe", 5) == 0)
            return true;
    return false;
}

bool JpegSegments::hasEndAfterScan(const uchar *data, qint64 size)
{
    qint64 scan = 0;
    if (walk(data, size, &scan) != End::Scan)
        return false;
    // Entropy-coded data never holds FF D9 (a data FF is followed by 00), so
    // the first one after the scan header is the real end, wherever it sits.
    for (qint64 i = scan + 2; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] == Eoi)
            return true;
    return false;
}

Orientation JpegSegments::exifOrientation(const uchar *data, qint64 size)
{
    JpegSegments walker(data, size);
    Segment s;
    // Only the first Exif segment counts, as in every viewer.
    while (walker.next(s))
        if (s.marker == App1 && s.payloadSize >= 6 && std::memcmp(s.payload, "Exif\0\0", 6) == 0)
            return Orientation(tiffOrientation(s.payload + 6, s.payloadSize - 6));
    return Orientation();
}

bool JpegSegments::frameSize(const uchar *data, qint64 size, int *width, int *height)
{
    JpegSegments walker(data, size);
    Segment s;
    while (walker.next(s)) {
        if (!isFrame(s.marker))
            continue;
        if (s.payloadSize < 5)
            return false;
        *height = s.payload[1] << 8 | s.payload[2];
        *width = s.payload[3] << 8 | s.payload[4];
        return true;
    }
    return false;
}

qint64 JpegSegments::leastScanBytes(const uchar *data, qint64 size)
{
    qint64 least = 0;
    bool frameSeen = false;
    JpegSegments walker(data, size);
    Segment s;
    while (walker.next(s)) {
        // Only the first frame is measured; the walk still runs on so that its End can be checked.
        if (frameSeen || !isFrame(s.marker))
            continue;
        frameSeen = true;
        // C9 to CB and CD to CF are arithmetic coded, so least stays 0; C0 to C7 are Huffman
        // coded.
        const bool arithmetic = s.marker >= 0xC9;
        const uchar *payload = s.payload;
        if (arithmetic || s.payloadSize < 6)
            continue;
        const qint64 height = qint64(payload[1]) << 8 | payload[2];
        const qint64 width = qint64(payload[3]) << 8 | payload[4];
        const int components = payload[5];
        if (components == 0 || s.payloadSize < 6 + 3 * components)
            continue;
        // Sampling factors are the high and low nibbles of each component's second byte; 0 counts
        // as 1.
        int hMax = 1, vMax = 1;
        for (int c = 0; c < components; ++c) {
            hMax = std::max(hMax, payload[7 + 3 * c] >> 4);
            vMax = std::max(vMax, payload[7 + 3 * c] & 15);
        }
        qint64 fewest = -1;
        for (int c = 0; c < components; ++c) {
            const int h = std::max(1, payload[7 + 3 * c] >> 4);
            const int v = std::max(1, payload[7 + 3 * c] & 15);
            // Samples are the picture size scaled by the factor over the largest, rounded up, then
            // grouped in 8-pixel blocks rounding up: for 640×480 4:2:0, Cb has 320×240 samples, 40
            // columns, 30 rows, 1200 blocks.
            const qint64 columns = ((width * h + hMax - 1) / hMax + 7) / 8;
            const qint64 rows = ((height * v + vMax - 1) / vMax + 7) / 8;
            if (fewest < 0 || columns * rows < fewest)
                fewest = columns * rows;
        }
        // At a bit per block of the smallest component, 1200 blocks give 150 bytes.
        least = fewest / 8;
    }
    return walker.end() == End::Scan ? least : -1;
}

namespace {

// The first marker at or after from, past entropy-coded data, stuffed bytes,
// restart markers and fill; size when there is none.
qint64 nextMarker(const uchar *data, qint64 size, qint64 from)
{
    for (qint64 i = from; i + 1 < size;) {
        const void *ff = std::memchr(data + i, 0xFF, size_t(size - 1 - i));
        if (!ff)
            break;
        i = static_cast<const uchar *>(ff) - data;
        const uchar next = data[i + 1];
        // Stuffed zeros, fill and restart markers are part of entropy-coded data, so they do not
        // stop the search.
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return i;
        ++i;
    }
    return size;
}

} // namespace

bool JpegSegments::everyComponentScanned(const uchar *data, qint64 size)
{
    // One bit per identifier: set by the frame, cleared by each scan naming it.
    std::bitset<256> unscanned;
    bool frameSeen = false;
    JpegSegments walker(data, size);
    Segment s;
    while (walker.next(s)) {
        if (frameSeen || !isFrame(s.marker) || s.payloadSize < 6)
            continue;
        frameSeen = true;
        const int components = s.payload[5];
        if (s.payloadSize < 6 + 3 * components)
            return true; // the decoder refuses such a frame itself
        for (int c = 0; c < components; ++c) {
            const uchar id = s.payload[6 + 3 * c];
            if (unscanned[id])
                return false;
            unscanned.set(id);
        }
    }
    if (walker.end() != End::Scan || !frameSeen)
        return true;
    // Usually the first scan holds every component and the answer is
    // known at once; otherwise the later scans are looked for.
    for (qint64 pos = walker.position(); pos + 4 <= size && data[pos + 1] != Eoi;) {
        const qint64 length = qint64(data[pos + 2]) << 8 | data[pos + 3];
        if (data[pos + 1] == Sos && pos + 5 <= size) {
            // After the length, the count, then an identifier and tables each.
            const qint64 count = data[pos + 4];
            // An identifier is read only inside the segment's declared length and the data.
            for (qint64 i = 0; i < count && 4 + 2 * i <= length && pos + 6 + 2 * i <= size; ++i)
                unscanned.reset(data[pos + 5 + 2 * i]);
        }
        if (unscanned.none())
            return true;
        // Jumping past the segment, at least four bytes on, keeps a length below 2 from stalling;
        // nextMarker then skips the scan's entropy-coded data.
        pos = nextMarker(data, size, pos + 2 + std::max<qint64>(length, 2));
    }
    return unscanned.none();
}

qint64 JpegSegments::scanBytes(const uchar *data, qint64 size)
{
    qint64 scan = 0;
    return walk(data, size, &scan) == End::Scan ? size - scan : 0;
}

qint64 JpegSegments::embeddedPicture(const uchar *data, qint64 size)
{
    if (!isJpeg(data, size))
        return 0;
    // Strictly segment after segment, and only as many as a picture's head
    // has: chance bytes fail at once, so that a scan of a block full of
    // start markers stays linear.
    constexpr int MostSegments = 64;
    // Set once a well-formed frame header is seen; a scan before one means chance bytes.
    bool frame = false;
    qint64 pos = 2;
    for (int segments = 0; segments < MostSegments; ++segments) {
        while (pos + 1 < size && data[pos] == 0xFF && data[pos + 1] == 0xFF)
            ++pos; // fill
        if (pos + 4 > size)
            return frame ? size : 0; // a preview the block cuts short still shows the photo
        const uchar marker = data[pos + 1];
        // Stray bytes, stand-alone markers or an end marker here mean the bytes are no picture
        // head.
        if (data[pos] != 0xFF || standalone(marker) || marker == Eoi || marker == 0x00)
            return 0;
        if (marker == Sos) {
            if (!frame)
                return 0;
            // The first FF D9 after the scan's marker is the end; the returned length includes
            // those two bytes.
            for (qint64 i = pos + 2; i + 1 < size; ++i)
                if (data[i] == 0xFF && data[i + 1] == Eoi)
                    return i + 2;
            return size;
        }
        const qint64 length = qint64(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2)
            return 0;
        if (isFrame(marker) && !frame) {
            const uchar *f = data + pos + 4;
            const int components = length >= 8 && pos + 10 <= size ? f[5] : 0;
            // Accepted only with a length of exactly 8 plus 3 per component, 8-bit precision, 1, 3
            // or 4 components and a nonzero width.
            frame = length == 8 + 3 * components && f[0] == 8 &&
                    (components == 1 || components == 3 || components == 4) && (f[3] | f[4]) != 0;
            if (!frame)
                return 0;
        }
        pos += 2 + length;
    }
    return 0;
}

int JpegSegments::zeroEmbeddedPictures(uchar *data, qint64 size, const uchar *kept)
{
    int found = 0;
    for (qint64 at = 0; at + 3 <= size;) {
        const void *hit = std::memchr(data + at, 0xFF, size_t(size - at - 2));
        if (!hit)
            break;
        at = static_cast<const uchar *>(hit) - data;
        const qint64 length = data[at + 1] == 0xD8 ? embeddedPicture(data + at, size - at) : 0;
        if (length == 0) {
            ++at;
            continue;
        }
        ++found;
        // Bytes marked in kept survive inside a zeroed picture; without kept every byte is
        // cleared.
        for (qint64 i = at; i < at + length; ++i)
            if (!kept || !kept[i])
                data[i] = 0;
        at += length;
    }
    return found;
}

void JpegSegments::append(QByteArray &out, uchar marker, const QByteArray &payload)
{
    const qsizetype length = 2 + payload.size();
    out.append(char(0xFF));
    out.append(char(marker));
    out.append(char(length >> 8));
    out.append(char(length & 0xFF));
    out.append(payload);
}

bool JpegSegments::appendIcc(QByteArray &out, const QByteArray &icc)
{
    // Each chunk carries the signature, its number and the count.
    const qsizetype chunk = MaxPayload - IccSignature.size() - 2;
    // With a 12-byte signature each chunk holds 65519 profile bytes, so 100000 bytes take two
    // segments; an empty profile takes none and still returns true.
    const qsizetype count = (icc.size() + chunk - 1) / chunk;
    if (count > 255)
        return false;
    for (qsizetype i = 0; i < count; ++i)
        append(out, 0xE2, IccSignature + char(i + 1) + char(count) + icc.mid(i * chunk, chunk));
    return true;
}
