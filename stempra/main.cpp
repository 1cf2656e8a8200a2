#include "Form1.h"
#include "platform/QtDialogs.h"
#include "platform/QtSoundPlayer.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char **argv)
{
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
