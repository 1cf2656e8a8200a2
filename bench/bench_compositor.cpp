// Recomposing after one setting change must cost what the signature covers,
// not what the picture holds: compare 24 MP with 1 MP in the same run.
#include "render/Compositor.h"
#include "render/PictureFrame.h"

#include "BenchSupport.h"
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// The sizes measured: 24, 12 and 1 megapixels, each made once.
const QImage &picture(int width, int height)
{
    static QImage big = benchPhoto(6000, 4000);
    static QImage small = benchPhoto(1000, 1000);
    static QImage twelve = benchPhoto(4000, 3000);
    const QImage &chosen = width == 6000 ? big : width == 4000 ? twelve : small;
    Q_ASSERT(chosen.height() == height);
    Q_UNUSED(height);
    return chosen;
}

SignatureSettings typical(const QImage &img)
{
    SignatureSettings s;
    s.text = QStringLiteral("www.stempra.example");
    s.glyphHeight = 60;
    s.pointSize = 60;
    s.posX = img.width() / 2 - 300;
    s.posY = img.height() / 2;
    s.opacity = 200;
    return s;
}

// A drag of the position bar: every iteration moves the text by one pixel.
void BM_MoveAndRecompose(benchmark::State &state)
{
    const QImage &img = picture(int(state.range(0)), int(state.range(1)));
    Compositor c;
    c.setClean(img);
    SignatureSettings s = typical(img);
    c.render(s);
    int step = 0;
    for (auto _ : state) {
        s.posX += (++step & 1) ? 1 : -1;
        benchmark::DoNotOptimize(c.render(s));
    }
}
BENCHMARK(BM_MoveAndRecompose)->Args({1000, 1000})->Args({6000, 4000})->UseRealTime();

// A drag of the angle bar, the largest rectangles a signature makes.
void BM_TurnAndRecompose(benchmark::State &state)
{
    const QImage &img = picture(int(state.range(0)), int(state.range(1)));
    Compositor c;
    c.setClean(img);
    SignatureSettings s = typical(img);
    s.posX = img.width() / 2;
    s.rotation = 30;
    c.render(s);
    int step = 0;
    for (auto _ : state) {
        s.rotation = (++step & 1) ? 31 : 30;
        benchmark::DoNotOptimize(c.render(s));
    }
}
BENCHMARK(BM_TurnAndRecompose)->Args({1000, 1000})->Args({6000, 4000})->UseRealTime();

// A drag of the size bar from end to end: every step meets a new font size.
void BM_ResizeAndRecompose(benchmark::State &state)
{
    const QImage &img = picture(int(state.range(0)), int(state.range(1)));
    Compositor c;
    c.setClean(img);
    SignatureSettings s = typical(img);
    // A text that stays whole inside the small picture at every size, so
    // that both sizes draw the same signature.
    s.text = QStringLiteral("Stempra");
    s.posX = 100;
    s.posY = img.height() / 2 - 100;
    c.render(s);
    int height = 24;
    for (auto _ : state) {
        height = height == 200 ? 24 : height + 1;
        s.glyphHeight = height;
        s.pointSize = height;
        benchmark::DoNotOptimize(c.render(s));
    }
}
BENCHMARK(BM_ResizeAndRecompose)->Args({1000, 1000})->Args({6000, 4000})->UseRealTime();

// From scratch: one copy of the whole picture plus the signature.
void BM_ComposeFromScratch(benchmark::State &state)
{
    const QImage &img = picture(int(state.range(0)), int(state.range(1)));
    const SignatureSettings s = typical(img);
    for (auto _ : state)
        benchmark::DoNotOptimize(composeSignature(img, s));
}
BENCHMARK(BM_ComposeFromScratch)->Args({6000, 4000})->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline for the one above: copying the picture alone.
void BM_CopyPicture(benchmark::State &state)
{
    const QImage &img = picture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(img.copy());
}
BENCHMARK(BM_CopyPicture)->Args({6000, 4000})->UseRealTime()->Unit(benchmark::kMillisecond);

// Batch signing frames each picture into a canvas the worker keeps.
void BM_Frame12MP(benchmark::State &state)
{
    const QImage &img = picture(4000, 3000);
    QImage canvas;
    framePicture(img, 20, Qt::white, canvas); // the worker's canvas exists already
    for (auto _ : state) {
        framePicture(img, 20, Qt::white, canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_Frame12MP)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline for the one above: Qt's own smooth scaling to the same size.
void BM_QtSmoothScale12MP(benchmark::State &state)
{
    const QImage &img = picture(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            img.scaled(3980, 2980, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
BENCHMARK(BM_QtSmoothScale12MP)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
