/*
 * Writes a file whole or not at all. writeAt writes the pieces into a temporary in the target's
 * folder and renames it over the target only after every byte is written and the descriptor is
 * closed. write() reaches writeAt by opening the path's parent folder. writeIn reaches it through
 * a Folder's descriptor, which it owns, can move but cannot copy. A named temporary lives in a
 * Named for its whole life, so every early return unlinks it. The system calls go through the
 * Seams pointers so that a test can replace them.
 */
#include "photo/AtomicSave.h"

#include "photo/AtomicSaveSeams.h"
#include "photo/InFlightFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicSave::Seams {
// By default both seams pass straight to the system call; a test may swap either pointer for one
// that fails.
OpenAt openAt = [](int dir, const char *name, int flags, mode_t mode) {
    return ::openat(dir, name, flags, mode);
};
Write write = ::write;
} // namespace AtomicSave::Seams

namespace {

using Code = Problem::Code;

// Maps errno to the Problem shown to the user; any error not listed becomes SaveWriteError.
Code savingCode(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Code::SaveDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Code::SaveDenied;
    case ENOENT:
    case ENOTDIR:
        return Code::SaveFolderMissing;
    case EISDIR:
        return Code::SaveIsFolder;
    default:
        return Code::SaveWriteError;
    }
}

