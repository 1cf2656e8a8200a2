#include "photo/ExifBlock.h"

#include "photo/JpegSegments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint Ascii = 2, Short = 3, Long = 4, Rational = 5, SubDirectory = 13;
constexpr uint OrientationTag = 0x0112, WidthTag = 0x0100, HeightTag = 0x0101;
constexpr uint ExifTag = 0x8769, GpsTag = 0x8825, InteropTag = 0xA005, CopyrightTag = 0x8298;
constexpr uint PixelXTag = 0xA002, PixelYTag = 0xA003;

// Who a byte of the block belongs to.
enum Owner : uchar
{
    Nobody = 0,
    Kept = 1,
    Gps = 2,
};

int typeSize(uint type)
{
    // Bytes per value, indexed by TIFF type code; a code past the table gives 0, which valueBytes
    // turns into -1. For example, type 5 (Rational) is 8 bytes.
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof sizes / sizeof *sizes ? sizes[type] : 0;
}

struct Tiff
{
    uchar *d;
    qint64 size;
    bool little;

    uint u16(qint64 at) const
    {
        return little ? d[at] | uint(d[at + 1]) << 8 : uint(d[at]) << 8 | d[at + 1];
    }
    quint32 u32(qint64 at) const
    {
        return little ? u16(at) | quint32(u16(at + 2)) << 16 : quint32(u16(at)) << 16 | u16(at + 2);
    }
    void put16(qint64 at, uint v)
    {
        // The low byte goes to the lower address in little-endian order, so the same call writes
        // either byte order.
        d[at + (little ? 0 : 1)] = uchar(v);
        d[at + (little ? 1 : 0)] = uchar(v >> 8);
    }
    void put32(qint64 at, quint32 v)
    {
        put16(at + (little ? 0 : 2), v & 0xFFFF);
        put16(at + (little ? 2 : 0), v >> 16);
    }
    // A directory's entries that lie inside the block, and room for its link.
    int entries(qint64 dir) const
    {
        // A directory must lie past the 8-byte header and leave room for its count and 4-byte
        // link. With size 100 and dir 50, at most (100-50-6)/12 = 3 entries fit, so a stored count
        // of 10 gives 3.
        if (dir < 8 || dir + 6 > size)
            return -1;
        return int(std::min<qint64>(u16(dir), (size - dir - 6) / 12));
    }
    static qint64 entry(qint64 dir, int i) { return dir + 2 + 12 * qint64(i); }
    qint64 find(qint64 dir, uint tag) const
    {
        const int n = entries(dir);
        for (int i = 0; i < n; ++i)
            if (u16(entry(dir, i)) == tag)
                return entry(dir, i);
        return -1;
    }
    // Bytes of an entry's value, or -1 for a type no reader knows.
    qint64 valueBytes(qint64 e) const
    {
        const int unit = typeSize(u16(e + 2));
        // Count times unit size; for example, 3 rationals take 24 bytes.
        return unit ? qint64(u32(e + 4)) * unit : -1;
    }
    // Where an entry's value lies; -1 when it is inside the entry.
    qint64 valueAt(qint64 e) const { return valueBytes(e) > 4 ? qint64(u32(e + 8)) : -1; }
    bool valueInside(qint64 e) const
    {
        const qint64 bytes = valueBytes(e);
        // Values of 4 bytes or fewer sit in the entry and always count as inside; others must
        // start past the header and end within the block.
        return bytes <= 4 || (u32(e + 8) >= 8 && u32(e + 8) + bytes <= size);
    }
    // Takes entry i out of a directory of n, its link moving up with the rest.
    void remove(qint64 dir, int i, int n)
    {
        // Moves the later entries and the link up one slot. The 12 bytes left over at the old end
        // are then zeroed. For n=3 and i=0, entries 1 and 2 move to slots 0 and 1, and the link
        // follows them.
        std::memmove(d + entry(dir, i), d + entry(dir, i + 1), size_t(12 * (n - i - 1) + 4));
        std::memset(d + entry(dir, n - 1) + 4, 0, 12);
        put16(dir, uint(n - 1));
    }
    void setNumber(qint64 e, quint32 value)
    {
        // The type stays Short only when it was Short and the value fits; otherwise it becomes
        // Long. The count becomes 1, and the whole 4-byte value field is cleared before writing.
        const bool small = u16(e + 2) == Short && value <= 0xFFFF;
        put16(e + 2, small ? Short : Long);
        put32(e + 4, 1);
        put32(e + 8, 0);
        if (small)
            put16(e + 8, value);
        else
            put32(e + 8, value);
    }
};

