#pragma once

#include "photo/FaithfulJpegWriter.h"
#include "photo/PhotoMetadata.h"
#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <optional>

#include <QString>

// Signed copies of JPEG photographs that keep the source photo's coded blocks
// wherever the signature is not (see FaithfulJpegWriter). A copy that cannot
// be faithful comes back with Copy::fallback set and nothing written; the
// caller then signs and writes it the normal way and says why.
namespace FaithfulSigning {

// Why these settings rule out a faithful copy (the frame changes every
// pixel); empty when they do not.
QString settingsReason(const SignatureSettings &settings);

// A copy's outcome in the words the batch and the save preview show.
struct Copy
{
    // Italian, names the file; empty on success and when falling back.
    QString error;
    // Why the copy cannot be faithful (Italian, without the file's name);
    // nothing was written then, the caller takes the normal path.
    QString fallback;
    // The signed copy, from encode().
    QByteArray bytes;
    // When part of the source's metadata could not be kept.
    Problem warning;
    bool ok() const { return error.isEmpty() && fallback.isEmpty(); }
};

// The line a user reads when a faithful copy of path fell back.
QString fallbackMessage(const QString &path, const QString &reason);

// Puts the signature of settings on a part of the upright picture; with a
// placement, where the placement puts it on a picture of that size.
FaithfulJpegWriter::Signer signer(const SignatureSettings &settings,
                                  const std::optional<Placement> &placement = {},
                                  bool *whole = nullptr);

// The signed copy of the photograph in file source, in Result::bytes, with
// the source's metadata as the user chose; the orientation tag stays the
// source's, since the pixels keep their turn.
Copy encode(const QString &source, const SignatureSettings &settings,
                  const MetadataChoice &choice = {},
                  const std::optional<Placement> &placement = {});

// The signed copy of source written to target, atomically. *whole, when
// given, tells whether the signature showed whole on the picture.
Copy save(const QString &source, const QString &target,
                const SignatureSettings &settings, const MetadataChoice &choice = {},
                const std::optional<Placement> &placement = {}, bool *whole = nullptr);

} // namespace FaithfulSigning
