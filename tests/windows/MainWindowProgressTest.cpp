/*
 * Checks the progress bar that the window gets from its plugin, and the start-up check of that
 * plugin. The fixture test reads the bar through KovalinHost by dispatch id and saves it into a
 * PropertyBag to see which properties persist. It then resizes the window while the bar is shown.
 * The startup test runs the built program three times in a child process through runProgram: with
 * an empty plugin folder, with a fake plugin file and with the real plugin folder. It judges each
 * run by whether it ended, its exit code and its standard error.
 */
#include "MainWindowFixture.h"
#include "platform/KovalinHost.h"
#include "platform/PropertyBag.h"

#include <QFile>
#include <QProcess>

namespace {

struct ProgramRun
{
    bool finished = false;
    int exitCode = 0;
    QString errors;
};

// Starts the real program with the given plugin folder, headless and away
// from the user's settings.
ProgramRun runProgram(const QString &pluginDir, const QString &home, int waitMs)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The plugin folder is passed through this variable, and HOME and XDG_CONFIG_HOME point into
    // the temporary folder, so any settings the run writes land there.
    env.insert(QStringLiteral("STEMPRA_PLUGIN_DIR"), pluginDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(STEMPRA_BIN_DIR "/stempra"), {});
    ProgramRun run;
    if (!program.waitForStarted(10000))
        return run;
    run.finished = program.waitForFinished(waitMs);
    // A run still going after waitMs is killed and reported with finished false, exit code 0 and
    // no error text; the proper-installation case relies on exactly this.
    if (!run.finished) {
        program.kill();
        program.waitForFinished(5000);
        return run;
    }
    // A crash is reported as -1, so it never looks like a clean exit of 0.
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

} // namespace

TEST_F(MainWindowFixture, ProgressBarKeepsOnlyMaxInItsBagAndFollowsTheWindow)
{
    make();
    showInner(900, 600);
    ASSERT_NE(form->progressBar(), nullptr) << form->progressBarError().toStdString();
    KovalinHost &bar = *form->progressBar();
    EXPECT_EQ(bar.get(KovalinHost::DispIdMin).toInt(), 0);
    EXPECT_EQ(bar.get(KovalinHost::DispIdValue).toInt(), 0);
    PropertyBag saved;
    bar.save(saved);
    EXPECT_EQ(saved.keys(), QStringList{QStringLiteral("max")});
    EXPECT_EQ(saved.read(QStringLiteral("Max"), 0).toInt(), 100);

    // What a batch does: Max and Value by dispatch id while shown, and the
    // bar stays over the full width when the window changes size meanwhile.
    EXPECT_EQ(bar.put(KovalinHost::DispIdMax, 3), KovalinHost::NoError);
    form->setProgressVisible(true);
    EXPECT_EQ(bar.put(KovalinHost::DispIdValue, 2), KovalinHost::NoError);
    showInner(1200, 700);
    // The bar sits on the bottom edge: 700 high less its 19 pixels gives 681.
    EXPECT_EQ(bar.control()->mapTo(form->centralWidget(), QPoint(0, 0)), QPoint(0, 681));
    EXPECT_EQ(bar.control()->size(), QSize(1200, 19));
    form->setProgressVisible(false);
    EXPECT_FALSE(bar.control()->isVisible());
}

TEST(StempraStartup, MissingOrForeignPluginStopsWithAReason)
{
    QTemporaryDir home;
    QTemporaryDir empty;
    const ProgramRun missing = runProgram(empty.path(), home.path(), 20000);
    ASSERT_TRUE(missing.finished) << "the program kept running without its plugin";
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("kovalin"))) << missing.errors.toStdString();
    EXPECT_TRUE(missing.errors.contains(empty.path())) << missing.errors.toStdString();

    // A file by the plugin's name that isn't it.
    QTemporaryDir foreign;
    QFile fake(foreign.filePath(QStringLiteral("kovalin.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    const ProgramRun impostor = runProgram(foreign.path(), home.path(), 20000);
    ASSERT_TRUE(impostor.finished);
    EXPECT_NE(impostor.exitCode, 0);
    EXPECT_TRUE(impostor.errors.contains(fake.fileName())) << impostor.errors.toStdString();

    // The check lets a proper installation through: the window keeps running.
    const ProgramRun proper = runProgram(QStringLiteral(STEMPRA_PLUGIN_DIR), home.path(), 1500);
    // Only 1.5 seconds are given here; a run that ends within them fails the test, whatever its
    // exit code.
    EXPECT_FALSE(proper.finished) << proper.errors.toStdString();
}
