#include "CommandLine.h"
#include "Form1.h"
#include "platform/QtDialogs.h"
#include "platform/QtSoundPlayer.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char **argv)
{
    if (CommandLine::requested(argc, argv))
        return CommandLine::exec(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stempra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stempra.png")));
    QtDialogs dialogs;
    QtSoundPlayer sounds;
    QSettings settings(QStringLiteral("stempra"), QStringLiteral("stempra"));
    Form1 window(&dialogs, &sounds, &settings);
    window.show();
    return app.exec();
}
