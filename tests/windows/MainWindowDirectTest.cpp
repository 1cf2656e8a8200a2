/*
 * Tests direct work on the picture in a shown main window: dragging and keying the signature on
 * the preview, dropped files, the recent list, the proposed save name, the fallback hint, the
 * anchor picker, fitting the screen and keyboard order. Each test gets its own temporary folder,
 * and the fixture writes flat-coloured JPEG pictures of a chosen size into it. Several expected
 * positions come from the preview's scale: a 1600 x 1000 picture fits the preview label's contents
 * box, so one screen pixel covers 1600 divided by the shown width in picture pixels.
 */
#include "MainWindowFixture.h"

#include "windows/AnchorPicker.h"
#include "windows/SavePreviewDialog.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

// Working on the picture directly: dragging and keying the signature on the
// preview, dropping files, the recent list, the save name and the hint line.

class MainWindowDirect : public MainWindowFixture
{
protected:
    // A failing ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        makeShown();
    }

    // The default 1600 x 1000 gives the 1.6 aspect ratio that the scale calculations in the tests
    // assume; a failed save is reported, but the path is still returned.
    QString picture(const QString &name, int w = 1600, int h = 1000)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(60, 120, 90));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Sends the two events a file manager's drop produces; the enter event must be accepted or the
    // drop would not be delivered.
    void drop(const QString &path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(form.get(), &dropped);
        // Lets opening or signing that the drop set off get under way before the caller checks.
        QApplication::processEvents();
    }

    // Deleted with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(MainWindowDirect, ADragMovesTheSignatureByThePreviewsScaleAndAClickOpensTheViewer)
{
    ASSERT_TRUE(form->openPath(picture(QStringLiteral("wide.jpg"))));
    // A known start of 100, 100 for the expected positions below.
    ui().positionXScrollBar->setValue(100);
    ui().positionYScrollBar->setValue(100);
    // The 1600 x 1000 picture fills the preview's width or its height.
    const QSize box = ui().previewLabel->contentsRect().size();
    // Whichever side limits the fit: a 800 x 400 box gives min(800, 640) = 640 shown pixels, so
    // perPixel is 1600 / 640 = 2.5.
    const double shownWidth = std::min<double>(box.width(), box.height() * 1.6);
    const double perPixel = 1600 / shownWidth;

    QWidget *preview = ui().previewLabel;
    const QPoint from(40, 40);
    // Pressed, moved in two steps, released 100 right and 30 down; with perPixel 2.5 that expects
    // posX 350 and posY 175, within one pixel for rounding.
    QTest::mousePress(preview, Qt::LeftButton, {}, from);
    QTest::mouseMove(preview, from + QPoint(50, 0));
    QTest::mouseMove(preview, from + QPoint(100, 30));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, from + QPoint(100, 30));
    QApplication::processEvents();
    EXPECT_NEAR(form->signature().posX, 100 + 100 * perPixel, 1.0);
    EXPECT_NEAR(form->signature().posY, 100 + 30 * perPixel, 1.0);
    // A drag is not a click, so no viewer is opened.
    EXPECT_EQ(form->viewer(), nullptr);

    // A hand that moves less than the drag distance still clicks.
    const int posX = form->signature().posX;
    QTest::mousePress(preview, Qt::LeftButton, {}, from);
    // One pixel is under the drag distance, so this press-and-release counts as a click.
    QTest::mouseMove(preview, from + QPoint(1, 0));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, from + QPoint(1, 0));
    QApplication::processEvents();
    EXPECT_EQ(form->signature().posX, posX);
    ASSERT_NE(form->viewer(), nullptr);
    EXPECT_TRUE(form->viewer()->isVisible());
}

