#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// HEIC pictures made with libheif's encoder, like a phone's: the pixels
// stored landscape and a container rotation that shows them portrait, EXIF
// as an iPhone writes it (orientation 6 beside the rotation), XMP and a
// Display P3 profile.
namespace HeifSample {

// Stored size; shown turned a quarter clockwise, so Height x Width.
constexpr int Width = 128, Height = 96;
// A square of this colour in the stored picture's top-left corner, which
// the quarter turn brings to the shown picture's top-right corner.
constexpr int Marker = 32;
inline const QColor MarkerColour{230, 20, 20};

struct Made
{
    QByteArray bytes; // empty when the encoder failed
    QByteArray icc;   // the profile stored
    QString error;
};

Made iphoneLike();

// Writes bytes to path; false on failure.
bool save(const QByteArray &bytes, const QString &path);

} // namespace HeifSample
