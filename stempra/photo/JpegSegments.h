#pragma once

#include "photo/Orientation.h"

#include <QByteArray>
#include <QtGlobal>

// Walks the segments of a JPEG stream in front of its first scan, the one
// way every reader here looks at them. No length in the file is trusted past
// the data given: a segment that would run past it ends the walk as cut.
class JpegSegments
{
public:
    struct Segment
    {
        uchar marker = 0;
        qint64 offset = 0; // of the marker's 0xFF
        const uchar *payload = nullptr;
        qint64 payloadSize = 0; // the declared length less its own two bytes
    };

    enum class End
    {
        None,       // still walking
        Scan,       // at the first start-of-scan marker
        EndOfImage, // an end marker before any scan
        Cut,        // the data stops before the first scan
        Broken,     // a length below its own two bytes
        NotJpeg,
    };

    // One rule for every reader: the start marker, then another marker.
    static bool isJpeg(const uchar *data, qint64 size);

    JpegSegments(const uchar *data, qint64 size);

    // The next segment with a length (stand-alone markers, fill and stray
    // bytes are passed over, as the decoder does); false once the walk has
    // ended, and end() says how.
    bool next(Segment &segment);
    End end() const { return m_end; }
    // Where the walk ended: the offset of the scan's or end's marker, or of
    // the segment that was cut or broken.
    qint64 position() const { return m_pos; }

    // Walks to the end and says where it stopped.
    static End walk(const uchar *data, qint64 size, qint64 *position = nullptr);

    // True when an Adobe segment precedes the first scan; CMYK data in such a
    // file holds inverted ink values, as Photoshop writes them.
    static bool hasAdobeSegment(const uchar *data, qint64 size);
    // True when an end-of-image marker follows the first scan, i.e. the file
    // did not stop in the middle of its picture data.
    static bool hasEndAfterScan(const uchar *data, qint64 size);
    // The fewest bytes of scan data a complete Huffman-coded picture with
    // this frame header can have: every block of a component costs at least
    // a bit in the scan that brings its first coefficient. 0 when no bound is
    // known (arithmetic coding, no frame header); -1 when there is no scan.
    static qint64 leastScanBytes(const uchar *data, qint64 size);
    // False when a component of the frame is in no scan before the end, or
    // two share an identifier: the decoder would hand out whatever memory
    // held for that component. True when there is no frame or scan to judge.
    static bool everyComponentScanned(const uchar *data, qint64 size);
    // Bytes from the first scan's marker to the end of the data; 0 without one.
    static qint64 scanBytes(const uchar *data, qint64 size);
    // The orientation tag (1 to 8) of the Exif segment's first directory; 1
    // when there is none or it cannot be read. Offsets are never trusted.
    static Orientation exifOrientation(const uchar *data, qint64 size);
    // The length of the JPEG picture whose start marker is at data[0]: to its
    // end marker, or to the end of data when it is cut; 0 when data does not
    // start a picture. A well-formed frame header is what tells a picture
    // from chance bytes in binary data.
    static qint64 embeddedPicture(const uchar *data, qint64 size);
    // Zeroes every picture embedded in data (see embeddedPicture) but the
    // bytes kept[i] marks; how many were found.
    static int zeroEmbeddedPictures(uchar *data, qint64 size, const uchar *kept = nullptr);
    // Width and height from the frame header; false when there is none in
    // front of the first scan.
    static bool frameSize(const uchar *data, qint64 size, int *width, int *height);

    // Writing: the most a segment carries once its marker and length are
    // off, and the signatures that open the metadata segments.
    static constexpr qsizetype MaxPayload = 65535 - 2;
    inline static const QByteArray ExifSignature{"Exif\0\0", 6};
    inline static const QByteArray XmpSignature{"http://ns.adobe.com/xap/1.0/\0", 29};
    inline static const QByteArray IccSignature{"ICC_PROFILE\0", 12};
    // Appends a segment: its marker, its length, then payload (at most
    // MaxPayload bytes).
    static void append(QByteArray &out, uchar marker, const QByteArray &payload);
    // Appends a colour profile in numbered APP2 segments; false, and nothing
    // appended, when it would take more than the 255 a profile may have.
    static bool appendIcc(QByteArray &out, const QByteArray &icc);

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_pos = 2;
    End m_end = End::None;
};
