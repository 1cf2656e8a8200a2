#include "cli/CommandLine.h"

#include "signing/BatchSigner.h"
#include "signing/PictureListing.h"
#include "signing/SignatureStore.h"
#include "platform/StopSignals.h"
#include "photo/InFlightFiles.h"
#include "texts/ProblemText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int MaxTextLength = 36; // as the window's text box
constexpr int MaxPosition = 1'000'000;

bool readInt(const QString &option, const QString &text, int low, int high, int *value,
             QString *error)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < low || v > high) {
        *error = QStringLiteral("Valore non valido per %1: \"%2\" (serve un numero intero da %3 "
                                "a %4).")
                     .arg(option, text)
                     .arg(low)
                     .arg(high);
        return false;
    }
    *value = v;
    return true;
}

// A percentage: a decimal number, with a point or the Italian comma.
bool readPercent(const QString &option, const QString &text, double low, double high, double *value,
                 QString *error)
{
    bool ok = false;
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = number.toDouble(&ok);
    if (!ok || !(v >= low && v <= high)) {
        *error = QStringLiteral("Valore non valido per %1: \"%2\" (serve un numero da %3 a %4).")
                     .arg(option, text)
                     .arg(low)
                     .arg(high);
        return false;
    }
    *value = v;
    return true;
}

bool readColor(const QString &option, const QString &text, QColor *value, QString *error)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!pattern.match(text).hasMatch()) {
        *error = QStringLiteral("Colore non valido per %1: \"%2\" (serve #RRGGBB, per esempio "
                                "#FF0000).")
                     .arg(option, text);
        return false;
    }
    *value = QColor::fromString(text);
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

using Request = CommandLine::Request;

// The option named by argument ("--name", "--name=value" or "-h"), if ours.
const CommandLine::Option *findOption(const QString &argument)
{
    QString name = argument.startsWith(QStringLiteral("--")) ? argument.mid(2) : argument.mid(1);
    if (argument.startsWith(QStringLiteral("--")))
        name = name.section(QLatin1Char('='), 0, 0);
    for (const CommandLine::Option &o : CommandLine::options())
        if (o.names.contains(name))
            return &o;
    return nullptr;
}

// Our own words for what Qt's parser refused, in the order the arguments came.
QString parseError(const QStringList &arguments, const QString &fallback)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-"))
            continue;
        const CommandLine::Option *option = findOption(argument);
        if (!option)
            return QStringLiteral("Opzione sconosciuta: \"%1\".").arg(argument);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool inlineValue = argument.startsWith(QStringLiteral("--")) && name != argument;
        if (option->valueName.isEmpty()) {
            if (inlineValue)
                return QStringLiteral("L'opzione %1 non accetta valori.").arg(name);
        } else if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("Manca il valore dell'opzione %1.").arg(name);
            ++i;
        }
    }
    return fallback;
}

bool readSize(const QString &value, Request &r, QString *error)
{
    int number = 0;
    if (!readInt(QStringLiteral("--size"), value, 24, 200, &number, error))
        return false;
    // As the size bar: pixel height and point size move together.
    r.settings.glyphHeight = number;
    r.settings.pointSize = number;
    return true;
}

bool readAnchor(const QString &value, Request &r, QString *error)
{
    if (!codeToAnchor(value.trimmed(), &r.anchor)) {
        *error = QStringLiteral("Valore non valido per --anchor: \"%1\" (serve nw, n, ne, w, c, e, "
                                "sw, s o se).")
                     .arg(value);
        return false;
    }
    return true;
}

bool readMargin(const QString &value, Request &r, QString *error)
{
    return readPercent(QStringLiteral("--margin"), value, 0, 40, &r.marginPct, error);
}

bool readSizePct(const QString &value, Request &r, QString *error)
{
    return readPercent(QStringLiteral("--size-pct"), value, 0.5, 50, &r.sizePct, error);
}

bool readText(const QString &value, Request &r, QString *error)
{
    if (value.size() > MaxTextLength) {
        *error = QStringLiteral("Il testo della firma può avere al massimo %1 caratteri.")
                     .arg(MaxTextLength);
        return false;
    }
    r.settings.text = value;
    return true;
}

