/*
 * Tests start-up and closing of MainWindow through the shared fixture, which builds the window
 * with a stored first-run flag via make, sets its inner size via showInner, and records dialogs,
 * sounds and stored values. The tests cover which flag values skip the about box and the initial
 * state of the controls. They also cover the resize rule that widens the preview and scroll bars,
 * the docking of the progress strip and the plugin bar, and running without the plugin. Closing is
 * tried by each route, so that the close steps run once.
 */
#include "MainWindowFixture.h"

#include "platform/KovalinHost.h"

#include <QAction>
#include <QScrollBar>

// Start-up, the first-run flag, the resize rule and the close steps.

TEST_F(MainWindowFixture, OnlyAStoredOneSkipsTheAboutBox)
{
    make(QStringLiteral("1"));
    EXPECT_EQ(form->aboutBox(), nullptr);
    EXPECT_TRUE(form->isEnabled());

    // Only the exact text "1" skips the about box: zero, a leading space, other text and no stored
    // value all show it.
    for (const std::optional<QString> &flag :
         {std::optional<QString>(QStringLiteral("0")), std::optional<QString>(QStringLiteral(" 1")),
          std::optional<QString>(QStringLiteral("x")), std::optional<QString>()}) {
        SCOPED_TRACE(flag ? flag->toStdString() : std::string("no value"));
        // The previous window is destroyed before the store is cleared, so nothing it left behind
        // reaches the next round.
        form.reset();
        store->clear();
        make(flag);
        ASSERT_NE(form->aboutBox(), nullptr);
        EXPECT_TRUE(form->aboutBox()->isVisible());
        // Start-up shows the main window after loading all the same.
        form->show();
        EXPECT_TRUE(form->isVisible());
        form->aboutBox()->close();
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(MainWindowFixture, StartsWithTheDefaultPhotographAndInitialValues)
{
    make();
    const Ui::MainWindow &c = ui();
    EXPECT_EQ(form->cleanSize(), QSize(1024, 768));
    EXPECT_EQ(c.positionXScrollBar->minimum(), 0);
    EXPECT_EQ(c.positionXScrollBar->maximum(), 1024);
    EXPECT_EQ(c.positionYScrollBar->minimum(), 0);
    EXPECT_EQ(c.positionYScrollBar->maximum(), 768);
    EXPECT_EQ(form->signature().posX, 0);
    EXPECT_EQ(form->signature().posY, 0);
    EXPECT_FALSE(c.signFolderButton->isEnabled());
    EXPECT_FALSE(c.actionFrame->isEnabled());
    EXPECT_TRUE(form->signature().shadow);
    EXPECT_TRUE(c.actionShadow->isChecked());
    EXPECT_FALSE(c.actionDivider->isEnabled());
    EXPECT_EQ(c.rotationLabel->text(), QStringLiteral("Rotazione 0°"));
    EXPECT_EQ(c.signatureLineEdit->text(), form->signature().text);
    EXPECT_EQ(c.opacityScrollBar->value(), 0);
    EXPECT_EQ(c.sizeScrollBar->value(), 24);
    EXPECT_EQ(c.frameWidthScrollBar->value(), 20);
    EXPECT_FALSE(c.italicButton->isChecked());
    EXPECT_FALSE(c.underlineButton->isChecked());
    EXPECT_FALSE(c.applyFrameButton->isChecked());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(form->customColors()[i], QColor(Qt::white));
    // The signed picture is a picture, not an empty box.
    EXPECT_EQ(form->signedPicture().size(), QSize(1024, 768));
    EXPECT_FALSE(c.previewLabel->pixmap().isNull());

    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(c.signaturePanel->isVisible());
    EXPECT_FALSE(c.effectsPanel->isVisible());
    EXPECT_FALSE(c.framePanel->isVisible());
    EXPECT_FALSE(c.progressStrip->isVisible());
}

TEST_F(MainWindowFixture, ResizeRuleAppliesOnlyAbove450AndNotMinimized)
{
    make();
    showInner(451, 451);
    ASSERT_EQ(ui().centralWidget->size(), QSize(451, 451));
    // Above 450 the preview grows with the inner size, keeping a margin of 78 in width and 110 in
    // height: 451 gives 373 by 341.
    EXPECT_EQ(ui().previewLabel->size(), QSize(373, 341));
    EXPECT_EQ(ui().positionXScrollBar->width(), 373);
    EXPECT_EQ(ui().positionYScrollBar->height(), 341);
    // Nothing else moves.
    EXPECT_EQ(ui().previewLabel->pos(), QPoint(73, 92));
    EXPECT_EQ(ui().positionXScrollBar->pos(), QPoint(73, 69));

    // Adding the menu bar height makes the inner area 450 by 900; a width of 450 is not above the
    // limit, so the preview keeps its size even though the height is.
    form->resize(450, 900 + form->menuBar()->height());
    QApplication::processEvents();
    EXPECT_EQ(ui().previewLabel->size(), QSize(373, 341));
    EXPECT_EQ(ui().positionYScrollBar->height(), 341);

    form->showMinimized();
    form->resize(800, 700 + form->menuBar()->height());
    QApplication::processEvents();
    // The size is only checked where the platform really minimized the window.
    if (form->isMinimized()) { // the offscreen platform honours it
        EXPECT_EQ(ui().previewLabel->size(), QSize(373, 341));
    }

    form->showNormal();
    form->resize(800, 700 + form->menuBar()->height());
    QApplication::processEvents();
    // An inner area of 800 by 700 gives 800 - 78 = 722 and 700 - 110 = 590.
    EXPECT_EQ(ui().previewLabel->size(), QSize(722, 590));
}

TEST_F(MainWindowFixture, ProgressHostStaysDockedAtTheBottom)
{
    make();
    showInner(900, 600);
    // The 19-pixel strip spans the full width at the bottom: 600 - 19 = 581.
    EXPECT_EQ(ui().progressStrip->geometry(), QRect(0, 581, 900, 19));
    showInner(1200, 700);
    EXPECT_EQ(ui().progressStrip->geometry(), QRect(0, 681, 1200, 19));
}

TEST_F(MainWindowFixture, ProgressBarComesFromThePluginHiddenAndDocked)
{
    make();
    showInner(1016, 563);
    ASSERT_NE(form->progressBar(), nullptr) << form->progressBarError().toStdString();
    QWidget *bar = form->progressBar()->control();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    form->setProgressVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    // 563 - 19 = 544 puts the bar on the bottom edge.
    EXPECT_EQ(bar->mapTo(form->centralWidget(), QPoint(0, 0)), QPoint(0, 544));
    EXPECT_EQ(bar->size(), QSize(1016, 19));
    EXPECT_EQ(form->progressBar()->get(KovalinHost::DispIdMax).toInt(), 100);
    form->setProgressVisible(false);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(MainWindowFixture, WithoutTheProgressBarLibraryTheWindowStillWorks)
{
    // A plugin path to a folder that does not exist leaves the window without a bar, and the
    // reason is kept in progressBarError.
    form = std::make_unique<MainWindow>(&dialogs, &sounds, store.get(),
                                        dir.filePath(QStringLiteral("none")));
    EXPECT_EQ(form->progressBar(), nullptr);
    EXPECT_FALSE(form->progressBarError().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty()); // reported when a batch needs it
    // Asking to show a missing bar must not stop the window from drawing its signed picture.
    form->setProgressVisible(true);
    EXPECT_EQ(form->signedPicture().size(), QSize(1024, 768));
}

TEST_F(MainWindowFixture, PreviewIsRescaledToTheNewSizeAfterAResize)
{
    make();
    showInner(1016, 563);
    showInner(700, 500);
    QApplication::processEvents();
    // Under the resize rule, 700 by 500 gives a 622 by 390 label, so the 1024 by 768 picture fits
    // as 520 by 390.
    const QSize fitted =
        form->signedPicture().size().scaled(ui().previewLabel->size(), Qt::KeepAspectRatio);
    EXPECT_EQ(form->previewImage().size(), fitted);
    EXPECT_EQ(ui().previewLabel->pixmap().size(), fitted);
}

TEST_F(MainWindowFixture, EveryWayOfClosingStoresTheFlagAndRunsTheCloseStepsOnce)
{
    const auto closers = std::vector<std::pair<const char *, std::function<void(MainWindow &)>>>{
        {"title bar", [](MainWindow &f) { f.close(); }},
        {"exit button",
         [](MainWindow &f) { QTest::mouseClick(f.controls()->exitButton, Qt::LeftButton); }},
        {"menu", [](MainWindow &f) { f.controls()->actionExit->trigger(); }},
    };
    for (const auto &[name, closeIt] : closers) {
        SCOPED_TRACE(name);
        store->clear();
        sounds.played.clear();
        // "x" is not "1", so the about box appears and is closed before the window is shown.
        make(QStringLiteral("x"));
        form->aboutBox()->close();
        form->show();
        QApplication::processEvents();
        closeIt(*form);
        // A second request after the window has gone changes nothing.
        form->close();
        QApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        // Each route must count exactly one run of the close steps, with close.wav played once and
        // as the last sound, and "1" stored under sett/tip.
        EXPECT_EQ(form->closeStepsRun(), 1);
        EXPECT_EQ(sounds.played.count(QStringLiteral("close.wav")), 1);
        EXPECT_EQ(sounds.played.last(), QStringLiteral("close.wav"));
        EXPECT_EQ(store->value(QStringLiteral("sett/tip")).toString(), QStringLiteral("1"));
        form.reset();
    }
}

TEST_F(MainWindowFixture, ClosingTakesTheAboutBoxAlong)
{
    // An empty flag is not "1", so the about box is shown.
    make(QString());
    // QPointer turns null if the about box is deleted, so either a deleted box or a hidden one
    // passes.
    QPointer<AboutBox> about = form->aboutBox();
    ASSERT_TRUE(about);
    form->show();
    form->close();
    QApplication::processEvents();
    EXPECT_TRUE(!about || !about->isVisible());
}

TEST_F(MainWindowFixture, StartUpTypesF5IntoTheActiveWindowOnce)
{
    make();
    int previews = 0;
    QObject::connect(ui().actionPreview, &QAction::triggered, [&previews] { ++previews; });
    form->show();
    form->activateWindow();
    // The F5 press is counted through the preview action's triggered signal; the short wait lets
    // it arrive after activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::qWait(50);
    EXPECT_EQ(previews, 1);
    // Later activations type nothing more.
    form->hide();
    form->show();
    form->activateWindow();
    QTest::qWait(50);
    EXPECT_EQ(previews, 1);
}
