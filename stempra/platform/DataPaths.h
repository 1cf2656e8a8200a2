#pragma once

#include <QString>

// Where the program finds the files it ships: next to the executable in the
// build tree, in share/stempra and lib/stempra/plugins once installed.
namespace DataPaths {
// The folder holding "beep.wav", "close.wav" and the help page;
// STEMPRA_DATA_DIR in the environment, when set, names it instead.
QString dataDir();
// Full path of a file in dataDir().
QString dataFile(const QString &name);
// The folder searched for the progress-bar plugin. The environment variable
// STEMPRA_PLUGIN_DIR, when set, names it instead: for tests and for running
// from an unusual layout.
QString pluginDir();
} // namespace DataPaths