bool readFont(const QString &value, Request &r, QString *error)
{
    if (value.trimmed().isEmpty()) {
        *error = QStringLiteral("Indicare il nome di un carattere dopo --font.");
        return false;
    }
    r.settings.faceName = value;
    return true;
}

bool readFrame(const QString &value, Request &r, QString *error)
{
    if (!readInt(QStringLiteral("--frame"), value, 1, 50, &r.settings.frameWidth, error))
        return false;
    r.settings.frameOn = true;
    return true;
}

// A reader for an option whose value is a whole number from low to high.
auto intInto(const char *option, int low, int high, int Request::*field)
{
    return [=](const QString &value, Request &r, QString *error) {
        return readInt(QLatin1String(option), value, low, high, &(r.*field), error);
    };
}
auto settingInto(const char *option, int low, int high, int SignatureSettings::*field)
{
    return [=](const QString &value, Request &r, QString *error) {
        return readInt(QLatin1String(option), value, low, high, &(r.settings.*field), error);
    };
}
auto colorInto(const char *option, QColor SignatureSettings::*field)
{
    return [=](const QString &value, Request &r, QString *error) {
        return readColor(QLatin1String(option), value, &(r.settings.*field), error);
    };
}
auto flagInto(bool SignatureSettings::*field, bool on)
{
    return [=](const QString &, Request &r, QString *) {
        r.settings.*field = on;
        return true;
    };
}
bool nothingToRead(const QString &, Request &, QString *)
{
    return true;
}

QString statusName(BatchSigner::Status status)
{
    switch (status) {
    case BatchSigner::Status::Signed:
        return QStringLiteral("signed");
    case BatchSigner::Status::Clipped:
        return QStringLiteral("clipped");
    case BatchSigner::Status::Failed:
        return QStringLiteral("failed");
    case BatchSigner::Status::Skipped:
    case BatchSigner::Status::Pending:
        break;
    }
    return QStringLiteral("skipped");
}

// One JSON object per line and per input, written as each is done, so that
// a run stopped half way still accounts for what it did.
class Report
{
public:
    bool open(const QString &path)
    {
        if (path == QStringLiteral("-"))
            return m_file.open(stdout, QIODevice::WriteOnly);
        m_file.setFileName(path);
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    bool isOpen() const { return m_file.isOpen(); }
    void add(const BatchSigner &signer, int index)
    {
        if (!m_file.isOpen())
            return;
        const PictureListing::Item &item = signer.items().at(index);
        const BatchSigner::Status status = signer.status(index);
        QString reason = signer.reason(index);
        if (status == BatchSigner::Status::Pending)
            reason = QStringLiteral("firma interrotta");
        const QJsonObject line{
            {QStringLiteral("path"), PictureListing::shown(item.source)},
            {QStringLiteral("output"), PictureListing::shown(item.output)},
            {QStringLiteral("status"), statusName(status)},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("ms"), signer.milliseconds(index)},
        };
        m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        m_file.flush();
    }

private:
    QFile m_file;
};

// "Firmate 120 di 1000 · 35,2 immagini/s · 0:25 alla fine", redrawn in place
// on a terminal at most a few times a second.
class ProgressLine
{
public:
    explicit ProgressLine(QTextStream &err) : m_err(err) { m_clock.start(); }
    void show(int done, int total)
    {
        const qint64 now = m_clock.elapsed();
        if (done < total && now - m_shownAt < 200)
            return;
        m_shownAt = now;
        const double rate = now > 0 ? done * 1000.0 / double(now) : 0.0;
        QString left = QStringLiteral("--:--");
        if (rate > 0) {
            const qint64 seconds = qint64((total - done) / rate + 0.5);
            left = QStringLiteral("%1:%2")
                       .arg(seconds / 60)
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        }
        m_err << QStringLiteral("\r\033[KFirmate %1 di %2 · %3 immagini/s · %4 alla fine")
                     .arg(done)
                     .arg(total)
                     .arg(QLocale(QLocale::Italian).toString(rate, 'f', 1), left)
              << Qt::flush;
        m_shown = true;
    }
    void clear()
    {
        if (m_shown)
            m_err << QStringLiteral("\r\033[K") << Qt::flush;
    }

private:
    QTextStream &m_err;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1000;
    bool m_shown = false;
};

