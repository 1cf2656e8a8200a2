/*
 * Checks the main window as it is built, mostly before it is shown. It compares every control's
 * parent and geometry against a table in twips, confirms the internal work state has no widget,
 * and checks tooltips, captions, scroll-bar ranges, and menu items with their shortcuts. Each
 * table row finds its widget by object name anywhere under the form and compares it at 15 twips to
 * the pixel, within one pixel. One test shows the window to check the final client size.
 */
#include "Form1Fixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

// Every control of the main window where its design puts it, in twips as
// the forms were drawn (15 twips to the pixel), within one pixel.

namespace {

// One row of the table: the object name, the expected parent's object name, and the rectangle in
// twips relative to that parent.
struct Place
{
    const char *name;
    const char *container;
    // Values may be negative, e.g. Frame2's top of -45 twips is -3 px, just above its parent's
    // edge.
    int left, top, width, height;
};

// fxte, fx2 and fx3 share one rectangle, so the three effect panels sit on the same spot.
const Place Form1Places[] = {
    {"Frame2", "centralwidget", 30, -45, 705, 6345},
    {"CommandButton1", "Frame2", 75, 225, 570, 570},
    {"CommandButton2", "Frame2", 75, 855, 570, 570},
    {"CommandButton3", "Frame2", 75, 1500, 570, 570},
    {"Command3", "Frame2", 75, 2295, 570, 570},
    {"Command2", "Frame2", 75, 2925, 570, 570},
    {"Command1", "Frame2", 75, 3555, 570, 570},
    {"Command6", "Frame2", 75, 4395, 570, 570},
    {"Command5", "Frame2", 75, 5025, 570, 570},
    {"Command4", "Frame2", 75, 5655, 570, 570},
    {"hel", "centralwidget", 795, 45, 4245, 255},
    {"Frame1", "centralwidget", 795, 315, 4245, 645},
    {"Text3", "Frame1", 105, 210, 4035, 345},
    {"fxte", "centralwidget", 5235, -30, 5955, 1020},
    {"fx2", "centralwidget", 5235, -30, 5955, 1020},
    {"fx3", "centralwidget", 5235, -30, 5955, 1020},
    {"Label9", "fxte", 105, 450, 945, 240},
    {"CSFontPickCtl1", "fxte", 1050, 405, 1905, 300},
    {"cor", "fxte", 3315, 405, 270, 315},
    {"sot", "fxte", 3780, 405, 270, 315},
    {"Butt1", "fxte", 4320, 270, 600, 600},
    {"ombr", "fxte", 5085, 270, 600, 600},
    {"hscroll1", "fx2", 135, 360, 1710, 255},
    {"Label8", "fx2", 510, 630, 1050, 240},
    {"hScroll3", "fx2", 2175, 360, 1710, 255},
    {"Label1", "fx2", 2445, 630, 1215, 240},
    {"angle", "fx2", 4155, 360, 1710, 255},
    {"grad", "fx2", 4455, 630, 1230, 210},
    {"Label2", "fx3", 675, 300, 1140, 240},
    {"cordim", "fx3", 405, 510, 1710, 270},
    {"But2", "fx3", 2910, 255, 600, 600},
    {"cornice", "fx3", 3975, 210, 1215, 615},
    {"hscroll2", "centralwidget", 1095, 1035, 8220, 270},
    {"vscroll1", "centralwidget", 780, 1365, 255, 6060},
    {"Image1", "centralwidget", 1095, 1380, 2115, 2025},
    {"prog", "centralwidget", 0, 8160, 15240, 285},
};

// Converts the pixel value to twips and allows a difference of at most 15 twips. For Frame2's 705
// twips, widths of 46, 47 and 48 px (690, 705, 720) pass, and 49 px (735) fails.
void expectNear(int actual, int twips, const char *what)
{
    EXPECT_LE(std::abs(actual * 15 - twips), 15)
        << what << ": " << actual << " px vs " << twips << " twips";
}

} // namespace

TEST_F(Form1Fixture, EveryControlHasItsPlaceAndSize)
{
    // Before the first show, so that the resize rule has not moved anything.
    make();
    for (const Place &p : Form1Places) {
        SCOPED_TRACE(p.name);
        // findChild searches the whole tree, so widgets inside frames and panels are found. The
        // parent check then pins the exact container.
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.container));
        expectNear(w->x(), p.left, "left");
        expectNear(w->y(), p.top, "top");
        expectNear(w->width(), p.width, "width");
        expectNear(w->height(), p.height, "height");
    }
    // The work controls are state, not widgets anyone could show.
    for (const char *hidden : {"Picture1", "Picture2", "Picture5", "Picture6", "Text2", "ombra",
                               "File1", "xx", "yy", "orx", "ory", "corcol"})
        EXPECT_EQ(form->findChild<QWidget *>(QString::fromLatin1(hidden)), nullptr) << hidden;
}

TEST_F(Form1Fixture, ClientAreaFollowsTheDockedProgressBar)
{
    make();
    // After the show and one event pass, the central widget must have exactly the size the other
    // tests pass to showInner.
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(ui().centralwidget->size(), QSize(1016, 563));
}

