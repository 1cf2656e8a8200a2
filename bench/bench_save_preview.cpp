// One quality change of the save-preview dialog on a 12-megapixel picture,
// against TurboJPEG's own encode plus full decode of the same picture.
// Run with --benchmark_enable_random_interleaving=true on a busy machine.
#include "windows/SavePreviewDialog.h"
#include "ui_SavePreviewDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

namespace {

// Smooth shading with grain and some hard edges, roughly what a photograph
// with a signature gives the encoder.
const QImage &photo()
{
    static const QImage image = [] {
        QImage img = benchPhoto(4000, 3000, 11);
        QPainter painter(&img);
        painter.setPen(QPen(Qt::white, 6));
        painter.setFont(QFont(QStringLiteral("Arial"), 120, QFont::Bold));
        painter.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("www.stempra.example"));
        for (int k = 0; k < img.width(); k += 97)
            painter.drawLine(k, 0, img.width() - k, img.height());
        return img;
    }();
    return image;
}

// The same 4:4:4 encode at the same qualities the dialog uses, decoded back
// at full size: what the codec alone costs.
void BM_TurboJpegEncodeDecode(benchmark::State &state)
{
    const QImage &src = photo();
    tjhandle encoder = tjInitCompress();
    tjhandle decoder = tjInitDecompress();
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    QImage out(src.size(), QImage::Format_RGB32);
    int quality = 80;
    for (auto _ : state) {
        quality = quality == 80 ? 81 : 80;
        if (tjCompress2(encoder, src.constBits(), src.width(), int(src.bytesPerLine()),
                        src.height(), TJPF_BGRX, &jpeg, &size, TJSAMP_444, quality, 0) != 0 ||
            tjDecompress2(decoder, jpeg, size, out.bits(), out.width(), int(out.bytesPerLine()),
                          out.height(), TJPF_BGRX, 0) != 0) {
            state.SkipWithError(tjGetErrorStr2(nullptr));
            break;
        }
        benchmark::DoNotOptimize(out.constBits());
    }
    tjFree(jpeg);
    tjDestroy(encoder);
    tjDestroy(decoder);
}

// A change of the slider's value: encode, write "im1.tmp", read it back and
// show it, driven through the real dialog.
void BM_QualityChange(benchmark::State &state)
{
    SavePreviewDialog dialog(nullptr, nullptr, nullptr);
    dialog.openPicture(photo());
    QApplication::processEvents();
    auto *slider = dialog.controls()->qualityScrollBar;
    int quality = 80;
    for (auto _ : state) {
        quality = quality == 80 ? 81 : 80;
        slider->setValue(quality);
        dialog.repaint();
    }
    if (!QFileInfo(dialog.tempFilePath()).size())
        state.SkipWithError("no preview file written");
    dialog.close();
}

// Opening on the picture: the uncompressed preview is one smooth scale of
// the full picture.
void BM_OpenAndClose(benchmark::State &state)
{
    SavePreviewDialog dialog(nullptr, nullptr, nullptr);
    for (auto _ : state) {
        dialog.openPicture(photo());
        dialog.repaint();
        dialog.close();
    }
}

// Steps of a thumb drag: the label only, never the codec.
void BM_ThumbDragStep(benchmark::State &state)
{
    SavePreviewDialog dialog(nullptr, nullptr, nullptr);
    dialog.openPicture(photo());
    QApplication::processEvents();
    auto *slider = dialog.controls()->qualityScrollBar;
    QFile::remove(dialog.tempFilePath());
    slider->setSliderDown(true);
    int position = 50;
    for (auto _ : state) {
        position = position == 50 ? 51 : 50;
        slider->setSliderPosition(position);
        dialog.repaint();
    }
    if (QFileInfo::exists(dialog.tempFilePath()))
        state.SkipWithError("a drag step encoded the picture");
    dialog.close();
}

BENCHMARK(BM_TurboJpegEncodeDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);
BENCHMARK(BM_QualityChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ThumbDragStep)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
