#pragma once

// What the fuzz targets share: the budget, the way a broken promise is
// reported, and a quiet Qt.

#include "photo/PictureLoader.h"

#include <QGuiApplication>

#include <cstdlib>

namespace Fuzz {

// Smaller than the program's budget so that each run stays quick; the code
// that enforces it is the same.
inline constexpr qint64 PixelBudget = 2'000'000;

inline void check(bool condition)
{
    if (!condition)
        std::abort(); // a broken promise of the reader is a finding too
}

// What the loader promises of any result.
inline void checkResult(const PictureLoader::Result &r)
{
    if (!r.ok()) {
        check(r.image.isNull());
        return;
    }
    check(!r.image.isNull());
    check(r.image.format() == QImage::Format_RGB32);
    check(qint64(r.image.width()) * r.image.height() <= PixelBudget);
    check(r.orientation.tag() >= 1 && r.orientation.tag() <= 8);
}

// Qt offscreen, with the image readers' complaints about broken files
// silenced: they would drown the fuzzer's own report.
inline void startQt(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
}

} // namespace Fuzz
