#pragma once

#include "photo/Problem.h"

#include <QByteArrayView>

#include <initializer_list>

// The one way a file is written: whole or not at all. The bytes go to a
// temporary file in the target's folder, renamed over the target only when
// complete, so a failure or a stop leaves the old file as it was. The
// temporary has no name where the file system allows; otherwise it is held
// in InFlightFiles, so that a program told twice to quit removes it.
namespace AtomicSave {

// An open folder that copies are written into by name, so that the folder
// being swapped for a link later cannot redirect them. Moves, never copies.
class Folder
{
public:
    Folder() = default;
    // Opens path without following a link at its last step, unless the user
    // named that link; invalid when it cannot be opened as a folder.
    explicit Folder(const QString &path, bool followLink = false);
    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    ~Folder();

    // The folder name inside this one, never through a link; made first
    // with create. Invalid when it cannot be opened.
    Folder sub(const QString &name, bool create) const;

    bool isValid() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    const QString &path() const { return m_path; }

private:
    int m_fd = -1;
    QString m_path;
};

// Writes pieces, one after the other, to path. The Problem names path.
Problem write(const QString &path, std::initializer_list<QByteArrayView> pieces);

// As write(), to name (no folder part) inside folder. shownPath stands for the
// file in the Problem.
Problem writeIn(const Folder &folder, const QString &name, const QString &shownPath,
                std::initializer_list<QByteArrayView> pieces);

} // namespace AtomicSave
