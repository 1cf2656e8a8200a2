#pragma once

#include <QtGlobal>

// Looks at the segments of a JPEG stream for what the decoder does not tell.
namespace JpegMarkers {
// True when an Adobe segment precedes the first scan; CMYK data in such a
// file holds inverted ink values, as Photoshop writes them.
bool hasAdobeSegment(const uchar *data, qint64 size);
// True when an end-of-image marker follows the first scan, i.e. the file
// did not stop in the middle of its picture data.
bool hasEndAfterScan(const uchar *data, qint64 size);
// The fewest bytes of scan data a complete Huffman-coded picture with this
// frame header can have: every block of a component costs at least a bit in
// the scan that brings its first coefficient. 0 when no bound is known
// (arithmetic coding, no frame header); -1 when there is no scan at all.
qint64 leastScanBytes(const uchar *data, qint64 size);
// Bytes from the first scan's marker to the end of the data; 0 without one.
qint64 scanBytes(const uchar *data, qint64 size);
// The orientation tag (1 to 8) of the Exif segment's first directory; 1 when
// there is none or it cannot be read. Offsets in the file are never trusted.
int exifOrientation(const uchar *data, qint64 size);
} // namespace JpegMarkers