struct Parser
{
    Tiff t;
    std::vector<uchar> owner;     // Owner of each byte, once settled
    // Bytes of the header and every directory read, handed to the embedded-picture scan.
    std::vector<uchar> structure; // the directories themselves
    // Directories already read, so a directory reached twice is not walked again.
    std::vector<qint64> seen;
    bool damaged = false;
    bool hasGps = false;
    // Ranges counted at their ends and summed once: a block of thousands of
    // entries pointing at the same bytes costs no more than one.
    std::vector<int> kept, gps;

    void mark(qint64 from, qint64 bytes, Owner who)
    {
        // Each range adds 1 at its start and subtracts 1 at its end, clamped to the block size.
        // settle's running sums then say how many ranges cover each byte.
        std::vector<int> &ends = who == Kept ? kept : gps;
        ends[size_t(from)] += 1;
        ends[size_t(std::min(from + bytes, t.size))] -= 1;
    }
    void settle()
    {
        int k = 0, g = 0;
        for (size_t i = 0; i < owner.size(); ++i) {
            k += kept[i];
            g += gps[i];
            // A byte covered by both kept and GPS ranges counts as kept.
            owner[i] = k > 0 ? Kept : g > 0 ? Gps : Nobody;
        }
    }

    // Reads a directory, taking out what cannot be kept; false when there
    // is no directory to read there.
    bool directory(qint64 dir, uint kind, Owner who)
    {
        const int fit = t.entries(dir);
        if (fit < 0 || std::find(seen.begin(), seen.end(), dir) != seen.end())
            return false;
        seen.push_back(dir);
        int n = int(t.u16(dir));
        // The directory is shortened in place to the entries that fit, and its link slot is
        // zeroed.
        if (n > fit) {
            // Entries past the block's end are lost; so is the link.
            damaged = true;
            t.put16(dir, uint(fit));
            std::memset(t.d + Tiff::entry(dir, fit), 0, 4);
            n = fit;
        }
        for (int i = 0; i < n;) {
            const qint64 e = Tiff::entry(dir, i);
            const uint tag = t.u16(e);
            bool good = t.valueInside(e);
            // kind is the tag that led to this directory, 0 for the first. Only the first
            // directory's Exif and GPS pointers and the Exif directory's Interop pointer are
            // followed.
            const bool pointer = (kind == 0 && (tag == ExifTag || tag == GpsTag)) ||
                                 (kind == ExifTag && tag == InteropTag);
            if (good && pointer) {
                const uint type = t.u16(e + 2);
                good = (type == Long || type == SubDirectory) && t.u32(e + 4) == 1 &&
                       directory(t.u32(e + 8), tag, tag == GpsTag ? Gps : who);
                // A directory laid over this one's entries may have moved
                // them while it was read: the entry must still be this one.
                good = good && t.u16(e) == tag && t.valueInside(e);
                if (good && tag == GpsTag)
                    hasGps = true;
            }
            if (!good) {
                damaged = true;
                // The next entry has moved into slot i, so i stays the same while n shrinks.
                t.remove(dir, i, n--);
                continue;
            }
            // Only values stored outside the entry need marking.
            if (const qint64 at = t.valueAt(e); at >= 0)
                mark(at, t.valueBytes(e), who);
            ++i;
        }
        // The count, the n entries and the link are kept along with their directory.
        mark(dir, 2 + 12 * qint64(n) + 4, who);
        std::fill_n(structure.begin() + dir, 2 + 12 * n + 4, uchar(1));
        return true;
    }

