/*
 * Decides whether an output file may be written by comparing device and inode numbers with those
 * of the sources, so that another name for a source is still caught. checkAt() carries out each
 * check relative to a directory descriptor: check() works on a path from the working directory,
 * and checkIn() works on a name inside an already open folder.
 */
#include "signing/OutputCheck.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace OutputCheck {

Identities identitiesOf(const QStringList &paths)
{
    Identities ids;
    for (const QString &path : paths) {
        struct stat st;
        // stat follows links, so a source reached through a link counts as the file it points to;
        // a path that cannot be stat'ed adds nothing.
        if (stat(QFile::encodeName(path).constData(), &st) == 0)
            ids.insert({quint64(st.st_dev), quint64(st.st_ino)});
    }
    return ids;
}

namespace {

Problem checkAt(int dir, const QByteArray &bytes, const QString &path, const Identities &sources,
                bool mayBeLink, Kind kind, bool *exists)
{
    using Code = Problem::Code;
    const bool report = kind == Kind::Report;
    if (exists)
        *exists = false;
    struct stat st;
    // A missing target gives no problem, with *exists left false, because there is nothing there
    // to replace.
    if (fstatat(dir, bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (S_ISLNK(st.st_mode)) {
        if (!mayBeLink)
            return Problem(report ? Code::ReportIsLink : Code::CopyIsLink, path);
        // A dangling link is not a regular file either.
        if (fstatat(dir, bytes.constData(), &st, 0) != 0)
            st.st_mode = 0;
    }
    if (!S_ISREG(st.st_mode))
        return Problem(report ? Code::ReportNotARegularFile : Code::CopyNotARegularFile, path);
    // This compares the file the link leads to, so a link that points at a source is refused as
    // well.
    if (sources.contains({quint64(st.st_dev), quint64(st.st_ino)}))
        return Problem(report ? Code::ReportOverSource : Code::CopyOverSource, path);
    if (exists)
        *exists = true;
    return {};
}

} // namespace

Problem check(const QString &path, const Identities &sources, bool mayBeLink, Kind kind,
              bool *exists)
{
    return checkAt(AT_FDCWD, QFile::encodeName(path), path, sources, mayBeLink, kind, exists);
}

Problem checkIn(const AtomicSave::Folder &folder, const QString &name, const QString &path,
                const Identities &sources, Kind kind, bool *exists)
{
    if (exists)
        *exists = false;
    // An invalid folder gives no problem here.
    if (!folder.isValid())
        return {};
    // mayBeLink is always false here, so a link inside the folder is refused.
    return checkAt(folder.descriptor(), QFile::encodeName(name), path, sources, false, kind,
                   exists);
}

} // namespace OutputCheck
