#pragma once

#include <QString>

// Where the program finds the files it ships: next to the executable in the
// build tree, in share/stempra and lib/stempra/plugins once installed.
namespace DataPaths {
// The folder holding "beep.wav", "close.wav" and the help page.
QString dataDir();
// Full path of a file in dataDir().
QString dataFile(const QString &name);
// The folder searched for the progress-bar plugin.
QString pluginDir();
} // namespace DataPaths
