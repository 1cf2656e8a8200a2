/*
 * Checks that PictureHeader::size reads dimensions from the header: plain JPEG, JPEG with large
 * metadata ahead of the frame header, and PNG give 321 x 123, while a cut file, text and a missing
 * file give an empty size.
 */
#include "photo/PictureHeader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    // Encodes the image into memory with Qt's writer for the given format.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(PictureHeader, ReadsTheSizeFromTheHeaderAlone)
{
    QImage image(321, 123, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QByteArray jpeg = encoded(image, "JPEG");
    // A metadata segment larger than any first read, before the frame header.
    QByteArray app1 = QByteArray::fromHex("FFE1FFF0") + QByteArray(0xFFF0 - 2, 'x');
    // Inserted right after the two-byte SOI marker, ahead of the original segments.
    const QByteArray withMetadata = jpeg.left(2) + app1 + app1 + jpeg.mid(2);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"plain.jpg", jpeg, QSize(321, 123)},
        {"metadata.jpg", withMetadata, QSize(321, 123)},
        {"picture.png", encoded(image, "PNG"), QSize(321, 123)},
        {"cut.jpg", withMetadata.left(40000), QSize()},
        {"text.jpg", "not a picture", QSize()},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(PictureHeader::size(file.fileName()), c.size) << c.name;
    }
    EXPECT_EQ(PictureHeader::size(dir.filePath("missing.jpg")), QSize());
}
