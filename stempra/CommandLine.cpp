/*
 * Turns the program's arguments into one signing job and runs it without a window. exec copies the
 * raw arguments, picks the offscreen platform when there is no display, silences Qt's messages and
 * creates the application; run then calls parse and dispatches to help, version, signFolder or
 * signOne. parse registers every entry of the options() table with a QCommandLineParser, feeds
 * each option that was given to that entry's read function in table order, and then checks how the
 * options combine. Every message is Italian text for the user. The exit code is BadUsage for a bad
 * command line, SomeFailed when a picture was not signed, and Done otherwise.
 */
#include "CommandLine.h"

#include "BatchSigner.h"
#include "platform/JpegWriter.h"
#include "platform/PictureLoader.h"
#include "render/Compositor.h"
#include "render/PictureFrame.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int MaxTextLength = 36; // as the window's text box
// Upper bound for --x and --y. It cannot depend on a picture, because the pictures are not known
// while the arguments are parsed.
constexpr int MaxPosition = 1'000'000;

// Trims the text and reads it as a base-10 integer. It fails when the text is not a number or lies
// outside [low, high]; on failure *value is left untouched and *error gets a message. For example
// " 95 " gives 95, while "101" is refused for --quality.
bool readInt(const QString &option, const QString &text, int low, int high, int *value,
             QString *error)
{
    bool ok = false;
    // Base 10 is fixed, so "0x10" is refused rather than read as hexadecimal.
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
    // Accepts the Italian decimal comma: "2,5" becomes "2.5" and is read as 2.5.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = number.toDouble(&ok);
    // The negated form also refuses a NaN value, because both comparisons are false for NaN.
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
    // The pattern is anchored and wants exactly six hex digits, so "#fff" and "FF0000" are both
    // refused. It is static so that it is compiled only once.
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

// Canonical paths resolve links, but they are empty for files that do not exist, which is usual
// for an output not yet written. In that case the cleaned absolute paths are compared, so
// "dir/../in.jpg" still matches "in.jpg".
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
    // "--size=30" gives "size", and "-h" gives "h". A single-dash form keeps any "=value", so
    // "-h=1" looks for "h=1" and finds nothing.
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
    // Walks the arguments the way the parser does and skips the value that follows a valued
    // option, so a value such as "--text -x-" is not taken as an option. Returns the first problem
    // found, or Qt's own text when it finds none.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "--" ends the options, so nothing after it is checked.
        if (argument == QStringLiteral("--"))
            break;
        // Plain words and a lone "-" are not options; stray words are reported by parse after a
        // successful parse.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-"))
            continue;
        const CommandLine::Option *option = findOption(argument);
        if (!option)
            return QStringLiteral("Opzione sconosciuta: \"%1\".").arg(argument);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        // Only the "--name=value" form carries its value inline.
        const bool inlineValue = argument.startsWith(QStringLiteral("--")) && name != argument;
        if (option->valueName.isEmpty()) {
            if (inlineValue)
                return QStringLiteral("L'opzione %1 non accetta valori.").arg(name);
        } else if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("Manca il valore dell'opzione %1.").arg(name);
            // Steps over the option's value, which is the next argument.
            ++i;
        }
    }
    return fallback;
}

// For example, "--size 30" sets both glyphHeight and pointSize to 30.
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
    // Accepts only the nine codes listed in the message; surrounding blanks are trimmed first.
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
    // The margin may be 0 to 40 percent, and is only allowed together with --anchor.
    return readPercent(QStringLiteral("--margin"), value, 0, 40, &r.marginPct, error);
}

bool readSizePct(const QString &value, Request &r, QString *error)
{
    return readPercent(QStringLiteral("--size-pct"), value, 0.5, 50, &r.sizePct, error);
}

bool readText(const QString &value, Request &r, QString *error)
{
    // Counts UTF-16 units. Empty text is accepted, and the help text says that means no signature.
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
    // A name made only of blanks is refused, but any other name is stored as typed, without
    // trimming.
    if (value.trimmed().isEmpty()) {
        *error = QStringLiteral("Indicare il nome di un carattere dopo --font.");
        return false;
    }
    r.settings.faceName = value;
    return true;
}

