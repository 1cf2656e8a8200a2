#include "CommandLine.h"

#include "BatchSigner.h"
#include "platform/JpegWriter.h"
#include "platform/PictureLoader.h"
#include "render/Compositor.h"
#include "render/PictureFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

const QStringList FlagOptions = {QStringLiteral("--help"),      QStringLiteral("--version"),
                                 QStringLiteral("--italic"),    QStringLiteral("--underline"),
                                 QStringLiteral("--no-shadow"), QStringLiteral("-h")};
const QStringList ValueOptions = {
    QStringLiteral("--sign-folder"), QStringLiteral("--sign"),   QStringLiteral("--out"),
    QStringLiteral("--text"),        QStringLiteral("--font"),   QStringLiteral("--size"),
    QStringLiteral("--color"),       QStringLiteral("--angle"),  QStringLiteral("--opacity"),
    QStringLiteral("--x"),           QStringLiteral("--y"),      QStringLiteral("--frame"),
    QStringLiteral("--frame-color"), QStringLiteral("--quality")};

constexpr int MaxTextLength = 36; // as the window's text box
constexpr int MaxPosition = 1'000'000;

QString optionName(const QString &argument)
{
    const qsizetype eq = argument.indexOf(QLatin1Char('='));
    return argument.startsWith(QStringLiteral("--")) && eq > 0 ? argument.left(eq) : argument;
}

bool isOurs(const QString &argument)
{
    const QString name = optionName(argument);
    return FlagOptions.contains(name) || ValueOptions.contains(name);
}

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

