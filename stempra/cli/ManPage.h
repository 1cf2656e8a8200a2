#pragma once

#include <QCoreApplication>
#include <QString>

// The manual page stempra(1), in Italian, in roff: every option of the
// command line as declared there, the exit codes and the recipe for
// spreading a folder tree over several machines.
class ManPage
{
    Q_DECLARE_TR_FUNCTIONS(ManPage)

public:
    static QString text();
};