bool readFrame(const QString &value, Request &r, QString *error)
{
    // The width is written straight into the settings; on failure it is left unchanged and the
    // frame stays off.
    if (!readInt(QStringLiteral("--frame"), value, 1, 50, &r.settings.frameWidth, error))
        return false;
    // Giving --frame is what switches the frame on; without it frameOn keeps its default.
    r.settings.frameOn = true;
    return true;
}

// A reader for an option whose value is a whole number from low to high.
auto intInto(const char *option, int low, int high, int Request::*field)
{
    // The pointer to member lets one helper fill any int field of Request. option is a string
    // literal, so capturing the pointer by value keeps it valid for the whole run.
    return [=](const QString &value, Request &r, QString *error) {
        return readInt(QLatin1String(option), value, low, high, &(r.*field), error);
    };
}
auto settingInto(const char *option, int low, int high, int SignatureSettings::*field)
{
    // Same as intInto, but writes a field of r.settings.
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
// The value is ignored, because valueless options are read with an empty string. --no-shadow uses
// this with on = false.
auto flagInto(bool SignatureSettings::*field, bool on)
{
    return [=](const QString &, Request &r, QString *) {
        r.settings.*field = on;
        return true;
    };
}
// For help and version, being recorded in Request::given is all that is needed.
bool nothingToRead(const QString &, Request &, QString *)
{
    return true;
}

// previewSize and keepLastPicture keep their defaults, so no preview or picture is held, and
// workers stays 0, meaning one per core.
int signFolder(const CommandLine::Request &request, QTextStream &out, QTextStream &err,
               bool progressLine)
{
    BatchSigner signer;
    BatchSigner::Options options;
    options.settings = request.settings;
    options.quality = request.quality;
    options.placement = request.placement;
    if (progressLine) {
        QObject::connect(&signer, &BatchSigner::fileDone, &signer, [&](int index) {
            // "\r\033[K" returns to the start of the line and erases it, so each file overwrites
            // the previous one. The flush is needed because the stream buffers. fileDone arrives
            // in file order, so "index + 1" only climbs.
            err << QStringLiteral("\r\033[KFirma in corso: %1 di %2  %3")
                       .arg(index + 1)
                       .arg(signer.fileCount())
                       .arg(signer.fileNames().at(index))
                << Qt::flush;
        });
    }
    const QString problem = signer.start(request.input, options);
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        // A folder that cannot be listed counts as a failed job, not as bad usage; nothing has
        // been written.
        return CommandLine::SomeFailed;
    }
    signer.waitForFinished();
    // Erases the progress line only when one was drawn, which needs at least one file.
    if (progressLine && signer.fileCount() > 0)
        err << QStringLiteral("\r\033[K") << Qt::flush;

    const QList<BatchSigner::Failure> failed = signer.failures();
    for (const BatchSigner::Failure &f : failed)
        err << QStringLiteral("Errore: %1: %2").arg(f.fileName, f.reason) << Qt::endl;
    out << QStringLiteral("Immagini firmate: %1 su %2, nella cartella \"%3\".")
               .arg(signer.writtenCount())
               .arg(signer.fileCount())
               .arg(QDir::toNativeSeparators(signer.signFolder()))
        << Qt::endl;
    return failed.isEmpty() ? CommandLine::Done : CommandLine::SomeFailed;
}

