#pragma once

#include "cli/CommandLineOptions.h"

#include <QCoreApplication>
#include <QStringList>

class QTextStream;

// Signing without the window: "stempra --sign-folder DIR" or
// "stempra --sign IN --out OUT", with the signature's settings as options.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Stopped by SIGINT or SIGTERM, the code is 128 + the signal's number.
    enum ExitCode
    {
        Done = 0,
        SomeFailed = 1,
        BadUsage = 2,
    };

    // True when the arguments (program name first) ask for a job of ours
    // rather than the window.
    static bool requested(int argc, char **argv);

    // The whole job for main(): creates the application object (on the
    // offscreen platform when there is no display) and never touches a window.
    static int exec(int argc, char **argv);

    // Parses and runs; an application object must exist. progressLine asks for
    // a progress line on err while a folder is signed (for a terminal).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err,
                   bool progressLine = false);

private:
    static int sign(const CommandLineOptions::Request &request, QTextStream &out, QTextStream &err,
                    bool progressLine);
};
