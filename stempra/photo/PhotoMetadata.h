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
    bool strip = false;    // only the colour profile and the print size stay
    bool stripGps = false; // only where the photo was taken goes
    QString copyright;     // written to EXIF, XMP and IPTC when not empty
};

// What a source photo carries in front of its picture data (EXIF, XMP,
// IPTC and Photoshop's resources, the colour profile, the print size, other
// applications' segments and comments), kept as the source's own bytes and
// edited only where the copy must differ: orientation, pixel sizes, the
// user's choice, and every picture that would show the unsigned photo taken
// out. Cheap to copy and safe to share between threads. Nothing here ever
// throws: a block that cannot be read is left out and warning() says so.
class PhotoMetadata
{
public:
    PhotoMetadata(); // nothing to write

    // Reads only the segments in front of a JPEG's picture data, so the
    // file's bulk is never read twice, and a HEIF's metadata. Other formats
    // carry only the colour profile their decoder found (loadedColours), as
    // does a JPEG without one of its own.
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

    // How the copy's picture data is coded: afresh by our encoder (YCbCr),
    // or kept from the source with its colour transform.
    enum class Coding
    {
        Fresh,
        Kept,
    };

    // The APP and comment segments for a copy of written size, in the
    // source's order, the JFIF header (print size) first when there is one:
    // orientation as given (1 where the pixels were turned upright), the
    // pixel-size tags set to written, no thumbnail or preview. A block too
    // large for its JPEG segment is left out and *leftOut says so
    // (MetadataPartlyKept). With Fresh coding the Adobe segment is redone to
    // describe our YCbCr data; with Kept coding it stays the source's.
    QByteArray segments(QSize written, Problem *leftOut = nullptr,
                        Orientation orientation = Orientation(),
                        Coding coding = Coding::Fresh) const;

    // True when segments starts with a JFIF header, which then replaces
    // the encoder's own.
    static bool startsWithJfif(const QByteArray &segments);

    // Where segments() go in a JPEG stream: after the start marker and a
    // JFIF header if there is one; 0 when data is not a JPEG.
    static qint64 insertionPoint(const char *data, qint64 size);

private:
    struct Data;
    explicit PhotoMetadata(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> m_data;
};