int signFolder(const CommandLine::Request &request, QTextStream &out, QTextStream &err,
               bool progressLine)
{
    BatchSigner signer;
    BatchSigner::Options options;
    options.settings = request.settings;
    options.quality = request.quality;
    if (progressLine) {
        QObject::connect(&signer, &BatchSigner::fileDone, &signer, [&](int index) {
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
        return CommandLine::SomeFailed;
    }
    signer.waitForFinished();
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
    if (request.settings.frameOn)
        picture = framePicture(picture, request.settings.frameWidth, request.settings.frameColor);
    if (picture.isNull() || !signInPlace(picture, request.settings)) {
        err << QStringLiteral("Errore: memoria insufficiente per firmare \"%1\".")
                   .arg(QDir::toNativeSeparators(request.input))
            << Qt::endl;
        return CommandLine::SomeFailed;
    }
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

bool CommandLine::requested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (isOurs(QString::fromLocal8Bit(argv[i])))
            return true;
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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("stempra"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(arguments, out, err, isatty(fileno(stderr)) != 0);
}

bool CommandLine::parse(const QStringList &arguments, Request *request, QString *error)
{
    Request r;
    bool wantHelp = false, wantVersion = false;
    QString signFolder, signOne, output;
    bool haveFolder = false, haveOne = false, haveOut = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const QString name = optionName(argument);
        if (FlagOptions.contains(name)) {
            if (name != argument) {
                *error = QStringLiteral("L'opzione %1 non accetta valori.").arg(name);
                return false;
            }
            if (name == QStringLiteral("--help") || name == QStringLiteral("-h"))
                wantHelp = true;
            else if (name == QStringLiteral("--version"))
                wantVersion = true;
            else if (name == QStringLiteral("--italic"))
                r.settings.italic = true;
            else if (name == QStringLiteral("--underline"))
                r.settings.underline = true;
            else
                r.settings.shadow = false;
            continue;
        }
        if (!ValueOptions.contains(name)) {
            *error = QStringLiteral("Opzione sconosciuta: \"%1\".").arg(argument);
            return false;
        }
        QString value;
        if (name != argument) {
            value = argument.mid(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            *error = QStringLiteral("Manca il valore dell'opzione %1.").arg(name);
            return false;
        }

        int number = 0;
        if (name == QStringLiteral("--sign-folder")) {
            signFolder = value;
            haveFolder = true;
        } else if (name == QStringLiteral("--sign")) {
            signOne = value;
            haveOne = true;
        } else if (name == QStringLiteral("--out")) {
            output = value;
            haveOut = true;
        } else if (name == QStringLiteral("--text")) {
            if (value.size() > MaxTextLength) {
                *error = QStringLiteral("Il testo della firma può avere al massimo %1 caratteri.")
                             .arg(MaxTextLength);
                return false;
            }
            r.settings.text = value;
        } else if (name == QStringLiteral("--font")) {
            if (value.trimmed().isEmpty()) {
                *error = QStringLiteral("Indicare il nome di un carattere dopo --font.");
                return false;
            }
            r.settings.faceName = value;
        } else if (name == QStringLiteral("--size")) {
            if (!readInt(name, value, 24, 200, &number, error))
                return false;
            // As the size bar: pixel height and point size move together.
            r.settings.glyphHeight = number;
            r.settings.pointSize = number;
        } else if (name == QStringLiteral("--color")) {
            if (!readColor(name, value, &r.settings.textColor, error))
                return false;
        } else if (name == QStringLiteral("--angle")) {
            if (!readInt(name, value, 0, 360, &r.settings.rotation, error))
                return false;
        } else if (name == QStringLiteral("--opacity")) {
            if (!readInt(name, value, 0, 255, &r.settings.opacity, error))
                return false;
        } else if (name == QStringLiteral("--x")) {
            if (!readInt(name, value, 0, MaxPosition, &r.settings.posX, error))
                return false;
        } else if (name == QStringLiteral("--y")) {
            if (!readInt(name, value, 0, MaxPosition, &r.settings.posY, error))
                return false;
        } else if (name == QStringLiteral("--frame")) {
            if (!readInt(name, value, 1, 50, &r.settings.frameWidth, error))
                return false;
            r.settings.frameOn = true;
        } else if (name == QStringLiteral("--frame-color")) {
            if (!readColor(name, value, &r.settings.frameColor, error))
                return false;
        } else if (name == QStringLiteral("--quality")) {
            if (!readInt(name, value, 0, 100, &r.quality, error))
                return false;
        }
    }

    if (wantHelp) {
        r.job = Request::Job::Help;
    } else if (wantVersion) {
        r.job = Request::Job::Version;
    } else if (haveFolder && haveOne) {
        *error = QStringLiteral("Usare --sign-folder oppure --sign, non tutti e due.");
        return false;
    } else if (haveFolder) {
        if (haveOut) {
            *error = QStringLiteral("--out vale solo con --sign: le copie firmate di una cartella "
                                    "vanno nella sua sotto-cartella \"sign\".");
            return false;
        }
        if (signFolder.isEmpty()) {
            *error = QStringLiteral("Indicare la cartella dopo --sign-folder.");
            return false;
        }
        r.job = Request::Job::SignFolder;
        r.input = signFolder;
    } else if (haveOne) {
        if (!haveOut || output.isEmpty() || signOne.isEmpty()) {
            *error = QStringLiteral("Con --sign servono il file di partenza e --out con il file "
                                    "da scrivere.");
            return false;
        }
        // The photograph itself is never replaced by its signed copy.
        if (sameFile(signOne, output)) {
            *error = QStringLiteral("Il file da scrivere coincide con il file di partenza \"%1\".")
                         .arg(QDir::toNativeSeparators(signOne));
            return false;
        }
        r.job = Request::Job::SignOne;
        r.input = signOne;
        r.output = output;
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
        return signFolder(request, out, err, progressLine);
    case Request::Job::SignOne:
        return signOne(request, out, err);
    case Request::Job::None:
        break;
    }
    return BadUsage;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Uso: stempra --sign-folder CARTELLA [opzioni]\n"
        "     stempra --sign FILE --out FILE [opzioni]\n"
        "\n"
        "Firma tutte le immagini \"*.jpg\" di CARTELLA nella sotto-cartella \"sign\",\n"
        "oppure una sola immagine nel file indicato con --out.\n"
        "\n"
        "Opzioni:\n"
        "  --text TESTO          testo della firma (al massimo 36 caratteri; vuoto: nessuna "
        "firma)\n"
        "  --font NOME           carattere (predefinito Arial)\n"
        "  --size PX             altezza del testo in pixel, da 24 a 200 (predefinito 24)\n"
        "  --color #RRGGBB       colore del testo (predefinito #FFFFFF)\n"
        "  --italic              corsivo\n"
        "  --underline           sottolineato\n"
        "  --angle GRADI         rotazione antioraria, da 0 a 360 (predefinito 0)\n"
        "  --opacity N           opacità, da 0 (trasparente) a 255 (predefinito 255)\n"
        "  --x PX, --y PX        posizione della firma (predefinito 0, 0)\n"
        "  --no-shadow           senza ombra\n"
        "  --frame PX            cornice larga da 1 a 50 pixel (senza: nessuna cornice)\n"
        "  --frame-color #RRGGBB colore della cornice (predefinito #FFFFFF)\n"
        "  --quality N           qualità JPEG da 0 a 100 (predefinito 90)\n"
        "  --help                questo elenco\n"
        "  --version             la versione del programma\n"
        "\n"
        "Codici di uscita: 0 tutto scritto, 1 qualche immagine non firmata,\n"
        "2 opzione o valore non valido (nulla viene scritto).\n");
}
