#pragma once

#include "platform/PhotoMetadata.h"

#include <QImage>
#include <QString>

class Dialogs;
class QWidget;

// Writes pictures as JPEG files through TurboJPEG and asks the user where.
class JpegWriter
{
public:
    explicit JpegWriter(Dialogs *dialogs = nullptr);

    // Writes picture to exactly path (no extension added) at quality 0..100,
    // replacing an existing file. The file is written to a temporary name in
    // the same folder and renamed over path only when complete, so a failure
    // leaves the old file untouched. metadata goes into the file's segments;
    // what of it could not be read or written never stops the save but is
    // told, in one Italian line, through warning. Returns "" on success,
    // otherwise an Italian message naming the file.
    QString save(const QImage &picture, const QString &path, int quality,
                 const PhotoMetadata &metadata = PhotoMetadata(), QString *warning = nullptr) const;

    // Asks for a file name with the save dialog; "" when the user cancels.
    QString askFileName(QWidget *owner, const QString &title) const;

    // Makes every later save fail once this many bytes of the file are
    // written, as a full disk would; negative turns it off. For tests.
    void setWriteFailureAfter(qint64 bytes) { m_failAfter = bytes; }

private:
    Dialogs *m_dialogs;
    qint64 m_failAfter = -1;
};
