#include "signing/FaithfulSigning.h"

#include "photo/JpegMarkers.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace FaithfulSigning {

QString settingsReason(const SignatureSettings &settings)
{
    if (settings.frameOn)
        return QStringLiteral("la cornice cambia tutti i pixel della foto");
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
        *placed = placement ? placeSignature(*placement, settings, size) : settings;
        if (whole)
            *whole = signatureFitsWhole(size, *placed);
        return signatureRect(size, *placed);
    };
    s.sign = [placed](QImage &pixels, const QRect &where) {
        // The same signature, seen from the part's own top-left corner.
        SignatureSettings shifted = *placed;
        shifted.posX -= where.left();
        shifted.posY -= where.top();
        return signInPlace(pixels, shifted);
    };
    return s;
}

FaithfulJpegWriter::Result encodeBytes(const QByteArray &bytes, const QString &name,
                                       const SignatureSettings &settings,
                                       const MetadataChoice &choice,
                                       const std::optional<Placement> &placement, bool *whole)
{
    if (const QString reason = settingsReason(settings); !reason.isEmpty()) {
        FaithfulJpegWriter::Result refusal;
        refusal.fallback = reason;
        return refusal;
    }
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int orientation = JpegMarkers::exifOrientation(data, bytes.size());
    const PhotoMetadata metadata =
        PhotoMetadata::fromBytes(bytes.constData(), bytes.size(), name).chosen(choice);
    return FaithfulJpegWriter().encode(bytes, name, orientation, signer(settings, placement, whole),
                                       &metadata);
}

Problem write(const QByteArray &bytes, const QString &target, const AtomicSave::Folder *folder)
{
    if (target.isEmpty())
        return Problem(Problem::Code::SaveNoName);
    return folder ? AtomicSave::writeIn(*folder, QFileInfo(target).fileName(), target,
                                        {QByteArrayView(bytes)})
                  : AtomicSave::write(target, {QByteArrayView(bytes)});
}

Saved save(const QString &source, const QString &target, const SignatureSettings &settings,
           const MetadataChoice &choice, const std::optional<Placement> &placement, bool *whole)
{
    Saved saved;
    if (target.isEmpty()) {
        saved.writeError = Problem(Problem::Code::SaveNoName);
        return saved;
    }
    if (const QString reason = settingsReason(settings); !reason.isEmpty()) {
        saved.coded.fallback = reason;
        return saved;
    }
    QByteArray bytes;
    if (QString error = PictureLoader::readBytes(source, bytes); !error.isEmpty()) {
        saved.coded.error = std::move(error);
        return saved;
    }
    saved.coded = encodeBytes(bytes, source, settings, choice, placement, whole);
    bytes = QByteArray();
    if (saved.coded.ok())
        saved.writeError = write(std::exchange(saved.coded.bytes, QByteArray()), target);
    return saved;
}

} // namespace FaithfulSigning
