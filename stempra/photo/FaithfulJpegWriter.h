#pragma once

#include "photo/Orientation.h"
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
// coefficient memory for the next picture of the usual size.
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
        // error: a Save* problem naming the file; note: why the copy cannot
        // be faithful (nothing encoded, the caller takes the normal path);
        // warning: part of the metadata could not be kept.
        Outcome outcome;
        // The signed copy, when there is neither error nor note.
        QByteArray bytes;
    };

    // The signed copy of source (a whole JPEG file). name is the file's name
    // for the problems; orientation is its orientation tag (1 to 8), which
    // the copy keeps since its pixels are not turned. The source's header
    // segments are copied as they are, except that with metadata every APP
    // and comment segment is metadata's (PhotoMetadata::segments).
    Result encode(const QByteArray &source, const QString &name, Orientation orientation,
                  const Signer &signer, const PhotoMetadata *metadata = nullptr) const;
};
