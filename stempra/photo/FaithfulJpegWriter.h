#pragma once

#include "photo/Problem.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class PhotoMetadata;

// Writes a signed copy of a JPEG photograph that is the original file
// wherever the signature is not: the 8x8 blocks it does not touch keep their
// coded coefficients, the quantisation tables and colour sampling stay the
// source's, and only the blocks under the signature are coded afresh from
// the signed pixels. Only that part of the picture is ever decoded to pixels.
// Safe to use from several threads at once; each thread keeps its own
// coefficient memory for the next picture.
class FaithfulJpegWriter
{
public:
    // What the caller does to the picture, in upright coordinates (the
    // source's orientation tag applied).
    struct Signer
    {
        // The part of an upright picture of this size that signing may change.
        std::function<QRect(const QSize &upright)> area;
        // Signs pixels (RGB32), the clean part of the upright picture at where,
        // in place; false when it could not be signed.
        std::function<bool(QImage &pixels, const QRect &where)> sign;
    };

    struct Result
    {
        // Italian, names the file; empty on success and when falling back.
        QString error;
        // Why the copy cannot be faithful (Italian, without the file's name);
        // nothing was written then, the caller takes the normal path.
        QString fallback;
        // The signed copy, when encode() succeeded.
        QByteArray bytes;
        // When part of the source's metadata could not be kept.
        Problem warning;
        bool ok() const { return error.isEmpty() && fallback.isEmpty(); }
    };

    // Why source cannot be copied faithfully, found from its headers alone;
    // empty when it can.
    static QString unsupported(const QByteArray &source);

    // The signed copy of source (a whole JPEG file) in Result::bytes. name is
    // the file's name for messages; orientation is its orientation tag (1 to
    // 8), which the copy keeps since its pixels are not turned. The source's
    // header segments are copied as they are, except that with metadata its
    // EXIF, XMP, ICC and IPTC segments are replaced by metadata's.
    Result encode(const QByteArray &source, const QString &name, int orientation,
                  const Signer &signer, const PhotoMetadata *metadata = nullptr) const;

    // As encode(), then written to path through a temporary file renamed over
    // it only when complete.
    Result save(const QByteArray &source, const QString &path, int orientation,
                const Signer &signer, const PhotoMetadata *metadata = nullptr) const;

    // The MCU-aligned rectangle of a stored (not turned) picture that the copy
    // recodes for a signature covering stored; for tests and callers that
    // want to show it.
    static QRect alignedArea(const QByteArray &source, const QRect &stored);

    // Maps a rectangle between the stored picture (of storedSize) and the
    // upright one for an orientation tag.
    static QRect toUpright(const QRect &stored, int orientation, const QSize &storedSize);
    static QRect toStored(const QRect &upright, int orientation, const QSize &storedSize);

    // The line a user reads when a faithful copy of path fell back.
    static QString fallbackMessage(const QString &path, const QString &reason);
};
