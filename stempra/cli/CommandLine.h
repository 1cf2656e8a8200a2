#pragma once

#include "photo/PhotoMetadata.h"
#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

// Signing without the window: "stempra --sign-folder DIR" or
// "stempra --sign IN --out OUT", with the signature's settings as options.
class CommandLine
{
public:
    enum ExitCode
    {
        Done = 0,
        SomeFailed = 1,
        BadUsage = 2,
        // Stopped by SIGINT or SIGTERM: 128 + the signal's number.
        Interrupted = 130,
        Terminated = 143
    };

    struct Request
    {
        enum class Job
        {
            None,
            Help,
            Version,
            SignFolder,
            SignOne,
            SignFiles // several pictures, or a list, into --out-dir
        };
        Job job = Job::None;
        QString input; // the folder or the picture
        QString output;
        QStringList inputs; // the pictures given to --sign
        QString outDir;
        QString filesFrom; // a list of pictures, "-" for standard input
        bool recursive = false;
        bool jpeg = false;
        bool skipExisting = false;
        QString report;
        int jobs = 0; // 0: one per core, within memory
        SignatureSettings settings;
        int quality = 90;
        // --faithful: copies that keep the source photo's coded blocks, quality
        // and colour sampling wherever the signature is not.
        bool faithful = false;
        // --anchor, --margin and --size-pct: the signature placed on each
        // picture after its size, instead of --x, --y and --size.
        Anchor anchor = Anchor::BottomRight;
        double marginPct = 2.0;
        double sizePct = 0.0; // 0: the text keeps its height in pixels
        std::optional<Placement> placement;
        MetadataChoice metadata;

        // Long names (no dashes) of the options present, for checks between
        // options.
        QSet<QString> given;
        bool has(const QString &name) const { return given.contains(name); }
    };

    // One option of the command line. To add one: a row in options() that
    // reads its value into the Request, and, when it depends on other
    // options, a check in parse().
    struct Option
    {
        QStringList names; // first the long name; one letter is a short alias
        QString valueName; // empty for a flag
        QString help;      // Italian, one line for --help
        // Called in table order, once per occurrence with its value ("" for
        // a flag); false with an Italian message refuses the command line.
        std::function<bool(const QString &value, Request &request, QString *error)> read;
    };
    static const QList<Option> &options();

    // True when the arguments (program name first) ask for a job of ours
    // rather than the window.
    static bool requested(int argc, char **argv);

    // The whole job for main(): creates the application object (on the
    // offscreen platform when there is no display) and never touches a window.
    static int exec(int argc, char **argv);

    // Parses arguments (program name excluded). On a bad option or value
    // returns false with an Italian message.
    static bool parse(const QStringList &arguments, Request *request, QString *error);

    // Parses and runs; an application object must exist. progressLine asks for
    // a progress line on err while a folder is signed (for a terminal).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err,
                   bool progressLine = false);

    static QString usage();

    // An argument or listed name as a QString; bytes that are not valid
    // UTF-8 are kept escaped and marked (see PictureListing).
    static QString nameFromBytes(const QByteArray &bytes);
};
