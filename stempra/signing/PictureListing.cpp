/*
 * Lists the pictures to sign, either by walking a folder tree with POSIX calls on raw byte names
 * or from a list of paths. Each Item holds the source, its name relative to the folder, its output
 * path and either a problem or the device and inode. A name that does not decode is kept as an
 * escaped string marked with a noncharacter, so the later steps can recognise it and refuse it
 * rather than open the wrong file. Within each folder the files come first, sorted without regard
 * to case, then its sub-folders in the same order. Folders reached through a link are walked only
 * after the real tree.
 */
#include "signing/PictureListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A noncharacter: it never occurs in a name read from the disk.
constexpr char16_t Mark = 0xFDD0;

using Identity = std::pair<quint64, quint64>;

bool decodable(const QByteArray &bytes)
{
    // The name counts as decodable only when decoding it and encoding it again gives back the very
    // same bytes.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString nameOf(const QByteArray &bytes)
{
    return decodable(bytes) ? QFile::decodeName(bytes) : PictureListing::undecodable(bytes);
}

bool endsWithNoCase(const QByteArray &name, const QByteArray &suffix)
{
    // The name must be longer than the suffix, so the suffix alone does not count; "IMG.JPG"
    // matches ".jpg" because the name's tail is lowered first.
    return name.size() > suffix.size() && name.right(suffix.size()).toLower() == suffix;
}

// The endings a folder's pictures are taken by, as ".ext" in lower case.
QList<QByteArray> suffixesFor(const PictureListing::Choice &choice)
{
    // For example, formats {"*.PNG", ""} with jpeg set give ".png" and ".jpeg"; ".jpg" is the
    // default only when no format is left after cleaning.
    QStringList formats;
    for (const QString &f : choice.formats)
        if (const QString clean = PictureListing::normalFormat(f); !clean.isEmpty())
            formats << clean;
    if (formats.isEmpty())
        formats << QStringLiteral("jpg");
    if (choice.jpeg)
        formats << QStringLiteral("jpeg");
    formats.removeDuplicates();
    QList<QByteArray> suffixes;
    for (const QString &f : formats)
        suffixes << '.' + QFile::encodeName(f);
    return suffixes;
}

using Code = Problem::Code;

// Why path (bytes) cannot be read as a picture, from stat's answer.
Problem problemFor(const QByteArray &path, const QString &shown, quint64 *device, quint64 *inode)
{
    struct stat st;
    if (stat(path.constData(), &st) != 0) {
        // errno is saved before lstat runs, because lstat may overwrite it.
        const int error = errno;
        struct stat link;
        const bool isLink = lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        if (error == ELOOP)
            return Problem(Code::LinkLoop, shown);
        // ENOENT from a path that is itself a link means the link's target is gone.
        if (error == ENOENT && isLink)
            return Problem(Code::LinkBroken, shown);
        if (error == ENOENT || error == ENOTDIR)
            return Problem(Code::FileMissing, shown);
        if (error == EACCES)
            return Problem(Code::AccessDenied, shown);
        return Problem(Code::ReadFailed, shown);
    }
    if (S_ISDIR(st.st_mode))
        return Problem(Code::IsAFolder, shown);
    // Opening a FIFO would wait for a writer; a device may never end.
    if (!S_ISREG(st.st_mode))
        return Problem(Code::NotARegularFile, shown);
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return {};
}

bool lessNoCase(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Names equal apart from case are ordered case-sensitively, so "A.jpg" comes before "a.jpg"
    // and the order does not depend on how the directory lists them.
    return c != 0 ? c < 0 : a < b;
}

struct Walk
{
    PictureListing::Choice choice;
    QList<QByteArray> suffixes;
    QString outputFolder;         // as given, for the copies' names
    QString absoluteOutputFolder; // clean, to compare
    // Stays {0, 0} when the output folder does not exist; the cleaned path is then the only way to
    // recognise it.
    Identity outputIdentity{0, 0};
    // Device and inode pairs of the folders already walked; the root folder is put in before the
    // walk starts.
    QSet<Identity> visited;
    QList<PictureListing::Item> *items;

    struct Folder
    {
        QByteArray path;
        QString shown;
        QString relative;
    };
    // Folders reached through a link wait until every real folder is
    // known, so that a link never takes the place of the folder itself.
    QList<Folder> linked;

    void folder(const QByteArray &path, const QString &shown, const QString &relative);
    void enter(const Folder &f);
};

struct Entry
{
    QByteArray bytes;
    QString name;
    bool link = false;
};

void Walk::enter(const Folder &f)
{
    struct stat st;
    // A folder that can no longer be stat'ed is skipped without an item.
    if (stat(f.path.constData(), &st) != 0)
        return;
    const Identity id{quint64(st.st_dev), quint64(st.st_ino)};
    // A link back up the tree, or a second way into one, is walked once;
    // the copies are never taken for pictures.
    if (visited.contains(id) || id == outputIdentity ||
        QDir::cleanPath(QDir(f.shown).absolutePath()) == absoluteOutputFolder)
        return;
    visited.insert(id);
    folder(f.path, f.shown, f.relative);
}

void Walk::folder(const QByteArray &path, const QString &shown, const QString &relative)
{
    DIR *dir = opendir(path.constData());
    // An unreadable sub-folder is listed as a single item with its problem, and the rest of the
    // walk goes on.
    if (!dir) {
        PictureListing::Item item;
        item.source = shown;
        item.name = relative;
        item.problem = Problem(Code::FolderUnreadable, shown);
        *items << item;
        return;
    }
    QList<Entry> files, folders;
    while (const dirent *e = readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name.startsWith('.')) // hidden, and "." and ".."
            continue;
        const QByteArray full = path + '/' + name;
        struct stat st;
        // stat follows links, so a link to a folder counts as a folder; lstat only records whether
        // the entry was a link, which decides when it is walked.
        if (stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            struct stat link;
            if (choice.recursive)
                folders << Entry{name, nameOf(name),
                                 lstat(full.constData(), &link) == 0 && S_ISLNK(link.st_mode)};
            continue;
        }
        // Only the suffix decides, so a FIFO with a picture's suffix is still listed and
        // problemFor() then flags it.
        if (std::any_of(suffixes.begin(), suffixes.end(),
                        [&name](const QByteArray &s) { return endsWithNoCase(name, s); }))
            files << Entry{name, nameOf(name)};
    }
    closedir(dir);
    auto byName = [](const Entry &a, const Entry &b) { return lessNoCase(a.name, b.name); };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);

    for (const Entry &f : files) {
        PictureListing::Item item;
        item.source = PictureListing::joined(shown, f.name);
        item.name = relative.isEmpty() ? f.name : relative + QLatin1Char('/') + f.name;
        item.output = PictureListing::joined(outputFolder, item.name);
        // An undecodable name is flagged without a stat, because its escaped form is not a path on
        // disk.
        item.problem =
            PictureListing::isUndecodable(f.name)
                ? Problem(Code::NameNotUtf8, item.source)
                : problemFor(path + '/' + f.bytes, item.source, &item.device, &item.inode);
        *items << item;
    }
    for (const Entry &f : folders) {
        const QString sub = PictureListing::joined(shown, f.name);
        const QString subRelative =
            relative.isEmpty() ? f.name : relative + QLatin1Char('/') + f.name;
        // A folder whose name does not decode is listed as a problem and never entered.
        if (PictureListing::isUndecodable(f.name)) {
            PictureListing::Item item;
            item.source = sub;
            item.name = subRelative;
            item.problem = Problem(Code::FolderNameNotUtf8, sub);
            *items << item;
            continue;
        }
        const Folder next{path + '/' + f.bytes, sub, subRelative};
        if (f.link)
            linked << next;
        else
            enter(next);
    }
}

} // namespace

