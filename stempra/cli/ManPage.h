#pragma once

#include <QString>

// The manual page stempra(1), in Italian, in roff: every option of the
// command line as declared there, the exit codes and the recipe for
// spreading a folder tree over several machines.
class ManPage
{
public:
    static QString text();
};
