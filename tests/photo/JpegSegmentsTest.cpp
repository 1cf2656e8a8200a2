/*
 * Drives JpegSegments over hand-written byte strings. The walker's next yields each marker segment
 * with its offset and payload until the walk ends; after that, end() names why it stopped and
 * position() says where. A second test checks that the static readers (APP14 presence, an end
 * marker after the scan, scan length and frame size) agree with that same walk on small assembled
 * files.
 */
#include "photo/JpegSegments.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace {

struct Seen
{
    int marker;
    qint64 offset;
    qint64 payloadSize;
    bool operator==(const Seen &) const = default;
};

// gtest calls PrintTo to show a Seen in failure messages, as hex marker, then @ offset, then +
// payload size.
void PrintTo(const Seen &s, std::ostream *os)
{
    *os << std::hex << s.marker << std::dec << "@" << s.offset << "+" << s.payloadSize;
}

} // namespace

TEST(JpegSegments, WalksOnlyWhatTheDataHoldsAndSaysWhereItStopped)
{
    using End = JpegSegments::End;
    struct Case
    {
        const char *name;
        QByteArray hex;
        QList<Seen> seen;
        End end;
        qint64 position;
    } cases[] = {
        {"plain", "FFD8 FFE0 0004 AABB FFDA 0008", {{0xE0, 2, 2}}, End::Scan, 8},
        {"length past the end", "FFD8 FFE1 0040 0102", {}, End::Cut, 2},
        {"length exactly to the end", "FFD8 FFE1 0004 0102", {{0xE1, 2, 2}}, End::Cut, 8},
        {"zero length", "FFD8 FFE1 0000 FFDA", {}, End::Broken, 2},
        {"length of one", "FFD8 FFE1 0001 FFDA", {}, End::Broken, 2},
        {"fill bytes", "FFD8 FFFF FFE0 0002 FFFF FFDA", {{0xE0, 4, 0}}, End::Scan, 10},
        {"stray bytes",
         "FFD8 FFE0 0002 0000 FFDB 0003 01 FFDA",
         {{0xE0, 2, 0}, {0xDB, 8, 1}},
         End::Scan,
         13},
        {"stuffed zero outside a scan", "FFD8 FF00 FFE0 0002 FFDA", {{0xE0, 4, 0}}, End::Scan, 8},
        {"stand-alone markers", "FFD8 FFD0 FF01 FFE0 0002 FFDA", {{0xE0, 6, 0}}, End::Scan, 10},
        {"end before any scan", "FFD8 FFE0 0002 FFD9 FFDA", {{0xE0, 2, 0}}, End::EndOfImage, 6},
        {"cut after a marker", "FFD8 FFE0", {}, End::Cut, 2},
        {"cut inside a length", "FFD8 FFE0 00", {}, End::Cut, 2},
        {"cut after a fill byte", "FFD8 FFFF", {}, End::Cut, 3},
        {"nothing after the start", "FFD8 FF", {}, End::Cut, 2},
        {"no start marker", "4749 4638 3961", {}, End::NotJpeg, 0},
        {"start marker with garbage", "FFD8 0011 22FF E000 02FF DA", {}, End::NotJpeg, 0},
        {"start marker alone", "FFD8", {}, End::NotJpeg, 0},
    };
    // In "plain", FFE0 sits at offset 2 with length 0004, which counts its own two bytes, so the
    // payload is 2 bytes; the walk stops at the FFDA at offset 8 with End::Scan. A length of 0 or
    // 1 cannot even cover itself, so those cases are Broken at the segment's marker, offset 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
        JpegSegments walker(data, bytes.size());
        QList<Seen> seen;
        JpegSegments::Segment s;
        while (walker.next(s)) {
            // Every payload reported must lie wholly inside the input, including one whose length
            // runs exactly to the last byte.
            ASSERT_GE(s.payload, data);
            ASSERT_LE(s.payload + s.payloadSize, data + bytes.size());
            seen.append({s.marker, s.offset, s.payloadSize});
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(walker.end(), c.end);
        EXPECT_EQ(walker.position(), c.position);
        // Once a walk has ended, next must keep returning false.
        EXPECT_FALSE(walker.next(s)) << "an ended walk stays ended";
    }
}

TEST(JpegSegments, ReadersAnswerFromTheSameWalk)
{
    // A frame of 8 x 16 pixels, one component, one block per 8 x 8: two
    // blocks, whose first coefficients need at least a bit each.
    const QByteArray frame = QByteArray::fromHex("FFC0 000B 08 0010 0008 01 011100");
    const QByteArray adobe = QByteArray::fromHex("FFEE 000E") + "Adobe" + QByteArray(7, '\0');
    // The scan header's length 0008 covers 8 bytes, followed by two bytes of coded data and the
    // end marker: 14 bytes, which is what scanBytes counts when nothing follows the scan.
    const QByteArray scan = QByteArray::fromHex("FFDA 0008 01 0100 003F00 1234 FFD9");
    const QByteArray start = QByteArray::fromHex("FFD8");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool adobe;
        bool endAfterScan;
        qint64 scanBytes;
        int width, height; // 0 when no frame is found
    } cases[] = {
        {"whole", start + adobe + frame + scan, true, true, scan.size(), 8, 16},
        {"no end", start + frame + scan.chopped(2), false, false, scan.size() - 2, 8, 16},
        {"frame cut", start + frame.left(8), false, false, 0, 0, 0},
        {"adobe after the scan", start + frame + scan + adobe, false, true,
         scan.size() + adobe.size(), 8, 16},
    };
    // For the APP14 segment placed after the scan, hasAdobeSegment is false because the walk stops
    // at the scan, while scanBytes takes everything from the scan marker to the end of the data,
    // that segment included. "frame cut" keeps only 6 of the frame's 11 counted bytes, so
    // frameSize fails and the sizes stay 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto *data = reinterpret_cast<const uchar *>(c.bytes.constData());
        const qint64 size = c.bytes.size();
        EXPECT_EQ(JpegSegments::hasAdobeSegment(data, size), c.adobe);
        EXPECT_EQ(JpegSegments::hasEndAfterScan(data, size), c.endAfterScan);
        EXPECT_EQ(JpegSegments::scanBytes(data, size), c.scanBytes);
        int width = 0, height = 0;
        // frameSize must return true exactly when the case expects a frame.
        EXPECT_EQ(JpegSegments::frameSize(data, size, &width, &height), c.width > 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}
