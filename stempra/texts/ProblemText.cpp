/*
 * Turns each Problem code into the text the user reads, in two shapes: reason gives a lowercase
 * clause without the file, and sentence gives a whole sentence that names it. The two call each
 * other. sentence wraps reason for the save, copy-exists and clipped codes, and hands
 * faithful-copy codes to fallback, which also builds on reason. reason in turn passes to sentence
 * every code it has no clause for. The codes each one handles itself do not overlap, so the calls
 * never come back round. Each string goes through tr with Italian as the source, so rewording a
 * string changes the key its translations are looked up by.
 */
#include "texts/ProblemText.h"

#include "signing/PictureListing.h"

#include <QDir>

using Code = Problem::Code;

QString ProblemText::shown(const QString &path)
{
    // PictureListing decides the form of the path; the separators are then made the platform's, so
    // "a/b" reads "a\b" on Windows.
    return QDir::toNativeSeparators(PictureListing::shown(path));
}

QString ProblemText::reason(const Problem &p)
{
    // An index past the end of values gives an empty string, so a Problem with fewer values than
    // its text expects still formats.
    const auto value = [&p](int i) { return i < p.values.size() ? p.values.at(i) : QString(); };
    switch (p.code) {
    case Code::None:
        // None gives an empty clause, as sentence does for it.
        return {};
    case Code::SaveNoPicture:
        return tr("non c'è nessuna immagine");
    case Code::SaveIsFolder:
        return tr("esiste già una cartella con questo nome");
    case Code::SaveNoMemory:
    // A faithful copy that ran out of memory reads the same clause as a save that did.
    case Code::FaithfulNoMemory:
        return tr("memoria insufficiente");
    case Code::SaveEncodeFailed:
        return tr("compressione non riuscita");
    case Code::SaveSignFailed:
        return tr("la firma non si può applicare");
    case Code::SaveDiskFull:
        return tr("spazio su disco esaurito");
    case Code::SaveFolderMissing:
        return tr("la cartella non esiste");
    case Code::SaveDenied:
        return tr("accesso negato");
    case Code::SaveCannotCreate:
        return tr("impossibile creare il file");
    case Code::SaveWriteError:
        return tr("errore di scrittura");
    case Code::CopyExists:
        return tr("la copia esiste già");
    case Code::Clipped:
        return tr("la firma esce dall'immagine");
    case Code::FaithfulNotJpeg:
        return tr("il file non è un JPEG");
    case Code::FaithfulArithmetic:
        return tr("il file usa la codifica aritmetica");
    case Code::FaithfulPrecision:
        // value(0) carries the bits per sample that the text quotes; a missing value leaves the
        // number blank.
        return tr("il file ha %1 bit per campione").arg(value(0));
    case Code::FaithfulLossless:
        return tr("il file è un JPEG senza perdita (lossless)");
    case Code::FaithfulCmyk:
        return tr("il file è in quadricromia (CMYK)");
    case Code::FaithfulColourSpace:
        return tr("lo spazio colore del file non è gestito");
    case Code::FaithfulSampling:
        return tr("il campionamento del colore del file non è gestito");
    case Code::FaithfulTooLarge:
        return tr("l'immagine è troppo grande");
    case Code::FaithfulUnreadable:
        // An empty first value picks the text without the detail in parentheses.
        return value(0).isEmpty() ? tr("il file JPEG non si può leggere")
                                  : tr("il file JPEG non si può leggere (%1)").arg(value(0));
    case Code::FaithfulDamaged:
        return tr("il file JPEG è danneggiato");
    case Code::FaithfulFrame:
        return tr("la cornice cambia tutti i pixel della foto");
    case Code::FaithfulCodesMissing:
        return tr("le tabelle di Huffman del file non bastano per i blocchi firmati");
    case Code::FaithfulResized:
        return tr("la copia è rimpicciolita");
    // Every code that reaches this default has its own case in sentence, and none of those cases
    // calls reason, so this cannot loop.
    default:
        // Reasons that only come as whole sentences.
        return sentence(p);
    }
}

