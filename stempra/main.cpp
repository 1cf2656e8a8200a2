#include "cli/CommandLine.h"
#include "cli/CommandLineOptions.h"
#include "windows/MainWindow.h"
#include "platform/KovalinHost.h"
#include "platform/QtDialogs.h"
#include "platform/QtSoundPlayer.h"
#include "platform/QtTranslation.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

#include <cstdio>

// The main window can't be built without its progress bar: say what is
// missing and where it was looked for, and end with a failure code.
static int refuseToStart(Dialogs &dialogs, const QString &message)
{
    std::fprintf(stderr, "stempra: %s\n", message.toLocal8Bit().constData());
    // On a headless platform nobody could press OK; the box would never close.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        dialogs.message(nullptr, Dialogs::Icon::Error, message);
    return 1;
}

// The program and Qt's own dialogs speak the user's language in the window
// and on the command line alike: this runs as soon as either creates its
// application.
static void translate()
{
    installTranslations(programLanguage());
}
Q_COREAPP_STARTUP_FUNCTION(translate)

int main(int argc, char **argv)
{
    if (CommandLine::requested(argc, argv))
        return CommandLine::exec(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stempra"));
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(STEMPRA_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stempra.png")));
    QSettings settings(QStringLiteral("stempra"), QStringLiteral("stempra"));
    QtDialogs dialogs(&settings);
    QtSoundPlayer sounds;
    if (const QString missing = KovalinHost::checkLibrary(); !missing.isEmpty())
        return refuseToStart(dialogs, missing);
    MainWindow window(&dialogs, &sounds, &settings);
    if (const QString failed = window.progressBarError(); !failed.isEmpty())
        return refuseToStart(dialogs, failed);
    window.fitToScreen();
    window.show();
    // Once the window manager has framed the window its real size is known.
    QTimer::singleShot(300, &window, &MainWindow::fitToScreen);
    // "stempra photo.jpg": the photo is open when the window comes up.
    if (const QString file = CommandLineOptions::windowFile(QApplication::arguments().mid(1));
        !file.isEmpty())
        window.openPath(file);
    return app.exec();
}
