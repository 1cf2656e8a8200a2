#include "platform/QtTranslation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

struct LocaleCase {
    std::vector<std::pair<const char *, const char *>> variables;
    ProgramLanguage expected;
};

// Names the case by its variables, so that test names stay the same.
void PrintTo(const LocaleCase &c, std::ostream *out)
{
    if (c.variables.empty())
        *out << "nothing set";
    for (const auto &[name, value] : c.variables)
        *out << name << '=' << value << ' ';
}

class ProgramLanguageTest : public ::testing::TestWithParam<LocaleCase>
{
};

} // namespace

TEST_P(ProgramLanguageTest, FollowsTheLocaleForMessages)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : GetParam().variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    EXPECT_EQ(programLanguage(environment), GetParam().expected);
}

constexpr auto It = ProgramLanguage::Italian;
constexpr auto En = ProgramLanguage::English;

INSTANTIATE_TEST_SUITE_P(
    Locales, ProgramLanguageTest,
    ::testing::Values(
        LocaleCase{{}, It}, LocaleCase{{{"LANG", "C"}}, It}, LocaleCase{{{"LANG", "C.UTF-8"}}, It},
        LocaleCase{{{"LANG", "POSIX"}}, It}, LocaleCase{{{"LANG", "it_IT.UTF-8"}}, It},
        LocaleCase{{{"LANG", "de_DE.UTF-8"}}, It}, LocaleCase{{{"LANG", "en_US.UTF-8"}}, En},
        LocaleCase{{{"LANG", "en_GB@euro"}}, En}, LocaleCase{{{"LANG", "en"}}, En},
        // Only the language counts, not a name that begins like it.
        LocaleCase{{{"LANG", "eo.UTF-8"}}, It},
        // LC_ALL overrides LC_MESSAGES, which overrides LANG; an empty one is unset.
        LocaleCase{{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, It},
        LocaleCase{{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, En},
        LocaleCase{{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, It},
        LocaleCase{{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, En}));
