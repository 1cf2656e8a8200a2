// Writes stempra(1) at build time, from the options the program declares:
// in Italian, the language the texts are written in, or through the
// translation given (a .qm file or resource).
#include "cli/ManPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_manpage OUTPUT [TRANSLATION.qm]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QTranslator translator;
    if (argc == 3) {
        if (!translator.load(QString::fromLocal8Bit(argv[2])) ||
            !QCoreApplication::installTranslator(&translator)) {
            std::fprintf(stderr, "make_manpage: cannot load %s\n", argv[2]);
            return 1;
        }
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QByteArray text = ManPage::text().toUtf8();
    return file.write(text) == text.size() ? 0 : 1;
}
