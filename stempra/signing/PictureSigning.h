#pragma once

#include "photo/AtomicSave.h"
#include "photo/PhotoMetadata.h"
#include "photo/Problem.h"
#include "render/Placement.h"
#include "render/ResizeRule.h"
#include "render/SignatureSettings.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// One picture signed into its copy, the same way for a batch and for the
// save preview: read once, signed faithfully when asked and possible,
// otherwise decoded from the same bytes and coded afresh, then written whole
// or not at all.
namespace PictureSigning {

enum class Status
{
    Pending, // not handled (yet, or ever after a stop)
    Signed,
    Skipped, // the copy existed already
    Failed,
    Clipped // written, but the signature does not show whole
};

struct Request
{
    SignatureSettings settings;
    int quality = 90;
    // Over the settings' position and height, from the picture's own size.
    std::optional<Placement> placement;
    MetadataChoice metadata;
    bool faithful = false;
    // When valid, the signed picture fitted into it, for a preview.
    QSize previewSize;
    // Keep the clean (unframed) picture for the caller to show.
    bool keepClean = false;
    // The copy made smaller; the signature is drawn on the smaller picture.
    ResizeRule resize;
};

// What a worker keeps from picture to picture, so that a batch does not
// fault in fresh memory for every file.
struct Buffers
{
    QImage picture;
    QImage framed;
    QImage resized; // the picture made smaller for its copy
    QByteArray source; // the file's bytes, for a faithful copy
    // Gives back all of it, for a worker that waits for memory.
    void release();
};

struct Result
{
    Status status = Status::Pending;
    // Why it failed, or that the signature shows clipped.
    Problem problem;
    // About the metadata of a written copy.
    Problem warning;
    // Why a faithful copy was written the normal way; only for a copy written.
    Problem note;
    // The fields of the signature's text this picture has no value for.
    Problem fields;
    bool read = false; // the source could be read as a picture
    qint64 ms = 0;
};

// The request's signature as it goes on this picture: its text's fields
// filled from the photo's own (FieldsMissing in *missing for those it lacks).
SignatureSettings settingsFor(const SignatureSettings &settings, const PhotoMetadata &metadata,
                              const QString &source, Problem *missing);

// Signs source into output; with folder, into output's file name inside that
// open folder. preview and clean, when given, receive what the request asks.
Result sign(const QString &source, const QString &output, const AtomicSave::Folder *folder,
            const Request &request, Buffers &buffers, QImage *preview = nullptr,
            QImage *clean = nullptr);

} // namespace PictureSigning
