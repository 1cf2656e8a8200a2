/*
 * Checks the main window against its design: every control's parent and geometry from a twip
 * table, the tooltips, captions, icons and bar ranges, and each menu item's text and shortcut.
 * Twips are compared at 15 per pixel with one pixel of slack. The window is built with make() and,
 * except for the client-area test, never shown.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

// Every control of the main window where its design puts it, in twips as
// the forms were drawn (15 twips to the pixel), within one pixel.

namespace {

// container is the objectName of the expected parent widget. The four numbers are in twips, not
// pixels.
struct Place
{
    const char *name;
    const char *container;
    int left, top, width, height;
};

// Negative tops are allowed. For example, commandBar at −45 twips sits 3 px above the top of
// centralWidget.
const Place MainWindowPlaces[] = {
    {"commandBar", "centralWidget", 30, -45, 705, 6345},
    {"openButton", "commandBar", 75, 225, 570, 570},
    {"saveButton", "commandBar", 75, 855, 570, 570},
    {"signFolderButton", "commandBar", 75, 1500, 570, 570},
    {"signaturePanelButton", "commandBar", 75, 2295, 570, 570},
    {"effectsPanelButton", "commandBar", 75, 2925, 570, 570},
    {"framePanelButton", "commandBar", 75, 3555, 570, 570},
    {"helpButton", "commandBar", 75, 4395, 570, 570},
    {"aboutButton", "commandBar", 75, 5025, 570, 570},
    {"exitButton", "commandBar", 75, 5655, 570, 570},
    {"hintLabel", "centralWidget", 795, 45, 4245, 255},
    {"textGroupBox", "centralWidget", 795, 315, 4245, 645},
    {"signatureLineEdit", "textGroupBox", 105, 210, 4035, 345},
    {"signaturePanel", "centralWidget", 5235, -30, 5955, 1020},
    {"effectsPanel", "centralWidget", 5235, -30, 5955, 1020},
    {"framePanel", "centralWidget", 5235, -30, 5955, 1020},
    {"fontLabel", "signaturePanel", 105, 450, 945, 240},
    {"fontComboBox", "signaturePanel", 1050, 405, 1905, 300},
    {"italicButton", "signaturePanel", 3315, 405, 270, 315},
    {"underlineButton", "signaturePanel", 3780, 405, 270, 315},
    {"textColorButton", "signaturePanel", 4320, 270, 600, 600},
    {"shadowButton", "signaturePanel", 5085, 270, 600, 600},
    {"sizeScrollBar", "effectsPanel", 135, 360, 1710, 255},
    // The size labels span their bars, to have room for the value.
    {"sizeLabel", "effectsPanel", 135, 630, 1710, 240},
    {"opacityScrollBar", "effectsPanel", 2175, 360, 1710, 255},
    {"opacityLabel", "effectsPanel", 2445, 630, 1215, 240},
    {"rotationScrollBar", "effectsPanel", 4155, 360, 1710, 255},
    {"rotationLabel", "effectsPanel", 4455, 630, 1230, 210},
    {"frameWidthLabel", "framePanel", 405, 300, 1710, 240},
    {"frameWidthScrollBar", "framePanel", 405, 510, 1710, 270},
    {"frameColorButton", "framePanel", 2910, 255, 600, 600},
    {"applyFrameButton", "framePanel", 3975, 210, 1215, 615},
    {"positionXScrollBar", "centralWidget", 1095, 1035, 8220, 270},
    {"positionYScrollBar", "centralWidget", 780, 1365, 255, 6060},
    {"previewLabel", "centralWidget", 1095, 1380, 2115, 2025},
    {"progressStrip", "centralWidget", 0, 8160, 15240, 285},
};

// Scales the pixel value to twips and allows 15 twips, one pixel, either way. For example, 570
// twips must be 37, 38 or 39 px, since 38 × 15 = 570.
void expectNear(int actual, int twips, const char *what)
{
    EXPECT_LE(std::abs(actual * 15 - twips), 15)
        << what << ": " << actual << " px vs " << twips << " twips";
}

} // namespace

// The fixture is used directly, with no subclass, because these checks need only the built window.
TEST_F(MainWindowFixture, EveryControlHasItsPlaceAndSize)
{
    // Before the first show, so that the resize rule has not moved anything.
    make();
    for (const Place &p : MainWindowPlaces) {
        SCOPED_TRACE(p.name);
        // findChild searches every descendant by objectName, so the parent check below is what
        // pins the nesting.
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(p.name));
        // An ASSERT inside the loop stops the whole test at the first missing control.
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.container));
        expectNear(w->x(), p.left, "left");
        expectNear(w->y(), p.top, "top");
        expectNear(w->width(), p.width, "width");
        expectNear(w->height(), p.height, "height");
    }
}

TEST_F(MainWindowFixture, ClientAreaFollowsTheDockedProgressBar)
{
    make();
    form->show();
    QApplication::processEvents();
    // After the first show with no explicit resize, the central widget has the design client size.
    EXPECT_EQ(ui().centralWidget->size(), QSize(1016, 563));
}

TEST_F(MainWindowFixture, CaptionsTooltipsAndRanges)
{
    make();
    const Ui::MainWindow &c = ui();
    // The tips are read with fromUtf8 because some contain accented letters, such as "Giù".
    const std::pair<QWidget *, const char *> tips[] = {
        {c.openButton, "Carica singola immagine"},
        {c.saveButton, "Salva immagine firmata"},
        {c.signFolderButton, "Firma un'intera cartella"},
        {c.signaturePanelButton, "Modifica firma"},
        {c.effectsPanelButton, "Effetti sul testo"},
        {c.framePanelButton, "Cornice"},
        {c.helpButton, "Aiuto"},
        {c.aboutButton, "Informazioni"},
        {c.exitButton, "Esci"},
        {c.italicButton, "Corsivo"},
        {c.underlineButton, "Sottolineato"},
        {c.textColorButton, "Colore testo"},
        {c.shadowButton, "Effetto ombra"},
        {c.frameColorButton, "Colore cornice"},
        {c.fontComboBox, "Puoi usare le frecce di direzione Su/Giù per scorrere i caratteri"},
    };
    for (const auto &[widget, tip] : tips)
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(tip)) << widget->objectName().toStdString();
    // Only these five buttons are required to have a non-null icon.
    for (QPushButton *b :
         {c.openButton, c.exitButton, c.textColorButton, c.shadowButton, c.frameColorButton})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();

    EXPECT_EQ(c.signaturePanel->title(), QStringLiteral("Modifica firma"));
    EXPECT_EQ(c.effectsPanel->title(), QStringLiteral("Effetti sul testo"));
    EXPECT_EQ(c.framePanel->title(), QStringLiteral("Cornice"));
    EXPECT_EQ(c.applyFrameButton->text().remove(QLatin1Char('&')), QStringLiteral("Applica cornice"));
    EXPECT_TRUE(c.italicButton->isCheckable() && c.underlineButton->isCheckable() &&
                c.applyFrameButton->isCheckable());
    // The signature text is limited to 36 characters.
    EXPECT_EQ(c.signatureLineEdit->maxLength(), 36);

    struct Bar
    {
        QScrollBar *bar;
        int min, max, value, small, large;
    };
    // Each row gives min, max, default value, single step and page step. The frame width starts at
    // 20, the width the frame tests rely on.
    for (const Bar &b :
         {Bar{c.sizeScrollBar, 24, 200, 24, 1, 5}, Bar{c.opacityScrollBar, 0, 255, 0, 2, 5},
          Bar{c.rotationScrollBar, 0, 360, 0, 1, 5}, Bar{c.frameWidthScrollBar, 1, 50, 20, 1, 1}}) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(b.bar->minimum(), b.min);
        EXPECT_EQ(b.bar->maximum(), b.max);
        EXPECT_EQ(b.bar->value(), b.value);
        EXPECT_EQ(b.bar->singleStep(), b.small);
        EXPECT_EQ(b.bar->pageStep(), b.large);
    }
    // For the position bars only the page step is fixed here; their range is not checked.
    EXPECT_EQ(c.positionXScrollBar->pageStep(), 30);
    EXPECT_EQ(c.positionYScrollBar->pageStep(), 30);
    EXPECT_EQ(c.positionYScrollBar->orientation(), Qt::Vertical);
}

TEST_F(MainWindowFixture, MenuBarItemsShortcutsAndStates)
{
    make();
    const Ui::MainWindow &c = ui();
    struct Item
    {
        QAction *action;
        const char *text;
        const char *key;
    };
    // An empty key turns into an empty QKeySequence, so those items must have no shortcut.
    const Item items[] = {
        {c.actionOpen, "Apri un'immagine", "F2"},
        {c.actionSave, "Salva immagine firmata", "F3"},
        {c.actionSignFolder, "Firma un' intera cartella", "F4"},
        {c.actionFaithfulCopy, "Copia fedele all'originale", ""},
        {c.actionDivider, "___________________", ""},
        {c.actionExit, "Esci", "F12"},
        {c.actionPreview, "Anteprima", "F5"},
        {c.actionTextColor, "Cambia colore", ""},
        {c.actionShadow, "Ombra", ""},
        {c.actionFrame, "Cornice", ""},
        {c.actionFrameColor, "Colore cornice", ""},
        {c.actionStripMetadata, "Rimuovi i metadati (EXIF, IPTC, XMP)", ""},
        {c.actionStripGps, "Rimuovi la posizione GPS", ""},
        {c.actionWriteCopyright, "Scrivi il copyright (testo della firma)", ""},
        {c.actionHelp, "Aiuto", "F1"},
        {c.actionAbout, "Informazioni", ""},
        {c.actionCheckUpdates, "Controlla aggiornamenti", ""},
    };
    for (const Item &i : items) {
        // The '&' access-key marks are stripped before the texts are compared.
        EXPECT_EQ(i.action->text().remove(QLatin1Char('&')), QString::fromUtf8(i.text));
        EXPECT_EQ(i.action->shortcut(), QKeySequence(QString::fromLatin1(i.key))) << i.text;
    }
    const QList<QAction *> menus = c.menuBar->actions();
    // The menu bar must hold exactly six top-level menus, in this order.
    ASSERT_EQ(menus.size(), 6);
    EXPECT_EQ(menus[0]->text().remove(QLatin1Char('&')), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->text().remove(QLatin1Char('&')), QStringLiteral("Visualizza"));
    EXPECT_EQ(menus[2]->text().remove(QLatin1Char('&')), QStringLiteral("Modifica"));
    EXPECT_EQ(menus[3]->text().remove(QLatin1Char('&')), QStringLiteral("Firme"));
    EXPECT_EQ(menus[4]->text().remove(QLatin1Char('&')), QStringLiteral("Metadati"));
    EXPECT_EQ(menus[5]->text().remove(QLatin1Char('&')), QStringLiteral("Aiuto"));
    // "Recenti" comes after the six items.
    EXPECT_EQ(c.menuFile->actions().size(), 7);
    // Its own five, then a divider and the logo, pattern, outline and ink.
    EXPECT_EQ(c.menuEdit->actions().size(), 5 + 8);
    // The divider item is disabled, and the shadow starts checked.
    EXPECT_FALSE(c.actionDivider->isEnabled());
    EXPECT_TRUE(c.actionShadow->isChecked());
}
