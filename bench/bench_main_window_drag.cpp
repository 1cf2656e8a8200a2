// Dragging a signature slider on a 24-megapixel picture: every step runs the
// real handler, recomposes and refreshes the preview. The baselines in the
// same run are what a naive refresh would cost: scaling the whole signed
// picture into the preview once per step.
#include "../tests/common/StandIns.h"
#include "windows/MainWindow.h"
#include "windows/SignatureDesignControls.h"
#include "render/PreviewScaler.h"
#include "ui_MainWindow.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Window
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingSoundPlayer sounds;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<MainWindow> form;

    Window()
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                            QSettings::IniFormat);
        store->setValue(QStringLiteral("sett/tip"), QStringLiteral("1"));
        const QString path = dir.filePath(QStringLiteral("24mp.jpg"));
        benchPhoto(6000, 4000).save(path, "JPEG", 90);
        form = std::make_unique<MainWindow>(&dialogs, &sounds, store.get());
        form->show();
        form->resize(1016, 563 + form->menuBar()->height());
        QApplication::processEvents();
        dialogs.openAnswers.enqueue(path);
        form->openPicture();
        QApplication::processEvents();
        Ui::MainWindow &c = *form->controls();
        c.sizeScrollBar->setValue(80);
        c.positionXScrollBar->setValue(2500);
        c.positionYScrollBar->setValue(2000);
        c.opacityScrollBar->setValue(180);
    }
};

Window &window()
{
    static Window w;
    return w;
}

// One drag step on bar, back and forth over a span, painted as the user sees it.
void drag(benchmark::State &state, QScrollBar *(*pick)(Ui::MainWindow &), int span, int step)
{
    Window &w = window();
    Ui::MainWindow &c = *w.form->controls();
    QScrollBar *bar = pick(c);
    const int start = bar->value();
    int offset = 0, dir = step;
    for (auto _ : state) {
        offset += dir;
        if (offset >= span || offset <= 0)
            dir = -dir;
        bar->setValue(start + offset);
        c.previewLabel->repaint();
    }
    bar->setValue(start);
    if (w.form->signedPicture().size() != QSize(6000, 4000))
        state.SkipWithError("the 24 MP picture did not load");
}

void BM_DragAngle(benchmark::State &state)
{
    drag(
        state, [](Ui::MainWindow &c) { return c.rotationScrollBar; }, 90, 1);
}

void BM_DragTransparency(benchmark::State &state)
{
    drag(
        state, [](Ui::MainWindow &c) { return c.opacityScrollBar; }, 60, 2);
}

void BM_DragPositionX(benchmark::State &state)
{
    drag(
        state, [](Ui::MainWindow &c) { return c.positionXScrollBar; }, 300, 5);
}

void BM_DragSize(benchmark::State &state)
{
    drag(
        state, [](Ui::MainWindow &c) { return c.sizeScrollBar; }, 40, 1);
}

// The same drags with a logo beside the text: a soft-edged PNG at 10% of
// the short side, scaled once and then only placed at every step.
void withLogo(benchmark::State &state, QScrollBar *(*pick)(Ui::MainWindow &), int span, int step)
{
    Window &w = window();
    const QString path = w.dir.filePath(QStringLiteral("logo.png"));
    if (!QFile::exists(path)) {
        QImage logo(400, 300, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 40, 40, 220));
        p.drawEllipse(10, 10, 380, 280);
        p.end();
        logo.save(path, "PNG");
    }
    if (!w.form->design()->setLogo(path)) {
        state.SkipWithError("the logo did not load");
        return;
    }
    drag(state, pick, span, step);
}

void BM_DragPositionXWithLogo(benchmark::State &state)
{
    withLogo(
        state, [](Ui::MainWindow &c) { return c.positionXScrollBar; }, 300, 5);
}

void BM_DragAngleWithLogo(benchmark::State &state)
{
    withLogo(
        state, [](Ui::MainWindow &c) { return c.rotationScrollBar; }, 90, 1);
}

// Baseline: the whole signed picture scaled into the preview, as a refresh
// that ignored the changed rectangle would do on every step.
void BM_BaselineWholeRescale(benchmark::State &state)
{
    Window &w = window();
    QImage preview(w.form->controls()->previewLabel->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        PreviewScaler::scaleAll(w.form->signedPicture(), preview);
        benchmark::DoNotOptimize(preview.constBits());
    }
}

// Baseline: Qt's smooth scaling of the whole picture, the obvious alternative.
void BM_BaselineQtSmoothScale(benchmark::State &state)
{
    Window &w = window();
    const QSize size = w.form->controls()->previewLabel->size();
    for (auto _ : state) {
        QImage preview =
            w.form->signedPicture().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(preview.constBits());
    }
}

} // namespace

BENCHMARK(BM_DragAngle)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_DragTransparency)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_DragPositionX)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_DragSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_DragPositionXWithLogo)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_DragAngleWithLogo)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_BaselineWholeRescale)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_BaselineQtSmoothScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