bool writeAll(int fd, QByteArrayView piece)
{
    const char *from = piece.data();
    qsizetype left = piece.size();
    // write may take fewer bytes than asked, so the loop resumes at the first unwritten byte; an
    // interrupted call is simply retried.
    while (left > 0) {
        const ssize_t n = AtomicSave::Seams::write(fd, from, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing makes no progress; it is reported as a full disk rather
            // than looping forever.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        from += n;
        left -= n;
    }
    return true;
}

QByteArray temporaryName(const QByteArray &name)
{
    // One generator per thread, seeded once, so threads saving at the same time draw their names
    // independently.
    static thread_local std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary = name + '.';
    // Six of 62 characters after a dot, e.g. "photo.jpg" becomes "photo.jpg.aB3x9Q", in the same
    // folder as the target so the final rename stays on one file system.
    for (int i = 0; i < 6; ++i)
        temporary += letters[random() % (sizeof letters - 1)];
    return temporary;
}

// Holds a named temporary for the signal handler until it is renamed or gone.
struct Named
{
    int dir;
    QByteArray name;
    // -1 while no InFlightFiles slot is held.
    int slot = -1;
    // True exactly while a file under name exists that is not yet the target, so the destructor
    // knows to unlink it.
    bool live = false;
    ~Named()
    {
        if (live)
            unlinkat(dir, name.constData(), 0);
        InFlightFiles::release(slot);
    }
};

Problem writeAt(int dir, const QByteArray &name, const QString &shown,
                std::initializer_list<QByteArrayView> pieces)
{
    const auto failed = [&shown](Code code) { return Problem(code, shown); };
    if (name.isEmpty())
        return Problem(Code::SaveNoName);

    struct stat existing;
    // The link itself is examined, not what it points to: a link to a folder is not refused here
    // and is replaced by the rename like any file.
    const bool exists = fstatat(dir, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(Code::SaveIsFolder);
    // Renaming needs rights only on the folder, so a read-only target would otherwise be replaced
    // silently; only a plain EACCES refuses it up front.
    if (exists && S_ISREG(existing.st_mode) && faccessat(dir, name.constData(), W_OK, 0) != 0 &&
        errno == EACCES)
        return failed(Code::SaveDenied);

    // An unnamed temporary first: nothing to clean up if the process dies.
    int fd = AtomicSave::Seams::openAt(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    Named named{dir, {}};
    if (fd < 0) {
        // The unnamed temporary was refused; up to 100 random names are tried with O_EXCL, and
        // only a name clash (EEXIST) earns another try.
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            named.name = temporaryName(name);
            fd = AtomicSave::Seams::openAt(dir, named.name.constData(),
                                           O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            // A file that could not even be made is not a failed write.
            const Code code = savingCode(errno);
            // A file that could not be made is SaveCannotCreate, unless errno pins down a more
            // specific cause such as a full disk.
            return failed(code == Code::SaveWriteError ? Code::SaveCannotCreate : code);
        }
        named.live = true;
        named.slot = InFlightFiles::hold(fd);
    }
    if (exists && S_ISREG(existing.st_mode))
        fchmod(fd, existing.st_mode & 07777);

    for (const QByteArrayView piece : pieces) {
        if (!writeAll(fd, piece)) {
            const int error = errno;
            // Closing drops an unnamed temporary, and Named's destructor unlinks a named one.
            close(fd);
            return failed(savingCode(error));
        }
    }
    if (!named.live) {
        // The unnamed temporary gets a name only for the rename itself.
        char link[64];
        // The open descriptor's entry under /proc is linked into the folder; AT_SYMLINK_FOLLOW
        // makes linkat name the file behind that entry rather than the entry itself.
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        for (int attempt = 0; attempt < 100 && !named.live; ++attempt) {
            named.name = temporaryName(name);
            if (linkat(AT_FDCWD, link, dir, named.name.constData(), AT_SYMLINK_FOLLOW) == 0)
                named.live = true;
            else if (errno != EEXIST)
                break;
        }
        if (!named.live) {
            const int error = errno;
            close(fd);
            return failed(savingCode(error));
        }
        named.slot = InFlightFiles::holdName(dir, named.name.constData());
    }
    // close can report a write error that the earlier write calls did not; the target stays
    // untouched in that case.
    if (close(fd) != 0)
        return failed(savingCode(errno));
    // renameat replaces the target in one step; on failure live is still true and the temporary is
    // unlinked.
    if (renameat(dir, named.name.constData(), dir, name.constData()) != 0)
        return failed(savingCode(errno));
    // The temporary's name now belongs to the target, which must not be unlinked.
    named.live = false;
    return {};
}

} // namespace

namespace AtomicSave {

Folder::Folder(const QString &path, bool followLink) : m_path(path)
{
    // An empty path opens the current folder.
    const QByteArray bytes = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    m_fd =
        open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
}

Folder Folder::sub(const QString &name, bool create) const
{
    Folder child;
    // The child's path is set even when it ends up invalid, so a Problem can still name it.
    child.m_path = m_path + QLatin1Char('/') + name;
    if (m_fd < 0)
        return child;
    const QByteArray bytes = QFile::encodeName(name);
    // An existing folder is fine; O_NOFOLLOW on the open then refuses it if it is a link.
    if (create && mkdirat(m_fd, bytes.constData(), 0777) != 0 && errno != EEXIST)
        return child;
    child.m_fd = openat(m_fd, bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return child;
}

Folder::Folder(Folder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

Folder &Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        // The descriptor already held is closed before the other one is taken, so none leaks.
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

Folder::~Folder()
{
    if (m_fd >= 0)
        close(m_fd);
}

Problem write(const QString &path, std::initializer_list<QByteArrayView> pieces)
{
    if (path.isEmpty())
        return Problem(Code::SaveNoName);
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Any failure to open the folder other than EACCES is reported as a missing folder.
    if (dir < 0)
        return Problem(savingCode(errno == EACCES ? EACCES : ENOENT), path);
    const Problem p = writeAt(dir, QFile::encodeName(info.fileName()), path, pieces);
    close(dir);
    return p;
}

Problem writeIn(const Folder &folder, const QString &name, const QString &shownPath,
                std::initializer_list<QByteArrayView> pieces)
{
    if (!folder.isValid())
        return Problem(Code::SaveFolderMissing, shownPath);
    return writeAt(folder.descriptor(), QFile::encodeName(name), shownPath, pieces);
}

} // namespace AtomicSave
