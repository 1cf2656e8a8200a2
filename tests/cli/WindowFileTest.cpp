#include "cli/CommandLine.h"
#include "cli/CommandLineOptions.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// "stempra FILE": a lone picture starts the window with it; everything else
// stays with the command line or starts an empty window as before.

TEST(WindowFile, OnlyALoneArgumentThatIsNoOptionIsOpened)
{
    const struct
    {
        QStringList arguments;
        QString opened;
    } cases[] = {
        {{}, ""},
        {{"foto.jpg"}, "foto.jpg"},
        {{"-foto.jpg"}, ""},
        {{"--version"}, ""},
        {{"a.jpg", "b.jpg"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(CommandLineOptions::windowFile(c.arguments), c.opened);
    }
    // The command line keeps its own options: a picture alone is not one.
    char program[] = "stempra", file[] = "foto.jpg", sign[] = "--sign";
    char *alone[] = {program, file};
    char *signing[] = {program, sign, file};
    EXPECT_FALSE(CommandLine::requested(2, alone));
    EXPECT_TRUE(CommandLine::requested(3, signing));
}

TEST(WindowFile, TheProgramStartedWithAPictureOpensIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = home.filePath(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(picture.save(path));
    // The window's own record of it: the first of the recent pictures.
    const QString config = home.filePath(QStringLiteral("config"));
    {
        QSettings first(config + QStringLiteral("/stempra/stempra.conf"), QSettings::IniFormat);
        first.setValue(QStringLiteral("sett/tip"), QStringLiteral("1"));
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(STEMPRA_BIN_DIR "/stempra"), {path});
    ASSERT_TRUE(program.waitForStarted());
    const bool opened = QTest::qWaitFor(
        [&] {
            QSettings seen(config + QStringLiteral("/stempra/stempra.conf"), QSettings::IniFormat);
            return seen.value(QStringLiteral("recenti/file")).toStringList().value(0) ==
                   QFileInfo(path).absoluteFilePath();
        },
        20000);
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(opened) << program.readAllStandardError().toStdString();
}
