/*
 * Turns the command-line arguments into a checked Request for one signing job, or into an error
 * sentence. A single static table of options gives each option its names, value name, help text
 * and a reader that writes its value into the Request. parse() registers that table with
 * QCommandLineParser, loads the window's saved settings or a preset first, then runs the reader of
 * each given option in table order. It then checks how the options combine and lets chooseJob()
 * pick the job. usage() prints the same table as help text, and findOption() and parseError() scan
 * the raw arguments again to explain what Qt's parser refused.
 */
#include "cli/CommandLineOptions.h"

#include "render/SignatureLimits.h"
#include "signing/CopyName.h"
#include "signing/PictureListing.h"
#include "signing/PresetStore.h"
#include "signing/SignatureStore.h"
#include "signing/SignatureText.h"
#include "texts/ProblemText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

using namespace SignatureLimits;

// Parses the trimmed text in base 10 and accepts it only within low..high, both ends included; "
// 42 " with 24..200 gives 42, while "0x10" or "201" fail. On failure only *error is written and
// *value keeps its old content.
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
    // On failure only *error is written; *value is untouched, as in readInt().
    bool ok = false;
    QString number = text.trimmed();
    // Every comma becomes a point, so "2,5" reads as 2.5.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = number.toDouble(&ok);
    // The negated form also rejects NaN, for which both comparisons are false; low and high are
    // included.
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
    // Static, so the pattern is built once; the anchors need exactly "#" and six hex digits, so
    // "#FFF", "FF0000" and "#FF000080" are all refused.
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

// True when a and b name the same file: compared by canonical path when both exist, otherwise by
// cleaned absolute path.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, as an output not yet written
    // usually is; then "a/./b.jpg" and "a/b.jpg" still compare equal through cleanPath().
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

using Request = CommandLineOptions::Request;

// The option named by argument ("--name", "--name=value" or "-h"), if ours.
const CommandLineOptions::Option *findOption(const QString &argument)
{
    // Drops "--" for long forms and the single "-" for short ones; only a long form can carry
    // "=value", so "--text=Hi" looks up "text" while "-h" looks up "h".
    QString name = argument.startsWith(QStringLiteral("--")) ? argument.mid(2) : argument.mid(1);
    if (argument.startsWith(QStringLiteral("--")))
        name = name.section(QLatin1Char('='), 0, 0);
    // The pointer returned points into the static table from options(), so it stays valid for the
    // rest of the program.
    for (const CommandLineOptions::Option &o : CommandLineOptions::options())
        if (o.names.contains(name))
            return &o;
    return nullptr;
}

// Our own words for what Qt's parser refused, in the order the arguments came.
QString parseError(const QStringList &arguments, const QString &fallback)
{
    // Walks the arguments the way the parser reads them and reports the first one it cannot take;
    // when none is found, Qt's own text in fallback is returned.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After "--" every word is positional, so nothing further is checked.
        if (argument == QStringLiteral("--"))
            break;
        // Plain words and a lone "-" are values or positional arguments, not options.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-"))
            continue;
        const CommandLineOptions::Option *option = findOption(argument);
        if (!option)
            return CommandLineOptions::tr("Opzione sconosciuta: \"%1\".").arg(argument);
        // The option as written, without any "=value", used to name it in the messages.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        // Only the long form can carry an inline value; "--italic=yes" gives true here, "-h" never
        // does.
        const bool inlineValue = argument.startsWith(QStringLiteral("--")) && name != argument;
        // A flag with an inline value is refused, e.g. "--italic=yes".
        if (option->isFlag()) {
            if (inlineValue)
                return CommandLineOptions::tr("L'opzione %1 non accetta valori.").arg(name);
        } else if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return CommandLineOptions::tr("Manca il valore dell'opzione %1.").arg(name);
            // Skips the next argument as this option's value, so in "--text -x" the "-x" is text
            // and not an option to check.
            ++i;
        }
    }
    return fallback;
}