TEST_F(MainWindowDirect, ArrowKeysOnThePreviewMoveTheSignatureAPixelOfTheScreenOrTen)
{
    ASSERT_TRUE(form->openPath(picture(QStringLiteral("wide.jpg"))));
    ui().positionXScrollBar->setValue(500);
    ui().positionYScrollBar->setValue(500);
    const QSize box = ui().previewLabel->contentsRect().size();
    // One screen pixel in picture pixels, rounded: a 640-pixel shown width gives qRound(2.5) = 3.
    const int step = qRound(1600 / std::min<double>(box.width(), box.height() * 1.6));
    ui().previewLabel->setFocus();
    QTest::keyClick(ui().previewLabel, Qt::Key_Right);
    // Shift makes the step ten times larger, and Up lowers posY.
    QTest::keyClick(ui().previewLabel, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(form->signature().posX, 500 + step);
    EXPECT_EQ(form->signature().posY, 500 - 10 * step);
}

TEST_F(MainWindowDirect, DroppingAPictureOpensItAndAFolderIsSignedWithoutAsking)
{
    const QString path = picture(QStringLiteral("dropped.jpg"), 320, 200);
    drop(path);
    // A dropped picture is opened at its own size.
    EXPECT_EQ(form->cleanSize(), QSize(320, 200));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("dropped.jpg - ")));

    drop(folder.path());
    EXPECT_TRUE(dialogs.folderTitles.isEmpty());
    // Folder signing goes on while the event loop runs; the message that it has finished is
    // awaited for up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.isEmpty(); }, 20000));
    // The signed copy goes into a sign subfolder under the same name and keeps the picture's size.
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("sign/dropped.jpg"))).size(), QSize(320, 200));
}

TEST_F(MainWindowDirect, TheRecentListKeepsTheLastEightNewestFirstOnce)
{
    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        // Prepending keeps the expected list newest first.
        opened.prepend(picture(QStringLiteral("p%1.jpg").arg(i), 40, 30));
        ASSERT_TRUE(form->openPath(opened.first()));
    }
    // Opening one again brings it to the top instead of listing it twice.
    ASSERT_TRUE(form->openPath(opened.at(3)));
    opened.move(3, 0);
    // Ten opened, but only the eight newest are kept.
    EXPECT_EQ(form->recentFiles(), opened.mid(0, 8));

    auto *menu = form->findChild<QMenu *>(QStringLiteral("menuRecent"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 8);
    // Remembered: a new window offers the same list.
    form.reset();
    make();
    menu = form->findChild<QMenu *>(QStringLiteral("menuRecent"));
    ASSERT_EQ(menu->actions().size(), 8);
    menu->actions().at(2)->trigger();
    EXPECT_TRUE(form->windowTitle().startsWith(QFileInfo(opened.at(2)).fileName()));
}

TEST_F(MainWindowDirect, SaveProposesTheNameWithFirmataBesideThePicture)
{
    const QString path = picture(QStringLiteral("ritratto.2024.jpg"), 200, 100);
    ASSERT_TRUE(form->openPath(path));
    ui().actionSave->trigger();
    // "-firmata" goes before the last extension only, so the dot inside "ritratto.2024" stays.
    EXPECT_EQ(dialogs.saveSuggestion(), folder.filePath(QStringLiteral("ritratto.2024-firmata.jpg")));
}

TEST_F(MainWindowDirect, TheFaithfulFallbackHintGoesOnceALaterSaveNeedsNoFallback)
{
    // Save with no picture open still brings up the save preview dialog.
    ui().actionSave->trigger();
    SavePreviewDialog *preview = nullptr;
    // The dialog is looked up among the top-level widgets; the last match found is the one used.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<SavePreviewDialog *>(top))
            preview = dialog;
    ASSERT_NE(preview, nullptr);
    const QString fallback = QStringLiteral("Copia ricodificata: ") + QString(200, QLatin1Char('x'));
    // The signal is emitted directly, as if the dialog had fallen back to a re-encoded copy.
    emit preview->faithfulFallback(fallback);
    EXPECT_EQ(ui().hintLabel->text(), fallback);
    // Cut by the line's width, the hint can still be read whole.
    EXPECT_EQ(ui().hintLabel->toolTip(), fallback);
    preview->close();

    // A save with no fallback clears both the hint and its tooltip.
    ui().actionSave->trigger();
    EXPECT_EQ(ui().hintLabel->text(), QString());
    EXPECT_EQ(ui().hintLabel->toolTip(), QString());
}

