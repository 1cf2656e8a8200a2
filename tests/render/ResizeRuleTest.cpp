/*
 * Checks that ResizeRule::parse reads three forms: a long-edge length, a width-by-height box with
 * either case of x, and a percentage with a comma decimal. It checks that outputSize keeps the
 * aspect ratio, rounds halves up and never enlarges or empties the picture. Malformed or
 * out-of-range text must be refused.
 */
#include "render/ResizeRule.h"

#include <gtest/gtest.h>

TEST(ResizeRule, ReadsEachFormAndNeverEnlarges)
{
    struct Case
    {
        const char *text;
        QSize source;
        QSize expected; // worked out by hand
    };
    // For 1080x1080 on 3000x4000 the height binds: 3000 * 1080 / 4000 = 810. For 1 on 6000x10 the
    // short side would round to zero but is held at 1.
    const Case cases[] = {
        {"2048", {6000, 4000}, {2048, 1365}},     // 4000 * 2048 / 6000 = 1365.33
        {"2048", {4000, 6000}, {1365, 2048}},     // the long edge is the height
        {"1080x1080", {6000, 4000}, {1080, 720}}, // the width binds
        {"1080X1080", {3000, 4000}, {810, 1080}}, // the height binds
        {"50%", {641, 480}, {321, 240}},          // 320.5 rounds up
        {"12,5%", {800, 600}, {100, 75}},
        {"8000", {6000, 4000}, {6000, 4000}}, // never larger
        {"100%", {6000, 4000}, {6000, 4000}},
        {"1", {6000, 10}, {1, 1}}, // never empty
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ResizeRule> rule = ResizeRule::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->outputSize(c.source), c.expected);
        // text() must give a string that parses back to an equal rule, so a rule survives being
        // stored as text.
        EXPECT_EQ(ResizeRule::parse(rule->text()), rule) << "text() reads back";
    }
}

TEST(ResizeRule, RefusesWhatIsNotASize)
{
    // Refused here: empty text, zero or negative sizes, a box missing one side, 0% and 150%,
    // 99999, and a trailing unit or extra sign.
    for (const char *text : {"", "0", "-5", "abc", "20x", "x20", "0x100", "0%", "150%", "99999",
                             "2048px", "10%%"})
        EXPECT_FALSE(ResizeRule::parse(QString::fromLatin1(text))) << text;
}