    // Zeroes the thumbnail's directory, values and picture wherever they do
    // not share bytes with what is kept.
    void dropThumbnail(qint64 dir, std::vector<std::pair<qint64, qint64>> &removed)
    {
        const int n = t.entries(dir);
        if (n < 0)
            return;
        // Ranges are (offset, length) pairs, clamped to the block below.
        removed.push_back({dir, 2 + 12 * qint64(n) + 4});
        qint64 jpegAt = -1, jpegBytes = 0;
        for (int i = 0; i < n; ++i) {
            const qint64 e = Tiff::entry(dir, i);
            if (t.valueInside(e) && t.valueAt(e) >= 0)
                removed.push_back({t.valueAt(e), t.valueBytes(e)});
            const uint tag = t.u16(e);
            // The code takes these two tags as the thumbnail picture's offset and its length.
            if (tag == 0x0201)
                jpegAt = t.u32(e + 8);
            else if (tag == 0x0202)
                jpegBytes = t.u32(e + 8);
        }
        if (jpegAt >= 8)
            removed.push_back({jpegAt, jpegBytes});
        // Uncompressed strips: one offset and one count, the usual case.
        const qint64 strips = t.find(dir, 0x0111), counts = t.find(dir, 0x0117);
        // The strip ranges are used only when both the offset and the count hold a single value.
        if (strips >= 0 && counts >= 0 && t.u32(strips + 4) == 1 && t.u32(counts + 4) == 1) {
            const auto value = [&](qint64 e) {
                return t.u16(e + 2) == Short ? qint64(t.u16(e + 8)) : qint64(t.u32(e + 8));
            };
            removed.push_back({value(strips), value(counts)});
        }
        std::vector<int> ends(size_t(t.size) + 1, 0);
        for (auto &[from, bytes] : removed) {
            from = std::clamp<qint64>(from, 0, t.size);
            bytes = std::clamp<qint64>(bytes, 0, t.size - from);
            ends[size_t(from)] += 1;
            ends[size_t(from + bytes)] -= 1;
        }
        int inside = 0;
        for (qint64 i = 0; i < t.size; ++i) {
            inside += ends[size_t(i)];
            // Only bytes no kept or GPS range owns are cleared, so data shared with the kept
            // directories survives.
            if (inside > 0 && owner[size_t(i)] == Nobody)
                t.d[i] = 0;
        }
    }
};

} // namespace

