#pragma once

#include "photo/PhotoMetadata.h"

#include <QImage>
#include <QString>


// Writes pictures as JPEG files through TurboJPEG and asks the user where.
class JpegWriter
{
public:
    // Writes picture to exactly path (no extension added) at quality 0..100,
    // replacing an existing file. The file is written to a temporary name in
    // the same folder and renamed over path only when complete, so a failure
    // leaves the old file untouched. metadata goes into the file's segments;
    // what of it could not be read or written never stops the save but is
    // told through warning. Returns "" on success,
    // otherwise an Italian message naming the file.
    QString save(const QImage &picture, const QString &path, int quality,
                 const PhotoMetadata &metadata = PhotoMetadata(), Problem *warning = nullptr) const;

    // Makes every later save fail once this many bytes of the file are
    // written, as a full disk would; negative turns it off. For tests.
    void setWriteFailureAfter(qint64 bytes) { m_failAfter = bytes; }

private:
    qint64 m_failAfter = -1;
};
