#pragma once

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// One run of the command line inside the test process, with what it printed.
struct RunResult
{
    int code = -1;
    QString out;
    QString err;
};

inline RunResult runArgs(const QStringList &arguments)
{
    RunResult o;
    QTextStream out(&o.out), err(&o.err);
    o.code = CommandLine::run(arguments, out, err);
    return o;
}