ExifBlock::ExifBlock(const QByteArray &tiff) : m_tiff(tiff)
{
    auto *d = reinterpret_cast<uchar *>(m_tiff.data());
    const qint64 size = m_tiff.size();
    // A block shorter than the 8-byte header matches neither order and is rejected.
    const bool little = size >= 8 && d[0] == 'I' && d[1] == 'I';
    const bool big = size >= 8 && d[0] == 'M' && d[1] == 'M';
    Parser p{Tiff{d, size, little}, {}, {}, {}, false, false, {}, {}};
    // Besides the byte order, the header must hold the number 42.
    if ((!little && !big) || p.t.u16(2) != 42) {
        m_tiff.clear();
        m_damaged = true;
        return;
    }
    p.owner.assign(size_t(size), Nobody);
    p.structure.assign(size_t(size), 0);
    p.kept.assign(size_t(size) + 1, 0);
    p.gps.assign(size_t(size) + 1, 0);
    // The 8-byte header is always kept.
    p.mark(0, 8, Kept);
    std::fill_n(p.structure.begin(), 8, uchar(1));
    const qint64 first = p.t.u32(4);
    if (!p.directory(first, 0, Kept)) {
        m_tiff.clear();
        m_damaged = true;
        return;
    }
    p.settle();
    m_damaged = p.damaged;

    std::vector<std::pair<qint64, qint64>> removed;
    // The link follows the first directory's entries, which directory() may have reduced.
    const qint64 link = Tiff::entry(first, p.t.entries(first));
    // The link names a following directory, treated as the thumbnail. The link is cleared so the
    // copy has only the first directory in its chain. A directory already read is not zeroed.
    if (const qint64 thumbnail = p.t.u32(link); thumbnail != 0) {
        p.t.put32(link, 0);
        if (std::find(p.seen.begin(), p.seen.end(), thumbnail) == p.seen.end())
            p.dropThumbnail(thumbnail, removed);
    }
    // Maker notes' previews, found by their own markers whatever the maker.
    bool zeroed = JpegSegments::zeroEmbeddedPictures(d, size, p.structure.data()) > 0;
    zeroed = zeroed || !removed.empty();

    // What was removed at the block's end is cut rather than left as zeros.
    if (zeroed) {
        qint64 end = size;
        // The end moves back over zero bytes that nothing owns, never into the header, and is then
        // rounded up to an even length. For example, size 120 with the last 15 bytes unowned zeros
        // gives 105, then 106.
        while (end > 8 && d[end - 1] == 0 && p.owner[size_t(end - 1)] == Nobody)
            --end;
        end += end & 1;
        if (end < size)
            m_tiff.truncate(end);
    }

    if (p.hasGps) {
        // One byte per byte of the cut block, 1 where the GPS data owns it; edited() zeroes these
        // bytes.
        m_gpsRanges.resize(m_tiff.size());
        for (qsizetype i = 0; i < m_gpsRanges.size(); ++i)
            m_gpsRanges[i] = char(p.owner[size_t(i)] == Gps);
    }

    const Tiff t{reinterpret_cast<uchar *>(m_tiff.data()), m_tiff.size(), little};
    // Reads the first directory's single rational and rounds it, clamped to 0..65535; 0 when it is
    // missing or its denominator is 0. For example, 300/2 gives 150.
    const auto rational = [&](uint tag) {
        const qint64 e = t.find(first, tag);
        if (e < 0 || t.u16(e + 2) != Rational || t.u32(e + 4) != 1)
            return 0;
        const qint64 at = t.u32(e + 8);
        const double den = t.u32(at + 4);
        return den > 0 ? int(std::clamp(std::lround(t.u32(at) / den), 0L, 65535L)) : 0;
    };
    m_x = rational(0x011A);
    m_y = rational(0x011B);
    const qint64 unit = t.find(first, 0x0128);
    // A missing or non-Short unit counts as Exif 2. Exif 3 maps to 2, Exif 2 to 1, and anything
    // else to 0; minimal() maps the other way.
    const uint exifUnit = unit >= 0 && t.u16(unit + 2) == Short ? t.u16(unit + 8) : 2;
    m_unit = exifUnit == 3 ? 2 : exifUnit == 2 ? 1 : 0;
}

ExifBlock ExifBlock::minimal(int orientation, int unit, int x, int y)
{
    // Little-endian: the entries, then the two rationals they point to.
    QByteArray t("II*\0\x08\0\0\0", 8);
    auto put16 = [&](uint v) { t += char(v & 0xFF), t += char(v >> 8); };
    auto put32 = [&](quint32 v) { put16(v & 0xFFFF), put16(v >> 16); };
    const uint count = (orientation ? 1 : 0) + (x ? 3 : 0);
    // Rationals follow the header, count, entries and link. With 4 entries this is 8+2+48+4 = 62,
    // so x lies at 62 and y at 70.
    const quint32 values = 8 + 2 + 12 * count + 4;
    put16(count);
    if (orientation)
        put16(OrientationTag), put16(Short), put32(1), put32(quint32(orientation));
    if (x) {
        put16(0x011A), put16(Rational), put32(1), put32(values);
        put16(0x011B), put16(Rational), put32(1), put32(values + 8);
        put16(0x0128), put16(Short), put32(1), put32(unit == 2 ? 3 : unit == 1 ? 2 : 1);
    }
    // A zero link: no directory follows.
    put32(0);
    if (x)
        put32(quint32(x)), put32(1), put32(quint32(y)), put32(1);
    return ExifBlock(t);
}

bool ExifBlock::resolution(int *unit, int *x, int *y) const
{
    // false when either density is missing or was read as 0.
    if (m_x <= 0 || m_y <= 0)
        return false;
    *unit = m_unit;
    *x = m_x;
    *y = m_y;
    return true;
}

