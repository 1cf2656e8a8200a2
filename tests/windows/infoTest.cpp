/*
 * Checks the info window as the user sees it and how it stands in for the main window. The layout
 * test converts each control's pixel geometry to twips and compares it with the design's twip
 * values. The texts and the read-only state of both text boxes are checked as well. The other
 * tests check that showing the box hides the main window, and that closing or deleting the box
 * gives the main window back visible and enabled.
 */
#include "info.h"
#include "ui_info.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <gtest/gtest.h>

TEST(info, LayoutAndTexts)
{
    QMainWindow main;
    auto *box = new info(&main);
    EXPECT_EQ(box->size(), QSize(397, 393)); // 5955 x 5895 twips
    const Ui::info &c = *box->controls();
    struct Place
    {
        QWidget *w;
        int l, t, wd, h;
    };
    for (const Place &p :
         {Place{c.Label1, 30, 60, 5880, 375}, Place{c.Text1, 180, 510, 5580, 2505},
          Place{c.Text2, 180, 3150, 5580, 2370}, Place{c.Label2, 45, 5595, 5850, 300}}) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        // At 15 twips per pixel, a tolerance of 15 allows one pixel of rounding. For example,
        // Text1's left of 180 twips is 12 pixels.
        EXPECT_LE(std::abs(p.w->x() * 15 - p.l), 15);
        EXPECT_LE(std::abs(p.w->y() * 15 - p.t), 15);
        EXPECT_LE(std::abs(p.w->width() * 15 - p.wd), 15);
        EXPECT_LE(std::abs(p.w->height() * 15 - p.h), 15);
    }
    EXPECT_EQ(c.Label1->text(), QStringLiteral("Novità della versione 3.0:"));
    EXPECT_EQ(c.Label2->text(), QStringLiteral("Questo messaggio non apparirà più."));
    EXPECT_TRUE(c.Text1->isReadOnly());
    EXPECT_TRUE(c.Text2->isReadOnly());
    const QStringList notes = c.Text1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(notes.size(), 9);
    EXPECT_EQ(notes[0], QStringLiteral("Interfaccia migliorata:"));
    EXPECT_EQ(notes[1], QString());
    EXPECT_EQ(notes[8], QStringLiteral("Risolti \"Bugs\" delle barre di scorrimento"));
    const QStringList thanks = c.Text2->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(thanks[0], QString(40, QLatin1Char(' ')) + QStringLiteral("VOGLIO RINGRAZIARE"));
    EXPECT_EQ(thanks[1], QString(41, QLatin1Char(' ')) + QString(29, QLatin1Char('-')));
    EXPECT_TRUE(box->windowTitle().startsWith(QStringLiteral("Stempra 3")));
    delete box;
}

TEST(info, StandsInForTheMainWindowWhileOpen)
{
    QMainWindow main;
    main.show();
    QPointer<info> box = new info(&main);
    box->show();
    EXPECT_FALSE(main.isVisible());
    // The main window is disabled by hand so that the later check proves that closing re-enables
    // it.
    main.setEnabled(false);
    box->close();
    QApplication::processEvents();
    // Closing only posts the deletion, so it is flushed here before the QPointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()); // unloaded when closed
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isEnabled());
}

TEST(info, DiscardingItNeverLeavesTheMainWindowDisabled)
{
    QMainWindow main;
    auto *box = new info(&main);
    main.setEnabled(false);
    delete box;
    EXPECT_TRUE(main.isEnabled());
}
