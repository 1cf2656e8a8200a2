#pragma once

#include <QList>
#include "photo/Problem.h"

#include <QString>
#include <QStringList>

// What a batch signs: each picture with the copy it becomes. Names are taken
// as the bytes they are on disk; one that is not valid UTF-8 cannot be
// opened through Qt, so it is listed by an escaped name with its reason
// instead of being left out.
class PictureListing
{
public:
    struct Item
    {
        QString source; // the picture to read
        QString output; // the copy to write
        QString name;   // as shown to the user: relative to the folder, or as given
        // Why it cannot be signed; none when it can.
        Problem problem;
        quint64 device = 0; // of the source, when it is a file
        quint64 inode = 0;
        // The copy may replace a link to a regular file (a name the user gave).
        bool outputMayBeLink = false;
    };

    struct Choice
    {
        bool recursive = false; // sub-folders too, mirrored under the output folder
        bool jpeg = false;      // "*.jpeg" as well as "*.jpg"
        // The extensions taken, lower case without the dot; empty for "jpg"
        // alone (with "jpeg" when jpeg is set).
        QStringList formats;
    };

    // The extensions whose pictures can be signed, for a choice of formats.
    static const QStringList &readableFormats();
    // An extension as the choice holds it: "*.HEIC", ".heic" and " heic "
    // all give "heic".
    static QString normalFormat(const QString &format);

    // The pictures of folder (not hidden, names ending in one of the
    // choice's extensions in any case), sorted by name regardless of case; with recursive, each
    // sub-folder's follow, never the output folder nor a folder already
    // visited through a link. Every entry named like a picture that is not a
    // readable file is listed with its problem. False with the reason when
    // folder itself cannot be read.
    static bool listFolder(const QString &folder, const QString &outputFolder, const Choice &choice,
                           QList<Item> *items, Problem *error);

    // Named pictures (from the command line or a list), their copies in
    // outputFolder: a relative path keeps its sub-folders there, any other
    // (absolute, or climbing out with "..") its file name alone. A second
    // picture for the same copy is refused.
    static QList<Item> fromPaths(const QStringList &paths, const QString &outputFolder);

    // One picture into the copy the user named: that name may be a link.
    static Item single(const QString &source, const QString &output);

    // A name that is not valid UTF-8, held in a QString: its bytes escaped
    // (\xHH) behind a mark no real name carries.
    static QString undecodable(const QByteArray &bytes);
    static bool isUndecodable(const QString &name);
    // The name as shown to the user (without the mark).
    static QString shown(const QString &name);

    // The reason a name given for a picture cannot be read as one; none when
    // it is a regular file (device and inode then filled in).
    static Problem problemWith(const QString &path, quint64 *device, quint64 *inode);

    static QString joined(const QString &folder, const QString &name);
};
