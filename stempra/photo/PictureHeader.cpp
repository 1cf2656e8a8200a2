#include "photo/PictureHeader.h"

#include "photo/HeifReader.h"
#include "photo/JpegSegments.h"

#include <QFile>

namespace {

quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A JPEG's head rarely passes a few hundred kB; what lies before its frame
// header is read in growing steps, and never more than this.
constexpr qint64 MaxHeadBytes = 16 << 20;

// The segments in front of the frame header, the Exif one among them, are
// all in the head once the frame header is.
QSize jpegSize(QFile &file, QByteArray head, bool upright)
{
    for (;;) {
        const auto *data = reinterpret_cast<const uchar *>(head.constData());
        int width = 0, height = 0;
        if (JpegSegments::frameSize(data, head.size(), &width, &height)) {
            const QSize stored(width, height);
            return upright ? JpegSegments::exifOrientation(data, head.size()).uprightSize(stored)
                           : stored;
        }
        if (JpegSegments::walk(data, head.size()) != JpegSegments::End::Cut ||
            head.size() >= MaxHeadBytes || file.atEnd())
            return {};
        const QByteArray more =
            file.read(std::min<qint64>(head.size(), MaxHeadBytes - head.size()));
        if (more.isEmpty())
            return {};
        head += more;
    }
}

QSize sizeOf(const QString &path, bool upright)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(64 << 10);
    const auto *start = reinterpret_cast<const uchar *>(head.constData());
    const qint64 got = std::min<qint64>(head.size(), 24);
    if (JpegSegments::isJpeg(start, head.size()))
        return jpegSize(file, head, upright);
    if (HeifReader::isHeif(head.constData(), head.size()))
        return HeifReader::size(path);
    static const uchar png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 24 && std::equal(png, png + 8, start) &&
        std::equal(start + 12, start + 16, "IHDR")) {
        const quint32 w = be32(start + 16), h = be32(start + 20);
        if (w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF)
            return QSize(int(w), int(h));
    }
    return {};
}

} // namespace

QSize PictureHeader::size(const QString &path)
{
    return sizeOf(path, false);
}

QSize PictureHeader::uprightSize(const QString &path)
{
    return sizeOf(path, true);
}
