#include "signing/FaithfulSigning.h"

#include "photo/AtomicSave.h"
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
    Copy refusal;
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

// The writer's reasons in the words this layer still hands on.
QString reasonText(const Problem &p)
{
    using Code = Problem::Code;
    switch (p.code) {
    case Code::SaveIsFolder:
        return QStringLiteral("esiste già una cartella con questo nome");
    case Code::SaveNoMemory:
    case Code::FaithfulNoMemory:
        return QStringLiteral("memoria insufficiente");
    case Code::SaveEncodeFailed:
        return p.values.isEmpty()
                   ? QStringLiteral("compressione non riuscita")
                   : QStringLiteral("compressione non riuscita (%1)").arg(p.values.first());
    case Code::SaveSignFailed:
        return QStringLiteral("la firma non si può applicare");
    case Code::SaveDiskFull:
        return QStringLiteral("spazio su disco esaurito");
    case Code::SaveFolderMissing:
        return QStringLiteral("la cartella non esiste");
    case Code::SaveDenied:
        return QStringLiteral("accesso negato");
    case Code::SaveCannotCreate:
        return QStringLiteral("impossibile creare il file");
    case Code::FaithfulNotJpeg:
        return QStringLiteral("il file non è un JPEG");
    case Code::FaithfulArithmetic:
        return QStringLiteral("il file usa la codifica aritmetica");
    case Code::FaithfulPrecision:
        return QStringLiteral("il file ha %1 bit per campione").arg(p.values.value(0));
    case Code::FaithfulLossless:
        return QStringLiteral("il file è un JPEG senza perdita (lossless)");
    case Code::FaithfulCmyk:
        return QStringLiteral("il file è in quadricromia (CMYK)");
    case Code::FaithfulColourSpace:
        return QStringLiteral("lo spazio colore del file non è gestito");
    case Code::FaithfulSampling:
        return QStringLiteral("il campionamento del colore del file non è gestito");
    case Code::FaithfulTooLarge:
        return QStringLiteral("l'immagine è troppo grande");
    case Code::FaithfulUnreadable:
        return p.values.isEmpty()
                   ? QStringLiteral("il file JPEG non si può leggere")
                   : QStringLiteral("il file JPEG non si può leggere (%1)").arg(p.values.first());
    case Code::FaithfulDamaged:
        return QStringLiteral("il file JPEG è danneggiato");
    case Code::FaithfulCodesMissing:
        return QStringLiteral("le tabelle di Huffman del file non bastano per i blocchi firmati");
    default:
        return QStringLiteral("errore di scrittura");
    }
}

Copy copyOf(const FaithfulJpegWriter::Result &r)
{
    Copy c;
    if (r.outcome.error)
        c.error = QStringLiteral("Impossibile salvare l'immagine \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(r.outcome.error.file),
                           reasonText(r.outcome.error));
    if (r.outcome.note)
        c.fallback = reasonText(r.outcome.note);
    c.warning = r.outcome.warning;
    c.bytes = r.bytes;
    return c;
}

} // namespace

QString fallbackMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Copia fedele non possibile per \"%1\": %2; salvata con la codifica "
                          "normale.")
        .arg(QDir::toNativeSeparators(path), reason);
}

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

Copy encode(const QString &source, const SignatureSettings &settings, const MetadataChoice &choice,
            const std::optional<Placement> &placement)
{
    const Prepared p = prepare(source, settings, choice);
    if (!p.ready)
        return p.refusal;
    return copyOf(FaithfulJpegWriter().encode(p.bytes, source, p.orientation,
                                              signer(settings, placement), &p.metadata));
}

Copy save(const QString &source, const QString &target, const SignatureSettings &settings,
          const MetadataChoice &choice, const std::optional<Placement> &placement, bool *whole)
{
    const Prepared p = prepare(source, settings, choice);
    if (!p.ready)
        return p.refusal;
    if (target.isEmpty())
        return {QStringLiteral("Nessun nome di file indicato per salvare l'immagine."), {}, {}, {}};
    FaithfulJpegWriter::Result r = FaithfulJpegWriter().encode(
        p.bytes, target, p.orientation, signer(settings, placement, whole), &p.metadata);
    if (r.outcome.ok() && !r.outcome.note)
        r.outcome.error = AtomicSave::write(target, {r.bytes});
    r.bytes.clear();
    return copyOf(r);
}

} // namespace FaithfulSigning