QString ProblemText::sentence(const Problem &p)
{
    // The path is made user-facing once, before the switch, even for codes whose text names no
    // file.
    const QString file = shown(p.file);
    const auto value = [&p](int i) { return i < p.values.size() ? p.values.at(i) : QString(); };
    switch (p.code) {
    case Code::None:
        return {};
    case Code::FileMissing:
        return tr("Il file \"%1\" non esiste.").arg(file);
    case Code::FileEmpty:
        return tr("Il file \"%1\" è vuoto.").arg(file);
    case Code::FileTooLarge:
        return tr("Il file \"%1\" è troppo grande per essere un'immagine.").arg(file);
    case Code::ReadDenied:
        return tr("Impossibile leggere il file \"%1\": accesso negato.").arg(file);
    case Code::ReadFailed:
        return tr("Impossibile leggere il file \"%1\".").arg(file);
    case Code::NotAPicture:
        return tr("Il file \"%1\" non è un'immagine o è in un formato non supportato.").arg(file);
    case Code::Truncated:
        return tr("L'immagine \"%1\" è incompleta: il file è troncato.").arg(file);
    case Code::Damaged:
        return tr("L'immagine \"%1\" è danneggiata e non può essere letta.").arg(file);
    case Code::PictureTooLarge:
        // Width and height are values 0 and 1; with fewer than two values, the size is left out.
        if (p.values.size() < 2)
            return tr("L'immagine \"%1\" è troppo grande.").arg(file);
        // The multi-argument arg fills %1 to %3 in one pass, so a percent sign followed by a digit
        // inside the file name is not taken as a placeholder.
        return tr("L'immagine \"%1\" è troppo grande (%2 × %3 pixel).")
            .arg(file, value(0), value(1));
    case Code::HeifUnsupported:
        return tr("L'immagine HEIF \"%1\" usa una codifica che il programma non sa leggere.")
            .arg(file);
    case Code::NoMemoryToLoad:
        return tr("Memoria insufficiente per caricare l'immagine \"%1\".").arg(file);
    case Code::NameNotUtf8:
        return tr("Il nome del file \"%1\" non è UTF-8 valido: il file non viene letto.")
            .arg(file);
    case Code::FolderNameNotUtf8:
        return tr("Il nome della cartella \"%1\" non è UTF-8 valido: la cartella non viene "
                  "letta.")
            .arg(file);
    case Code::LinkLoop:
        return tr("Il file \"%1\" è un collegamento simbolico circolare.").arg(file);
    case Code::LinkBroken:
        return tr("Il file \"%1\" è un collegamento simbolico interrotto.").arg(file);
    case Code::AccessDenied:
        return tr("Accesso negato al file \"%1\".").arg(file);
    case Code::IsAFolder:
        return tr("\"%1\" è una cartella, non un'immagine.").arg(file);
    case Code::NotARegularFile:
        return tr("\"%1\" non è un file normale (dispositivo, FIFO o socket): non viene letto.")
            .arg(file);
    case Code::FolderUnreadable:
        return tr("Impossibile leggere il contenuto della cartella \"%1\".").arg(file);
    case Code::SameCopyName:
        // value(0) is the other picture's path, shown the same way as the file.
        return tr("La copia di \"%1\" avrebbe lo stesso nome di quella di \"%2\": non viene "
                  "scritta.")
            .arg(file, shown(value(0)));
    case Code::FolderHasNoPictures:
        return tr("La cartella \"%1\" non contiene immagini da firmare.").arg(file);
    case Code::NothingToSign:
        return tr("Nessuna immagine da firmare.");
    case Code::BatchRunning:
        return tr("Una firma di cartella è già in corso.");
    case Code::OutputFolderIsLink:
        return tr("\"%1\" è un collegamento simbolico: le copie non vi vengono scritte.")
            .arg(file);
    case Code::OutputFolderNotAFolder:
        return tr("\"%1\" esiste ma non è una cartella.").arg(file);
    case Code::OutputFolderCannotCreate:
        return tr("Impossibile creare la cartella \"%1\".").arg(file);
    case Code::CopyIsLink:
        return tr("La copia \"%1\" è un collegamento simbolico: non viene scritta attraverso di "
                  "esso.")
            .arg(file);
    case Code::CopyNotARegularFile:
        return tr("\"%1\" non è un file normale: non viene sostituito.").arg(file);
    case Code::CopyOverSource:
        return tr("La copia \"%1\" sarebbe scritta sopra un'immagine di partenza: non viene "
                  "scritta.")
            .arg(file);
    case Code::ReportOverSource:
        return tr("Il rapporto \"%1\" sarebbe scritto sopra un file da leggere: non viene "
                  "scritto.")
            .arg(file);
    case Code::ReportIsLink:
        return tr("Il rapporto \"%1\" è un collegamento simbolico: non viene scritto attraverso "
                  "di esso.")
            .arg(file);
    case Code::ReportNotARegularFile:
        return tr("\"%1\" non è un file normale: il rapporto non vi viene scritto.").arg(file);
    case Code::SaveNoName:
        return tr("Nessun nome di file indicato per salvare l'immagine.");
    case Code::SaveNoPicture:
    case Code::SaveIsFolder:
    case Code::SaveNoMemory:
    case Code::SaveEncodeFailed:
    case Code::SaveSignFailed:
    case Code::SaveDiskFull:
    case Code::SaveFolderMissing:
    case Code::SaveDenied:
    case Code::SaveCannotCreate:
    case Code::SaveWriteError:
        // Each save code becomes one sentence around reason's clause; SaveDenied, for instance,
        // reads Impossibile salvare l'immagine "x": accesso negato.
        return tr("Impossibile salvare l'immagine \"%1\": %2.").arg(file, reason(p));
    case Code::CopyExists:
    case Code::Clipped:
        // No tr here: the text is only the shown path, a colon and the already translated reason.
        return QStringLiteral("%1: %2").arg(file, reason(p));
    case Code::NoMemoryToSign:
        return tr("Memoria insufficiente per firmare \"%1\".").arg(file);
    case Code::FaithfulNotJpeg:
    case Code::FaithfulArithmetic:
    case Code::FaithfulPrecision:
    case Code::FaithfulLossless:
    case Code::FaithfulCmyk:
    case Code::FaithfulColourSpace:
    case Code::FaithfulSampling:
    case Code::FaithfulTooLarge:
    case Code::FaithfulUnreadable:
    case Code::FaithfulDamaged:
    case Code::FaithfulNoMemory:
    case Code::FaithfulFrame:
    case Code::FaithfulCodesMissing:
    case Code::FaithfulResized:
        // A faithful-copy problem is always told as a fallback to the normal encoding.
        return fallback(p);
    case Code::MetadataDamaged:
        return tr("I metadati di \"%1\" sono danneggiati: la copia firmata tiene solo quelli "
                  "leggibili.")
            .arg(file);
    case Code::MetadataPartlyKept:
        return tr("Alcuni metadati di \"%1\" non sono stati copiati nella copia firmata.")
            .arg(file);
    case Code::LogoMissing:
        return tr("Il logo \"%1\" non esiste.").arg(file);
    case Code::LogoUnreadable:
        return tr("Il logo \"%1\" non si può leggere: serve un'immagine PNG o SVG.").arg(file);
    case Code::LogoTooLarge:
        // Values 0 to 2 are the logo's width, its height and the largest side allowed.
        return tr("Il logo \"%1\" è troppo grande (%2 × %3 pixel; al massimo %4 per lato).")
            .arg(file, value(0), value(1), value(2));
    case Code::FieldUnknown:
        // The field names listed here match those SignatureText's valueOf knows, and the two are
        // kept in step. Every unknown field in values is joined with commas.
        return tr("Campo sconosciuto nel testo della firma: %1 (si possono usare {year}, "
                  "{date}, {author}, {copyright}, {camera}, {lens}, {name}).")
            .arg(p.values.join(QStringLiteral(", ")));
    case Code::PresetMissing:
        // The preset's name comes in value(0), not in file.
        return tr("Non c'è nessuna firma salvata con il nome \"%1\".").arg(value(0));
    case Code::PresetUnreadable:
        return tr("Il file \"%1\" non contiene una firma esportata da Stempra.").arg(file);
    case Code::FieldsMissing:
        return tr("\"%1\" non ha %2: nella firma restano vuoti.")
            .arg(file, p.values.join(QStringLiteral(", ")));
    }
    // Reached only by a code that no case names, which gives an empty string.
    return {};
}

QString ProblemText::fallback(const Problem &note)
{
    // A note that tests false yields an empty string.
    if (!note)
        return {};
    // With no file, the text speaks of the pictures in general rather than of one.
    if (note.file.isEmpty())
        return tr("Copia fedele non possibile: %1; le immagini sono salvate con la codifica "
                  "normale.")
            .arg(reason(note));
    return tr("Copia fedele non possibile per \"%1\": %2; salvata con la codifica normale.")
        .arg(shown(note.file), reason(note));
}
