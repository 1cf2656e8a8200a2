/*
 * Tests the main window's command bar on a shown, active window: the hint line that follows the
 * mouse, the help and about commands, the exit paths and the function keys. Each test builds the
 * window through the fixture and checks what its recording fakes captured: sounds played, dialog
 * messages, opened documents and stored settings. The help tests point the data folder at a
 * temporary directory through an environment override, which must be in place before the window
 * looks up the page. Sound checks tell a clicked button, which beeps, from its menu item or key,
 * which stays silent.
 */
#include "MainWindowFixture.h"
#include "platform/DataPaths.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Points the program's data folder elsewhere for one test.
class DataDirOverride
{
public:
    // The variable is set for the whole process until the destructor runs, and the destructor
    // unsets it rather than restoring any value it had before.
    explicit DataDirOverride(const QString &dir) { qputenv("STEMPRA_DATA_DIR", dir.toLocal8Bit()); }
    ~DataDirOverride() { qunsetenv("STEMPRA_DATA_DIR"); }
};

// The help-page test treats each entry as a QGroupBox to read its title, so only group boxes
// belong in this list.
QList<QWidget *> panelsOf(Ui::MainWindow &ui)
{
    return {ui.signaturePanel, ui.effectsPanel, ui.framePanel};
}

} // namespace

