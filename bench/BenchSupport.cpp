/*
 * Makes repeatable synthetic test pictures and starts the benchmark runner inside a headless Qt
 * application.
 */
#include "BenchSupport.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

QImage benchPhoto(int width, int height, quint32 seed)
{
    QImage img(width, height, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(24) gives 0..23, so the grain lies in -12..11. The same seed replays the
            // same sequence, which makes every picture repeatable.
            const int grain = int(rng.bounded(24)) - 12;
            line[x] = qRgb(qBound(0, x * 255 / width + grain, 255),
                           qBound(0, y * 255 / height + grain, 255),
                           qBound(0, 128 + ((x ^ y) & 63) + grain, 255));
        }
    }
    return img;
}

int runBenchmarks(int argc, char **argv)
{
    // A platform already set in the environment is kept. Otherwise offscreen lets the QApplication
    // start without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Exits with 1 when arguments are left over that the library did not recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
