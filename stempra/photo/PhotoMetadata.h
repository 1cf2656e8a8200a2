#pragma once

#include "photo/Orientation.h"
#include "photo/PhotoFields.h"
#include "photo/Problem.h"

#include <QByteArray>
#include <QColorSpace>
#include <QSize>
#include <QString>

#include <memory>

// What the user wants done with a photo's metadata in the signed copy.
struct MetadataChoice
{
    bool strip = false;    // no EXIF, IPTC or XMP; the colour profile stays
    bool stripGps = false; // only where the photo was taken goes
    QString copyright;     // written to EXIF, XMP and IPTC when not empty
};

// The EXIF, IPTC, XMP and ICC profile a source photo carries, read with
// exiv2 and written into the signed copy's JPEG segments. Cheap to copy and
// safe to share between threads. Nothing here ever throws: a block exiv2
// cannot read is left out and warning() says so.
class PhotoMetadata
{
public:
    PhotoMetadata(); // nothing to write

    // Reads only the segments in front of a JPEG's picture data, so the
    // file's bulk is never read twice. Other formats carry only the colour
    // profile their decoder found (loadedColours), as does a JPEG without
    // one of its own.
    static PhotoMetadata read(const QString &path, const QColorSpace &loadedColours = {});
    // As read(), from a whole file or its head already in memory; name is
    // the file's name for messages.
    static PhotoMetadata fromBytes(const char *data, qint64 size, const QString &name,
                                   const QColorSpace &loadedColours = {});

    // The user's choice applied: stripped, GPS dropped, copyright added.
    PhotoMetadata chosen(const MetadataChoice &choice) const;

    // The fields a signature or a copy's name may quote; read them before
    // chosen() strips them.
    PhotoFields fields() const;

    bool isEmpty() const;
    // MetadataDamaged, naming the file, when part of the metadata could not
    // be read; none otherwise.
    Problem warning() const;

    // The APP segments for a copy of written size: orientation 1 since the
    // pixels are upright (a copy whose pixels keep the source's turn passes
    // its tag), the pixel-size tags set to written, no thumbnail (it would
    // show the unsigned photo). A block too large for its JPEG segment is
    // left out and *leftOut says so (MetadataPartlyKept).
    QByteArray segments(QSize written, Problem *leftOut = nullptr,
                        Orientation orientation = Orientation()) const;

    // Where segments() go in a JPEG stream: after the start marker and a
    // JFIF header if there is one; 0 when data is not a JPEG.
    static qint64 insertionPoint(const char *data, qint64 size);

private:
    struct Data;
    explicit PhotoMetadata(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> m_data;
};