QString PictureListing::joined(const QString &folder, const QString &name)
{
    // For example, "out" and "a.jpg" give "out/a.jpg", and "out/" with "a.jpg" gives the same.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

const QStringList &PictureListing::readableFormats()
{
    static const QStringList formats{
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("hif"),  QStringLiteral("png"),
        QStringLiteral("tif"),  QStringLiteral("tiff")};
    return formats;
}

QString PictureListing::normalFormat(const QString &format)
{
    // For example, " *.JPG " becomes "jpg" and ".Png" becomes "png".
    QString f = format.trimmed().toLower();
    if (f.startsWith(QStringLiteral("*.")))
        f.remove(0, 2);
    else if (f.startsWith(QLatin1Char('.')))
        f.remove(0, 1);
    return f;
}

QString PictureListing::undecodable(const QByteArray &bytes)
{
    // Printable ASCII is kept as it is; every other byte, backslash included, becomes \xHH, so the
    // escaping cannot be confused with a name's own backslashes.
    QString text(1, QChar(Mark));
    for (const char c : bytes) {
        const auto b = uchar(c);
        if (b >= 0x20 && b < 0x7F && b != '\\')
            text += QLatin1Char(char(b));
        else
            text += QStringLiteral("\\x") +
                    QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

bool PictureListing::isUndecodable(const QString &name)
{
    return name.contains(QChar(Mark));
}

// Only the marker is removed; the \xHH escapes remain for display.
QString PictureListing::shown(const QString &name)
{
    QString text = name;
    return text.remove(QChar(Mark));
}

Problem PictureListing::problemWith(const QString &path, quint64 *device, quint64 *inode)
{
    if (isUndecodable(path))
        return Problem(Code::NameNotUtf8, path);
    return problemFor(QFile::encodeName(path), path, device, inode);
}

bool PictureListing::listFolder(const QString &folder, const QString &outputFolder,
                                const Choice &choice, QList<Item> *items, Problem *error)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    // The folder must exist, be a folder and be both readable and searchable; only this top-level
    // failure makes the listing fail.
    if (folder.isEmpty() || isUndecodable(folder) || stat(path.constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || access(path.constData(), R_OK | X_OK) != 0) {
        if (error)
            *error = Problem(Code::FolderUnreadable, folder);
        return false;
    }
    Walk walk;
    walk.choice = choice;
    walk.suffixes = suffixesFor(choice);
    walk.outputFolder = outputFolder;
    walk.absoluteOutputFolder = QDir::cleanPath(QDir(outputFolder).absolutePath());
    struct stat out;
    if (stat(QFile::encodeName(outputFolder).constData(), &out) == 0)
        walk.outputIdentity = {quint64(out.st_dev), quint64(out.st_ino)};
    // The root is marked as visited so that a link back to it is not walked again.
    walk.visited.insert({quint64(st.st_dev), quint64(st.st_ino)});
    QList<Item> found;
    walk.items = &found;
    walk.folder(path, folder, QString());
    // enter() can add more linked folders, so the queue is emptied until nothing new appears.
    while (!walk.linked.isEmpty())
        walk.enter(walk.linked.takeFirst());
    // items is replaced only once the folder has been listed; true is returned even when no
    // picture was found.
    if (items)
        *items = found;
    return true;
}

PictureListing::Item PictureListing::single(const QString &source, const QString &output)
{
    Item item;
    item.source = source;
    item.output = output;
    item.name = shown(source);
    // The user named this output path, so a link there to a regular file may be written through.
    item.outputMayBeLink = true;
    item.problem = problemWith(source, &item.device, &item.inode);
    return item;
}

QList<PictureListing::Item> PictureListing::fromPaths(const QStringList &paths,
                                                      const QString &outputFolder)
{
    QList<Item> items;
    QHash<QString, QString> firstForOutput;
    for (const QString &path : paths) {
        Item item;
        item.source = path;
        item.name = shown(path);
        if (isUndecodable(path)) {
            item.problem = Problem(Code::NameNotUtf8, path);
            items << item;
            continue;
        }
        const QString clean = QDir::cleanPath(path);
        // A relative path that stays inside keeps its structure under the output folder:
        // "trip/a.jpg" becomes "out/trip/a.jpg", while "/x/a.jpg" and "../a.jpg" both become
        // "out/a.jpg".
        const bool inside = QDir::isRelativePath(clean) && clean != QStringLiteral("..") &&
                            !clean.startsWith(QStringLiteral("../"));
        item.output = joined(outputFolder, inside ? clean : QFileInfo(clean).fileName());
        item.problem = problemWith(path, &item.device, &item.inode);
        // Only a readable source claims an output name; a later source with the same cleaned
        // output gets SameCopyName naming the first.
        if (!item.problem) {
            const QString key = QDir::cleanPath(item.output);
            if (firstForOutput.contains(key))
                item.problem = Problem(Code::SameCopyName, path, {firstForOutput.value(key)});
            else
                firstForOutput.insert(key, path);
        }
        items << item;
    }
    return items;
}