int signOne(const CommandLine::Request &request, QTextStream &out, QTextStream &err)
{
    PictureLoader::Result loaded = PictureLoader::load(request.input);
    if (!loaded.ok()) {
        err << QStringLiteral("Errore: ") << loaded.error << Qt::endl;
        return CommandLine::SomeFailed;
    }
    QImage picture = std::move(loaded.image);
    // The frame is applied first, so an anchored placement is computed from the framed size.
    if (request.settings.frameOn)
        picture = framePicture(picture, request.settings.frameWidth, request.settings.frameColor);
    const SignatureSettings settings =
        request.placement ? placeSignature(*request.placement, request.settings, picture.size())
                          : request.settings;
    // A null picture here means framePicture had no memory for the framed copy; it gets the same
    // message as a failed signInPlace.
    if (picture.isNull() || !signInPlace(picture, settings)) {
        err << QStringLiteral("Errore: memoria insufficiente per firmare \"%1\".")
                   .arg(QDir::toNativeSeparators(request.input))
            << Qt::endl;
        return CommandLine::SomeFailed;
    }
    // An empty string means the file was written.
    const QString error = JpegWriter().save(picture, request.output, request.quality);
    if (!error.isEmpty()) {
        err << QStringLiteral("Errore: ") << error << Qt::endl;
        return CommandLine::SomeFailed;
    }
    out << QStringLiteral("Immagine firmata salvata in \"%1\".")
               .arg(QDir::toNativeSeparators(request.output))
        << Qt::endl;
    return CommandLine::Done;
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
             // --sign-folder and --sign both write input; parse refuses the two together.
             r.input = value;
             return true;
         }},
        {{QStringLiteral("sign")},
         QStringLiteral("FILE"),
         QStringLiteral("firma una sola immagine (con --out)"),
         [](const QString &value, Request &r, QString *) {
             r.input = value;
             return true;
         }},
        {{QStringLiteral("out")},
         QStringLiteral("FILE"),
         QStringLiteral("il file da scrivere con --sign"),
         [](const QString &value, Request &r, QString *) {
             r.output = value;
             return true;
         }},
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
        {{QStringLiteral("quality")},
         QStringLiteral("N"),
         QStringLiteral("qualità JPEG da 0 a 100 (predefinito 90)"),
         intInto("--quality", 0, 100, &Request::quality)},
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

// Only arguments that start with '-' and name one of our options count, and the program's name is
// skipped. "-style fusion" stays with the window, because "style" is not in the table.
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
        arguments << QString::fromLocal8Bit(argv[i]);

    // Text drawing needs the fonts of a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries our own messages only: without a session Qt
    // warns about the runtime folder, sound and the like, which a script
    // would take for a failure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("stempra"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The progress line is drawn only when standard error is a terminal, so escape codes never
    // reach a redirected file.
    return run(arguments, out, err, isatty(fileno(stderr)) != 0);
}

