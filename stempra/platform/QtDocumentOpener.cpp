/*
 * Passes the path to the desktop as a file URL; true if accepted.
 */
#include "platform/QtDocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool QtDocumentOpener::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
