#pragma once

#include "photo/PhotoMetadata.h"
#include "render/Placement.h"
#include "render/ResizeRule.h"
#include "render/SignatureSettings.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the command line asks for: the option table, which also makes --help
// and the manual page, and the checks between options. Reads no file but
// the window's stored settings for --saved and --preset and the file of
// --preset-file; writes nothing.
class CommandLineOptions
{
    Q_DECLARE_TR_FUNCTIONS(CommandLineOptions)

public:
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
        QStringList formats; // --formats: the extensions taken; empty for jpg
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
        // --resize: every copy made smaller.
        ResizeRule resize;
        // --name: the copies' names (CopyName); "" keeps the sources' names.
        QString namePattern;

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
        // Source texts (Italian), translated when shown: valueName is null
        // for a flag, help is one line for --help.
        const char *valueName = nullptr;
        const char *help = nullptr;
        // Called in table order, once per occurrence with its value ("" for
        // a flag); false with a message refuses the command line.
        std::function<bool(const QString &value, Request &request, QString *error)> read;

        bool isFlag() const { return valueName == nullptr; }
    };
    static const QList<Option> &options();

    // The option named by argument ("--name", "--name=value" or "-h"), if ours.
    static const Option *find(const QString &argument);

    // Parses arguments (program name excluded). On a bad option or value
    // returns false with the message for the user.
    static bool parse(const QStringList &arguments, Request *request, QString *error);

    static QString usage();

    // The picture the window opens at start: the one argument left once Qt
    // has taken its own (program name excluded), when it is not an option;
    // "" otherwise.
    static QString windowFile(const QStringList &arguments);

    // An argument or listed name as a QString; bytes that are not valid
    // UTF-8 are kept escaped and marked (see PictureListing).
    static QString nameFromBytes(const QByteArray &bytes);
};