// A list such as "jpg,heic,png"; an extension we cannot read is refused
// rather than left to match nothing.
bool readFormats(const QString &value, Request &r, QString *error)
{
    // Parts are normalised one by one; a part whose normal form is empty is skipped, and a
    // non-empty one must be among the readable formats or the whole value is refused.
    QStringList formats;
    for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString format = PictureListing::normalFormat(part);
        if (format.isEmpty())
            continue;
        if (!PictureListing::readableFormats().contains(format)) {
            *error = CommandLineOptions::tr("Formato sconosciuto per --formats: \"%1\" (si "
                                            "possono indicare: %2).")
                         .arg(part.trimmed(), PictureListing::readableFormats().join(
                                                  QStringLiteral(", ")));
            return false;
        }
        // Kept in the order given, which becomes the order stored in r.formats.
        formats << format;
    }
    // A value with no usable part at all, such as "," for --formats, is refused instead of leaving
    // the list empty.
    if (formats.isEmpty()) {
        *error = CommandLineOptions::tr("Indicare almeno un'estensione dopo --formats, per "
                                        "esempio jpg,heic.");
        return false;
    }
    // A format named more than once is kept once.
    formats.removeDuplicates();
    r.formats = formats;
    return true;
}

// Checks the number against the glyph-height limits before writing either field, so a refused
// value changes nothing.
bool readSize(const QString &value, Request &r, QString *error)
{
    int number = 0;
    if (!readInt(QStringLiteral("--size"), value, MinGlyphHeight, MaxGlyphHeight, &number, error))
        return false;
    // As the size bar: pixel height and point size move together.
    r.settings.glyphHeight = number;
    // Point size equals pixel height, e.g. "--size 48" sets both to 48.
    r.settings.pointSize = number;
    return true;
}

bool readAnchor(const QString &value, Request &r, QString *error)
{
    // codeToAnchor() writes the anchor straight into r.anchor; the value is trimmed first, so " se
    // " is read as "se".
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
    // The margin goes into r.marginPct, which parse() uses only together with --anchor.
    return readPercent(QStringLiteral("--margin"), value, MinMarginPct, MaxMarginPct, &r.marginPct,
                       error);
}

bool readSizePct(const QString &value, Request &r, QString *error)
{
    // Goes into r.sizePct, which parse() likewise uses only with --anchor.
    return readPercent(QStringLiteral("--size-pct"), value, MinSizePct, MaxSizePct, &r.sizePct,
                       error);
}

bool readText(const QString &value, Request &r, QString *error)
{
    // QString::size() counts UTF-16 code units, so a character outside the Basic Multilingual
    // Plane counts as two against MaxTextLength. An empty text passes.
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
    // A blank name is refused, but a name that is not blank is stored as given, spaces included.
    if (value.trimmed().isEmpty()) {
        *error = CommandLineOptions::tr("Indicare il nome di un carattere dopo --font.");
        return false;
    }
    r.settings.faceName = value;
    return true;
}

bool readFrame(const QString &value, Request &r, QString *error)
{
    // The width goes straight into settings.frameWidth; only a valid width reaches the next line.
    if (!readInt(QStringLiteral("--frame"), value, MinFrameWidth, MaxFrameWidth,
                 &r.settings.frameWidth, error))
        return false;
    // Giving a width is what turns the frame on; without --frame, frameOn keeps whatever the
    // defaults, --saved or the preset gave.
    r.settings.frameOn = true;
    return true;
}

bool readResize(const QString &value, Request &r, QString *error)
{
    // ResizeRule::parse() decides what a valid size is; an empty optional means it could not read
    // the value.
    const std::optional<ResizeRule> rule = ResizeRule::parse(value);
    if (!rule) {
        *error = CommandLineOptions::tr("--resize vuole il lato lungo in pixel (2048), un "
                                        "riquadro (1080x1080) o una percentuale fino a 100 "
                                        "(50%), non \"%1\".")
                     .arg(value);
        return false;
    }
    // Stored only when the rule was read, so a refused --resize leaves r.resize as it was.
    r.resize = *rule;
    return true;
}