class MainWindowCommandBar : public MainWindowFixture
{
protected:
    // Hover and key tests need a window that receives input, so this waits until the window is
    // active; a failed wait records a fatal failure and returns from the helper.
    void showWindow()
    {
        make();
        showInner(1016, 563);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void moveTo(QWidget *w, QPoint pos = QPoint(-1, -1))
    {
        // A negative x marks the default argument, meaning the widget's centre; processEvents lets
        // the hover handling update the hint before the caller reads it.
        QTest::mouseMove(w, pos.x() < 0 ? w->rect().center() : pos);
        QApplication::processEvents();
    }
    // Empty when no hint is shown.
    QString hint() { return ui().hintLabel->text(); }
};

TEST_F(MainWindowCommandBar, EachHintedControlNamesItsCommand)
{
    showWindow();
    // Each control is paired with the exact text its hover must show.
    const std::pair<QWidget *, QString> hints[] = {
        {ui().openButton, QStringLiteral("Apri immagine")},
        {ui().saveButton, QStringLiteral("Salva singola immagine")},
        {ui().signFolderButton, QStringLiteral("Firma intera cartella")},
        {ui().signaturePanelButton, QStringLiteral("Modifica firma")},
        {ui().effectsPanelButton, QStringLiteral("Effetti sul testo")},
        {ui().framePanelButton, QStringLiteral("Crea cornice")},
        {ui().helpButton, QStringLiteral("Guida in linea")},
        {ui().aboutButton, QStringLiteral("Informazioni sul programma")},
        {ui().exitButton, QStringLiteral("Esci dal programma")},
        {ui().previewLabel, QStringLiteral("Fare Click per Anteprima")},
        {ui().signatureLineEdit, QStringLiteral("Modifica testo")},
    };
    // Before the pointer has moved, no hint is shown.
    EXPECT_EQ(hint(), QString());
    for (const auto &[control, text] : hints) {
        // Names the failing control in the report by its object name.
        SCOPED_TRACE(control->objectName().toStdString());
        // Over the command bar's background first, so each hint is a change.
        moveTo(ui().commandBar, QPoint(2, ui().commandBar->height() - 3));
        EXPECT_EQ(hint(), QString());
        moveTo(control);
        EXPECT_EQ(hint(), text);
    }
}

TEST_F(MainWindowCommandBar, OtherControlsKeepTheHintAndTheBackgroundsClearIt)
{
    showWindow();
    // Controls without a hint of their own, including ones inside a
    // clearing surface: the hint must survive each of them.
    moveTo(ui().exitButton);
    // Sets a known hint first, so each later check can tell a hint that was kept from one that was
    // cleared.
    ASSERT_EQ(hint(), QStringLiteral("Esci dal programma"));
    for (QWidget *quiet : std::initializer_list<QWidget *>{
             ui().positionXScrollBar, ui().positionYScrollBar, ui().hintLabel, ui().textGroupBox,
             ui().fontLabel, ui().fontComboBox, ui().italicButton, ui().textColorButton}) {
        SCOPED_TRACE(quiet->objectName().toStdString());
        // textGroupBox's middle is signatureLineEdit, which has a hint of its own.
        moveTo(quiet, quiet == ui().textGroupBox ? QPoint(3, 3) : QPoint(-1, -1));
        EXPECT_EQ(hint(), QStringLiteral("Esci dal programma"));
    }

    // Each clearing surface, on a spot of its own background.
    const auto clearsOn = [&](QWidget *surface, QPoint spot, QPushButton *showFirst = nullptr) {
        SCOPED_TRACE(surface->objectName().toStdString());
        if (showFirst)
            QTest::mouseClick(showFirst, Qt::LeftButton);
        moveTo(ui().previewLabel);
        ASSERT_EQ(hint(), QStringLiteral("Fare Click per Anteprima"));
        // With no child at the spot, the move goes to the surface itself and not to one of its
        // controls.
        ASSERT_EQ(surface->childAt(spot), nullptr);
        moveTo(surface, spot);
        EXPECT_EQ(hint(), QString());
    };
    clearsOn(ui().centralWidget, QPoint(ui().centralWidget->width() - 5, 60));
    // Three pixels in from the left and four below the exit button's bottom edge: a spot of the
    // bar under its last button.
    clearsOn(ui().commandBar, QPoint(3, ui().exitButton->geometry().bottom() + 4));
    // Each panel is probed six pixels in from its bottom-right corner; the signature panel gets no
    // click because the test relies on it being on show already.
    clearsOn(ui().signaturePanel,
             QPoint(ui().signaturePanel->width() - 6, ui().signaturePanel->height() - 6));
    clearsOn(ui().effectsPanel,
             QPoint(ui().effectsPanel->width() - 6, ui().effectsPanel->height() - 6),
             ui().effectsPanelButton);
    clearsOn(ui().framePanel, QPoint(ui().framePanel->width() - 6, ui().framePanel->height() - 6),
             ui().framePanelButton);
}

TEST_F(MainWindowCommandBar, HelpOpensThePageFromTheDataFolder)
{
    // Only the page's existence matters, so an empty file is enough.
    QTemporaryDir data;
    QFile page(data.filePath(QStringLiteral("stempra.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // Made before the window is built, so every help command resolves the page in the temporary
    // folder.
    DataDirOverride overrideData(data.path());
    RecordingOpener opener;
    showWindow();
    // The opener records the paths it is given instead of launching anything.
    form->setDocumentOpener(&opener);

    // Cleared so only sounds from the help commands are counted.
    sounds.played.clear();
    QTest::mouseClick(ui().helpButton, Qt::LeftButton);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    ui().actionHelp->trigger();
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The menu item and its key open it without a sound.
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    // Button, menu item and F1 each open the same page once, resolved by DataPaths while the
    // override is in effect.
    EXPECT_EQ(opener.opened, QStringList(3, DataPaths::dataFile(QStringLiteral("stempra.html"))));
    EXPECT_TRUE(QFileInfo(opener.opened.value(0)).isAbsolute());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainWindowCommandBar, HelpFailureIsToldAndTheProgramGoesOn)
{
    QTemporaryDir data;
    DataDirOverride overrideData(data.path());
    RecordingOpener opener;
    // The opener reports failure, so a page that is found still cannot be shown.
    opener.succeed = false;
    showWindow();
    form->setDocumentOpener(&opener);

    // No page at all: nothing is started.
    QTest::mouseClick(ui().helpButton, Qt::LeftButton);
    // The file check comes before the opener, so a missing page never reaches it.
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("non è stata trovata")));
    // The message names the folder that was searched, with the platform's native separators.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QDir::toNativeSeparators(data.path())));

    // A page but nothing to show it with.
    QFile page(data.filePath(QStringLiteral("stempra.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    ui().actionHelp->trigger();
    // One call only, because the first help request stopped at the file check.
    EXPECT_EQ(opener.opened.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(
        QStringLiteral("Impossibile aprire la guida in linea")));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("stempra.html")));

    // A failed help request leaves the window shown and enabled and runs no close steps.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->closeStepsRun(), 0);
}

// The page we ship must explain every command the window offers.
TEST_F(MainWindowCommandBar, ShippedHelpPageCoversEveryCommand)
{
    // The path comes from a macro expanding to a string literal joined with the page's name, so
    // the file is read from the build output folder.
    QFile file(QStringLiteral(STEMPRA_BIN_DIR "/stempra.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("lang=\"it\"")));
    // The window is built but not shown; only the widgets' texts are needed.
    make();
    QStringList names;
    // For each menu item, its caption with the & mnemonic markers and "..." removed, plus its
    // shortcut text; the divider and items carrying data are skipped.
    for (QAction *menu : ui().menuBar->actions())
        for (QAction *item : menu->menu()->actions())
            if (item != ui().actionDivider && !item->data().isValid()) // kept signatures' names
                names << QString(item->text()).remove(QLatin1Char('&')).remove(QStringLiteral("..."))
                      << item->shortcut().toString();
    for (QPushButton *button : ui().commandBar->findChildren<QPushButton *>())
        names << button->toolTip();
    for (QWidget *panel : panelsOf(ui())) {
        names << static_cast<QGroupBox *>(panel)->title();
        for (QLabel *label : panel->findChildren<QLabel *>())
            names << label->text().remove(QLatin1Char('&')).remove(QRegularExpression(QStringLiteral("[: 0-9°]+$")));
        for (QPushButton *button : panel->findChildren<QPushButton *>())
            names << button->toolTip() << button->text().remove(QLatin1Char('&'));
    }
    names << QStringLiteral("SALVA") << QStringLiteral("ANTEPRIMA");
    // The one-letter captions of the italic and underline buttons say nothing.
    names.removeAll(ui().italicButton->text().remove(QLatin1Char('&')));
    names.removeAll(ui().underlineButton->text().remove(QLatin1Char('&')));
    // Items with no shortcut and buttons with no tooltip add empty strings, which any page
    // contains, so they are removed.
    names.removeAll(QString());
    for (const QString &name : names)
        EXPECT_TRUE(page.contains(name, Qt::CaseInsensitive)) << name.toStdString();
}

TEST_F(MainWindowCommandBar, AboutBoxStandsInForTheWindowFromButtonAndMenu)
{
    // The name picks the trace label and whether a beep is expected.
    const std::pair<const char *, std::function<void()>> openers[] = {
        {"aboutButton", [this] { QTest::mouseClick(ui().aboutButton, Qt::LeftButton); }},
        {"actionAbout", [this] { ui().actionAbout->trigger(); }},
    };
    showWindow();
    for (const auto &[name, openIt] : openers) {
        SCOPED_TRACE(name);
        sounds.played.clear();
        openIt();
        // Lets the about box appear and the main window hide before they are checked.
        QApplication::processEvents();
        // A QPointer goes null when the box is deleted, which the checks after closing rely on.
        QPointer<AboutBox> about = form->aboutBox();
        ASSERT_TRUE(about);
        EXPECT_TRUE(about->isVisible());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(sounds.played.count(QStringLiteral("beep.wav")),
                  qstrcmp(name, "aboutButton") == 0 ? 1 : 0);
        // Disabling the form first shows that closing the about box enables it again, and does not
        // only show it.
        form->setEnabled(false);
        about->close();
        // Closing schedules the box's deletion, and flushing deferred deletes carries it out now.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
    }
    // Open as often as wanted; closing the main window is still one exit.
    ui().actionAbout->trigger();
    form->aboutBox()->close();
    form->close();
    EXPECT_EQ(form->closeStepsRun(), 1);
}

TEST_F(MainWindowCommandBar, ExitKeyAndButtonEndThroughTheCloseSteps)
{
    showWindow();
    sounds.played.clear();
    // F12 closes the window through the same close steps as the exit button.
    QTest::keyClick(form.get(), Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->closeStepsRun(), 1);
    // The close steps store "1" under this key.
    EXPECT_EQ(store->value(QStringLiteral("sett/tip")).toString(), QStringLiteral("1"));

    // Cleared so the second exit has to write the setting again itself.
    store->clear();
    showWindow();
    sounds.played.clear();
    QTest::mouseClick(ui().exitButton, Qt::LeftButton);
    // The button's beep comes first, then the closing sound.
    EXPECT_EQ(sounds.played,
              (QStringList{QStringLiteral("beep.wav"), QStringLiteral("close.wav")}));
    EXPECT_EQ(form->closeStepsRun(), 1);
    EXPECT_EQ(store->value(QStringLiteral("sett/tip")).toString(), QStringLiteral("1"));
}

TEST_F(MainWindowCommandBar, FileKeysReachTheirCommandsWhileTheWindowIsActive)
{
    showWindow();
    // Both dialogs answer like a cancel, so nothing else happens.
    QTest::keyClick(form.get(), Qt::Key_F2);
    // Each key opened exactly one dialog of its kind.
    EXPECT_EQ(dialogs.openTitles.size(), 1);
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(dialogs.folderTitles.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->closeStepsRun(), 0);
}

TEST_F(MainWindowCommandBar, F5OpensTheViewerAsALeftPressOnThePreview)
{
    showWindow();
    ASSERT_EQ(form->viewer(), nullptr);
    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_NE(form->viewer(), nullptr);
    EXPECT_TRUE(form->viewer()->isVisible());
    // The viewer gets the signed picture, not the clean one.
    EXPECT_EQ(form->viewer()->picture(), form->signedPicture());
}
