// The floor for batch signing: every picture of a tree decoded and encoded
// again with TurboJPEG (4:4:4, quality 90, as our writer), one thread per
// core, no signature, no checks. Also makes the photo-like pictures the
// batch benchmark runs on.
//
//   bench_jpeg_limit make DIR COUNT WIDTH HEIGHT [FOLDERS]
//   bench_jpeg_limit run SRC OUT [THREADS]     prints the wall time in seconds
#include "BenchSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <thread>
#include <turbojpeg.h>
#include <vector>

namespace {

// True only when the file opens and every byte is written.
bool writeFile(const QString &path, const unsigned char *data, unsigned long size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

int make(const QString &dir, int count, int width, int height, int folders)
{
    // One base photo with seed 7. Each file is a shifted copy of it.
    const QImage base = benchPhoto(width, height, 7);
    tjhandle tj = tjInitCompress();
    for (int i = 0; i < count; ++i) {
        // Shifted copies of one photograph, so that no two files are alike.
        QImage picture(width, height, QImage::Format_RGB32);
        // For i = 1 the shift is 37 columns and 23 rows. The modulo in the copy wraps around the
        // edges, so every pixel of the base appears once.
        const int dx = (i * 37) % width, dy = (i * 23) % height;
        for (int y = 0; y < height; ++y) {
            const auto *from =
                reinterpret_cast<const QRgb *>(base.constScanLine((y + dy) % height));
            auto *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = from[(x + dx) % width];
        }
        // Files go round-robin into folders named 000, 001 and so on: i = 5 with 4 folders lands
        // in 001. A folder count of 0 or less counts as 1.
        const QString folder =
            QStringLiteral("%1/%2").arg(dir).arg(i % std::max(folders, 1), 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        unsigned char *jpeg = nullptr;
        unsigned long size = 0;
        // Sources are 4:2:0 at quality 92, so the run re-encodes them into different sampling and
        // quality.
        if (tjCompress2(tj, picture.constBits(), width, int(picture.bytesPerLine()), height,
                        TJPF_BGRX, &jpeg, &size, TJSAMP_420, 92, 0) != 0 ||
            !writeFile(
                QStringLiteral("%1/photo_%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0')), jpeg,
                size))
            return 1;
        tjFree(jpeg);
    }
    tjDestroy(tj);
    return 0;
}

int run(const QString &source, const QString &output, int threads)
{
    QStringList files;
    // Collects every *.jpg under source, searching subfolders too.
    QDirIterator it(source, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    QDir().mkpath(output);
    // Each fetch_add hands a worker an index no other worker gets, until the indices pass the end
    // of the list.
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Each worker owns its handles and pixel buffer. next, failed and the read-only files
            // list are the only shared data.
            tjhandle dec = tjInitDecompress();
            tjhandle enc = tjInitCompress();
            std::vector<unsigned char> pixels;
            for (int i; (i = next.fetch_add(1)) < files.size();) {
                QFile in(files.at(i));
                if (!in.open(QIODevice::ReadOnly)) {
                    ++failed;
                    continue;
                }
                const QByteArray data = in.readAll();
                const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
                int w = 0, h = 0, sub = 0, space = 0;
                // The header gives the dimensions needed to size the buffer before decoding.
                if (tjDecompressHeader3(dec, bytes, data.size(), &w, &h, &sub, &space) != 0) {
                    ++failed;
                    continue;
                }
                // 4 bytes per BGRX pixel. resize keeps the existing storage when the next picture
                // is no larger, so allocation happens only on growth.
                pixels.resize(size_t(w) * h * 4);
                unsigned char *jpeg = nullptr;
                unsigned long size = 0;
                if (tjDecompress2(dec, bytes, data.size(), pixels.data(), w, w * 4, h, TJPF_BGRX,
                                  0) != 0 ||
                    tjCompress2(enc, pixels.data(), w, w * 4, h, TJPF_BGRX, &jpeg, &size,
                                TJSAMP_444, 90, 0) != 0 ||
                    !writeFile(QStringLiteral("%1/%2.jpg").arg(output).arg(i), jpeg, size))
                    ++failed;
                tjFree(jpeg);
            }
            tjDestroy(dec);
            tjDestroy(enc);
        });
    }
    for (std::thread &w : workers)
        w.join();
    // The time covers only the threads from start to join, not the file listing.
    std::printf("%.3f\n", double(clock.nsecsElapsed()) / 1e9);
    // Exits with 1 if any file failed or no file was found.
    return failed == 0 && !files.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (mode == QLatin1String("make") && argc >= 6)
        return make(arg(2), arg(3).toInt(), arg(4).toInt(), arg(5).toInt(),
                    argc > 6 ? arg(6).toInt() : 1);
    if (mode == QLatin1String("run") && argc >= 4)
        return run(arg(2), arg(3),
                   argc > 4 ? arg(4).toInt() : int(std::thread::hardware_concurrency()));
    std::fprintf(stderr, "usage: bench_jpeg_limit make DIR COUNT WIDTH HEIGHT [FOLDERS]\n"
                         "       bench_jpeg_limit run SRC OUT [THREADS]\n");
    // Exits with 2 for wrong usage, kept apart from 1 for a failed run.
    return 2;
}
