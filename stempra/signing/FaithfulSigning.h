#pragma once

#include "photo/AtomicSave.h"
#include "photo/FaithfulJpegWriter.h"
#include "photo/PhotoMetadata.h"
#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <optional>

#include <QString>

// Signed copies of JPEG photographs that keep the source photo's coded blocks
// wherever the signature is not (see FaithfulJpegWriter). A copy that cannot
// be faithful comes back with Result::fallback set and nothing written; the
// caller then signs and writes it the normal way and says why.
namespace FaithfulSigning {

// Why these settings rule out a faithful copy (the frame changes every
// pixel); empty when they do not.
QString settingsReason(const SignatureSettings &settings);

// Puts the signature of settings on a part of the upright picture; with a
// placement, where the placement puts it on a picture of that size.
FaithfulJpegWriter::Signer signer(const SignatureSettings &settings,
                                  const std::optional<Placement> &placement = {},
                                  bool *whole = nullptr);

// The signed copy of the photograph whose file holds bytes, in
// Result::bytes, with the source's metadata as the user chose; the
// orientation tag stays the source's, since the pixels keep their turn. name
// stands for the file. *whole, when given, tells whether the signature shows
// whole on the picture.
FaithfulJpegWriter::Result encodeBytes(const QByteArray &bytes, const QString &name,
                                       const SignatureSettings &settings,
                                       const MetadataChoice &choice = {},
                                       const std::optional<Placement> &placement = {},
                                       bool *whole = nullptr);

// A coded copy written to target, or to its file name inside folder.
Problem write(const QByteArray &bytes, const QString &target,
              const AtomicSave::Folder *folder = nullptr);

// How a save went: reading and coding as the writer tells it, then writing.
struct Saved
{
    FaithfulJpegWriter::Result coded; // without bytes
    Problem writeError;
    bool ok() const { return coded.ok() && !writeError; }
};

// The signed copy of source written to target, atomically. *whole, when
// given, tells whether the signature showed whole on the picture.
Saved save(const QString &source, const QString &target, const SignatureSettings &settings,
           const MetadataChoice &choice = {}, const std::optional<Placement> &placement = {},
           bool *whole = nullptr);

} // namespace FaithfulSigning
