#include "photo/PictureHeader.h"

#include <QFile>

namespace {

int be16(const uchar *p)
{
    return (p[0] << 8) | p[1];
}

quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

bool isFrameMarker(uchar m)
{
    // SOF0..SOF15, except DHT, JPG and DAC which share the range.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the segments up to the frame header, reading only their headers:
// metadata before it can be large.
QSize jpegSize(QFile &file)
{
    qint64 pos = 2;
    for (int segments = 0; segments < 1000; ++segments) {
        uchar head[4];
        if (!file.seek(pos) || file.read(reinterpret_cast<char *>(head), 2) != 2)
            return {};
        if (head[0] != 0xFF)
            return {};
        if (head[1] == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (head[1] == 0xD8 || (head[1] >= 0xD0 && head[1] <= 0xD7) || head[1] == 0x01) {
            pos += 2;
            continue;
        }
        if (head[1] == 0xDA || head[1] == 0xD9)
            return {};
        uchar frame[7];
        if (file.read(reinterpret_cast<char *>(frame), 7) != 7)
            return {};
        if (isFrameMarker(head[1]))
            return QSize(be16(frame + 5), be16(frame + 3));
        pos += 2 + be16(frame);
    }
    return {};
}

} // namespace

QSize PictureHeader::size(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    uchar start[24];
    const qint64 got = file.read(reinterpret_cast<char *>(start), sizeof start);
    if (got >= 3 && start[0] == 0xFF && start[1] == 0xD8)
        return jpegSize(file);
    static const uchar png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 24 && std::equal(png, png + 8, start) &&
        std::equal(start + 12, start + 16, "IHDR")) {
        const quint32 w = be32(start + 16), h = be32(start + 20);
        if (w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF)
            return QSize(int(w), int(h));
    }
    return {};
}
