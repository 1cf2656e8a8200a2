#include "platform/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DataPaths {

QString dataDir()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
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
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString local = exeDir + QStringLiteral("/plugins");
    if (QFileInfo(local).isDir())
        return local;
    return QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(STEMPRA_PLUGIN_SUBDIR));
}

} // namespace DataPaths
