/*
 * Checks the AboutBox window opened over the main window: its fixed size and control positions,
 * the release notes and thanks texts line by line, and how it treats the main window. Showing the
 * box hides the main window. Closing it, pressing Escape or deleting it brings the main window
 * back shown and enabled, and a close deletes the box. Deletion is detected through QPointer after
 * deferred deletions are flushed.
 */
#include "windows/AboutBox.h"
#include "ui_AboutBox.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

TEST(AboutBox, LayoutAndTexts)
{
    QMainWindow main;
    auto *box = new AboutBox(&main);
    EXPECT_EQ(box->size(), QSize(397, 393)); // 5955 x 5895 twips
    const Ui::AboutBox &c = *box->controls();
    struct Place
    {
        QWidget *w;
        int l, t, wd, h;
    };
    for (const Place &p :
         {Place{c.whatsNewLabel, 30, 60, 5880, 375}, Place{c.whatsNewText, 180, 510, 5580, 2505},
          Place{c.thanksText, 180, 3150, 5580, 2370},
          Place{c.shownOnceLabel, 45, 5595, 5850, 300}}) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        // Positions are given in twips; pixels times 15 converts at 96 dpi, and a tolerance of 15
        // twips allows one pixel of rounding. For example, whatsNewText at left 180 twips must sit
        // at x = 12.
        EXPECT_LE(std::abs(p.w->x() * 15 - p.l), 15);
        EXPECT_LE(std::abs(p.w->y() * 15 - p.t), 15);
        EXPECT_LE(std::abs(p.w->width() * 15 - p.wd), 15);
        EXPECT_LE(std::abs(p.w->height() * 15 - p.h), 15);
    }
    EXPECT_EQ(c.whatsNewLabel->text(), QStringLiteral("Novità della versione 3.0:"));
    EXPECT_EQ(c.shownOnceLabel->text(), QStringLiteral("Questo messaggio non apparirà più."));
    EXPECT_TRUE(c.whatsNewText->isReadOnly());
    EXPECT_TRUE(c.thanksText->isReadOnly());
    const QStringList notes = c.whatsNewText->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(notes.size(), 9);
    EXPECT_EQ(notes[0], QStringLiteral("Interfaccia migliorata:"));
    EXPECT_EQ(notes[1], QString());
    EXPECT_EQ(notes[8], QStringLiteral("Risolti \"Bugs\" delle barre di scorrimento"));
    const QStringList thanks = c.thanksText->toPlainText().split(QLatin1Char('\n'));
    // The thanks header is centred with leading spaces: 40 before the title, 41 before its 29-dash
    // underline.
    EXPECT_EQ(thanks[0], QString(40, QLatin1Char(' ')) + QStringLiteral("VOGLIO RINGRAZIARE"));
    EXPECT_EQ(thanks[1], QString(41, QLatin1Char(' ')) + QString(29, QLatin1Char('-')));
    EXPECT_TRUE(box->windowTitle().startsWith(QStringLiteral("Stempra 3")));
    delete box;
}

TEST(AboutBox, StandsInForTheMainWindowWhileOpen)
{
    QMainWindow main;
    main.show();
    QPointer<AboutBox> box = new AboutBox(&main);
    box->show();
    EXPECT_FALSE(main.isVisible());
    // The test disables the main window itself, to show that closing the box re-enables it as well
    // as showing it again.
    main.setEnabled(false);
    box->close();
    QApplication::processEvents();
    // processEvents does not run DeferredDelete events, so they are sent explicitly before
    // checking that the close deleted the box.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()); // unloaded when closed
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isEnabled());
}

TEST(AboutBox, StaysUsableWhileTheViewerHoldsTheMainWindowDisabled)
{
    // At the first start the zoom viewer may open with it.
    QMainWindow main;
    main.show();
    QPointer<AboutBox> box = new AboutBox(&main);
    box->show();
    main.setEnabled(false);
    // The box keeps accepting input even though its parent main window is disabled.
    EXPECT_TRUE(box->isEnabled());
}

TEST(AboutBox, DiscardingItNeverLeavesTheMainWindowDisabled)
{
    QMainWindow main;
    auto *box = new AboutBox(&main);
    main.setEnabled(false);
    // Deleting the box without closing it must also re-enable the main window.
    delete box;
    EXPECT_TRUE(main.isEnabled());
}

TEST(AboutBox, ReleaseNotesAndThanksLineByLine)
{
    QMainWindow main;
    auto *box = new AboutBox(&main);
    const Ui::AboutBox &c = *box->controls();
    const QStringList notes = {
        QStringLiteral("Interfaccia migliorata:"),
        QString(),
        QStringLiteral("Ora è possibile ingrandire la finestra principale."),
        QStringLiteral("Anteprima a tutto schermo e più efficace."),
        QStringLiteral("Toolbar laterale più piccola, maggiore visibilità."),
        QStringLiteral("Livello di trasparenza del testo regolabile."),
        QStringLiteral("Dimensione massima testo aumentata."),
        QStringLiteral("Algoritmo di rotazione testo migliorato"),
        QStringLiteral("Risolti \"Bugs\" delle barre di scorrimento"),
        QString(), // the last line ends with a line break too
    };
    // split yields a final empty string because the last line ends with a line break.
    EXPECT_EQ(c.whatsNewText->toPlainText().split(QLatin1Char('\n')), notes);

    const QStringList thanks = c.thanksText->toPlainText().split(QLatin1Char('\n'));
    // Eleven lines: header, underline, blank, five thank-you lines (3 to 7), blank, a bracketed
    // line mentioning "provato", and the empty tail after the final line break.
    ASSERT_EQ(thanks.size(), 11);
    EXPECT_EQ(thanks[2], QString());
    // Five thank-you lines: a name in brackets, then the reason.
    const QRegularExpression thankYou(QStringLiteral("^\\[[^\\]]+\\] \\S.*$"));
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(thankYou.match(thanks[i]).hasMatch()) << thanks[i].toStdString();
    EXPECT_EQ(thanks[8], QString());
    EXPECT_TRUE(thanks[9].startsWith(QLatin1Char('[')) && thanks[9].endsWith(QLatin1Char(']')))
        << thanks[9].toStdString();
    EXPECT_TRUE(thanks[9].contains(QStringLiteral("provato")));
    EXPECT_EQ(thanks[10], QString());

    // Every line must fit the box, which neither wraps nor scrolls sideways.
    box->show();
    // The box is shown and events processed so the viewport has its laid-out width before each
    // line's width is measured against it.
    QApplication::processEvents();
    const QFontMetrics metrics(c.thanksText->font());
    for (const QString &line : thanks)
        EXPECT_LT(metrics.horizontalAdvance(line), c.thanksText->viewport()->width())
            << line.toStdString();
    delete box;
}

TEST(AboutBox, EscapeClosesItAndBringsTheMainWindowBack)
{
    QMainWindow main;
    main.show();
    QPointer<AboutBox> box = new AboutBox(&main);
    box->show();
    box->activateWindow();
    // Waiting until the box is the active window makes sure the key click reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    // Where the focus starts: in the texts.
    QTest::keyClick(box->controls()->whatsNewText, Qt::Key_Escape);
    // Escape closes the box through a deferred deletion, which is flushed here before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(main.isVisible());
}
