#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <vector>

namespace {

// Ours, so that a second call replaces them rather than stacking on them.
std::vector<QPointer<QTranslator>> installed;

bool install(QCoreApplication *app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(app);
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed.emplace_back(translator);
    return true;
}

} // namespace

ProgramLanguage programLanguage(const QProcessEnvironment &environment)
{
    QString locale;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QString::fromLatin1(variable));
        if (!locale.isEmpty())
            break;
    }
    // "en", "en_GB.UTF-8", "en_US@euro": the language is what comes before
    // the territory, the code set and the modifier.
    const QString language = locale.section(QLatin1Char('_'), 0, 0)
                                 .section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('@'), 0, 0);
    return language == QLatin1String("en") ? ProgramLanguage::English : ProgramLanguage::Italian;
}

bool installTranslations(ProgramLanguage language)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    for (QTranslator *translator : installed)
        delete translator;
    installed.clear();

    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == ProgramLanguage::Italian)
        return install(app, QStringLiteral("qtbase_it"), qtFolder);
    // Qt's texts are English already; its file only adds plural forms.
    install(app, QStringLiteral("qtbase_en"), qtFolder);
    // Built into the program, so that it finds its texts wherever it runs from.
    return install(app, QStringLiteral("stempra_en"), QStringLiteral(":/i18n"));
}
