/*
 * Exercises the signature design controls on a shown main window. It checks that named presets
 * survive a rebuild of the window and restore text, size, tiling and auto-ink in one call. It
 * checks that an unknown placeholder field produces a hint, and that controls, menus and preset
 * buttons carry accessible names and distinct access keys.
 */
#include "MainWindowFixture.h"

#include "windows/PresetsDialog.h"
#include "windows/SignatureDesignControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

// An empty subclass gives these tests their own suite name while reusing every fixture member.
class SignatureDesignWindow : public MainWindowFixture
{
};

TEST_F(SignatureDesignWindow, PresetsSurviveARestartAndSwitchInOneStep)
{
    makeShown();
    ui().signatureLineEdit->setText(QStringLiteral("Studio Rossi"));
    ui().sizeScrollBar->setValue(ui().sizeScrollBar->maximum() / 2);
    form->design()->tileAction()->setChecked(false);
    form->design()->savePreset(QStringLiteral("Studio"));
    ui().signatureLineEdit->setText(QStringLiteral("Per il cliente"));
    ui().sizeScrollBar->setValue(ui().sizeScrollBar->maximum() / 3);
    form->design()->tileAction()->setChecked(true);
    form->design()->autoInkBox()->setChecked(true);
    form->design()->savePreset(QStringLiteral("Cliente"));
    // Captured so that the rebuilt window can be checked to draw the same picture from the
    // restored preset.
    const QImage client = form->signedPicture();
    // Destroying the form and making a new one proves the presets come back from storage rather
    // than from the old window's memory.
    form.reset();

    makeShown();
    // The names are expected in alphabetical order, not in the order they were saved.
    EXPECT_EQ(form->design()->presetNames(),
              (QStringList{QStringLiteral("Cliente"), QStringLiteral("Studio")}));
    ASSERT_TRUE(form->design()->choosePreset(QStringLiteral("Studio")));
    EXPECT_EQ(ui().signatureLineEdit->text(), QStringLiteral("Studio Rossi"));
    // The caption follows the bar it names.
    EXPECT_EQ(ui().sizeLabel->text(),
              QStringLiteral("Dimensione %1").arg(ui().sizeScrollBar->value()));
    EXPECT_FALSE(form->signature().tile);
    EXPECT_FALSE(form->design()->autoInkBox()->isChecked());
    ASSERT_TRUE(form->design()->choosePreset(QStringLiteral("Cliente")));
    EXPECT_EQ(ui().signatureLineEdit->text(), QStringLiteral("Per il cliente"));
    EXPECT_TRUE(form->design()->tileAction()->isChecked());
    EXPECT_TRUE(form->design()->autoInkBox()->isChecked());
    // An identical picture shows that the preset carries every setting the drawing depends on.
    EXPECT_EQ(form->signedPicture(), client);
}

TEST_F(SignatureDesignWindow, UnknownFieldIsAHintAndThePreviewShowsThePictureValues)
{
    makeShown();
    ui().signatureLineEdit->setText(QStringLiteral("{anno}"));
    // A field the program does not know is named in the hint; the next line shows that a known
    // field clears it.
    EXPECT_TRUE(ui().hintLabel->text().contains(QStringLiteral("{anno}")));
    ui().signatureLineEdit->setText(QStringLiteral("{name}"));
    EXPECT_FALSE(ui().hintLabel->text().contains(QStringLiteral("{anno}")));
    // The built-in picture has no file: the field is empty, nothing is drawn.
    const QImage empty = form->signedPicture();
    EXPECT_EQ(empty, form->cleanPicture());
}

TEST_F(SignatureDesignWindow, ControlsHaveNamesAndAccessKeys)
{
    makeShown();
    QCheckBox *box = form->design()->autoInkBox();
    EXPECT_FALSE(box->accessibleName().isEmpty());
    EXPECT_TRUE(box->text().contains(u'&'));
    EXPECT_TRUE(form->design()->presetsMenu()->title().contains(u'&'));
    // Every menu of the bar answers to a letter of its own.
    QString keys;
    // Collects the lowercase letter after each menu's '&'; "&File", for example, gives 'f'. A
    // letter seen twice fails the test.
    for (const QAction *menu : ui().menuBar->actions()) {
        const qsizetype at = menu->text().indexOf(u'&');
        ASSERT_GE(at, 0) << menu->text().toStdString();
        const QChar key = menu->text().at(at + 1).toLower();
        EXPECT_FALSE(keys.contains(key)) << menu->text().toStdString();
        keys += key;
    }
    form->design()->openPresetsDialog();
    PresetsDialog *dialog = form->design()->presetsDialog();
    ASSERT_NE(dialog, nullptr);
    // Each push button of the presets dialog needs both an accessible name and an access key.
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
        EXPECT_TRUE(b->text().contains(u'&')) << b->objectName().toStdString();
    }
    dialog->close();
}