// One path per line; names that are not valid UTF-8 are kept, marked.
bool readList(const QString &path, QStringList *paths, QString *error)
{
    QFile file;
    const bool ok = path == QStringLiteral("-")
                        ? file.open(stdin, QIODevice::ReadOnly)
                        : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok) {
        *error = QStringLiteral("Impossibile leggere l'elenco dei file \"%1\".")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        *paths << CommandLine::nameFromBytes(line);
    }
    return true;
}

int signBatch(const CommandLine::Request &request, QTextStream &standardOut, QTextStream &err,
              bool progressLine)
{
    // With the report on standard output, the summary goes with the other
    // messages so that the report stays plain JSON lines.
    QTextStream &out = request.report == QStringLiteral("-") ? err : standardOut;
    // From the start: a signal while the folder is listed also stops.
    StopSignals stopSignals(&InFlightFiles::removeAll);
    BatchSigner signer;
    BatchSigner::Options options;
    options.settings = request.settings;
    options.quality = request.quality;
    options.placement = request.placement;
    options.workers = request.jobs;
    options.outputFolder = request.outDir;
    options.choice.recursive = request.recursive;
    options.choice.jpeg = request.jpeg;
    options.skipExisting = request.skipExisting;
    options.metadata = request.metadata;
    options.faithful = request.faithful;
    options.wording = &ProblemText::sentence;

    Report report;
    if (!request.report.isEmpty() && !report.open(request.report)) {
        err << QStringLiteral("Errore: impossibile scrivere il rapporto \"%1\".")
                   .arg(QDir::toNativeSeparators(request.report))
            << Qt::endl;
        return CommandLine::SomeFailed;
    }

    QString problem;
    using Job = CommandLine::Request::Job;
    if (request.job == Job::SignFolder) {
        problem = signer.start(request.input, options);
    } else if (request.job == Job::SignOne) {
        PictureListing::Item item;
        item.source = request.input;
        item.output = request.output;
        item.name = PictureListing::shown(request.input);
        item.outputMayBeLink = true;
        item.problem = PictureListing::problemWith(request.input, &item.device, &item.inode);
        problem = signer.start(QList<PictureListing::Item>{item}, options);
    } else {
        QStringList paths = request.inputs;
        if (!request.filesFrom.isEmpty() && !readList(request.filesFrom, &paths, &problem)) {
            err << problem << Qt::endl;
            return CommandLine::SomeFailed;
        }
        problem = paths.isEmpty()
                      ? QStringLiteral("Nessuna immagine da firmare nell'elenco.")
                      : signer.start(PictureListing::fromPaths(paths, request.outDir), options);
    }
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return CommandLine::SomeFailed;
    }

    QObject::connect(&stopSignals, &StopSignals::stopRequested, &signer, &BatchSigner::requestStop);
    if (stopSignals.received() != 0)
        signer.requestStop();
    ProgressLine progress(err);
    QObject::connect(&signer, &BatchSigner::fileDone, &signer, [&](int index) {
        report.add(signer, index);
        if (progressLine)
            progress.show(index + 1, signer.fileCount());
    });
    signer.waitForFinished();
    progress.clear();
    for (const QString &note : signer.notes())
        err << note << Qt::endl;
    for (int i = signer.doneCount(); i < signer.fileCount(); ++i)
        report.add(signer, i);

    if (request.job == Job::SignOne) {
        if (signer.status(0) == BatchSigner::Status::Failed) {
            err << QStringLiteral("Errore: ") << signer.reason(0) << Qt::endl;
        } else if (signer.writtenCount() == 1) {
            if (signer.status(0) == BatchSigner::Status::Clipped)
                err << QStringLiteral("Attenzione: %1: %2")
                           .arg(signer.fileNames().first(), signer.reason(0))
                    << Qt::endl;
            out << QStringLiteral("Immagine firmata salvata in \"%1\".")
                       .arg(QDir::toNativeSeparators(request.output))
                << Qt::endl;
        } else if (signer.status(0) == BatchSigner::Status::Skipped) {
            out << QStringLiteral("Il file \"%1\" esiste già: lasciato com'era.")
                       .arg(QDir::toNativeSeparators(request.output))
                << Qt::endl;
        }
    } else {
        const QList<BatchSigner::Failure> failed = signer.failures();
        if (!signer.outputProblem().isEmpty() && !failed.isEmpty())
            err << signer.outputProblem() << Qt::endl;
        for (const BatchSigner::Failure &f : failed)
            err << QStringLiteral("Errore: %1: %2").arg(f.fileName, f.reason) << Qt::endl;
        for (const BatchSigner::Failure &f : signer.clipped())
            err << QStringLiteral("Attenzione: %1: %2").arg(f.fileName, f.reason) << Qt::endl;
        out << QStringLiteral("Immagini firmate: %1 su %2, nella cartella \"%3\".")
                   .arg(signer.writtenCount())
                   .arg(signer.fileCount())
                   .arg(QDir::toNativeSeparators(signer.outputFolder()))
            << Qt::endl;
        if (const int kept = signer.count(BatchSigner::Status::Skipped); kept > 0)
            out << QStringLiteral("Copie già presenti, lasciate com'erano: %1.").arg(kept)
                << Qt::endl;
    }
    // Said, but not a failure: the copy was written with what could be kept.
    for (const BatchSigner::Failure &w : signer.warnings())
        err << QStringLiteral("Attenzione: ") << w.reason << Qt::endl;
    if (const int number = stopSignals.received(); number != 0) {
        err << QStringLiteral("Firma interrotta (%1): %2 immagini su %3 non sono state "
                              "iniziate.")
                   .arg(number == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM"))
                   .arg(signer.fileCount() - signer.doneCount())
                   .arg(signer.fileCount())
            << Qt::endl;
        return 128 + number;
    }
    const bool whole = signer.failures().isEmpty() && signer.clipped().isEmpty();
    return whole ? CommandLine::Done : CommandLine::SomeFailed;
}

} // namespace

