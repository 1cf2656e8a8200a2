#include "photo/InFlightFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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
    InFlightFiles::release(doneSlot);

    InFlightFiles::removeAll();
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(held)));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(done)));
    InFlightFiles::release(heldSlot);
    close(heldFd);
    close(doneFd);

    // An unnamed temporary has nothing to remove.
    const int unnamed = open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed >= 0) {
        EXPECT_EQ(InFlightFiles::hold(unnamed), -1);
        close(unnamed);
    }
}
