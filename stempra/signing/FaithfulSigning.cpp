/*
 * Makes signed JPEG copies that keep the source's coded blocks, through the writer's Signer
 * callbacks. signer() builds two callbacks that share one settings object: area() fits the
 * signature to the picture's size once the header is read, and sign() then draws that same
 * signature onto each part it is handed. encodeBytes() codes a copy from bytes already in memory.
 * save() reads the file, codes it and writes the result atomically.
 */
#include "signing/FaithfulSigning.h"

#include "photo/JpegSegments.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace FaithfulSigning {

Problem settingsReason(const SignatureSettings &settings, const QString &file)
{
    // A frame changes every pixel, so no coded block could be kept.
    if (settings.frameOn)
        return Problem(Problem::Code::FaithfulFrame, file);
    return {};
}

FaithfulJpegWriter::Signer signer(const SignatureSettings &settings,
                                  const std::optional<Placement> &placement, bool *whole)
{
    // The picture's size is known only once its header is read; area()
    // settles the signature for it and sign() uses the same.
    auto placed = std::make_shared<SignatureSettings>(settings);
    FaithfulJpegWriter::Signer s;
    s.area = [placed, settings, placement, whole](const QSize &size) {
        *placed = fittedTo(placement ? placeSignature(*placement, settings, size) : settings, size);
        if (whole)
            *whole = signatureFitsWhole(size, *placed);
        return signatureRect(size, *placed);
    };
    s.sign = [placed](QImage &pixels, const QRect &where) {
        // The same signature, seen from the part's own top-left corner.
        SignatureSettings shifted = *placed;
        shifted.posX -= where.left();
        shifted.posY -= where.top();
        shifted.tileArea.translate(-where.topLeft());
        return signInPlace(pixels, shifted);
    };
    return s;
}

FaithfulJpegWriter::Result encodeBytes(const QByteArray &bytes, const QString &name,
                                       const SignatureSettings &settings,
                                       const MetadataChoice &choice,
                                       const std::optional<Placement> &placement, bool *whole)
{
    // The copy is refused with a note and no bytes, so the caller can sign the picture the normal
    // way and say why.
    if (Problem reason = settingsReason(settings, name)) {
        FaithfulJpegWriter::Result refusal;
        refusal.outcome.note = std::move(reason);
        return refusal;
    }
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // The orientation is read from the source's bytes and passed to the writer so that the
    // signature is placed on the upright picture.
    const Orientation orientation = JpegSegments::exifOrientation(data, bytes.size());
    const PhotoMetadata metadata =
        PhotoMetadata::fromBytes(bytes.constData(), bytes.size(), name).chosen(choice);
    return FaithfulJpegWriter().encode(bytes, name, orientation, signer(settings, placement, whole),
                                       &metadata);
}

Problem write(const QByteArray &bytes, const QString &target, const AtomicSave::Folder *folder)
{
    // With an open folder, the copy is written under its file name inside that folder rather than
    // through the full target path.
    return folder ? AtomicSave::writeIn(*folder, QFileInfo(target).fileName(), target,
                                        {QByteArrayView(bytes)})
                  : AtomicSave::write(target, {QByteArrayView(bytes)});
}

Saved save(const QString &source, const QString &target, const SignatureSettings &settings,
           const MetadataChoice &choice, const std::optional<Placement> &placement, bool *whole)
{
    Saved saved;
    // Without a target there is nowhere to write, so the attempt stops with an error before the
    // source is read.
    if (target.isEmpty()) {
        saved.outcome.error = Problem(Problem::Code::SaveNoName);
        return saved;
    }
    if (Problem reason = settingsReason(settings, source)) {
        saved.outcome.note = std::move(reason);
        return saved;
    }
    QByteArray bytes;
    if (Problem error = PictureLoader::readBytes(source, bytes)) {
        saved.outcome.error = std::move(error);
        return saved;
    }
    FaithfulJpegWriter::Result coded =
        encodeBytes(bytes, source, settings, choice, placement, whole);
    // Drops the source's bytes before writing, so the source and the coded copy are not both held
    // during the write.
    bytes = QByteArray();
    saved.outcome = coded.outcome;
    // Only a copy that the writer coded is written; the writer's bytes are moved out, not copied.
    if (saved.written())
        saved.outcome.error = write(std::exchange(coded.bytes, QByteArray()), target);
    return saved;
}

} // namespace FaithfulSigning