const QList<CommandLine::Option> &CommandLine::options()
{
    // The order is that of --help, and the order options are read in.
    static const QList<Option> table = {
        {{QStringLiteral("sign-folder")},
         QStringLiteral("CARTELLA"),
         QStringLiteral("firma le immagini \"*.jpg\" di CARTELLA"),
         [](const QString &value, Request &r, QString *) {
             r.input = value;
             return true;
         }},
        {{QStringLiteral("sign")},
         QStringLiteral("FILE"),
         QStringLiteral("firma l'immagine FILE (con --out), o più immagini (con --out-dir)"),
         [](const QString &value, Request &r, QString *) {
             r.inputs << value;
             return true;
         }},
        {{QStringLiteral("out")},
         QStringLiteral("FILE"),
         QStringLiteral("il file da scrivere con --sign"),
         [](const QString &value, Request &r, QString *) {
             r.output = value;
             return true;
         }},
        {{QStringLiteral("out-dir")},
         QStringLiteral("CARTELLA"),
         QStringLiteral("la cartella delle copie (predefinita: \"sign\" dentro la cartella)"),
         [](const QString &value, Request &r, QString *error) {
             if (value.isEmpty()) {
                 *error = QStringLiteral("Indicare la cartella dopo --out-dir.");
                 return false;
             }
             r.outDir = value;
             return true;
         }},
        {{QStringLiteral("files-from")},
         QStringLiteral("ELENCO"),
         QStringLiteral("firma i file elencati in ELENCO, uno per riga (\"-\": standard input)"),
         [](const QString &value, Request &r, QString *) {
             r.filesFrom = value;
             return true;
         }},
        {{QStringLiteral("recursive")},
         QString(),
         QStringLiteral("anche le sotto-cartelle, riprodotte nella cartella delle copie"),
         [](const QString &, Request &r, QString *) { return r.recursive = true; }},
        {{QStringLiteral("jpeg")},
         QString(),
         QStringLiteral("anche i file \"*.jpeg\""),
         [](const QString &, Request &r, QString *) { return r.jpeg = true; }},
        {{QStringLiteral("skip-existing")},
         QString(),
         QStringLiteral("lascia com'è una copia che esiste già (per riprendere un lavoro)"),
         [](const QString &, Request &r, QString *) { return r.skipExisting = true; }},
        {{QStringLiteral("report")},
         QStringLiteral("FILE"),
         QStringLiteral("scrive in FILE una riga JSON per ogni immagine (\"-\": standard output)"),
         [](const QString &value, Request &r, QString *) {
             r.report = value;
             return true;
         }},
        {{QStringLiteral("jobs")},
         QStringLiteral("N"),
         QStringLiteral("immagini firmate insieme, da 1 a 256 (predefinito: una per processore, "
                        "quante ne stanno in memoria)"),
         intInto("--jobs", 1, 256, &Request::jobs)},
        // Read before the other options (see parse()), whatever its place.
        {{QStringLiteral("saved")},
         QString(),
         QStringLiteral("firma con le impostazioni salvate dalla finestra; ogni altra opzione "
                        "data ne cambia il valore"),
         nothingToRead},
        {{QStringLiteral("text")},
         QStringLiteral("TESTO"),
         QStringLiteral("testo della firma (al massimo 36 caratteri; vuoto: nessuna firma)"),
         readText},
        {{QStringLiteral("font")},
         QStringLiteral("NOME"),
         QStringLiteral("carattere (predefinito Arial)"),
         readFont},
        {{QStringLiteral("size")},
         QStringLiteral("PX"),
         QStringLiteral("altezza del testo in pixel, da 24 a 200 (predefinito 24)"),
         readSize},
        {{QStringLiteral("color")},
         QStringLiteral("#RRGGBB"),
         QStringLiteral("colore del testo (predefinito #FFFFFF)"),
         colorInto("--color", &SignatureSettings::textColor)},
        {{QStringLiteral("italic")},
         QString(),
         QStringLiteral("corsivo"),
         flagInto(&SignatureSettings::italic, true)},
        {{QStringLiteral("underline")},
         QString(),
         QStringLiteral("sottolineato"),
         flagInto(&SignatureSettings::underline, true)},
        {{QStringLiteral("angle")},
         QStringLiteral("GRADI"),
         QStringLiteral("rotazione antioraria, da 0 a 360 (predefinito 0)"),
         settingInto("--angle", 0, 360, &SignatureSettings::rotation)},
        {{QStringLiteral("opacity")},
         QStringLiteral("N"),
         QStringLiteral("opacità, da 0 (trasparente) a 255 (predefinito 255)"),
         settingInto("--opacity", 0, 255, &SignatureSettings::opacity)},
        {{QStringLiteral("x")},
         QStringLiteral("PX"),
         QStringLiteral("posizione orizzontale della firma (predefinito 0)"),
         settingInto("--x", 0, MaxPosition, &SignatureSettings::posX)},
        {{QStringLiteral("y")},
         QStringLiteral("PX"),
         QStringLiteral("posizione verticale della firma (predefinito 0)"),
         settingInto("--y", 0, MaxPosition, &SignatureSettings::posY)},
        {{QStringLiteral("anchor")},
         QStringLiteral("PUNTO"),
         QStringLiteral("firma ancorata a ogni immagine: nw n ne w c e sw s se"),
         readAnchor},
        {{QStringLiteral("margin")},
         QStringLiteral("PCT"),
         QStringLiteral("con --anchor: distanza dal bordo, % del lato corto (predefinito 2)"),
         readMargin},
        {{QStringLiteral("size-pct")},
         QStringLiteral("PCT"),
         QStringLiteral("con --anchor: altezza del testo, % del lato corto"),
         readSizePct},
        {{QStringLiteral("no-shadow")},
         QString(),
         QStringLiteral("senza ombra"),
         flagInto(&SignatureSettings::shadow, false)},
        {{QStringLiteral("frame")},
         QStringLiteral("PX"),
         QStringLiteral("cornice larga da 1 a 50 pixel (senza: nessuna cornice)"),
         readFrame},
        {{QStringLiteral("frame-color")},
         QStringLiteral("#RRGGBB"),
         QStringLiteral("colore della cornice (predefinito #FFFFFF)"),
         colorInto("--frame-color", &SignatureSettings::frameColor)},
        {{QStringLiteral("faithful")},
         QString(),
         QStringLiteral("copia fedele: fuori dalla firma la foto resta quella originale, con la "
                        "sua qualità"),
         [](const QString &, Request &r, QString *) {
             r.faithful = true;
             return true;
         }},
        {{QStringLiteral("quality")},
         QStringLiteral("N"),
         QStringLiteral("qualità JPEG da 0 a 100 (predefinito 90)"),
         intInto("--quality", 0, 100, &Request::quality)},
        {{QStringLiteral("strip-metadata")},
         QString(),
         QStringLiteral("senza EXIF, IPTC e XMP (il profilo colore resta)"),
         [](const QString &, Request &r, QString *) {
             r.metadata.strip = true;
             return true;
         }},
        {{QStringLiteral("strip-gps")},
         QString(),
         QStringLiteral("senza la posizione GPS della foto"),
         [](const QString &, Request &r, QString *) {
             r.metadata.stripGps = true;
             return true;
         }},
        {{QStringLiteral("copyright")},
         QStringLiteral("TESTO"),
         QStringLiteral("scrive TESTO come copyright nei metadati"),
         [](const QString &value, Request &r, QString *) {
             r.metadata.copyright = value.trimmed();
             return true;
         }},
        {{QStringLiteral("help"), QStringLiteral("h")},
         QString(),
         QStringLiteral("questo elenco"),
         nothingToRead},
        {{QStringLiteral("version")},
         QString(),
         QStringLiteral("la versione del programma"),
         nothingToRead},
    };
    return table;
}

