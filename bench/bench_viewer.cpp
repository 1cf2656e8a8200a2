// Zoom viewer: cost of one mouse move of a drag, and of building the map.
// Small pictures are the baseline: a drag must not cost more on a large one.

#include "windows/ZoomViewer.h"
#include "platform/SoundPlayer.h"
#include "ui_ZoomViewer.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

class SilentSounds : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

// Megapixels as 3:2 pictures.
QImage pictureOf(int64_t megapixels)
{
    const int h = int(std::sqrt(megapixels * 1e6 / 1.5));
    return benchPhoto(h * 3 / 2, h);
}

void send(QWidget *target, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents();
}

// One drag step: the handler alone (repaint=0), or followed by the repaint of
// the view and map it asks for (repaint=1).
void BM_DragMove(benchmark::State &state)
{
    const QImage picture = pictureOf(state.range(0));
    const bool repaint = state.range(1) != 0;
    QWidget mainWindow;
    SilentSounds sounds;
    auto *viewer = new ZoomViewer(&mainWindow, &sounds, picture);
    viewer->open(picture);
    settle();
    auto *map = viewer->controls()->mapWidget;

    // Grab the outline near its top-left corner, then wiggle: every step
    // moves the picture and both outlines without hitting a clamp.
    send(map, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    send(map, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton);
    bool forth = true;
    for (auto _ : state) {
        const QPointF at = forth ? QPointF(24, 22) : QPointF(20, 20);
        forth = !forth;
        send(map, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        if (repaint)
            QCoreApplication::processEvents();
    }
    send(map, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton, Qt::NoButton);
    state.SetLabel(
        QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()).toStdString());
    delete viewer;
}
BENCHMARK(BM_DragMove)
    ->ArgsProduct({{1, 24}, {0, 1}})
    ->ArgNames({"MP", "repaint"})
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The map as the viewer builds it, against one smooth scale of the whole
// picture (the baseline).
void BM_BuildMap(benchmark::State &state)
{
    const QImage picture = pictureOf(24);
    const bool direct = state.range(0) != 0;
    for (auto _ : state) {
        QImage map = direct
                         ? picture.scaled(117, 102, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         : ZoomViewer::buildMap(picture, {117, 102});
        benchmark::DoNotOptimize(map.constBits());
    }
    state.SetLabel(direct ? "one smooth scale" : "ZoomViewer::buildMap");
}
BENCHMARK(BM_BuildMap)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("direct")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
