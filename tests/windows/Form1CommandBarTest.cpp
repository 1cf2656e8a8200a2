/*
 * Drives the main window's command bar on a shown window built by Form1Fixture. It checks three
 * things: hovering a control sets or keeps the hint line, the help command opens the page from the
 * data folder or reports why it cannot, and the about box hides the window until it closes. It
 * also checks that the exit, file and preview keys reach their commands. The fixture's recording
 * sounds, dialogs, store and RecordingOpener capture what would reach the outside world, so each
 * test checks what was played, asked or opened. Every test builds the form with make() or
 * showWindow() before it touches ui().
 */
#include "Form1Fixture.h"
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
    // Sets the variable in the process environment for as long as the object lives. The destructor
    // unsets it, so a test's temporary folder is not seen by the tests that follow.
    explicit DataDirOverride(const QString &dir) { qputenv("STEMPRA_DATA_DIR", dir.toLocal8Bit()); }
    ~DataDirOverride() { qunsetenv("STEMPRA_DATA_DIR"); }
};

// The three effect panels that share one place in the central widget. The help-page test walks
// them for titles, labels and buttons.
QList<QWidget *> panelsOf(Ui::Form1 &ui)
{
    return {ui.fxte, ui.fx2, ui.fx3};
}

} // namespace

// Adds the steps the command-bar tests share: showing the window at a fixed client size, moving
// the pointer, and reading the hint line.
class Form1CommandBar : public Form1Fixture
{
protected:
    // Builds the form, shows it with a 1016 by 563 client area and waits until it is active,
    // because hover and key checks need focus and real geometry. A failing ASSERT_TRUE here
    // returns only from this helper, not from the calling test.
    void showWindow()
    {
        make();
        showInner(1016, 563);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Moves the pointer to pos in w's coordinates, or to w's centre when no spot is given. Any
    // negative x counts as "no spot". The event pass afterwards lets the enter and move handlers
    // run before the hint is read.
    void moveTo(QWidget *w, QPoint pos = QPoint(-1, -1))
    {
        QTest::mouseMove(w, pos.x() < 0 ? w->rect().center() : pos);
        QApplication::processEvents();
    }
    // The hint is whatever text the hel label shows.
    QString hint() { return ui().hel->text(); }
};

TEST_F(Form1CommandBar, EachHintedControlNamesItsCommand)
{
    showWindow();
    // Each control paired with the exact hint it must produce. Several differ from the tooltips
    // the layout tests expect, e.g. CommandButton1's tooltip is "Carica singola immagine", so the
    // hint is not the tooltip.
    const std::pair<QWidget *, QString> hints[] = {
        {ui().CommandButton1, QStringLiteral("Apri immagine")},
        {ui().CommandButton2, QStringLiteral("Salva singola immagine")},
        {ui().CommandButton3, QStringLiteral("Firma intera cartella")},
        {ui().Command3, QStringLiteral("Modifica firma")},
        {ui().Command2, QStringLiteral("Effetti sul testo")},
        {ui().Command1, QStringLiteral("Crea cornice")},
        {ui().Command6, QStringLiteral("Guida in linea")},
        {ui().Command5, QStringLiteral("Informazioni sul programma")},
        {ui().Command4, QStringLiteral("Esci dal programma")},
        {ui().Image1, QStringLiteral("Fare Click per Anteprima")},
        {ui().Text3, QStringLiteral("Modifica testo")},
    };
    // Before any pointer movement the hint line is empty.
    EXPECT_EQ(hint(), QString());
    for (const auto &[control, text] : hints) {
        // Puts the control's name into any failure message from this pass of the loop.
        SCOPED_TRACE(control->objectName().toStdString());
        // Over the command bar's background first, so each hint is a change.
        moveTo(ui().Frame2, QPoint(2, ui().Frame2->height() - 3));
        // Frame2 is about 423 px tall and Command4 ends near 415 px (5655 + 570 twips). The spot 3
        // px above the bottom therefore lies on Frame2's own background.
        EXPECT_EQ(hint(), QString());
        moveTo(control);
        EXPECT_EQ(hint(), text);
    }
}

TEST_F(Form1CommandBar, OtherControlsKeepTheHintAndTheBackgroundsClearIt)
{
    showWindow();
    // Controls without a hint of their own, including ones inside a
    // clearing surface: the hint must survive each of them.
    moveTo(ui().Command4);
    // Every later check compares against this hint, so the test stops at once if it is missing.
    ASSERT_EQ(hint(), QStringLiteral("Esci dal programma"));
    for (QWidget *quiet :
         std::initializer_list<QWidget *>{ui().hscroll2, ui().vscroll1, ui().hel, ui().Frame1,
                                          ui().Label9, ui().CSFontPickCtl1, ui().cor, ui().Butt1}) {
        SCOPED_TRACE(quiet->objectName().toStdString());
        // Frame1's middle is Text3, which has a hint of its own.
        moveTo(quiet, quiet == ui().Frame1 ? QPoint(3, 3) : QPoint(-1, -1));
        EXPECT_EQ(hint(), QStringLiteral("Esci dal programma"));
    }

    // Each clearing surface, on a spot of its own background.
    const auto clearsOn = [&](QWidget *surface, QPoint spot, QPushButton *showFirst = nullptr) {
        SCOPED_TRACE(surface->objectName().toStdString());
        // fx2 and fx3 share fxte's place, so their command button is clicked first to make that
        // panel the one under the pointer.
        if (showFirst)
            QTest::mouseClick(showFirst, Qt::LeftButton);
        // Image1 sets a known hint first, so an empty line afterwards shows that the surface
        // itself cleared it.
        moveTo(ui().Image1);
        ASSERT_EQ(hint(), QStringLiteral("Fare Click per Anteprima"));
        // childAt returns nullptr only where no child covers the spot, so this guards that the
        // pointer really lands on the surface's background.
        ASSERT_EQ(surface->childAt(spot), nullptr);
        moveTo(surface, spot);
        EXPECT_EQ(hint(), QString());
    };
    // x = 1016 - 5 = 1011 is right of the panels, which end near x 746, and y 60 is above
    // hscroll2, which starts near y 69, so nothing covers the spot.
    clearsOn(ui().centralwidget, QPoint(ui().centralwidget->width() - 5, 60));
    clearsOn(ui().Frame2, QPoint(3, ui().Command4->geometry().bottom() + 4));
    // ombr, the right-most child of fxte, ends near x 379, while the spot is at about 397 - 6 =
    // 391.
    clearsOn(ui().fxte, QPoint(ui().fxte->width() - 6, ui().fxte->height() - 6));
    clearsOn(ui().fx2, QPoint(ui().fx2->width() - 6, ui().fx2->height() - 6), ui().Command2);
    clearsOn(ui().fx3, QPoint(ui().fx3->width() - 6, ui().fx3->height() - 6), ui().Command1);
}

TEST_F(Form1CommandBar, HelpOpensThePageFromTheDataFolder)
{
    QTemporaryDir data;
    QFile page(data.filePath(QStringLiteral("stempra.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // The page exists but is empty, because the help command only needs to find the file. The
    // override is in place before the window is shown.
    DataDirOverride overrideData(data.path());
    RecordingOpener opener;
    showWindow();
    // The recording opener keeps each path it is asked to open in opened.
    form->setDocumentOpener(&opener);

    // Sounds from showing the window are dropped so only the help commands' sounds are counted.
    sounds.played.clear();
    QTest::mouseClick(ui().Command6, Qt::LeftButton);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    ui().he1->trigger();
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The menu item and its key open it without a sound.
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    // The button, the he1 item and F1 each open the same path, so it appears three times.
    EXPECT_EQ(opener.opened, QStringList(3, DataPaths::dataFile(QStringLiteral("stempra.html"))));
    // The path handed to the opener must be absolute, not relative to the working folder.
    EXPECT_TRUE(QFileInfo(opener.opened.value(0)).isAbsolute());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Form1CommandBar, HelpFailureIsToldAndTheProgramGoesOn)
{
    QTemporaryDir data;
    DataDirOverride overrideData(data.path());
    RecordingOpener opener;
    // Failure only matters in the second half of the test, once a page exists.
    opener.succeed = false;
    showWindow();
    form->setDocumentOpener(&opener);

    // No page at all: nothing is started.
    QTest::mouseClick(ui().Command6, Qt::LeftButton);
    // With no page in the folder the opener is never called. Instead one error box names the
    // folder, written with native separators.
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("non è stata trovata")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QDir::toNativeSeparators(data.path())));

    // A page but nothing to show it with.
    QFile page(data.filePath(QStringLiteral("stempra.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // Now the page exists, so he1 reaches the opener, which fails and causes a second error box.
    ui().he1->trigger();
    EXPECT_EQ(opener.opened.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(
        QStringLiteral("Impossibile aprire la guida in linea")));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("stempra.html")));

    // Neither failure hides or disables the window, and neither runs the close steps, which
    // closeStepsRun counts.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->closeStepsRun(), 0);
}

// The page we ship must explain every command the window offers.
TEST_F(Form1CommandBar, ShippedHelpPageCoversEveryCommand)
{
    // STEMPRA_BIN_DIR is a string literal joined with the file name at compile time, so the page
    // is read from the build's binary folder.
    QFile file(QStringLiteral(STEMPRA_BIN_DIR "/stempra.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString page = QString::fromUtf8(file.readAll());
    // The page must declare Italian as its language.
    EXPECT_TRUE(page.contains(QStringLiteral("lang=\"it\"")));
    make();
    QStringList names;
    // Every menu item's text and shortcut string, skipping file4, whose text is a line of
    // underscores.
    for (QAction *menu : ui().menubar->actions())
        for (QAction *item : menu->menu()->actions())
            if (item != ui().file4)
                names << item->text() << item->shortcut().toString();
    for (QPushButton *button : ui().Frame2->findChildren<QPushButton *>())
        names << button->toolTip();
    for (QWidget *panel : panelsOf(ui())) {
        names << static_cast<QGroupBox *>(panel)->title();
        for (QLabel *label : panel->findChildren<QLabel *>())
            names << label->text().remove(QRegularExpression(QStringLiteral("[: 0-9°]+$")));
        for (QPushButton *button : panel->findChildren<QPushButton *>())
            names << button->toolTip() << button->text();
    }
    // These two words are required too. The search below ignores case, so they may appear in lower
    // case on the page.
    names << QStringLiteral("SALVA") << QStringLiteral("ANTEPRIMA");
    // The one-letter captions of the italic and underline buttons say nothing.
    names.removeAll(ui().cor->text());
    names.removeAll(ui().sot->text());
    // Items without a shortcut and buttons without a tooltip or caption give empty strings, and an
    // empty string would match any page.
    names.removeAll(QString());
    for (const QString &name : names)
        EXPECT_TRUE(page.contains(name, Qt::CaseInsensitive)) << name.toStdString();
}

TEST_F(Form1CommandBar, AboutBoxStandsInForTheWindowFromButtonAndMenu)
{
    // Two ways to open the about box, each with a name for the trace.
    const std::pair<const char *, std::function<void()>> openers[] = {
        {"Command5", [this] { QTest::mouseClick(ui().Command5, Qt::LeftButton); }},
        {"he2", [this] { ui().he2->trigger(); }},
    };
    showWindow();
    for (const auto &[name, openIt] : openers) {
        SCOPED_TRACE(name);
        sounds.played.clear();
        openIt();
        QApplication::processEvents();
        // QPointer turns null when the box is deleted, which the check after closing relies on.
        QPointer<info> about = form->aboutBox();
        ASSERT_TRUE(about);
        EXPECT_TRUE(about->isVisible());
        EXPECT_FALSE(form->isVisible());
        // Only the button plays beep.wav. Triggering he2 plays none.
        EXPECT_EQ(sounds.played.count(QStringLiteral("beep.wav")),
                  qstrcmp(name, "Command5") == 0 ? 1 : 0);
        // The form is disabled by hand first, so finding it enabled afterwards shows that closing
        // the box turns it back on.
        form->setEnabled(false);
        about->close();
        // Runs pending deferred deletions now, so a box deleted through deleteLater is gone before
        // the isNull check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
    }
    // Open as often as wanted; closing the main window is still one exit.
    ui().he2->trigger();
    form->aboutBox()->close();
    form->close();
    // A count of 1 shows that opening and closing the about box did not run the close steps
    // themselves.
    EXPECT_EQ(form->closeStepsRun(), 1);
}

TEST_F(Form1CommandBar, ExitKeyAndButtonEndThroughTheCloseSteps)
{
    showWindow();
    sounds.played.clear();
    // F12 ends through the close steps, which leave sett/tip as "1" in the store.
    QTest::keyClick(form.get(), Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->closeStepsRun(), 1);
    EXPECT_EQ(store->value(QStringLiteral("sett/tip")).toString(), QStringLiteral("1"));

    // The store is emptied and a new form is built, so the second "1" can only come from the
    // button's run.
    store->clear();
    showWindow();
    sounds.played.clear();
    QTest::mouseClick(ui().Command4, Qt::LeftButton);
    // The button plays beep.wav and then close.wav, in that order.
    EXPECT_EQ(sounds.played,
              (QStringList{QStringLiteral("beep.wav"), QStringLiteral("close.wav")}));
    EXPECT_EQ(form->closeStepsRun(), 1);
    EXPECT_EQ(store->value(QStringLiteral("sett/tip")).toString(), QStringLiteral("1"));
}

TEST_F(Form1CommandBar, FileKeysReachTheirCommandsWhileTheWindowIsActive)
{
    showWindow();
    // Both dialogs answer like a cancel, so nothing else happens.
    QTest::keyClick(form.get(), Qt::Key_F2);
    // F2 shows the open dialog and F4 the folder dialog. Each title list gets one entry per dialog
    // shown.
    EXPECT_EQ(dialogs.openTitles.size(), 1);
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(dialogs.folderTitles.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->closeStepsRun(), 0);
}

TEST_F(Form1CommandBar, F5OpensTheViewerAsALeftPressOnThePreview)
{
    showWindow();
    // No viewer exists until one is asked for.
    ASSERT_EQ(form->viewer(), nullptr);
    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_NE(form->viewer(), nullptr);
    EXPECT_TRUE(form->viewer()->isVisible());
    // F5 gives the viewer the same signed picture a left press on Image1 does.
    EXPECT_EQ(form->viewer()->picture(), form->signedPicture());
}
