#include "cli/CommandLineOptions.h"

#include "render/SignatureLimits.h"
#include "signing/PictureListing.h"
#include "signing/SignatureStore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

using namespace SignatureLimits;

bool readInt(const QString &option, const QString &text, int low, int high, int *value,
             QString *error)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < low || v > high) {
        *error =
            CommandLineOptions::tr("Valore non valido per %1: \"%2\" (serve un numero intero da %3 "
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
        *error =
            CommandLineOptions::tr("Valore non valido per %1: \"%2\" (serve un numero da %3 a %4).")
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
        *error =
            CommandLineOptions::tr("Colore non valido per %1: \"%2\" (serve #RRGGBB, per esempio "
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

using Request = CommandLineOptions::Request;

// The option named by argument ("--name", "--name=value" or "-h"), if ours.
const CommandLineOptions::Option *findOption(const QString &argument)
{
    QString name = argument.startsWith(QStringLiteral("--")) ? argument.mid(2) : argument.mid(1);
    if (argument.startsWith(QStringLiteral("--")))
        name = name.section(QLatin1Char('='), 0, 0);
    for (const CommandLineOptions::Option &o : CommandLineOptions::options())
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
        const CommandLineOptions::Option *option = findOption(argument);
        if (!option)
            return CommandLineOptions::tr("Opzione sconosciuta: \"%1\".").arg(argument);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool inlineValue = argument.startsWith(QStringLiteral("--")) && name != argument;
        if (option->isFlag()) {
            if (inlineValue)
                return CommandLineOptions::tr("L'opzione %1 non accetta valori.").arg(name);
        } else if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return CommandLineOptions::tr("Manca il valore dell'opzione %1.").arg(name);
            ++i;
        }
    }
    return fallback;
}

bool readSize(const QString &value, Request &r, QString *error)
{
    int number = 0;
    if (!readInt(QStringLiteral("--size"), value, MinGlyphHeight, MaxGlyphHeight, &number, error))
        return false;
    // As the size bar: pixel height and point size move together.
    r.settings.glyphHeight = number;
    r.settings.pointSize = number;
    return true;
}

bool readAnchor(const QString &value, Request &r, QString *error)
{
    if (!codeToAnchor(value.trimmed(), &r.anchor)) {
        *error = CommandLineOptions::tr(
                     "Valore non valido per --anchor: \"%1\" (serve nw, n, ne, w, c, e, "
                     "sw, s o se).")
                     .arg(value);
        return false;
    }
    return true;
}

bool readMargin(const QString &value, Request &r, QString *error)
{
    return readPercent(QStringLiteral("--margin"), value, MinMarginPct, MaxMarginPct, &r.marginPct,
                       error);
}

bool readSizePct(const QString &value, Request &r, QString *error)
{
    return readPercent(QStringLiteral("--size-pct"), value, MinSizePct, MaxSizePct, &r.sizePct,
                       error);
}

bool readText(const QString &value, Request &r, QString *error)
{
    if (value.size() > MaxTextLength) {
        *error = CommandLineOptions::tr("Il testo della firma può avere al massimo %1 caratteri.")
                     .arg(MaxTextLength);
        return false;
    }
    r.settings.text = value;
    return true;
}

bool readFont(const QString &value, Request &r, QString *error)
{
    if (value.trimmed().isEmpty()) {
        *error = CommandLineOptions::tr("Indicare il nome di un carattere dopo --font.");
        return false;
    }
    r.settings.faceName = value;
    return true;
}

bool readFrame(const QString &value, Request &r, QString *error)
{
    if (!readInt(QStringLiteral("--frame"), value, MinFrameWidth, MaxFrameWidth,
                 &r.settings.frameWidth, error))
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

} // namespace

const QList<CommandLineOptions::Option> &CommandLineOptions::options()
{
    // The order is that of --help, and the order options are read in.
    static const QList<Option> table = {
        {{QStringLiteral("sign-folder")},
         QT_TR_NOOP("CARTELLA"),
         QT_TR_NOOP("firma le immagini \"*.jpg\" di CARTELLA"),
         [](const QString &value, Request &r, QString *) {
             r.input = value;
             return true;
         }},
        {{QStringLiteral("sign")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("firma l'immagine FILE (con --out), o più immagini (con --out-dir)"),
         [](const QString &value, Request &r, QString *) {
             r.inputs << value;
             return true;
         }},
        {{QStringLiteral("out")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("il file da scrivere con --sign"),
         [](const QString &value, Request &r, QString *) {
             r.output = value;
             return true;
         }},
        {{QStringLiteral("out-dir")},
         QT_TR_NOOP("CARTELLA"),
         QT_TR_NOOP("la cartella delle copie (predefinita: \"sign\" dentro la cartella)"),
         [](const QString &value, Request &r, QString *error) {
             if (value.isEmpty()) {
                 *error = CommandLineOptions::tr("Indicare la cartella dopo --out-dir.");
                 return false;
             }
             r.outDir = value;
             return true;
         }},
        {{QStringLiteral("files-from")},
         QT_TR_NOOP("ELENCO"),
         QT_TR_NOOP("firma i file elencati in ELENCO, uno per riga (\"-\": standard input)"),
         [](const QString &value, Request &r, QString *) {
             r.filesFrom = value;
             return true;
         }},
        {{QStringLiteral("recursive")},
         nullptr,
         QT_TR_NOOP("anche le sotto-cartelle, riprodotte nella cartella delle copie"),
         [](const QString &, Request &r, QString *) { return r.recursive = true; }},
        {{QStringLiteral("jpeg")},
         nullptr,
         QT_TR_NOOP("anche i file \"*.jpeg\""),
         [](const QString &, Request &r, QString *) { return r.jpeg = true; }},
        {{QStringLiteral("skip-existing")},
         nullptr,
         QT_TR_NOOP("lascia com'è una copia che esiste già (per riprendere un lavoro)"),
         [](const QString &, Request &r, QString *) { return r.skipExisting = true; }},
        {{QStringLiteral("report")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("scrive in FILE una riga JSON per ogni immagine (\"-\": standard output)"),
         [](const QString &value, Request &r, QString *) {
             r.report = value;
             return true;
         }},
        {{QStringLiteral("jobs")},
         QT_TR_NOOP("N"),
         QT_TR_NOOP("immagini firmate insieme, da 1 a 256 (predefinito: una per processore, "
                    "quante ne stanno in memoria)"),
         intInto("--jobs", 1, 256, &Request::jobs)},
        // Read before the other options (see parse()), whatever its place.
        {{QStringLiteral("saved")},
         nullptr,
         QT_TR_NOOP("firma con le impostazioni salvate dalla finestra; ogni altra opzione "
                    "data ne cambia il valore"),
         nothingToRead},
        {{QStringLiteral("text")},
         QT_TR_NOOP("TESTO"),
         QT_TR_NOOP("testo della firma (al massimo 36 caratteri; vuoto: nessuna firma)"),
         readText},
        {{QStringLiteral("font")},
         QT_TR_NOOP("NOME"),
         QT_TR_NOOP("carattere (predefinito Arial)"),
         readFont},
        {{QStringLiteral("size")},
         QT_TR_NOOP("PX"),
         QT_TR_NOOP("altezza del testo in pixel, da 24 a 200 (predefinito 24)"),
         readSize},
        {{QStringLiteral("color")},
         QT_TR_NOOP("#RRGGBB"),
         QT_TR_NOOP("colore del testo (predefinito #FFFFFF)"),
         colorInto("--color", &SignatureSettings::textColor)},
        {{QStringLiteral("italic")},
         nullptr,
         QT_TR_NOOP("corsivo"),
         flagInto(&SignatureSettings::italic, true)},
        {{QStringLiteral("underline")},
         nullptr,
         QT_TR_NOOP("sottolineato"),
         flagInto(&SignatureSettings::underline, true)},
        {{QStringLiteral("angle")},
         QT_TR_NOOP("GRADI"),
         QT_TR_NOOP("rotazione antioraria, da 0 a 360 (predefinito 0)"),
         settingInto("--angle", MinRotation, MaxRotation, &SignatureSettings::rotation)},
        {{QStringLiteral("opacity")},
         QT_TR_NOOP("N"),
         QT_TR_NOOP("opacità, da 0 (trasparente) a 255 (predefinito 255)"),
         settingInto("--opacity", MinOpacity, MaxOpacity, &SignatureSettings::opacity)},
        {{QStringLiteral("x")},
         QT_TR_NOOP("PX"),
         QT_TR_NOOP("posizione orizzontale della firma (predefinito 0)"),
         settingInto("--x", MinPosition, MaxPosition, &SignatureSettings::posX)},
        {{QStringLiteral("y")},
         QT_TR_NOOP("PX"),
         QT_TR_NOOP("posizione verticale della firma (predefinito 0)"),
         settingInto("--y", MinPosition, MaxPosition, &SignatureSettings::posY)},
        {{QStringLiteral("anchor")},
         QT_TR_NOOP("PUNTO"),
         QT_TR_NOOP("firma ancorata a ogni immagine: nw n ne w c e sw s se"),
         readAnchor},
        {{QStringLiteral("margin")},
         QT_TR_NOOP("PCT"),
         QT_TR_NOOP("con --anchor: distanza dal bordo, % del lato corto (predefinito 2)"),
         readMargin},
        {{QStringLiteral("size-pct")},
         QT_TR_NOOP("PCT"),
         QT_TR_NOOP("con --anchor: altezza del testo, % del lato corto"),
         readSizePct},
        {{QStringLiteral("no-shadow")},
         nullptr,
         QT_TR_NOOP("senza ombra"),
         flagInto(&SignatureSettings::shadow, false)},
        {{QStringLiteral("frame")},
         QT_TR_NOOP("PX"),
         QT_TR_NOOP("cornice larga da 1 a 50 pixel (senza: nessuna cornice)"),
         readFrame},
        {{QStringLiteral("frame-color")},
         QT_TR_NOOP("#RRGGBB"),
         QT_TR_NOOP("colore della cornice (predefinito #FFFFFF)"),
         colorInto("--frame-color", &SignatureSettings::frameColor)},
        {{QStringLiteral("faithful")},
         nullptr,
         QT_TR_NOOP("copia fedele: fuori dalla firma la foto resta quella originale, con la "
                    "sua qualità"),
         [](const QString &, Request &r, QString *) {
             r.faithful = true;
             return true;
         }},
        {{QStringLiteral("quality")},
         QT_TR_NOOP("N"),
         QT_TR_NOOP("qualità JPEG da 0 a 100 (predefinito 90)"),
         intInto("--quality", 0, 100, &Request::quality)},
        {{QStringLiteral("strip-metadata")},
         nullptr,
         QT_TR_NOOP("senza EXIF, IPTC e XMP (il profilo colore resta)"),
         [](const QString &, Request &r, QString *) {
             r.metadata.strip = true;
             return true;
         }},
        {{QStringLiteral("strip-gps")},
         nullptr,
         QT_TR_NOOP("senza la posizione GPS della foto"),
         [](const QString &, Request &r, QString *) {
             r.metadata.stripGps = true;
             return true;
         }},
        {{QStringLiteral("copyright")},
         QT_TR_NOOP("TESTO"),
         QT_TR_NOOP("scrive TESTO come copyright nei metadati"),
         [](const QString &value, Request &r, QString *) {
             r.metadata.copyright = value.trimmed();
             return true;
         }},
        {{QStringLiteral("help"), QStringLiteral("h")},
         nullptr,
         QT_TR_NOOP("questo elenco"),
         nothingToRead},
        {{QStringLiteral("version")},
         nullptr,
         QT_TR_NOOP("la versione del programma"),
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
            return fail(
                CommandLineOptions::tr("Il nome \"%1\" non è UTF-8 valido: usarne un altro.")
                    .arg(PictureListing::shown(name)));
    if (folder && pictures && !list)
        return fail(CommandLineOptions::tr("Usare --sign-folder oppure --sign, non tutti e due."));
    if (int(folder) + int(pictures) + int(list) > 1)
        return fail(
            CommandLineOptions::tr("Usare una sola tra --sign-folder, --sign e --files-from."));
    for (const char *option : {"recursive", "jpeg"})
        if (r.has(QLatin1String(option)) && !folder)
            return fail(CommandLineOptions::tr("--%1 vale solo con --sign-folder.")
                            .arg(QLatin1String(option)));
    if (r.has(QStringLiteral("out")) && r.has(QStringLiteral("out-dir")))
        return fail(CommandLineOptions::tr("Usare --out per un solo file oppure --out-dir per una "
                                           "cartella, non tutti e due."));
    if (folder) {
        if (r.has(QStringLiteral("out")))
            return fail(
                CommandLineOptions::tr("--out vale solo con --sign: le copie firmate di una "
                                       "cartella vanno nella sua sotto-cartella \"sign\" o in "
                                       "quella indicata con --out-dir."));
        if (r.input.isEmpty())
            return fail(CommandLineOptions::tr("Indicare la cartella dopo --sign-folder."));
        r.job = Request::Job::SignFolder;
        return true;
    }
    if (list) {
        if (!r.has(QStringLiteral("out-dir")) || r.filesFrom.isEmpty())
            return fail(
                CommandLineOptions::tr("Con --files-from servono l'elenco dei file e --out-dir "
                                       "con la cartella delle copie."));
        r.job = Request::Job::SignFiles;
        return true;
    }
    if (pictures) {
        if (r.inputs.contains(QString()))
            return fail(CommandLineOptions::tr("Indicare il file dopo --sign."));
        if (r.has(QStringLiteral("out-dir"))) {
            r.job = Request::Job::SignFiles;
            return true;
        }
        if (r.inputs.size() > 1)
            return fail(
                CommandLineOptions::tr("Per firmare più file con --sign serve --out-dir con la "
                                       "cartella delle copie."));
        if (!r.has(QStringLiteral("out")) || r.output.isEmpty())
            return fail(
                CommandLineOptions::tr("Con --sign servono il file di partenza e --out con il "
                                       "file da scrivere."));
        r.input = r.inputs.first();
        // The photograph itself is never replaced by its signed copy.
        if (sameFile(r.input, r.output))
            return fail(
                CommandLineOptions::tr("Il file da scrivere coincide con il file di partenza "
                                       "\"%1\".")
                    .arg(QDir::toNativeSeparators(r.input)));
        r.job = Request::Job::SignOne;
        return true;
    }
    return fail(
        CommandLineOptions::tr("Indicare --sign-folder CARTELLA oppure --sign FILE --out FILE."));
}

} // namespace

const CommandLineOptions::Option *CommandLineOptions::find(const QString &argument)
{
    return findOption(argument);
}

QString CommandLineOptions::nameFromBytes(const QByteArray &bytes)
{
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes ? name : PictureListing::undecodable(bytes);
}

QString CommandLineOptions::windowFile(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-')))
        return QString();
    return arguments.first();
}

bool CommandLineOptions::parse(const QStringList &arguments, Request *request, QString *error)
{
    QCommandLineParser parser;
    for (const Option &o : options()) {
        QCommandLineOption option(o.names);
        if (!o.isFlag())
            option.setValueName(tr(o.valueName));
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
        const QStringList values = o.isFlag() ? QStringList{QString()} : parser.values(name);
        for (const QString &value : values)
            if (!o.read(value, r, error))
                return false;
    }

    const bool anchored = r.has(QStringLiteral("anchor"));
    if (!anchored && (r.has(QStringLiteral("margin")) || r.has(QStringLiteral("size-pct")))) {
        *error = tr("--margin e --size-pct valgono solo con --anchor.");
        return false;
    }
    if (anchored && (r.has(QStringLiteral("x")) || r.has(QStringLiteral("y")) ||
                     r.has(QStringLiteral("size")))) {
        *error = tr("Con --anchor la posizione e l'altezza vengono da --anchor, "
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
        *error = tr("--faithful tiene la qualità dell'originale: togliere --quality.");
        return false;
    }

    // Names after the options are more pictures for --sign (as a shell's
    // "*.jpg" gives them).
    if (!parser.positionalArguments().isEmpty()) {
        if (!r.has(QStringLiteral("sign")) || r.has(QStringLiteral("help")) ||
            r.has(QStringLiteral("version"))) {
            *error = tr("Opzione sconosciuta: \"%1\".").arg(parser.positionalArguments().first());
            return false;
        }
        r.inputs << parser.positionalArguments();
    }
    if (!chooseJob(r, error))
        return false;
    *request = r;
    return true;
}

QString CommandLineOptions::usage()
{
    QString text =
        tr("Uso: stempra --sign-folder CARTELLA [opzioni]\n"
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
        if (!o.isFlag())
            left += QLatin1Char(' ') + tr(o.valueName);
        text += QStringLiteral("  ") + left;
        text += left.size() <= Column
                    ? QString(Column + 1 - left.size(), QLatin1Char(' '))
                    : QStringLiteral("\n") + QString(Column + 3, QLatin1Char(' '));
        // Long descriptions wrap under themselves, within 79 columns.
        const QString indent(Column + 3, QLatin1Char(' '));
        int width = 0;
        for (const QString &word : tr(o.help).split(QLatin1Char(' '))) {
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
    text += tr("\n"
               "Codici di uscita: 0 tutto scritto, 1 qualche immagine non firmata o\n"
               "con la firma che esce dall'immagine, 2 opzione o valore non valido\n"
               "(nulla viene scritto), 130 o 143 interrotto da SIGINT o SIGTERM\n"
               "(le immagini in corso sono finite, nessun file a metà).\n");
    return text;
}
