#pragma once

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// One run of the command line inside the test process, with what it printed.
struct CommandRun
{
    int code = -1;
    QString out;
    QString err;
};

inline CommandRun runArgs(const QStringList &arguments)
{
    CommandRun o;
    QTextStream out(&o.out), err(&o.err);
    o.code = CommandLine::run(arguments, out, err);
    return o;
}
