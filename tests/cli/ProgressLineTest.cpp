/*
 * Checks that the progress line's rate uses the decimal separator of the installed language.
 * finishedLine draws a finished line for 2 of 2 files, then installs Italian again so that later
 * tests see the same language. Each test keeps only the text after the last "\033[K" erase
 * sequence, which is the line last drawn.
 */
#include "cli/ProgressLine.h"
#include "platform/QtTranslation.h"

#include <QRegularExpression>
#include <QString>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The last line drawn for a finished run of two files, in the language
// whose translations are installed.
QString finishedLine(ProgramLanguage language)
{
    installTranslations(language);
    QString text;
    QTextStream err(&text);
    ProgressLine line(err);
    line.show(2, 2);
    installTranslations(ProgramLanguage::Italian);
    return text;
}

} // namespace

TEST(ProgressLineTest, EnglishRateHasADecimalPoint)
{
    const QString text = finishedLine(ProgramLanguage::English);
    // The rate may carry group separators (commas in English, dots in Italian) before its single
    // decimal digit, and the time left is one word.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Signed 2 of 2 · [\\d,]*\\d\\.\\d pictures/s · \\S+ left$"))
                    .match(text.section(QStringLiteral("\033[K"), -1))
                    .hasMatch())
        << text.toStdString();
}

TEST(ProgressLineTest, ItalianRateKeepsTheDecimalComma)
{
    const QString text = finishedLine(ProgramLanguage::Italian);
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Firmate 2 di 2 · [\\d.]*\\d,\\d immagini/s · \\S+ alla fine$"))
                    .match(text.section(QStringLiteral("\033[K"), -1))
                    .hasMatch())
        << text.toStdString();
}
