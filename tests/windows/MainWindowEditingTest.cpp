/*
 * Tests the signature's editing controls: each must change only its own setting in signature(),
 * after which the signed picture and the preview are rebuilt. expectRedrawn recomposes the clean
 * picture with the current settings, requires the signed picture to equal it exactly, and requires
 * the preview to equal that result scaled whole into an image of the preview's size. The helpers
 * send low-level mouse input: sliderCentre asks the style where a scroll bar's thumb is drawn,
 * dragThumbTo presses there and moves with the button held, and hover sends a move with no button
 * held. Each test runs on a window that SetUp has already shown.
 */
#include "MainWindowFixture.h"
#include "render/PreviewScaler.h"
#include "platform/DataPaths.h"
#include "render/Compositor.h"

#include <QAction>
#include <QFontComboBox>
#include <QStyleOptionSlider>

// The signature's editing controls: each changes its one setting, and the
// preview then shows exactly the signed picture for the new settings.

namespace {

// The signed picture is what a fresh composition gives, and the preview is
// that picture scaled whole, not a stale or partly updated copy.
void expectRedrawn(MainWindow &form)
{
    const QImage expected = composeSignature(form.cleanPicture(), form.signature());
    // A fatal check, since comparing the preview means nothing once the signed picture differs.
    ASSERT_EQ(form.signedPicture(), expected);
    // Built fresh and filled only by scaleAll, so a preview left stale or partly redrawn fails the
    // exact comparison.
    QImage whole(form.previewImage().size(), QImage::Format_RGB32);
    PreviewScaler::scaleAll(expected, whole);
    EXPECT_EQ(form.previewImage(), whole);
}

QPoint sliderCentre(QScrollBar *bar)
{
    // The option is filled from the bar's current state, so the style gives the thumb's rectangle
    // where it is drawn now.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar)
        .center();
}

// Drags the thumb by the mouse to x (clamped by the bar itself).
void dragThumbTo(QScrollBar *bar, int x)
{
    const QPoint from = sliderCentre(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // Built by hand so the move carries the held left button, which makes the bar drag its thumb.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, from.y()),
                     bar->mapToGlobal(QPointF(x, from.y())), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, from.y()));
}

// What the window system sends as the pointer moves over w.
void hover(QWidget *w, QPoint at = QPoint(3, 3))
{
    // No button is held, as when the pointer only passes over the widget.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

class MainWindowEditing : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeShown();
    }
};

