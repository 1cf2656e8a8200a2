#pragma once

#include "photo/Problem.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// HEIF pictures (the HEIC of phones) through libheif. The picture comes out
// as the container shows it: its rotation, mirror and crop applied, and
// never a second turn from the EXIF orientation, which phones write as well.
// Safe to use from several threads.
namespace HeifReader {

// From a file's first bytes (at least 12): a HEIF container.
bool isHeif(const char *data, qint64 size);

// The primary picture's size as shown, read from the container without
// decoding it; invalid when the file cannot be read as HEIF.
QSize size(const QString &path);

struct Picture
{
    QImage image; // RGB32; null on failure
    Problem error;
};

// The primary picture decoded; one claiming more than pixelBudget pixels is
// refused before its memory is asked for. name stands for the file.
Picture decode(const QByteArray &bytes, const QString &name, qint64 pixelBudget);

// The primary picture's EXIF, XMP and colour profile laid out as the head
// of a JPEG (start, APP1, APP1, APP2..., end), for the JPEG metadata reader;
// empty when the file carries none of them or cannot be read.
QByteArray metadataAsJpegHead(const QString &path);
QByteArray metadataAsJpegHead(const QByteArray &bytes);

} // namespace HeifReader