TEST_F(Form1Fixture, CaptionsTooltipsAndRanges)
{
    make();
    const Ui::Form1 &c = ui();
    const std::pair<QWidget *, const char *> tips[] = {
        {c.CommandButton1, "Carica singola immagine"},
        {c.CommandButton2, "Salva immagine firmata"},
        {c.CommandButton3, "Firma un'intera cartella"},
        {c.Command3, "Modifica firma"},
        {c.Command2, "Effetti sul testo"},
        {c.Command1, "Cornice"},
        {c.Command6, "Aiuto"},
        {c.Command5, "Informazioni"},
        {c.Command4, "Esci"},
        {c.cor, "Corsivo"},
        {c.sot, "Sottolineato"},
        {c.Butt1, "Colore testo"},
        {c.ombr, "Effetto ombra"},
        {c.But2, "Colore cornice"},
        {c.CSFontPickCtl1, "Puoi usare le frecce di direzione Su/Giù per scorrere i caratteri"},
    };
    for (const auto &[widget, tip] : tips)
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(tip)) << widget->objectName().toStdString();
    // These buttons must carry an icon.
    for (QPushButton *b : {c.CommandButton1, c.Command4, c.Butt1, c.ombr, c.But2})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();

    EXPECT_EQ(c.fxte->title(), QStringLiteral("Modifica firma"));
    EXPECT_EQ(c.fx2->title(), QStringLiteral("Effetti sul testo"));
    EXPECT_EQ(c.fx3->title(), QStringLiteral("Cornice"));
    EXPECT_EQ(c.cornice->text(), QStringLiteral("Applica cornice"));
    EXPECT_TRUE(c.cor->isCheckable() && c.sot->isCheckable() && c.cornice->isCheckable());
    // The signature text is limited to 36 characters.
    EXPECT_EQ(c.Text3->maxLength(), 36);

    // Expected minimum, maximum, initial value, single step and page step for one effect bar.
    struct Bar
    {
        QScrollBar *bar;
        int min, max, value, small, large;
    };
    // For example, hScroll3 runs 0 to 255 and starts at the top, while cordim runs 1 to 50, starts
    // at 20 and moves by 1 for both steps.
    for (const Bar &b : {Bar{c.hscroll1, 24, 200, 24, 1, 5}, Bar{c.hScroll3, 0, 255, 255, 2, 5},
                         Bar{c.angle, 0, 360, 0, 1, 5}, Bar{c.cordim, 1, 50, 20, 1, 1}}) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(b.bar->minimum(), b.min);
        EXPECT_EQ(b.bar->maximum(), b.max);
        EXPECT_EQ(b.bar->value(), b.value);
        EXPECT_EQ(b.bar->singleStep(), b.small);
        EXPECT_EQ(b.bar->pageStep(), b.large);
    }
    // For hscroll2 and vscroll1 only the page step and vscroll1's orientation are checked, not
    // their ranges.
    EXPECT_EQ(c.hscroll2->pageStep(), 30);
    EXPECT_EQ(c.vscroll1->pageStep(), 30);
    EXPECT_EQ(c.vscroll1->orientation(), Qt::Vertical);
}

TEST_F(Form1Fixture, MenuBarItemsShortcutsAndStates)
{
    make();
    const Ui::Form1 &c = ui();
    // One menu action with its exact text and shortcut. An empty key stands for no shortcut, since
    // QKeySequence built from an empty string is empty.
    struct Item
    {
        QAction *action;
        const char *text;
        const char *key;
    };
    // The comparison is exact, so file3's space after the apostrophe and file4's row of
    // underscores must match as written.
    const Item items[] = {
        {c.file1, "Apri un'immagine", "F2"},
        {c.file2, "Salva immagine firmata", "F3"},
        {c.file3, "Firma un' intera cartella", "F4"},
        {c.file4, "___________________", ""},
        {c.file5, "Esci", "F12"},
        {c.visual1, "Anteprima", "F5"},
        {c.modi1, "Cambia colore", ""},
        {c.modi2, "Ombra", ""},
        {c.modi3, "Cornice", ""},
        {c.modi4, "Colore cornice", ""},
        {c.he1, "Aiuto", "F1"},
        {c.he2, "Informazioni", ""},
        {c.he3, "Controlla aggiornamenti", ""},
    };
    for (const Item &i : items) {
        EXPECT_EQ(i.action->text(), QString::fromUtf8(i.text));
        EXPECT_EQ(i.action->shortcut(), QKeySequence(QString::fromLatin1(i.key))) << i.text;
    }
    const QList<QAction *> menus = c.menubar->actions();
    // Four top-level menus in this order. fileop counts five actions including file4, and mod
    // counts four.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Visualizza"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Modifica"));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("Aiuto"));
    EXPECT_EQ(c.fileop->actions().size(), 5);
    EXPECT_EQ(c.mod->actions().size(), 4);
    // file4 is never selectable, and modi2 starts checked.
    EXPECT_FALSE(c.file4->isEnabled());
    EXPECT_TRUE(c.modi2->isChecked());
}