TEST_F(MainWindowEditing, TextBoxCarriesTheTextAndRefusesThe37thCharacter)
{
    QLineEdit *box = ui().signatureLineEdit;
    box->setFocus();
    box->selectAll();
    // 36 characters fill the box and reach the signature text.
    QTest::keyClicks(box, QString(36, QLatin1Char('a')));
    EXPECT_EQ(form->signature().text, QString(36, QLatin1Char('a')));
    // The 37th key is refused: the text stays at 36 characters.
    QTest::keyClick(box, Qt::Key_B);
    EXPECT_EQ(box->text(), QString(36, QLatin1Char('a')));
    EXPECT_EQ(form->signature().text.size(), 36);
    // Text set from code reaches the signature as typing does.
    box->setText(QStringLiteral("Foto di Anna"));
    EXPECT_EQ(form->signature().text, QStringLiteral("Foto di Anna"));
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, FontPickerSetsTheFaceWithAClick)
{
    QFontComboBox *picker = ui().fontComboBox;
    ASSERT_GT(picker->count(), 1);
    picker->setFocus();
    // Moves down, or up when already on the last face, so the selection always changes.
    QTest::keyClick(picker,
                    picker->currentIndex() + 1 < picker->count() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(form->signature().faceName, picker->currentFont().family());
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, SizeBarSetsGlyphHeightAndPointSize)
{
    // 9.75 points until the bar is moved; after that the point size equals the glyph height.
    EXPECT_DOUBLE_EQ(form->signature().pointSize, 9.75); // until the bar is moved
    ui().sizeScrollBar->setValue(60);
    EXPECT_EQ(form->signature().glyphHeight, 60);
    EXPECT_DOUBLE_EQ(form->signature().pointSize, 60);
    // A page step adds 5: 60 becomes 65.
    ui().sizeScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form->signature().glyphHeight, 65);
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, ItalicAndUnderlineFollowTheirButtons)
{
    Ui::MainWindow &c = ui();
    showInner(1016, 563);
    QTest::mouseClick(c.italicButton, Qt::LeftButton);
    EXPECT_TRUE(form->signature().italic);
    EXPECT_FALSE(form->signature().underline);
    QTest::mouseClick(c.underlineButton, Qt::LeftButton);
    EXPECT_TRUE(form->signature().underline);
    expectRedrawn(*form);
    // Setting the value in code acts as a click does.
    c.italicButton->setChecked(false);
    EXPECT_FALSE(form->signature().italic);
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, TextColourAndCustomColoursOnOkAndCancel)
{
    // One answer per dialog is queued; slots 0 and 15 are edited on OK, and slot 7 stays white.
    dialogs.colorAnswers.enqueue(QColor(200, 10, 30));
    dialogs.customColorsOnOk[0] = QColor(1, 2, 3);
    dialogs.customColorsOnOk[15] = QColor(4, 5, 6);
    QTest::mouseClick(ui().textColorButton, Qt::LeftButton);
    EXPECT_EQ(form->signature().textColor, QColor(200, 10, 30));
    EXPECT_EQ(form->customColors()[0], QColor(1, 2, 3));
    EXPECT_EQ(form->customColors()[15], QColor(4, 5, 6));
    EXPECT_EQ(form->customColors()[7], QColor(Qt::white));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
    expectRedrawn(*form);

    // Cancel: nothing changes, the user's edits in the dialog are dropped,
    // and the preview is redrawn all the same.
    dialogs.customColorsOnOk[7] = QColor(9, 9, 9);
    // An invalid colour answers as Cancel.
    dialogs.colorAnswers.enqueue(QColor());
    ui().actionTextColor->trigger();
    EXPECT_EQ(dialogs.colorDialogs, 2);
    // Entry 16 is the first custom colour given to the second dialog: the one kept from the first
    // OK.
    EXPECT_EQ(dialogs.customColorsSeen.mid(16, 16).first(), QColor(1, 2, 3));
    EXPECT_EQ(form->signature().textColor, QColor(200, 10, 30));
    EXPECT_EQ(form->customColors()[7], QColor(Qt::white));
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, ShadowButtonAndMenuItemKeepTheCheckMarkInStep)
{
    // The shadow starts on, so the click turns it off.
    QTest::mouseClick(ui().shadowButton, Qt::LeftButton);
    EXPECT_FALSE(form->signature().shadow);
    EXPECT_FALSE(ui().actionShadow->isChecked());
    expectRedrawn(*form);
    ui().actionShadow->trigger();
    EXPECT_TRUE(form->signature().shadow);
    EXPECT_TRUE(ui().actionShadow->isChecked());
    // One beep for the button and one for the menu item.
    EXPECT_EQ(sounds.played.count(QStringLiteral("beep.wav")), 2);
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, AngleShowsItsValueInDegrees)
{
    ui().rotationScrollBar->setValue(45);
    EXPECT_EQ(form->signature().rotation, 45);
    EXPECT_EQ(ui().rotationLabel->text(), QStringLiteral("Rotazione 45°"));
    // 360 is still accepted and shown as is.
    ui().rotationScrollBar->setValue(360);
    EXPECT_EQ(ui().rotationLabel->text(), QStringLiteral("Rotazione 360°"));
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, TransparencyGrowsTowardTheRightEndHoweverTheBarIsMoved)
{
    QTest::mouseClick(ui().effectsPanelButton, Qt::LeftButton); // shows the panel holding the bar
    QScrollBar *bar = ui().opacityScrollBar;
    ASSERT_TRUE(bar->isVisible());
    // Opacity is 255 minus the bar's value, so the bar's value 0 is fully opaque.
    EXPECT_EQ(form->signature().opacity, 255);
    const QPoint rightArrow(bar->width() - 3, bar->height() / 2);
    const QPoint leftArrow(2, bar->height() / 2);

    // Each way of pointing right fades the signature; pointing left brings it back.
    QTest::mouseClick(bar, Qt::LeftButton, {}, rightArrow);
    EXPECT_EQ(form->signature().opacity, 253);
    expectRedrawn(*form);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(form->signature().opacity, 251);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(form->signature().opacity, 253);
    QTest::mouseClick(bar, Qt::LeftButton, {}, leftArrow);
    EXPECT_EQ(form->signature().opacity, 255);
    expectRedrawn(*form);
    // As on the save preview's slider, the wheel turned up moves the thumb right.
    QWheelEvent up(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                   {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &up);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(form->signature().opacity, 255 - bar->value());

    // The thumb dragged to either end gives opacity 0 or 255.
    dragThumbTo(bar, bar->width() - 1);
    EXPECT_EQ(form->signature().opacity, 0);
    dragThumbTo(bar, 0);
    EXPECT_EQ(form->signature().opacity, 255);
}

TEST_F(MainWindowEditing, PositionBarsMoveTheSignature)
{
    ui().positionXScrollBar->setValue(300);
    ui().positionYScrollBar->setValue(200);
    EXPECT_EQ(form->signature().posX, 300);
    EXPECT_EQ(form->signature().posY, 200);
    expectRedrawn(*form);
    ui().positionXScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step adds 30: 300 becomes 330.
    EXPECT_EQ(form->signature().posX, 330);
    expectRedrawn(*form);
}

TEST_F(MainWindowEditing, PanelButtonsLeaveExactlyOnePanelVisible)
{
    Ui::MainWindow &c = ui();
    QTest::mouseClick(c.framePanelButton, Qt::LeftButton);
    QTest::mouseClick(c.effectsPanelButton, Qt::LeftButton);
    QTest::mouseClick(c.signaturePanelButton, Qt::LeftButton);
    // A second click on the shown panel's button leaves it shown.
    QTest::mouseClick(c.signaturePanelButton, Qt::LeftButton);
    EXPECT_TRUE(c.signaturePanel->isVisible());
    EXPECT_FALSE(c.effectsPanel->isVisible());
    EXPECT_FALSE(c.framePanel->isVisible());
    QTest::mouseClick(c.framePanelButton, Qt::LeftButton);
    EXPECT_TRUE(c.framePanel->isVisible());
    EXPECT_FALSE(c.signaturePanel->isVisible());
    // One beep for each of the five panel clicks.
    EXPECT_EQ(sounds.played.count(QStringLiteral("beep.wav")), 5);
}

TEST_F(MainWindowEditing, HintLineNamesTheControlUnderTheMouse)
{
    Ui::MainWindow &c = ui();
    hover(c.openButton);
    EXPECT_EQ(c.hintLabel->text(), QStringLiteral("Apri immagine"));
    hover(c.positionXScrollBar); // no hint of its own: the last one stays
    EXPECT_EQ(c.hintLabel->text(), QStringLiteral("Apri immagine"));
    hover(c.previewLabel);
    EXPECT_EQ(c.hintLabel->text(), QStringLiteral("Fare Click per Anteprima"));
    hover(c.fontLabel); // a panel's label keeps the hint too
    EXPECT_EQ(c.hintLabel->text(), QStringLiteral("Fare Click per Anteprima"));
    hover(c.commandBar);
    EXPECT_EQ(c.hintLabel->text(), QString());
    hover(c.signatureLineEdit);
    EXPECT_EQ(c.hintLabel->text(), QStringLiteral("Modifica testo"));
    // Far enough right to miss every control.
    hover(c.centralWidget, QPoint(800, 40)); // bare background
    EXPECT_EQ(c.hintLabel->text(), QString());
}

TEST_F(MainWindowEditing, HelpThatCannotBeFoundIsReported)
{
    // The test program's folder holds no data files, so the page is missing.
    if (QFileInfo::exists(DataPaths::dataFile(QStringLiteral("stempra.html"))))
        GTEST_SKIP() << "a help page is installed where the test looks";
    QTest::mouseClick(ui().helpButton, Qt::LeftButton);
    ui().actionHelp->trigger();
    // One error for the button and one for the menu item.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("stempra.html")));
    // Only the button plays the click.
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("beep.wav")});
}
