// Applying and removing the frame in the main window on a 12-megapixel
// picture, against framing the same picture alone. The difference is what
// the window adds: the full recompose and the preview rescale.
// Run with --benchmark_enable_random_interleaving=true on a busy machine.
#include "windows/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/SoundPlayer.h"
#include "render/PictureFrame.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

// Plays nothing, so the window can be driven without sound.
class QuietSounds : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

// Answers the open dialog with one file and everything else like a cancel.
class OneFileDialogs : public Dialogs
{
public:
    QString path;
    // Returns whatever path holds, whatever the caption and filters. One click on the open button
    // therefore loads the prepared photo.
    QString openFile(QWidget *, const QString &, const QString &, const QStringList &,
                     QString *) override
    {
        return path;
    }
    QString saveFile(QWidget *, const QString &) override { return {}; }
    QString chooseFolder(QWidget *, const QString &) override { return {}; }
    QColor chooseColor(QWidget *, QColor[16]) override { return {}; }
    void message(QWidget *, Icon, const QString &) override {}
    bool ask(QWidget *, const QString &) override { return false; }
    Answer askOrCancel(QWidget *, const QString &) override { return Answer::Cancel; }
    bool messageWithAction(QWidget *, Icon, const QString &, const QString &) override
    {
        return false;
    }
    bool runDialog(QDialog *) override { return false; }
};

const QImage &photo()
{
    // Seed 5. The image is made on first use and shared by all three benchmarks.
    static const QImage image = benchPhoto(4000, 3000, 5);
    return image;
}

// The main window holding the 12-megapixel picture, opened the user's way.
struct Window
{
    // dir is declared first, so it exists before store is built from its path. Members are
    // destroyed in reverse order, so it is removed only after the window.
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("stempra.ini")), QSettings::IniFormat};
    OneFileDialogs dialogs;
    QuietSounds sounds;
    std::unique_ptr<MainWindow> form;

    Window()
    {
        store.setValue(QStringLiteral("sett/tip"), QStringLiteral("1"));
        dialogs.path = dir.filePath(QStringLiteral("photo.jpg"));
        // The window gets a JPEG at quality 90, so the benchmarks compare cleanSize with photo's
        // size to tell whether it opened.
        photo().save(dialogs.path, "JPEG", 90);
        form = std::make_unique<MainWindow>(&dialogs, &sounds, &store);
        form->controls()->openButton->click();
    }
};

void BM_FramePictureAlone(benchmark::State &state)
{
    for (auto _ : state) {
        QImage framed = framePicture(photo(), 20, Qt::white);
        benchmark::DoNotOptimize(framed.constBits());
    }
}

void BM_ApplyFrame(benchmark::State &state)
{
    Window w;
    // The benchmark is skipped if the picture did not load or the frame button stays disabled.
    if (w.form->cleanSize() != photo().size() ||
        !w.form->controls()->applyFrameButton->isEnabled()) {
        state.SkipWithError("the picture did not open");
        return;
    }
    QPushButton *cornice = w.form->controls()->applyFrameButton;
    // Only the first click of each pair is timed. The second click of the pair runs while the
    // timer is paused.
    for (auto _ : state) {
        cornice->click();
        state.PauseTiming();
        cornice->click();
        state.ResumeTiming();
    }
}

void BM_RemoveFrame(benchmark::State &state)
{
    Window w;
    if (w.form->cleanSize() != photo().size() ||
        !w.form->controls()->applyFrameButton->isEnabled()) {
        state.SkipWithError("the picture did not open");
        return;
    }
    QPushButton *cornice = w.form->controls()->applyFrameButton;
    // The mirror of BM_ApplyFrame: the first click of each pair is untimed and the second is
    // timed.
    for (auto _ : state) {
        state.PauseTiming();
        cornice->click();
        state.ResumeTiming();
        cornice->click();
    }
}

// All three report wall time in milliseconds, so the window's overhead over framing alone can be
// read directly.
BENCHMARK(BM_FramePictureAlone)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
