#pragma once

#include "photo/Problem.h"

#include <QCoreApplication>

// The sentences the user reads for the reasons the lower layers give, in the
// user's language (Italian is the source). Shared by the windows and the
// command line, so that one fault reads the same in both.
class ProblemText
{
    Q_DECLARE_TR_FUNCTIONS(ProblemText)

public:
    // The whole sentence, naming the file; "" for no problem.
    static QString sentence(const Problem &problem);
    // The reason alone, for a sentence that names the file itself (a save,
    // a faithful copy's fallback, a failed file in a list).
    static QString reason(const Problem &problem);
    // A faithful copy written the normal way, and why.
    static QString fallback(const Problem &note);
    // The file or folder as the user knows it.
    static QString shown(const QString &path);
};
