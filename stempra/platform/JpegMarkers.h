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
// The orientation tag (1 to 8) of the Exif segment's first directory; 1 when
// there is none or it cannot be read. Offsets in the file are never trusted.
int exifOrientation(const uchar *data, qint64 size);
} // namespace JpegMarkers
