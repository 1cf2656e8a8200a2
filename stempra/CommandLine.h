#pragma once

#include "render/SignatureSettings.h"

#include <QString>
#include <QStringList>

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
        BadUsage = 2
    };

    struct Request
    {
        enum class Job
        {
            None,
            Help,
            Version,
            SignFolder,
            SignOne
        };
        Job job = Job::None;
        QString input; // the folder or the picture
        QString output;
        SignatureSettings settings;
        int quality = 90;
    };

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
};