TEST_F(MainWindowDirect, TheAnchorPickerTurnsOnAdattaAndPlacesTheSignature)
{
    ASSERT_TRUE(form->openPath(picture(QStringLiteral("wide.jpg"))));
    AnchorPicker *picker = form->anchorPicker();
    picker->sizeBox()->setValue(5.0);
    picker->marginBox()->setValue(3.0);
    picker->button(Anchor::BottomRight)->click();
    EXPECT_TRUE(form->fitSignature());
    EXPECT_TRUE(ui().actionFitSignature->isChecked());
    // Measured as "Adatta" measures it: in percent of the 1000-pixel short side.
    const Placement now = form->placement();
    EXPECT_EQ(now.anchor, Anchor::BottomRight);
    EXPECT_NEAR(now.offsetX, 3.0, 0.2);
    EXPECT_NEAR(now.offsetY, 3.0, 0.2);
    EXPECT_NEAR(now.heightPct, 5.0, 0.2);
    // The signature sits in the bottom right quarter of the picture.
    EXPECT_GT(form->signature().posX, 800);
    EXPECT_GT(form->signature().posY, 500);
}

TEST_F(MainWindowDirect, TheWindowFitsTheScreenAndBelowItsSmallestLayoutTheControlsScroll)
{
    const QRect available = form->screen()->availableGeometry();
    // 300 pixels larger than the screen's available area on each side, which fitToScreen must
    // bring within it.
    form->resize(available.width() + 300, available.height() + 300);
    form->fitToScreen();
    QApplication::processEvents();
    EXPECT_LE(form->width(), available.width());
    EXPECT_LE(form->height(), available.height());

    // Squeezed under the smallest layout, the bottom button is scrolled to.
    form->resize(400, 300);
    QApplication::processEvents();
    auto *scroll = qobject_cast<QScrollArea *>(form->centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->ensureWidgetVisible(ui().exitButton);
    // The button's top-left corner in viewport coordinates; the whole button must fall inside the
    // viewport.
    const QPoint seen = ui().exitButton->mapTo(scroll->viewport(), QPoint(0, 0));
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(seen, ui().exitButton->size())));
}

TEST_F(MainWindowDirect, TheKeyboardReachesEveryControlInReadingOrderAndAltNeverTypes)
{
    // With a picture open every button is enabled.
    ASSERT_TRUE(form->openPath(picture(QStringLiteral("wide.jpg"), 300, 200)));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QString text = ui().signatureLineEdit->text();
    ui().signatureLineEdit->setFocus();
    // Alt+J must not type a letter into the text box.
    QTest::keyClick(ui().signatureLineEdit, Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(ui().signatureLineEdit->text(), text);

    // The signature panel is on show: its controls come between the text and
    // the placement.
    const QList<QWidget *> expected = {
        ui().signatureLineEdit, ui().fontComboBox,    ui().italicButton,
        ui().underlineButton,   ui().textColorButton,
        form->findChild<QWidget *>(QStringLiteral("autoInkCheckBox")), ui().shadowButton,
    };
    const QList<QWidget *> column = {
        ui().previewLabel,      ui().openButton,         ui().saveButton,
        ui().signFolderButton,  ui().signaturePanelButton, ui().effectsPanelButton,
        ui().framePanelButton,  ui().helpButton,         ui().aboutButton,
        ui().exitButton,
    };
    ui().signatureLineEdit->setFocus();
    // Tabs until focus comes back to the text box; the cap of 40 only stops the loop if it never
    // does.
    QList<QWidget *> visited{QApplication::focusWidget()};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == ui().signatureLineEdit)
            break;
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited.mid(0, expected.size()), expected);
    // The anchor picker comes after the signature panel's controls, and the X position bar after
    // the picker.
    const qsizetype picker = visited.indexOf(form->anchorPicker()->button(Anchor::TopLeft));
    const qsizetype xBar = visited.indexOf(ui().positionXScrollBar);
    EXPECT_GT(picker, qsizetype(expected.size()) - 1);
    EXPECT_GT(xBar, picker);
    // The cycle ends with the preview followed by the command bar's column, top to bottom.
    EXPECT_EQ(visited.mid(visited.size() - column.size()), column);

    // F10 activates the File menu.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(ui().menuBar->activeAction(), ui().menuFile->menuAction());
}
