/*
 * Checks that InFlightFiles removes, by name, only the files whose descriptors are still held, and
 * that AtomicSave holds its named temporary while it writes. The first test drives hold, release
 * and removeAll directly. The second swaps AtomicSave's open and write seams, so the save has to
 * fall back to a named temporary and a removeAll arrives in the middle of its write.
 */
#include "photo/InFlightFiles.h"
#include "photo/AtomicSave.h"
#include "photo/AtomicSaveSeams.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

TEST(InFlightFiles, RemovesTheNamedTemporariesStillHeldOnly)
{
    QTemporaryDir dir;
    const QByteArray held = QFile::encodeName(dir.filePath("a.jpg.Xy12Zw"));
    const QByteArray done = QFile::encodeName(dir.filePath("b.jpg.Qw34Er"));
    const int heldFd = open(held.constData(), O_CREAT | O_WRONLY, 0600);
    const int doneFd = open(done.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_TRUE(heldFd >= 0 && doneFd >= 0);
    const int heldSlot = InFlightFiles::hold(heldFd);
    const int doneSlot = InFlightFiles::hold(doneFd);
    EXPECT_GE(heldSlot, 0);
    EXPECT_GE(doneSlot, 0);
    // Releasing this slot before removeAll is what keeps b.jpg.Qw34Er on disk: only the slot still
    // held is acted on.
    InFlightFiles::release(doneSlot);

    InFlightFiles::removeAll();
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(held)));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(done)));
    InFlightFiles::release(heldSlot);
    close(heldFd);
    close(doneFd);

    // An unnamed temporary has nothing to remove.
    const int unnamed = open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    // The file system may refuse O_TMPFILE, and then there is nothing to check; when the open
    // succeeds, the file has no name to remove, so hold must refuse it with -1.
    if (unnamed >= 0) {
        EXPECT_EQ(InFlightFiles::hold(unnamed), -1);
        close(unnamed);
    }
}

namespace {

// A file system without unnamed temporaries (vfat, network folders).
int noUnnamedTemporaries(int dir, const char *name, int flags, mode_t mode)
{
    // Refuses only the request for an unnamed temporary, so AtomicSave has to fall back to a named
    // file in the folder; every other open passes straight through.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return openat(dir, name, flags, mode);
}

QStringList s_seenWhileWriting;
QStringList s_leftAfterRemoval;
QString s_folder;

// A second signal arriving while the copy is written.
ssize_t signalledWrite(int fd, const void *data, size_t size)
{
    const auto files = [] { return QDir(s_folder).entryList(QDir::Files | QDir::Hidden); };
    // Acts on the first write only: the listing taken before removeAll must show the temporary,
    // and the one taken after it must be empty.
    if (s_seenWhileWriting.isEmpty()) {
        s_seenWhileWriting = files();
        InFlightFiles::removeAll();
        s_leftAfterRemoval = files();
    }
    return write(fd, data, size);
}

} // namespace

TEST(InFlightFiles, AtomicSaveHoldsItsNamedTemporaryForASecondSignal)
{
    QTemporaryDir dir;
    s_folder = dir.path();
    const QString path = dir.filePath(QStringLiteral("copia.jpg"));
    const auto openAt = std::exchange(AtomicSave::Seams::openAt, &noUnnamedTemporaries);
    const auto writeFn = std::exchange(AtomicSave::Seams::write, &signalledWrite);
    const Problem problem = AtomicSave::write(path, {QByteArrayView("dati")});
    // The seams are put back before any ASSERT can return from the test, so a failure here does
    // not leave later tests with the fake open and write.
    AtomicSave::Seams::openAt = openAt;
    AtomicSave::Seams::write = writeFn;

    ASSERT_EQ(s_seenWhileWriting.size(), 1);
    EXPECT_TRUE(s_seenWhileWriting.first().startsWith(QStringLiteral("copia.jpg.")));
    EXPECT_EQ(s_leftAfterRemoval, QStringList());
    // Its temporary gone, the copy cannot be completed, and says so.
    EXPECT_TRUE(problem);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