namespace {

// Which job the options ask for, and whether they go together.
bool chooseJob(Request &r, QString *error)
{
    auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    const bool folder = r.has(QStringLiteral("sign-folder"));
    const bool pictures = r.has(QStringLiteral("sign"));
    const bool list = r.has(QStringLiteral("files-from"));
    if (r.has(QStringLiteral("help"))) {
        r.job = Request::Job::Help;
        return true;
    }
    if (r.has(QStringLiteral("version"))) {
        r.job = Request::Job::Version;
        return true;
    }
    // A name for something to write must be one the system gets back as typed.
    for (const QString &name : {r.output, r.outDir, r.report})
        if (PictureListing::isUndecodable(name))
            return fail(QStringLiteral("Il nome \"%1\" non è UTF-8 valido: usarne un altro.")
                            .arg(PictureListing::shown(name)));
    if (folder && pictures && !list)
        return fail(QStringLiteral("Usare --sign-folder oppure --sign, non tutti e due."));
    if (int(folder) + int(pictures) + int(list) > 1)
        return fail(QStringLiteral("Usare una sola tra --sign-folder, --sign e --files-from."));
    for (const char *option : {"recursive", "jpeg"})
        if (r.has(QLatin1String(option)) && !folder)
            return fail(
                QStringLiteral("--%1 vale solo con --sign-folder.").arg(QLatin1String(option)));
    if (r.has(QStringLiteral("out")) && r.has(QStringLiteral("out-dir")))
        return fail(QStringLiteral("Usare --out per un solo file oppure --out-dir per una "
                                   "cartella, non tutti e due."));
    if (folder) {
        if (r.has(QStringLiteral("out")))
            return fail(QStringLiteral("--out vale solo con --sign: le copie firmate di una "
                                       "cartella vanno nella sua sotto-cartella \"sign\" o in "
                                       "quella indicata con --out-dir."));
        if (r.input.isEmpty())
            return fail(QStringLiteral("Indicare la cartella dopo --sign-folder."));
        r.job = Request::Job::SignFolder;
        return true;
    }
    if (list) {
        if (!r.has(QStringLiteral("out-dir")) || r.filesFrom.isEmpty())
            return fail(QStringLiteral("Con --files-from servono l'elenco dei file e --out-dir "
                                       "con la cartella delle copie."));
        r.job = Request::Job::SignFiles;
        return true;
    }
    if (pictures) {
        if (r.inputs.contains(QString()))
            return fail(QStringLiteral("Indicare il file dopo --sign."));
        if (r.has(QStringLiteral("out-dir"))) {
            r.job = Request::Job::SignFiles;
            return true;
        }
        if (r.inputs.size() > 1)
            return fail(QStringLiteral("Per firmare più file con --sign serve --out-dir con la "
                                       "cartella delle copie."));
        if (!r.has(QStringLiteral("out")) || r.output.isEmpty())
            return fail(QStringLiteral("Con --sign servono il file di partenza e --out con il "
                                       "file da scrivere."));
        r.input = r.inputs.first();
        // The photograph itself is never replaced by its signed copy.
        if (sameFile(r.input, r.output))
            return fail(QStringLiteral("Il file da scrivere coincide con il file di partenza "
                                       "\"%1\".")
                            .arg(QDir::toNativeSeparators(r.input)));
        r.job = Request::Job::SignOne;
        return true;
    }
    return fail(QStringLiteral("Indicare --sign-folder CARTELLA oppure --sign FILE --out FILE."));
}

} // namespace