bool readNamePattern(const QString &value, Request &r, QString *error)
{
    // CopyName::check() names the first thing wrong with the pattern; each case gives its own
    // message.
    switch (CopyName::check(value)) {
    case CopyName::Check::Valid:
        break;
    case CopyName::Check::HasSlash:
        *error = CommandLineOptions::tr("--name dà il nome delle copie, non un percorso: "
                                        "togliere \"/\" da \"%1\".")
                     .arg(value);
        return false;
    case CopyName::Check::UnknownField:
        *error = CommandLineOptions::tr("--name conosce solo {name}, {n}, {n:4} e {date}: "
                                        "\"%1\" non va.")
                     .arg(value);
        return false;
    }
    // A pattern the check accepts is still refused here when it is blank.
    if (value.trimmed().isEmpty()) {
        *error = CommandLineOptions::tr("--name vuole un modello per i nomi delle copie.");
        return false;
    }
    r.namePattern = value;
    return true;
}

// A reader for an option whose value is a whole number from low to high.
auto intInto(const char *option, int low, int high, int Request::*field)
{
    // The lambda captures the option's name, bounds and the member pointer by value; the name is a
    // string literal, so it outlives the table that holds the lambda.
    return [=](const QString &value, Request &r, QString *error) {
        // Writes through the member pointer into the Request itself, e.g. &Request::jobs for
        // --jobs.
        return readInt(QLatin1String(option), value, low, high, &(r.*field), error);
    };
}
// As intInto(), but the member pointer selects a field of r.settings.
auto settingInto(const char *option, int low, int high, int SignatureSettings::*field)
{
    return [=](const QString &value, Request &r, QString *error) {
        // A refused value leaves the settings field unchanged, since readInt() writes only on
        // success.
        return readInt(QLatin1String(option), value, low, high, &(r.settings.*field), error);
    };
}
// Colour options share readColor(), with the option's own name in the message.
auto colorInto(const char *option, QColor SignatureSettings::*field)
{
    return [=](const QString &value, Request &r, QString *error) {
        return readColor(QLatin1String(option), value, &(r.settings.*field), error);
    };
}
// The value is ignored; on picks the state, so --italic sets true while --no-shadow sets shadow to
// false.
auto flagInto(bool SignatureSettings::*field, bool on)
{
    return [=](const QString &, Request &r, QString *) {
        r.settings.*field = on;
        return true;
    };
}
// "auto" in any case, spaces allowed around it, turns automatic ink on and leaves textColor
// untouched.
bool readInk(const QString &value, Request &r, QString *error)
{
    if (value.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        r.settings.autoInk = true;
        return true;
    }
    // Any other value first turns automatic ink off, then must be a "#RRGGBB" colour.
    r.settings.autoInk = false;
    return readColor(QStringLiteral("--color"), value, &r.settings.textColor, error);
}

// An empty file name is refused; the file is not opened here.
bool readLogo(const QString &value, Request &r, QString *error)
{
    if (value.isEmpty()) {
        *error = CommandLineOptions::tr("Indicare il file del logo dopo --logo.");
        return false;
    }
    r.settings.logoPath = value;
    // Clears the logo held by the settings, e.g. one loaded with --saved or a preset, so it cannot
    // stand in for the file named here.
    r.settings.logo.reset();
    return true;
}

bool readLogoPlace(const QString &value, Request &r, QString *error)
{
    // codeToLogoPlace() writes into settings.logoPlace only through its pointer; false means the
    // code is not left, above or alone.
    if (!SignatureStore::codeToLogoPlace(value, &r.settings.logoPlace)) {
        *error = CommandLineOptions::tr(
                     "Valore non valido per --logo-place: \"%1\" (serve left, above o alone).")
                     .arg(value);
        return false;
    }
    return true;
}

// As settingInto(), for decimal percentages read by readPercent().
auto percentInto(const char *option, double low, double high, double SignatureSettings::*field)
{
    return [=](const QString &value, Request &r, QString *error) {
        return readPercent(QLatin1String(option), value, low, high, &(r.settings.*field), error);
    };
}