bool CommandLine::parse(const QStringList &arguments, Request *request, QString *error)
{
    QCommandLineParser parser;
    for (const Option &o : options()) {
        // Each table entry becomes one parser option carrying all its names; entries with no value
        // name are plain flags.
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
    // A stray word is reported as an unknown option. For example, "--sign a.jpg b.jpg" reports
    // "b.jpg".
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("Opzione sconosciuta: \"%1\".")
                     .arg(parser.positionalArguments().first());
        return false;
    }

    Request r;
    // Options are read in table order, not in the order they were typed, and each is recorded
    // under its first name, so "-h" is recorded as "help".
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

    // Checked only after every value has been read, because the checks depend on which options
    // were given, not on their order.
    const bool anchored = r.has(QStringLiteral("anchor"));
    if (!anchored && (r.has(QStringLiteral("margin")) || r.has(QStringLiteral("size-pct")))) {
        *error = QStringLiteral("--margin e --size-pct valgono solo con --anchor.");
        return false;
    }
    // With --anchor the placement sets position and height, so explicit --x, --y and --size would
    // be ignored; they are refused instead.
    if (anchored && (r.has(QStringLiteral("x")) || r.has(QStringLiteral("y")) ||
                     r.has(QStringLiteral("size")))) {
        *error = QStringLiteral("Con --anchor la posizione e l'altezza vengono da --anchor, "
                                "--margin e --size-pct: togliere --x, --y e --size.");
        return false;
    }
    // Uses Request's own margin and height defaults for whichever of --margin and --size-pct was
    // not given.
    if (anchored)
        r.placement = anchoredPlacement(r.anchor, r.marginPct, r.sizePct);

    // Help wins over every job, so "--help --sign a.jpg" prints help. Bad values have already
    // failed above, however, even when --help is present.
    if (r.has(QStringLiteral("help"))) {
        r.job = Request::Job::Help;
    } else if (r.has(QStringLiteral("version"))) {
        r.job = Request::Job::Version;
    } else if (r.has(QStringLiteral("sign-folder")) && r.has(QStringLiteral("sign"))) {
        *error = QStringLiteral("Usare --sign-folder oppure --sign, non tutti e due.");
        return false;
    } else if (r.has(QStringLiteral("sign-folder"))) {
        if (r.has(QStringLiteral("out"))) {
            *error = QStringLiteral("--out vale solo con --sign: le copie firmate di una cartella "
                                    "vanno nella sua sotto-cartella \"sign\".");
            return false;
        }
        if (r.input.isEmpty()) {
            *error = QStringLiteral("Indicare la cartella dopo --sign-folder.");
            return false;
        }
        r.job = Request::Job::SignFolder;
    } else if (r.has(QStringLiteral("sign"))) {
        // "--out" given with an empty value is refused here, as is an empty input.
        if (!r.has(QStringLiteral("out")) || r.output.isEmpty() || r.input.isEmpty()) {
            *error = QStringLiteral("Con --sign servono il file di partenza e --out con il file "
                                    "da scrivere.");
            return false;
        }
        // The photograph itself is never replaced by its signed copy.
        if (sameFile(r.input, r.output)) {
            *error = QStringLiteral("Il file da scrivere coincide con il file di partenza \"%1\".")
                         .arg(QDir::toNativeSeparators(r.input));
            return false;
        }
        r.job = Request::Job::SignOne;
    } else {
        *error = QStringLiteral("Indicare --sign-folder CARTELLA oppure --sign FILE --out FILE.");
        return false;
    }
    *request = r;
    return true;
}

int CommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err,
                     bool progressLine)
{
    Request request;
    QString error;
    // Any parse failure ends with BadUsage before anything is written.
    if (!parse(arguments, &request, &error)) {
        err << QStringLiteral("stempra: ") << error << Qt::endl
            << QStringLiteral("Usare --help per l'elenco delle opzioni.") << Qt::endl;
        return BadUsage;
    }
    switch (request.job) {
    case Request::Job::Help:
        // usage() already ends with a newline, so a flush is enough.
        out << usage() << Qt::flush;
        return Done;
    case Request::Job::Version:
        out << QStringLiteral("stempra %1").arg(QStringLiteral(STEMPRA_VERSION)) << Qt::endl;
        return Done;
    case Request::Job::SignFolder:
        return signFolder(request, out, err, progressLine);
    case Request::Job::SignOne:
        return signOne(request, out, err);
    // parse either sets a job or fails, so None only reaches the BadUsage return below.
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
        "\n"
        "Firma tutte le immagini \"*.jpg\" di CARTELLA nella sotto-cartella \"sign\",\n"
        "oppure una sola immagine nel file indicato con --out.\n"
        "\n"
        "Opzioni:\n");
    // Help texts start 24 characters in: 2 of indent plus Column + 1. "--quality N" (11
    // characters) gets 11 spaces of padding, while "--sign-folder CARTELLA" (22 characters, over
    // Column) moves its text to the next line after 24 spaces.
    constexpr int Column = 21;
    for (const Option &o : options()) {
        QString left = QStringLiteral("--") + o.names.first();
        if (!o.valueName.isEmpty())
            left += QLatin1Char(' ') + o.valueName;
        text += QStringLiteral("  ") + left;
        text += left.size() <= Column
                    ? QString(Column + 1 - left.size(), QLatin1Char(' '))
                    : QStringLiteral("\n") + QString(Column + 3, QLatin1Char(' '));
        text += o.help + QLatin1Char('\n');
    }
    // The codes listed here are the values of CommandLine::ExitCode.
    text += QStringLiteral("\n"
                           "Codici di uscita: 0 tutto scritto, 1 qualche immagine non firmata,\n"
                           "2 opzione o valore non valido (nulla viene scritto).\n");
    return text;
}
