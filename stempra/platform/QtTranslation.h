#pragma once

// Loads Qt's own Italian strings (the file and colour dialogs' buttons and
// titles, the command-line parser's messages) into the running application.
// False when there is no application yet or the translation is not
// installed; the program then goes on with Qt's English.
bool installQtTranslation();
