#include "MainWindowFixture.h"

#include "platform/QtTranslation.h"

namespace {

// The window built after the translations for environment are loaded;
// the window's own menus give its language away.
class MainWindowLanguageTest : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        installTranslations(ProgramLanguage::Italian);
    }

    QStringList menuTitles(const char *lang)
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        installTranslations(programLanguage(environment));
        make();
        QStringList texts{ui().menuFile->title(), ui().menuView->title(), ui().menuEdit->title(),
                          ui().menuHelp->title(), ui().actionOpen->text()};
        // The access keys are marked in the language shown.
        return texts.replaceInStrings(QStringLiteral("&"), QString());
    }
};

} // namespace

TEST_F(MainWindowLanguageTest, MenusAreEnglishUnderAnEnglishLocale)
{
    EXPECT_EQ(menuTitles("en_US.UTF-8"),
              (QStringList{"File", "View", "Edit", "Help", "Open picture..."}));
}

TEST_F(MainWindowLanguageTest, MenusStayItalianUnderTheCLocale)
{
    EXPECT_EQ(menuTitles("C"),
              (QStringList{"File", "Visualizza", "Modifica", "Aiuto", "Apri un'immagine"}));
}
