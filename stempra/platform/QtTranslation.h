#pragma once

#include <QProcessEnvironment>

// The languages the program speaks; Italian is the one its texts are written in.
enum class ProgramLanguage
{
    Italian,
    English
};

// English where the locale for messages (LC_ALL, else LC_MESSAGES, else
// LANG, as the C library picks it) is English; Italian everywhere else, the
// C locale included, so that by default the program reads as it always did.
ProgramLanguage
programLanguage(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Loads the program's texts and Qt's own (the file and colour dialogs' buttons
// and titles, the command-line parser's messages) for language into the
// running application, in place of any loaded before. False when there is no
// application yet or a translation the language needs is not there; the
// program then goes on with the texts it has.
bool installTranslations(ProgramLanguage language);
