// Writes stempra(1) at build time, from the options the program declares.
#include "cli/ManPage.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manpage OUTPUT\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QByteArray text = ManPage::text().toUtf8();
    return file.write(text) == text.size() ? 0 : 1;
}
