#include "photo/JpegWriter.h"

#include "photo/InFlightFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdlib>
#include <turbojpeg.h>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString cannotSave(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossibile salvare l'immagine \"%1\": %2.").arg(shown(path), reason);
}

QString reasonFor(const QFileDevice &file, const QString &path)
{
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("spazio su disco esaurito");
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("la cartella non esiste");
    if (!folder.isWritable() || (target.exists() && !target.isWritable()) ||
        file.error() == QFileDevice::PermissionsError)
        return QStringLiteral("accesso negato");
    if (file.error() == QFileDevice::OpenError)
        return QStringLiteral("impossibile creare il file");
    return QStringLiteral("errore di scrittura");
}

// The compressor and its output buffer stay with the thread: the preview
// and a batch save picture after picture without allocating afresh.
struct Compressor
{
    tjhandle handle = tjInitCompress();
    // Sized for the worst case of the largest picture so far and never
    // moved by TurboJPEG; only the pages a file fills are ever touched.
    unsigned char *buffer = nullptr;
    unsigned long capacity = 0;
    ~Compressor()
    {
        std::free(buffer);
        if (handle)
            tjDestroy(handle);
    }
    bool reserve(int width, int height)
    {
        const unsigned long needed = tjBufSize(width, height, TJSAMP_444);
        if (needed == static_cast<unsigned long>(-1))
            return false;
        if (needed <= capacity)
            return true;
        std::free(buffer);
        buffer = static_cast<unsigned char *>(std::malloc(needed));
        capacity = buffer ? needed : 0;
        return buffer != nullptr;
    }
};

Compressor &compressor()
{
    thread_local Compressor c;
    return c;
}

} // namespace


QString JpegWriter::save(const QImage &picture, const QString &path, int quality,
                         const PhotoMetadata &metadata, Problem *warning) const
{
    if (warning)
        *warning = metadata.warning();
    if (path.isEmpty())
        return QStringLiteral("Nessun nome di file indicato per salvare l'immagine.");
    if (picture.isNull())
        return cannotSave(path, QStringLiteral("non c'è nessuna immagine"));
    if (QFileInfo(path).isDir())
        return cannotSave(path, QStringLiteral("esiste già una cartella con questo nome"));

    QImage converted;
    const QImage *source = &picture;
    if (picture.format() != QImage::Format_RGB32) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        if (converted.isNull())
            return cannotSave(path, QStringLiteral("memoria insufficiente"));
        source = &converted;
    }

    Compressor &c = compressor();
    if (!c.handle || !c.reserve(source->width(), source->height()))
        return cannotSave(path, QStringLiteral("memoria insufficiente"));
    // libjpeg's scale starts at 1; 0 means the lowest quality there is.
    const int tjQuality = std::clamp(quality, 1, 100);
    // Full-resolution colour: a thin coloured signature keeps its edges
    // instead of bleeding into the photo around it.
    unsigned long size = c.capacity;
    if (tjCompress2(c.handle, source->constBits(), source->width(), int(source->bytesPerLine()),
                    source->height(), TJPF_BGRX, &c.buffer, &size, TJSAMP_444, tjQuality,
                    TJFLAG_NOREALLOC) != 0)
        return cannotSave(path, QStringLiteral("compressione non riuscita"));

    // The metadata goes in between the encoder's header and the rest of
    // its stream, written straight from its buffer with no copy.
    const auto *bytes = reinterpret_cast<const char *>(c.buffer);
    QByteArray segments;
    qint64 insertAt = 0;
    if (!metadata.isEmpty()) {
        Problem left;
        segments = metadata.segments(source->size(), &left);
        insertAt = PhotoMetadata::insertionPoint(bytes, qint64(size));
        if (warning && !*warning)
            *warning = left;
    }
    const std::pair<const char *, qint64> pieces[] = {
        {bytes, insertAt},
        {segments.constData(), segments.size()},
        {bytes + insertAt, qint64(size) - insertAt},
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotSave(path, reasonFor(file, path));
    // Where the temporary has a name, a program stopped at once removes it.
    struct InFlight
    {
        int slot;
        ~InFlight() { InFlightFiles::release(slot); }
    } inFlight{InFlightFiles::hold(file.handle())};
    const qint64 total = qint64(size) + segments.size();
    qint64 budget = m_failAfter >= 0 && m_failAfter < total ? m_failAfter : total;
    qint64 written = 0;
    for (const auto &[from, length] : pieces) {
        const qint64 toWrite = std::min(length, budget);
        qint64 done = 0;
        while (done < toWrite) {
            const qint64 n = file.write(from + done, toWrite - done);
            if (n <= 0)
                break;
            done += n;
        }
        written += done;
        budget -= done;
        if (done < length)
            break;
    }
    if (written < total) {
        const QString reason = m_failAfter >= 0 && written == m_failAfter
                                   ? QStringLiteral("spazio su disco esaurito")
                                   : reasonFor(file, path);
        file.cancelWriting();
        return cannotSave(path, reason);
    }
    if (!file.commit())
        return cannotSave(path, reasonFor(file, path));
    return QString();
}