QByteArray ExifBlock::edited(const Edit &edit, bool *tooLarge) const
{
    if (!valid())
        return {};
    QByteArray out = m_tiff;
    // The cleaned block was rejected unless it began with "II" or "MM", so its first bytes give
    // the byte order.
    Tiff t{reinterpret_cast<uchar *>(out.data()), out.size(), out.startsWith("II")};
    const qint64 first = t.u32(4);

    // Orientation is rewritten only when an entry already holds it; none is added.
    if (const qint64 e = t.find(first, OrientationTag); e >= 0)
        t.setNumber(e, quint32(edit.orientation));
    if (!edit.written.isEmpty()) {
        const quint32 w = quint32(edit.written.width()), h = quint32(edit.written.height());
        for (const auto &[tag, value] : {std::pair{WidthTag, w}, std::pair{HeightTag, h}})
            if (const qint64 e = t.find(first, tag); e >= 0)
                t.setNumber(e, value);
        if (const qint64 exif = t.find(first, ExifTag); exif >= 0)
            for (const auto &[tag, value] : {std::pair{PixelXTag, w}, std::pair{PixelYTag, h}})
                if (const qint64 e = t.find(t.u32(exif + 8), tag); e >= 0)
                    t.setNumber(e, value);
    }

    // GPS bytes are zeroed first, then the first directory's pointer to them is removed.
    if (edit.dropGps && !m_gpsRanges.isEmpty()) {
        for (qsizetype i = 0; i < m_gpsRanges.size(); ++i)
            if (m_gpsRanges[i])
                out[i] = 0;
        const int n = t.entries(first);
        for (int i = 0; i < n; ++i)
            if (t.u16(Tiff::entry(first, i)) == GpsTag) {
                t.remove(first, i, n);
                break;
            }
    }

    if (edit.copyright.isEmpty())
        return out;
    // The Ascii count includes the closing zero.
    const QByteArray value = edit.copyright + '\0';
    auto append = [&](const QByteArray &bytes) {
        // Values start at even offsets. t is pointed at the grown array, since append may move the
        // data.
        if (out.size() & 1)
            out.append('\0');
        const qint64 at = out.size();
        out.append(bytes);
        t.d = reinterpret_cast<uchar *>(out.data());
        t.size = out.size();
        return at;
    };
    auto setValue = [&](qint64 e) {
        // An old value stored outside the entry is zeroed before the entry is rewritten.
        if (const qint64 old = t.valueAt(e); old >= 0 && t.valueInside(e))
            std::memset(t.d + old, 0, size_t(t.valueBytes(e)));
        t.put16(e + 2, Ascii);
        t.put32(e + 4, quint32(value.size()));
        t.put32(e + 8, 0);
        if (value.size() <= 4)
            std::memcpy(t.d + e + 8, value.constData(), size_t(value.size()));
    };
    if (const qint64 e = t.find(first, CopyrightTag); e >= 0) {
        setValue(e);
        if (value.size() > 4) {
            const qint64 at = append(value);
            t.put32(e + 8, quint32(at));
        }
    } else {
        // No room to add an entry where the directory lies: it moves to the
        // end, and its values stay where they are.
        const int n = t.entries(first);
        // The value is appended before the directory, so the directory's offset is known only
        // after the value lands.
        const qint64 valueAt = value.size() > 4 ? append(value) : -1;
        QByteArray moved(2 + 12 * (n + 1) + 4, '\0');
        const qint64 dir = append(moved);
        int place = 0;
        while (place < n && t.u16(Tiff::entry(first, place)) < CopyrightTag)
            ++place;
        std::memcpy(t.d + Tiff::entry(dir, 0), t.d + Tiff::entry(first, 0), size_t(12 * place));
        std::memcpy(t.d + Tiff::entry(dir, place + 1), t.d + Tiff::entry(first, place),
                    size_t(12 * (n - place) + 4));
        t.put16(dir, uint(n + 1));
        const qint64 added = Tiff::entry(dir, place);
        t.put16(added, CopyrightTag);
        setValue(added);
        if (valueAt >= 0)
            t.put32(added + 8, quint32(valueAt));
        // The old directory is blanked, and the header's offset now names the moved one.
        std::memset(t.d + first, 0, size_t(2 + 12 * n + 4));
        t.put32(4, quint32(dir));
    }
    if (out.size() > MaxSize) {
        if (tooLarge)
            *tooLarge = true;
        Edit without = edit;
        without.copyright.clear();
        return edited(without, nullptr);
    }
    return out;
}
