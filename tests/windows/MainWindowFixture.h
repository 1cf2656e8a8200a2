#pragma once

#include "windows/MainWindow.h"
#include "StandIns.h"
#include "windows/ZoomViewer.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A main window with scripted dialogs, a sound recorder and its own settings
// file, so that no test touches the user's real first-run flag.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("stempra.ini")),
                                            QSettings::IniFormat);
    }
    void TearDown() override
    {
        form.reset();
        // Queued keys and deferred deletions of one test must not leak into the next.
        QApplication::processEvents();
    }

    // Builds the window as start-up does; flag is the stored first-run value.
    MainWindow &make(std::optional<QString> flag = QStringLiteral("1"))
    {
        if (flag)
            store->setValue(QStringLiteral("sett/tip"), *flag);
        form = std::make_unique<MainWindow>(&dialogs, &sounds, store.get(),
                                            QStringLiteral(STEMPRA_PLUGIN_DIR));
        return *form;
    }

    // The usual start of a main-window test: built with the flag set, shown at
    // its design size, and no cue recorded yet.
    void makeShown()
    {
        make();
        showInner(1016, 563);
        sounds.played.clear();
    }

    // Shows the window with a client area (below the menu bar) of w x h.
    void showInner(int w, int h)
    {
        form->show();
        form->resize(w, h + form->menuBar()->height());
        QApplication::processEvents();
        closeStartUpViewer();
    }

    // The start-up F5 opens the zoom viewer once the window is active (unless
    // the about box has the keyboard); tests of the main window go on once it
    // has been closed again, cue and all.
    void closeStartUpViewer()
    {
        if (form->aboutBox() && form->aboutBox()->isVisible())
            return;
        if (!QTest::qWaitFor([this] { return form->viewer() != nullptr; }, 2000))
            return;
        const qsizetype cues = sounds.played.size();
        form->viewer()->close();
        QApplication::processEvents();
        sounds.played.resize(cues);
    }

    Ui::MainWindow &ui() { return *form->controls(); }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer sounds;
    std::unique_ptr<MainWindow> form;
};
