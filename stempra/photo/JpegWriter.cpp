#include "photo/JpegWriter.h"

#include "photo/BufferPolicy.h"

#include <algorithm>
#include <cstdlib>
#include <turbojpeg.h>
#include <utility>

namespace {

// The compressor and its output buffer stay with the thread: the preview
// and a batch save picture after picture without allocating afresh.
struct Compressor
{
    tjhandle handle = tjInitCompress();
    // Sized for the worst case of the picture and never moved by TurboJPEG;
    // only the pages a file fills are ever touched. Kept for the next
    // picture as BufferPolicy says.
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
    void trim()
    {
        if (!BufferPolicy::keeps(qint64(capacity), BufferPolicy::EncoderBytes)) {
            std::free(std::exchange(buffer, nullptr));
            capacity = 0;
        }
    }
};

Compressor &compressor()
{
    thread_local Compressor c;
    return c;
}

} // namespace

Outcome JpegWriter::save(const QImage &picture, const QString &path, int quality,
                         const PhotoMetadata &metadata) const
{
    return write(nullptr, path, path, picture, quality, metadata);
}

Outcome JpegWriter::saveIn(const AtomicSave::Folder &folder, const QString &name,
                           const QString &path, const QImage &picture, int quality,
                           const PhotoMetadata &metadata) const
{
    return write(&folder, name, path, picture, quality, metadata);
}

Outcome JpegWriter::write(const AtomicSave::Folder *folder, const QString &name,
                          const QString &path, const QImage &picture, int quality,
                          const PhotoMetadata &metadata) const
{
    using Code = Problem::Code;
    Outcome outcome;
    outcome.warning = metadata.warning();
    const auto failed = [&](Code code) {
        outcome.error = Problem(code, path);
        return outcome;
    };
    if (path.isEmpty())
        return failed(Code::SaveNoName);
    if (picture.isNull())
        return failed(Code::SaveNoPicture);

    QImage converted;
    const QImage *source = &picture;
    if (picture.format() != QImage::Format_RGB32) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        if (converted.isNull())
            return failed(Code::SaveNoMemory);
        source = &converted;
    }

    Compressor &c = compressor();
    struct Trim
    {
        Compressor &c;
        ~Trim() { c.trim(); }
    } trim{c};
    if (!c.handle || !c.reserve(source->width(), source->height()))
        return failed(Code::SaveNoMemory);
    // libjpeg's scale starts at 1; 0 means the lowest quality there is.
    const int tjQuality = std::clamp(quality, 1, 100);
    // Full-resolution colour: a thin coloured signature keeps its edges
    // instead of bleeding into the photo around it.
    unsigned long size = c.capacity;
    if (tjCompress2(c.handle, source->constBits(), source->width(), int(source->bytesPerLine()),
                    source->height(), TJPF_BGRX, &c.buffer, &size, TJSAMP_444, tjQuality,
                    TJFLAG_NOREALLOC) != 0)
        return failed(Code::SaveEncodeFailed);

    // The metadata goes in between the encoder's header and the rest of
    // its stream, written straight from its buffer with no copy.
    const auto *bytes = reinterpret_cast<const char *>(c.buffer);
    QByteArray segments;
    qint64 insertAt = 0, resumeAt = 0;
    if (!metadata.isEmpty()) {
        Problem left;
        segments = metadata.segments(source->size(), &left);
        resumeAt = insertAt = PhotoMetadata::insertionPoint(bytes, qint64(size));
        // The source's print size stands in for the encoder's 1:1.
        if (PhotoMetadata::startsWithJfif(segments) && insertAt > 2)
            insertAt = 2;
        if (left && !outcome.warning)
            outcome.warning = left;
    }
    const std::initializer_list<QByteArrayView> pieces = {
        QByteArrayView(bytes, insertAt),
        QByteArrayView(segments),
        QByteArrayView(bytes + resumeAt, qint64(size) - resumeAt),
    };
    outcome.error =
        folder ? AtomicSave::writeIn(*folder, name, path, pieces) : AtomicSave::write(path, pieces);
    return outcome;
}
