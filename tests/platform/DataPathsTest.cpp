#include "platform/DataPaths.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(DataPaths, FallsBackToInstalledShareFolderWithoutLocalSounds)
{
    // The test program's folder holds no beep.wav, so the installed layout applies.
    const QString dir = DataPaths::dataDir();
    EXPECT_TRUE(dir.endsWith(QStringLiteral("share/stempra"))) << dir.toStdString();
    EXPECT_EQ(DataPaths::dataFile(QStringLiteral("beep.wav")), dir + QStringLiteral("/beep.wav"));
}
