/*
 * Rewrites a Photoshop image-resource block for a copied picture. edited walks the resources in
 * order, copies each kept one byte for byte, and drops the thumbnails and, when dropGps is set,
 * the EXIF and XMP copies. It rebuilds the IPTC resource through withCopyright, which walks the
 * IPTC datasets the same way and slips the new ones into record and number order. Both walks stop
 * at the first entry that cannot be parsed, and non-zero leftovers set damaged when it is not
 * null.
 */
#include "photo/PhotoshopResources.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint Iptc = 0x0404, OldThumbnail = 0x0409, Thumbnail = 0x040C;
constexpr uint ExifData1 = 0x0422, ExifData3 = 0x0423, Xmp = 0x0424;
constexpr int CopyrightBytes = 128; // IPTC's limit for 2:116

uint be16(const uchar *d)
{
    return uint(d[0]) << 8 | d[1];
}
quint32 be32(const uchar *d)
{
    return quint32(be16(d)) << 16 | be16(d + 2);
}

bool knownSignature(const uchar *d)
{
    // Only these signatures are read as resource headers; any other ends the walk in edited.
    for (const char *s : {"8BIM", "PHUT", "DCSR", "AgHg", "MeSa"})
        if (std::memcmp(d, s, 4) == 0)
            return true;
    return false;
}

bool allZero(const uchar *d, qint64 size)
{
    return std::all_of(d, d + size, [](uchar c) { return c == 0; });
}

// IPTC field text cut on a character boundary.
QByteArray cut(const QByteArray &utf8, qsizetype maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype end = maxBytes;
    // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a lead byte: with
    // maxBytes 128 and a two-byte character at 127–128, end stops at 127.
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

QByteArray dataset(uint record, uint number, const QByteArray &value)
{
    QByteArray d;
    // Tag marker, record, number, then a two-byte big-endian length, never the extended form.
    d += char(0x1C);
    d += char(record);
    d += char(number);
    d += char(value.size() >> 8);
    d += char(value.size() & 0xFF);
    return d + value;
}

// The IPTC datasets with the copyright replaced; every other dataset keeps
// its bytes, so that no time gains a zone it never had.
QByteArray withCopyright(const QByteArray &iptc, const QByteArray &copyright, bool *damaged)
{
    const auto *d = reinterpret_cast<const uchar *>(iptc.constData());
    const qint64 size = iptc.size();
    const bool ascii =
        std::all_of(copyright.begin(), copyright.end(), [](char c) { return uchar(c) < 0x80; });
    struct Insert
    {
        uint record, number;
        QByteArray bytes;
        bool done;
    } inserts[] = {
        {1, 90, ascii ? QByteArray() : dataset(1, 90, "\x1b%G"), ascii}, // UTF-8
        {2, 116, dataset(2, 116, cut(copyright, CopyrightBytes)), false},
    };
    QByteArray out;
    qint64 pos = 0;
    while (pos + 5 <= size && d[pos] == 0x1C) {
        const uint record = d[pos + 1], number = d[pos + 2];
        qint64 header = 5, length = be16(d + pos + 3);
        // High bit set marks an extended length: the low 15 bits count the length bytes that
        // follow, at most four accepted here.
        if (length & 0x8000) {
            const qint64 digits = length & 0x7FFF;
            if (digits > 4 || pos + 5 + digits > size)
                break;
            length = 0;
            for (qint64 i = 0; i < digits; ++i)
                length = length << 8 | d[pos + 5 + i];
            header += digits;
        }
        if (pos + header + length > size)
            break;
        for (Insert &in : inserts)
            if (!in.done && (record > in.record || (record == in.record && number > in.number))) {
                out += in.bytes;
                in.done = true;
            }
        // An existing 2:116 always gives way; an existing 1:90 gives way only when a UTF-8 one is
        // inserted.
        const bool replaced =
            (record == 2 && number == 116) || (!ascii && record == 1 && number == 90);
        if (!replaced)
            out.append(iptc.constData() + pos, header + length);
        pos += header + length;
    }
    // Bytes after the last whole dataset count as damage unless they are all zero padding.
    if (!allZero(d + pos, size - pos) && damaged)
        *damaged = true;
    for (Insert &in : inserts)
        if (!in.done)
            out += in.bytes;
    return out;
}

QByteArray resource(uint id, const QByteArray &data)
{
    QByteArray r("8BIM", 4);
    r += char(id >> 8);
    r += char(id & 0xFF);
    r += QByteArray(2, '\0'); // no name
    const quint32 size = quint32(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        r += char(size >> shift);
    r += data;
    if (data.size() & 1)
        r += '\0';
    return r;
}

} // namespace

QByteArray PhotoshopResources::edited(const QByteArray &resources, const Edit &edit, bool *damaged)
{
    const auto *d = reinterpret_cast<const uchar *>(resources.constData());
    const qint64 size = resources.size();
    QByteArray out;
    bool iptcWritten = false;
    qint64 pos = 0;
    while (pos + 12 <= size && knownSignature(d + pos)) {
        const uint id = be16(d + pos + 4);
        // Pascal name of length byte plus text, padded to an even total; an empty name takes 2
        // bytes, so size sits at pos+8 and data at pos+12, the 12-byte minimum above.
        const qint64 name = 1 + d[pos + 6];
        const qint64 sizeAt = pos + 6 + name + (name & 1);
        if (sizeAt + 4 > size)
            break;
        const qint64 dataAt = sizeAt + 4, dataSize = be32(d + sizeAt);
        if (dataSize > size - dataAt)
            break;
        // Clamped so a last resource lacking its pad byte is still copied whole.
        const qint64 end = std::min(size, dataAt + dataSize + (dataSize & 1));
        const bool dropped = id == OldThumbnail || id == Thumbnail ||
                             (edit.dropGps && (id == ExifData1 || id == ExifData3 || id == Xmp));
        if (id == Iptc && !edit.copyright.isEmpty()) {
            if (!iptcWritten)
                out += resource(
                    Iptc, withCopyright(resources.mid(dataAt, dataSize), edit.copyright, damaged));
            iptcWritten = true;
        } else if (!dropped) {
            out.append(resources.constData() + pos, end - pos);
        }
        pos = end;
    }
    if (!allZero(d + pos, size - pos) && damaged)
        *damaged = true;
    // No IPTC was found, so one is built from the inserted datasets alone; nothing is read, hence
    // no damaged flag.
    if (!edit.copyright.isEmpty() && !iptcWritten)
        out += resource(Iptc, withCopyright({}, edit.copyright, nullptr));
    return out;
}
