#include "signing/FaithfulSigning.h"

#include "photo/JpegSegments.h"
#include "render/Compositor.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace FaithfulSigning {

namespace {

// The whole file: its blocks are copied, so it is read once, in one piece,
// into memory the thread keeps for the next file.
bool readSource(const QString &path, QByteArray *bytes, QString *error)
{
    thread_local QByteArray kept;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 size = file.size();
        if (size > 0 && size < (qint64(1) << 31)) {
            kept.resize(qsizetype(size));
            if (file.read(kept.data(), size) == size) {
                *bytes = kept;
                return true;
            }
        } else {
            *bytes = file.readAll();
            if (file.error() == QFileDevice::NoError)
                return true;
        }
    }
    *error =
        QStringLiteral("Impossibile leggere il file \"%1\".").arg(QDir::toNativeSeparators(path));
    return false;
}

struct Prepared
{
    QByteArray bytes;
    FaithfulJpegWriter::Result refusal;
    bool ready = false;
    int orientation = 1;
    PhotoMetadata metadata;
};

Prepared prepare(const QString &source, const SignatureSettings &settings,
                 const MetadataChoice &choice)
{
    Prepared p;
    if (const QString reason = settingsReason(settings); !reason.isEmpty()) {
        p.refusal.fallback = reason;
        return p;
    }
    p.ready = readSource(source, &p.bytes, &p.refusal.error);
    if (p.ready) {
        const auto *data = reinterpret_cast<const uchar *>(p.bytes.constData());
        p.orientation = JpegSegments::exifOrientation(data, p.bytes.size());
        p.metadata =
            PhotoMetadata::fromBytes(p.bytes.constData(), p.bytes.size(), source).chosen(choice);
    }
    return p;
}

} // namespace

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

FaithfulJpegWriter::Result encode(const QString &source, const SignatureSettings &settings,
                                  const MetadataChoice &choice,
                                  const std::optional<Placement> &placement)
{
    const Prepared p = prepare(source, settings, choice);
    if (!p.ready)
        return p.refusal;
    return FaithfulJpegWriter().encode(p.bytes, source, p.orientation, signer(settings, placement),
                                       &p.metadata);
}

FaithfulJpegWriter::Result save(const QString &source, const QString &target,
                                const SignatureSettings &settings, const MetadataChoice &choice,
                                const std::optional<Placement> &placement, bool *whole)
{
    const Prepared p = prepare(source, settings, choice);
    if (!p.ready)
        return p.refusal;
    return FaithfulJpegWriter().save(p.bytes, target, p.orientation,
                                     signer(settings, placement, whole), &p.metadata);
}

} // namespace FaithfulSigning