QString CommandLine::nameFromBytes(const QByteArray &bytes)
{
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes ? name : PictureListing::undecodable(bytes);
}

bool CommandLine::requested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1Char('-')) && findOption(argument))
            return true;
    }
    return false;
}

int CommandLine::exec(int argc, char **argv)
{
    // Read before the application object, which would take Qt's own options
    // out of the list even where they are the value of one of ours.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << nameFromBytes(argv[i]);

    // Text drawing needs the fonts of a GUI application, not a screen. An X
    // display that is gone (a closed remote session) falls back to none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM",
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb;offscreen");
    // Standard error carries our own messages only: without a session Qt
    // warns about the runtime folder, sound and the like, which a script
    // would take for a failure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("stempra"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(arguments, out, err, isatty(fileno(stderr)) != 0);
}

bool CommandLine::parse(const QStringList &arguments, Request *request, QString *error)
{
    QCommandLineParser parser;
    for (const Option &o : options()) {
        QCommandLineOption option(o.names);
        if (!o.valueName.isEmpty())
            option.setValueName(o.valueName);
        parser.addOption(option);
    }
    // The parser ignores its first argument, the program's name.
    if (!parser.parse(QStringList{QStringLiteral("stempra")} + arguments)) {
        *error = parseError(arguments, parser.errorText());
        return false;
    }
    Request r;
    // The window's settings first, so that every option given overrides
    // its own field.
    const bool saved = parser.isSet(QStringLiteral("saved"));
    std::optional<Placement> fitted;
    bool writeCopyright = false;
    if (saved) {
        QSettings store(QStringLiteral("stempra"), QStringLiteral("stempra"));
        r.settings = SignatureStore::load(store, r.settings);
        fitted = SignatureStore::loadPlacement(store);
        r.metadata.strip = SignatureStore::readBool(store, SignatureStore::StripMetadataKey, false);
        r.metadata.stripGps = SignatureStore::readBool(store, SignatureStore::StripGpsKey, false);
        writeCopyright = SignatureStore::readBool(store, SignatureStore::WriteCopyrightKey, false);
        r.faithful = SignatureStore::readBool(store, SignatureStore::FaithfulCopyKey, false);
    }
    for (const Option &o : options()) {
        const QString &name = o.names.first();
        if (!parser.isSet(name))
            continue;
        r.given.insert(name);
        const QStringList values =
            o.valueName.isEmpty() ? QStringList{QString()} : parser.values(name);
        for (const QString &value : values)
            if (!o.read(value, r, error))
                return false;
    }

    const bool anchored = r.has(QStringLiteral("anchor"));
    if (!anchored && (r.has(QStringLiteral("margin")) || r.has(QStringLiteral("size-pct")))) {
        *error = QStringLiteral("--margin e --size-pct valgono solo con --anchor.");
        return false;
    }
    if (anchored && (r.has(QStringLiteral("x")) || r.has(QStringLiteral("y")) ||
                     r.has(QStringLiteral("size")))) {
        *error = QStringLiteral("Con --anchor la posizione e l'altezza vengono da --anchor, "
                                "--margin e --size-pct: togliere --x, --y e --size.");
        return false;
    }
    if (anchored)
        r.placement = anchoredPlacement(r.anchor, r.marginPct, r.sizePct);
    else if (fitted && !r.has(QStringLiteral("x")) && !r.has(QStringLiteral("y")) &&
             !r.has(QStringLiteral("size")))
        r.placement = fitted;
    // As in the window, the notice is the signature's text.
    if (writeCopyright && !r.has(QStringLiteral("copyright")))
        r.metadata.copyright = r.settings.text.trimmed();
    // An explicit quality asks for a re-encoded copy, not the stored faithful one.
    if (saved && r.has(QStringLiteral("quality")) && !r.has(QStringLiteral("faithful")))
        r.faithful = false;
    if (r.faithful && r.has(QStringLiteral("quality"))) {
        *error = QStringLiteral("--faithful tiene la qualità dell'originale: togliere --quality.");
        return false;
    }

    // Names after the options are more pictures for --sign (as a shell's
    // "*.jpg" gives them).
    if (!parser.positionalArguments().isEmpty()) {
        if (!r.has(QStringLiteral("sign")) || r.has(QStringLiteral("help")) ||
            r.has(QStringLiteral("version"))) {
            *error = QStringLiteral("Opzione sconosciuta: \"%1\".")
                         .arg(parser.positionalArguments().first());
            return false;
        }
        r.inputs << parser.positionalArguments();
    }
    if (!chooseJob(r, error))
        return false;
    *request = r;
    return true;
}

int CommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err,
                     bool progressLine)
{
    Request request;
    QString error;
    if (!parse(arguments, &request, &error)) {
        err << QStringLiteral("stempra: ") << error << Qt::endl
            << QStringLiteral("Usare --help per l'elenco delle opzioni.") << Qt::endl;
        return BadUsage;
    }
    switch (request.job) {
    case Request::Job::Help:
        out << usage() << Qt::flush;
        return Done;
    case Request::Job::Version:
        out << QStringLiteral("stempra %1").arg(QStringLiteral(STEMPRA_VERSION)) << Qt::endl;
        return Done;
    case Request::Job::SignFolder:
    case Request::Job::SignOne:
    case Request::Job::SignFiles:
        return signBatch(request, out, err, progressLine);
    case Request::Job::None:
        break;
    }
    return BadUsage;
}

QString CommandLine::usage()
{
    QString text = QStringLiteral(
        "Uso: stempra --sign-folder CARTELLA [opzioni]\n"
        "     stempra --sign FILE --out FILE [opzioni]\n"
        "     stempra --sign FILE... --out-dir CARTELLA [opzioni]\n"
        "     stempra --files-from ELENCO --out-dir CARTELLA [opzioni]\n"
        "\n"
        "Firma tutte le immagini \"*.jpg\" di CARTELLA nella sotto-cartella \"sign\",\n"
        "oppure una sola immagine nel file indicato con --out, oppure le immagini\n"
        "indicate nella cartella --out-dir (un percorso relativo vi conserva le sue\n"
        "sotto-cartelle). Le copie sono scritte per intero o per niente.\n"
        "\n"
        "Opzioni:\n");
    constexpr int Column = 21;
    for (const Option &o : options()) {
        QString left = QStringLiteral("--") + o.names.first();
        if (!o.valueName.isEmpty())
            left += QLatin1Char(' ') + o.valueName;
        text += QStringLiteral("  ") + left;
        text += left.size() <= Column
                    ? QString(Column + 1 - left.size(), QLatin1Char(' '))
                    : QStringLiteral("\n") + QString(Column + 3, QLatin1Char(' '));
        // Long descriptions wrap under themselves, within 79 columns.
        const QString indent(Column + 3, QLatin1Char(' '));
        int width = 0;
        for (const QString &word : o.help.split(QLatin1Char(' '))) {
            if (width > 0 && Column + 3 + width + 1 + word.size() > 79) {
                text += QLatin1Char('\n') + indent;
                width = 0;
            } else if (width > 0) {
                text += QLatin1Char(' ');
                ++width;
            }
            text += word;
            width += int(word.size());
        }
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("\n"
                           "Codici di uscita: 0 tutto scritto, 1 qualche immagine non firmata o\n"
                           "con la firma che esce dall'immagine, 2 opzione o valore non valido\n"
                           "(nulla viene scritto), 130 o 143 interrotto da SIGINT o SIGTERM\n"
                           "(le immagini in corso sono finite, nessun file a metà).\n");
    return text;
}
