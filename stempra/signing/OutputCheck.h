#pragma once

#include "photo/AtomicSave.h"
#include "photo/Problem.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// What every file the program writes must not be: one of the files it reads
// (by device and inode, whatever the name), a link it was not given, or
// anything but a regular file. Copies and the command line's report alike.
namespace OutputCheck {

using Identity = std::pair<quint64, quint64>; // device, inode
using Identities = QSet<Identity>;

enum class Kind
{
    Copy,
    Report
};

// The files named that exist, links followed.
Identities identitiesOf(const QStringList &paths);

// Why nothing may be written at path; no problem when it may. exists, when
// given, tells whether a regular file is there to be replaced. mayBeLink: the
// user named path itself, so a link there to a regular file is written
// through.
Problem check(const QString &path, const Identities &sources, bool mayBeLink,
              Kind kind = Kind::Copy, bool *exists = nullptr);
// As check(), for name inside an open folder (never a link there); path
// stands for the file.
Problem checkIn(const AtomicSave::Folder &folder, const QString &name, const QString &path,
                const Identities &sources, Kind kind = Kind::Copy, bool *exists = nullptr);

} // namespace OutputCheck
