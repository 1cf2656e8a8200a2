// Writes the HEIF fuzz target's seed into the folder given: the tests'
// phone-like portrait HEIC, with its EXIF, XMP and Display P3 profile.

#include "HeifSample.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_heif_seed FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const HeifSample::Made made = HeifSample::iphoneLike();
    if (made.bytes.isEmpty() || !QDir().mkpath(folder.path()) ||
        !HeifSample::save(made.bytes, folder.filePath(QStringLiteral("phone.heic")))) {
        std::fprintf(stderr, "make_heif_seed: %s\n", qPrintable(made.error));
        return 1;
    }
    return 0;
}
