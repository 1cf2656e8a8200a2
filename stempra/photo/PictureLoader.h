#pragma once

#include "photo/Orientation.h"
#include "photo/Problem.h"

#include <QImage>
#include <QString>

#include <functional>

// Reads a picture file into the painting format (QImage::Format_RGB32).
// JPEG goes through TurboJPEG straight into that format, HEIF through
// libheif, anything else through QImageReader; the format is told by the
// content, never by the name. Pictures come out upright: a camera's orientation
// tag is applied before anyone sees them. Safe to use from several threads.
class PictureLoader
{
public:
    // Pictures claiming more pixels than this are refused before anything
    // is allocated for them.
    static constexpr qint64 DefaultPixelBudget = 250'000'000;

    struct Result
    {
        QImage image;  // null on failure
        Problem error; // why it could not be read; none on success
        // The file's own orientation tag (1 to 8, 1 when none), already
        // applied to image; whoever writes the picture's metadata resets it.
        Orientation orientation;
        bool ok() const { return !error; }
    };

    static Result load(const QString &path, qint64 pixelBudget = DefaultPixelBudget);

    // As load(), but decodes into reuse when it already has the right size and
    // format, so a batch worker does not allocate a fresh picture per file.
    static Result loadInto(const QString &path, QImage &&reuse,
                           qint64 pixelBudget = DefaultPixelBudget);

    // The whole file into data, refused beyond the size a picture within
    // pixelBudget can have; the reason, naming the file, on failure.
    static Problem readBytes(const QString &path, QByteArray &data,
                             qint64 pixelBudget = DefaultPixelBudget);

    // As loadInto(), for a file's bytes already in memory; name stands for
    // the file in the reason.
    static Result decode(const QByteArray &bytes, const QString &name, QImage &&reuse = QImage(),
                         qint64 pixelBudget = DefaultPixelBudget);

    // For a preview box: a JPEG is decoded at the smallest power-of-two
    // reduction that still covers atLeast, which skips most of the inverse
    // transform; anything TurboJPEG cannot decode that way is loaded whole.
    static Result loadReduced(const QString &path, QSize atLeast,
                              qint64 pixelBudget = DefaultPixelBudget);

    // For a copy made smaller: a JPEG is decoded at the smallest of
    // TurboJPEG's reductions (n/8) that still covers wanted(its upright
    // size), with the same checks as a whole decode; anything else whole.
    // fullSize receives the upright size before the reduction.
    static Result loadForSize(const QString &path, const std::function<QSize(QSize)> &wanted,
                              QImage &&reuse, QSize *fullSize,
                              qint64 pixelBudget = DefaultPixelBudget);
    static Result decodeForSize(const QByteArray &bytes, const QString &name,
                                const std::function<QSize(QSize)> &wanted, QImage &&reuse,
                                QSize *fullSize, qint64 pixelBudget = DefaultPixelBudget);
    // The size loadForSize decodes a JPEG of stored size at to cover atLeast
    // (both as stored), for a memory estimate.
    static QSize reducedJpegSize(QSize stored, QSize atLeast);
};
