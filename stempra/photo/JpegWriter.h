#pragma once

#include "photo/AtomicSave.h"
#include "photo/PhotoMetadata.h"
#include "photo/Problem.h"

#include <QImage>
#include <QString>

// Writes pictures as JPEG files through TurboJPEG.
class JpegWriter
{
public:
    // Writes picture to exactly path (no extension added) at quality 0..100,
    // replacing an existing file, whole or not at all (AtomicSave). metadata
    // goes into the file's segments; what of it could not be read or written
    // never stops the save but comes back as the warning. The error is a
    // Save* Problem naming path.
    Outcome save(const QImage &picture, const QString &path, int quality,
                 const PhotoMetadata &metadata = PhotoMetadata()) const;
    // As save(), to name inside an open folder; path stands for the file.
    Outcome saveIn(const AtomicSave::Folder &folder, const QString &name, const QString &path,
                   const QImage &picture, int quality,
                   const PhotoMetadata &metadata = PhotoMetadata()) const;

private:
    Outcome write(const AtomicSave::Folder *folder, const QString &name, const QString &path,
                  const QImage &picture, int quality, const PhotoMetadata &metadata) const;
};
