#pragma once

#include <QSize>
#include <QString>

// A picture's size read from its header alone, so that memory can be set
// aside before it is decoded. JPEG, PNG and HEIF; an invalid size otherwise, or
// when the header cannot be read.
namespace PictureHeader {
QSize size(const QString &path);
// The size as the picture is seen: a JPEG's turned by its orientation tag,
// read from the same head.
QSize uprightSize(const QString &path);
} // namespace PictureHeader
