/*
 * Resolves, on each call, where shipped data and plugins live: a non-empty environment variable
 * wins, then a folder beside the executable that holds the expected content, then a
 * build-configured subpath relative to the executable, with QDir::cleanPath folding any ".." it
 * contains.
 */
#include "platform/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DataPaths {

QString dataDir()
{
    if (const QString chosen = qEnvironmentVariable("STEMPRA_DATA_DIR"); !chosen.isEmpty())
        return chosen;
    const QString exeDir = QCoreApplication::applicationDirPath();
    // A beep.wav beside the executable marks the build-tree layout, so that folder is used as is.
    if (QFileInfo::exists(exeDir + QStringLiteral("/beep.wav")))
        return exeDir;
    return QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(STEMPRA_DATA_SUBDIR));
}

QString dataFile(const QString &name)
{
    return dataDir() + QLatin1Char('/') + name;
}

QString pluginDir()
{
    if (const QString chosen = qEnvironmentVariable("STEMPRA_PLUGIN_DIR"); !chosen.isEmpty())
        return chosen;
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString local = exeDir + QStringLiteral("/plugins");
    // Only an existing folder counts; a file named plugins falls through to the installed path.
    if (QFileInfo(local).isDir())
        return local;
    return QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(STEMPRA_PLUGIN_SUBDIR));
}

} // namespace DataPaths