// The gap is checked against the tile limits before tiling is turned on.
bool readTile(const QString &value, Request &r, QString *error)
{
    if (!readPercent(QStringLiteral("--tile"), value, MinTileGapPct, MaxTileGapPct,
                     &r.settings.tileGapPct, error))
        return false;
    // Giving a gap is what turns tiling on.
    r.settings.tile = true;
    return true;
}

// Reader for options whose effect comes from elsewhere: parse() handles --saved, --preset and
// --preset-file, and chooseJob() handles --help and --version.
bool nothingToRead(const QString &, Request &, QString *)
{
    return true;
}

} // namespace

// Built once, on the first call. The help and value texts are QT_TR_NOOP markers, translated with
// tr() when usage() or parse() uses them.
const QList<CommandLineOptions::Option> &CommandLineOptions::options()
{
    // The order is that of --help, and the order options are read in.
    static const QList<Option> table = {
        {{QStringLiteral("sign-folder")},
         QT_TR_NOOP("CARTELLA"),
         QT_TR_NOOP("firma le immagini \"*.jpg\" di CARTELLA"),
         [](const QString &value, Request &r, QString *) {
             // Each --sign-folder overwrites r.input, so with two of them the last one counts.
             r.input = value;
             return true;
         }},
        {{QStringLiteral("sign")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("firma l'immagine FILE (con --out), o più immagini (con --out-dir)"),
         [](const QString &value, Request &r, QString *) {
             // Every --sign appends, an empty value included, which chooseJob() then refuses.
             r.inputs << value;
             return true;
         }},
        {{QStringLiteral("out")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("il file da scrivere con --sign"),
         [](const QString &value, Request &r, QString *) {
             // Each --out overwrites the previous one; chooseJob() refuses --out with
             // --sign-folder and with --out-dir.
             r.output = value;
             return true;
         }},
        {{QStringLiteral("out-dir")},
         QT_TR_NOOP("CARTELLA"),
         QT_TR_NOOP("la cartella delle copie (predefinita: \"sign\" dentro la cartella)"),
         [](const QString &value, Request &r, QString *error) {
             // Refused when empty, so r.outDir is never set to an empty name by this option.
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
             // Only the name is kept here; the list itself is not read during parsing.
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
        {{QStringLiteral("formats")},
         QT_TR_NOOP("ELENCO"),
         QT_TR_NOOP("le estensioni dei file da firmare, separate da virgole, tra jpg, jpeg, heic, "
                    "heif, hif, png, tif, tiff (predefinito: jpg)"),
         readFormats},
        {{QStringLiteral("skip-existing")},
         nullptr,
         QT_TR_NOOP("lascia com'è una copia che esiste già (per riprendere un lavoro)"),
         [](const QString &, Request &r, QString *) { return r.skipExisting = true; }},
        {{QStringLiteral("report")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("scrive in FILE una riga JSON per ogni immagine (\"-\": standard output)"),
         [](const QString &value, Request &r, QString *) {
             // Only the name is kept; chooseJob() checks that it is valid UTF-8.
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
        // Read before the other options (see parse()), whatever its place.
        {{QStringLiteral("preset")},
         QT_TR_NOOP("NOME"),
         QT_TR_NOOP("firma con la firma salvata con NOME nel menu \"Firme\" della finestra; "
                    "ogni altra opzione data ne cambia il valore"),
         nothingToRead},
        {{QStringLiteral("preset-file")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("come --preset, con la firma esportata in FILE (\"Esporta...\")"),
         nothingToRead},
        {{QStringLiteral("color")},
         QT_TR_NOOP("#RRGGBB"),
         QT_TR_NOOP("colore del testo (predefinito #FFFFFF); \"auto\": chiaro o scuro secondo "
                    "la foto sotto la firma"),
         readInk},
        {{QStringLiteral("logo")},
         QT_TR_NOOP("FILE"),
         QT_TR_NOOP("logo PNG con trasparenza o SVG, posto con la firma"),
         readLogo},
        {{QStringLiteral("logo-pct")},
         QT_TR_NOOP("PCT"),
         QT_TR_NOOP("altezza del logo, % del lato corto, da 1 a 50 (predefinito 10)"),
         percentInto("--logo-pct", MinLogoPct, MaxLogoPct, &SignatureSettings::logoPct)},
        {{QStringLiteral("logo-place")},
         QT_TR_NOOP("POSTO"),
         QT_TR_NOOP("il logo a sinistra del testo (left), sopra (above) o da solo (alone)"),
         readLogoPlace},
        {{QStringLiteral("tile")},
         QT_TR_NOOP("PCT"),
         QT_TR_NOOP("ripete la firma su tutta l'immagine, copie distanti PCT % del lato corto"),
         readTile},
        {{QStringLiteral("outline")},
         QT_TR_NOOP("PX"),
         QT_TR_NOOP("contorno delle lettere largo da 0 a 20 pixel (predefinito 0: nessuno)"),
         settingInto("--outline", MinOutlineWidth, MaxOutlineWidth,
                     &SignatureSettings::outlineWidth)},
        {{QStringLiteral("outline-color")},
         QT_TR_NOOP("#RRGGBB"),
         QT_TR_NOOP("colore del contorno (predefinito #000000)"),
         colorInto("--outline-color", &SignatureSettings::outlineColor)},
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
             // r.faithful is written here but also by --saved; parse() later weighs it against
             // --quality and --resize.
             r.faithful = true;
             return true;
         }},
        {{QStringLiteral("quality")},
         QT_TR_NOOP("N"),
         QT_TR_NOOP("qualità JPEG da 0 a 100 (predefinito 90)"),
         intInto("--quality", 0, 100, &Request::quality)},
        {{QStringLiteral("resize")},
         QT_TR_NOOP("MISURA"),
         QT_TR_NOOP("copie più piccole: N (lato lungo in pixel), LxA (dentro il riquadro) o "
                    "P% (mai ingrandite)"),
         readResize},
        {{QStringLiteral("name")},
         QT_TR_NOOP("MODELLO"),
         QT_TR_NOOP("nomi delle copie: {name} (nome dell'originale), {n} (numero; {n:4} a "
                    "quattro cifre), {date} (data dello scatto); \".jpg\" è aggiunto"),
         readNamePattern},
        {{QStringLiteral("strip-metadata")},
         nullptr,
         QT_TR_NOOP("senza metadati (restano il profilo colore e la dimensione di stampa)"),
         [](const QString &, Request &r, QString *) {
             // Set only to true; without the option the value from --saved, or the default,
             // remains.
             r.metadata.strip = true;
             return true;
         }},
        {{QStringLiteral("strip-gps")},
         nullptr,
         QT_TR_NOOP("senza la posizione GPS della foto"),
         [](const QString &, Request &r, QString *) {
             // Like --strip-metadata, this can only turn the choice on.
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
    // One shared table serves parse(), usage() and findOption().
    return table;
}

namespace {

// Which job the options ask for, and whether they go together.
bool chooseJob(Request &r, QString *error)
{
    // Writes the message and yields false, so each refusal is one return statement.
    auto fail = [error](const QString &message) {
        *error = message;
        return false;
    };
    // The three ways of naming the pictures; at most one may be used.
    const bool folder = r.has(QStringLiteral("sign-folder"));
    const bool pictures = r.has(QStringLiteral("sign"));
    const bool list = r.has(QStringLiteral("files-from"));
    // --help takes precedence over every other check, even options that do not go together;
    // --version comes next.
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
    // The common mistake of --sign-folder with --sign gets its own message; any other pair is
    // caught just below.
    if (folder && pictures && !list)
        return fail(CommandLineOptions::tr("Usare --sign-folder oppure --sign, non tutti e due."));
    // Counts the sources: e.g. --sign-folder with --files-from gives 2 and is refused.
    if (int(folder) + int(pictures) + int(list) > 1)
        return fail(
            CommandLineOptions::tr("Usare una sola tra --sign-folder, --sign e --files-from."));
    // These options choose files inside a folder, so they need --sign-folder.
    for (const char *option : {"recursive", "jpeg", "formats"})
        if (r.has(QLatin1String(option)) && !folder)
            return fail(CommandLineOptions::tr("--%1 vale solo con --sign-folder.")
                            .arg(QLatin1String(option)));
    // A single file and a folder of copies exclude each other, whatever the job.
    if (r.has(QStringLiteral("out")) && r.has(QStringLiteral("out-dir")))
        return fail(CommandLineOptions::tr("Usare --out per un solo file oppure --out-dir per una "
                                           "cartella, non tutti e due."));
    // The folder job needs only a non-empty folder name; --out-dir stays optional.
    if (folder) {
        if (r.has(QStringLiteral("out")))
            return fail(
                CommandLineOptions::tr("--out vale solo con --sign: le copie firmate di una "
                                       "cartella vanno nella sua sotto-cartella \"sign\" o in "
                                       "quella indicata con --out-dir."));
        // "--sign-folder=" gives an empty name, refused here.
        if (r.input.isEmpty())
            return fail(CommandLineOptions::tr("Indicare la cartella dopo --sign-folder."));
        r.job = Request::Job::SignFolder;
        return true;
    }
    // A list of files always needs a folder for the copies, and a non-empty list name.
    if (list) {
        if (!r.has(QStringLiteral("out-dir")) || r.filesFrom.isEmpty())
            return fail(
                CommandLineOptions::tr("Con --files-from servono l'elenco dei file e --out-dir "
                                       "con la cartella delle copie."));
        r.job = Request::Job::SignFiles;
        return true;
    }
    // With --sign, --out-dir makes a many-file job even for a single picture; without it, exactly
    // one picture and --out are needed.
    if (pictures) {
        // An empty name in the list comes from "--sign=" or "--sign ''".
        if (r.inputs.contains(QString()))
            return fail(CommandLineOptions::tr("Indicare il file dopo --sign."));
        // Checked before the count, so "--sign a.jpg b.jpg --out-dir D" is a SignFiles job.
        if (r.has(QStringLiteral("out-dir"))) {
            r.job = Request::Job::SignFiles;
            return true;
        }
        // Several pictures without --out-dir would have only one output file.
        if (r.inputs.size() > 1)
            return fail(
                CommandLineOptions::tr("Per firmare più file con --sign serve --out-dir con la "
                                       "cartella delle copie."));
        // A pattern for copy names makes no sense when --out names the one copy.
        if (r.has(QStringLiteral("name")))
            return fail(CommandLineOptions::tr("Con --out il nome della copia è quello indicato: "
                                               "--name vale per più copie."));
        // "--out=" counts as given, but its empty name is refused too.
        if (!r.has(QStringLiteral("out")) || r.output.isEmpty())
            return fail(
                CommandLineOptions::tr("Con --sign servono il file di partenza e --out con il "
                                       "file da scrivere."));
        // The single-picture job reads r.input, like the folder job.
        r.input = r.inputs.first();
        // The photograph itself is never replaced by its signed copy.
        if (sameFile(r.input, r.output))
            return fail(
                CommandLineOptions::tr("Il file da scrivere coincide con il file di partenza "
                                       "\"%1\".")
                    .arg(QDir::toNativeSeparators(r.input)));
        // Reached only when one picture, a distinct non-empty --out and no --name are given.
        r.job = Request::Job::SignOne;
        return true;
    }
    // No --sign-folder, --sign or --files-from was given.
    return fail(
        CommandLineOptions::tr("Indicare --sign-folder CARTELLA oppure --sign FILE --out FILE."));
}

} // namespace

// The public face of findOption(), for callers outside this file.
const CommandLineOptions::Option *CommandLineOptions::find(const QString &argument)
{
    return findOption(argument);
}

// Decodes with the local file-name encoding; if encoding the result does not give back the same
// bytes, the name would not round-trip, so PictureListing::undecodable(bytes) is returned instead,
// which chooseJob() detects with isUndecodable().
QString CommandLineOptions::nameFromBytes(const QByteArray &bytes)
{
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes ? name : PictureListing::undecodable(bytes);
}

// A single argument that does not start with "-" is a file to open in the window: "photo.jpg"
// gives "photo.jpg", while "--sign x", two names, or none give an empty string.
QString CommandLineOptions::windowFile(const QStringList &arguments)
{
    // Two names or any option give no window file.
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-')))
        return QString();
    return arguments.first();
}

// Writes *request only when everything passes; on any refusal it returns false with one sentence
// in *error.
bool CommandLineOptions::parse(const QStringList &arguments, Request *request, QString *error)
{
    QCommandLineParser parser;
    // Every option is registered with all its names; a value name is what makes the parser expect
    // a value.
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
    // Its default settings are the fallback for every value the saved settings or a preset lack.
    Request r;
    // The window's settings first, so that every option given overrides
    // its own field.
    const bool saved = parser.isSet(QStringLiteral("saved"));
    std::optional<Placement> fitted;
    bool writeCopyright = false;
    if (saved) {
        // Settings written by the window, under the application's organisation and name.
        QSettings store(QStringLiteral("stempra"), QStringLiteral("stempra"));
        r.settings = SignatureStore::load(store, r.settings);
        // A saved placement, used later only when the options give no anchor, --x, --y or --size.
        fitted = SignatureStore::loadPlacement(store);
        r.metadata.strip = SignatureStore::readBool(store, SignatureStore::StripMetadataKey, false);
        r.metadata.stripGps = SignatureStore::readBool(store, SignatureStore::StripGpsKey, false);
        writeCopyright = SignatureStore::readBool(store, SignatureStore::WriteCopyrightKey, false);
        r.faithful = SignatureStore::readBool(store, SignatureStore::FaithfulCopyKey, false);
    }
    // A preset holds the signature and its placement, no metadata choice.
    const bool preset = parser.isSet(QStringLiteral("preset"));
    const bool presetFile = parser.isSet(QStringLiteral("preset-file"));
    // The settings may already be loaded when the conflict is found; returning here throws them
    // away with the Request.
    if (int(saved) + int(preset) + int(presetFile) > 1) {
        *error = tr("Usare una sola tra --saved, --preset e --preset-file.");
        return false;
    }
    // A preset replaces the signature and its placement; metadata and faithful choices keep their
    // defaults.
    if (preset || presetFile) {
        PresetStore::Preset chosen;
        Problem problem;
        if (preset) {
            QSettings store(QStringLiteral("stempra"), QStringLiteral("stempra"));
            // A named preset comes from the same settings store the window uses.
            problem = PresetStore::load(store, parser.value(QStringLiteral("preset")), &chosen,
                                        r.settings);
        } else {
            // An exported preset file; r.settings is passed as the defaults, as for a named one.
            problem = PresetStore::readFile(parser.value(QStringLiteral("preset-file")), &chosen,
                                            nullptr, r.settings);
        }
        // A true Problem means the preset could not be had; its sentence becomes the error.
        if (problem) {
            *error = ProblemText::sentence(problem);
            return false;
        }
        // The whole signature is replaced by the preset's, before any option changes single
        // fields.
        r.settings = chosen.settings;
        // The preset's placement, used like the saved one.
        fitted = chosen.placement;
    }
    // Readers run in table order, not in the order typed; each option is recorded under its first
    // name, so "-h" is recorded as "help".
    for (const Option &o : options()) {
        const QString &name = o.names.first();
        if (!parser.isSet(name))
            continue;
        r.given.insert(name);
        // A flag is read once with an empty value; a valued option once per occurrence in typed
        // order, so for two --text the last wins and every --sign is kept.
        const QStringList values = o.isFlag() ? QStringList{QString()} : parser.values(name);
        for (const QString &value : values)
            if (!o.read(value, r, error))
                return false;
    }

    // Checked after all readers, so a text from --saved or a preset is checked as well as one
    // typed here.
    if (const QStringList unknown = SignatureText::unknownFields(r.settings.text);
        !unknown.isEmpty()) {
        *error = ProblemText::sentence(Problem(Problem::Code::FieldUnknown, QString(), unknown));
        return false;
    }

    // --anchor places the signature relative to each image, so absolute --x, --y and --size cannot
    // go with it, and --margin and --size-pct need it.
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
    // Anchoring builds the placement from the anchor, margin and size; otherwise a saved or preset
    // placement applies only while no --x, --y or --size is given.
    if (anchored)
        r.placement = anchoredPlacement(r.anchor, r.marginPct, r.sizePct);
    else if (fitted && !r.has(QStringLiteral("x")) && !r.has(QStringLiteral("y")) &&
             !r.has(QStringLiteral("size")))
        r.placement = fitted;
    // As in the window, the notice is the signature's text.
    if (writeCopyright && !r.has(QStringLiteral("copyright")))
        r.metadata.copyright = r.settings.text.trimmed();
    // An explicit quality or a smaller copy asks for a re-encoded copy, not
    // the stored faithful one.
    if (saved && (r.has(QStringLiteral("quality")) || r.has(QStringLiteral("resize"))) &&
        !r.has(QStringLiteral("faithful")))
        r.faithful = false;
    // Runs after the reset above: saved faithful copies with --quality give a re-encoded copy,
    // while an explicit --faithful with --quality or --resize is refused.
    if (r.faithful && r.has(QStringLiteral("resize"))) {
        *error = tr("--faithful tiene la foto com'è: non si usa con --resize.");
        return false;
    }
    if (r.faithful && r.has(QStringLiteral("quality"))) {
        *error = tr("--faithful tiene la qualità dell'originale: togliere --quality.");
        return false;
    }

    // Names after the options are more pictures for --sign (as a shell's
    // "*.jpg" gives them).
    if (!parser.positionalArguments().isEmpty()) {
        // Extra names are accepted only with --sign; with --help or --version the first one is
        // reported as unknown.
        if (!r.has(QStringLiteral("sign")) || r.has(QStringLiteral("help")) ||
            r.has(QStringLiteral("version"))) {
            *error = tr("Opzione sconosciuta: \"%1\".").arg(parser.positionalArguments().first());
            return false;
        }
        // Added after every --sign value, so "--sign a.jpg b.jpg c.jpg" gives three inputs.
        r.inputs << parser.positionalArguments();
    }
    // The job is chosen last, once every field and placement is final.
    if (!chooseJob(r, error))
        return false;
    *request = r;
    return true;
}

// The option list comes from the same table and order as parsing, so help cannot drift from what
// is read.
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
    // Width of the option column; names longer than this push their help onto the next line.
    constexpr int Column = 21;
    for (const Option &o : options()) {
        // The option's first name, then its value name for options that take a value, e.g.
        // "--sign-folder CARTELLA".
        QString left = QStringLiteral("--") + o.names.first();
        if (!o.isFlag())
            left += QLatin1Char(' ') + tr(o.valueName);
        text += QStringLiteral("  ") + left;
        text += left.size() <= Column
                    ? QString(Column + 1 - left.size(), QLatin1Char(' '))
                    : QStringLiteral("\n") + QString(Column + 3, QLatin1Char(' '));
        // Long descriptions wrap under themselves, within 79 columns.
        const QString indent(Column + 3, QLatin1Char(' '));
        // Length of help text written on the current line, not counting the indent.
        int width = 0;
        for (const QString &word : tr(o.help).split(QLatin1Char(' '))) {
            // Wraps before a word that would pass column 79: with the indent of 24 and 50
            // characters written, a 6-letter word needs 24 + 50 + 1 + 6 = 81 and starts a new
            // line. A single word longer than the room left is still written whole.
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
        // Each option ends its own line, whether or not its help wrapped.
        text += QLatin1Char('\n');
    }
    text += tr("\n"
               "Codici di uscita: 0 tutto scritto, 1 qualche immagine non firmata o\n"
               "con la firma che esce dall'immagine, 2 opzione o valore non valido\n"
               "(nulla viene scritto), 130 o 143 interrotto da SIGINT o SIGTERM\n"
               "(le immagini in corso sono finite, nessun file a metà).\n");
    // Help text ends with the exit codes, matching CommandLine::ExitCode and the 128 + signal
    // rule.
    return text;
}
