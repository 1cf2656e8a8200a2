// Faithful copies against the normal path (decode, sign, encode at quality
// 90) on twelve 12-megapixel 4:2:0 photographs, one file after another on
// one thread. Each mode runs in a child process of its own, interleaved, so
// that its peak memory is its own; prints the medians, their ratio and both
// peaks.
//
// usage: bench_faithful [repetitions]
#include "signing/FaithfulSigning.h"
#include "photo/JpegWriter.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"
#include "texts/ProblemText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "BenchSupport.h"
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <turbojpeg.h>
#include <vector>

namespace {

// Twelve 4000x3000 sources encoded at quality 92, so each pass covers 12 × 12 MP = 144 megapixels.
constexpr int Count = 12, Width = 4000, Height = 3000, SourceQuality = 92;

// Both modes and the size comparison at the end sign with these same settings: rotated red text
// placed well inside the 4000x3000 picture.
SignatureSettings benchSignature()
{
    SignatureSettings s;
    s.text = QStringLiteral("Stempra-bench");
    s.glyphHeight = 120;
    s.pointSize = 90;
    s.rotation = 30;
    s.posX = 600;
    s.posY = 2000;
    s.textColor = QColor(0xFF, 0x20, 0x20);
    return s;
}

// Files are numbered from 1, as in photo_3.jpg. The generator, the child passes and the size check
// all find the sources through this name.
QString source(const QString &dir, int i)
{
    return QDir(dir).filePath(QStringLiteral("photo_%1.jpg").arg(i));
}

// Each photo uses its index as the seed, so the twelve differ from each other yet repeat from run
// to run. It returns false at the first encode or write failure.
bool makePhotos(const QString &dir)
{
    tjhandle tj = tjInitCompress();
    for (int i = 1; i <= Count; ++i) {
        const QImage photo = benchPhoto(Width, Height, quint32(i));
        unsigned char *buffer = nullptr;
        unsigned long size = 0;
        if (tjCompress2(tj, photo.constBits(), Width, int(photo.bytesPerLine()), Height, TJPF_BGRX,
                        &buffer, &size, TJSAMP_420, SourceQuality, 0) != 0)
            return false;
        QFile file(source(dir, i));
        const bool ok =
            file.open(QIODevice::WriteOnly) &&
            file.write(reinterpret_cast<const char *>(buffer), qint64(size)) == qint64(size);
        // The encoder's buffer is freed before the write result is checked, so it is released on
        // both outcomes.
        tjFree(buffer);
        if (!ok)
            return false;
    }
    tjDestroy(tj);
    return true;
}

// One pass over the twelve files in a child; prints "seconds peak_kb".
int runMode(const QString &mode, const QString &dir)
{
    // Every file is written to the same out.jpg, so each write replaces the one before.
    const SignatureSettings settings = benchSignature();
    const QString out = QDir(dir).filePath(QStringLiteral("out.jpg"));
    const JpegWriter writer;
    // picture is moved into loadInto and taken back after signing, so one QImage travels from file
    // to file in the normal mode.
    QImage picture;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= Count; ++i) {
        // Any mode string other than faithful runs the normal path.
        if (mode == QStringLiteral("faithful")) {
            const FaithfulSigning::Saved r = FaithfulSigning::save(source(dir, i), out, settings);
            if (!r.written()) {
                // Prints the error when there is one, otherwise the note.
                std::fprintf(stderr, "%s\n",
                             qPrintable(ProblemText::sentence(r.outcome.error ? r.outcome.error
                                                                              : r.outcome.note)));
                return 1;
            }
        } else {
            PictureLoader::Result r = PictureLoader::loadInto(source(dir, i), std::move(picture));
            if (!r.ok() || !signInPlace(r.image, settings))
                return 1;
            picture = std::move(r.image);
            if (!writer.save(picture, out, 90).ok())
                return 1;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    // ru_maxrss is the peak resident size of this process alone, which is why each mode runs in a
    // child of its own. On Linux it is in kilobytes, hence the division by 1024 in the report.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.4f %ld\n", seconds, usage.ru_maxrss);
    return 0;
}

// v is taken by value, so sorting leaves the caller's vector alone. With an even count it returns
// the upper middle value: for 4 values that is v[2]. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child form of the call is program --mode MODE DIR, exactly as the parent starts it
    // below.
    if (args.size() == 4 && args.at(1) == QStringLiteral("--mode"))
        return runMode(args.at(2), args.at(3));

    // A non-number or a value below 1 becomes 1. With no argument, 5 repetitions are run.
    const int reps = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;
    // Prefers /dev/shm, a memory-backed filesystem where present, so that disk speed stays out of
    // the timings.
    QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                          ? QStringLiteral("/dev/shm/bench_faithful.XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/bench_faithful.XXXXXX"));
    std::fprintf(stderr, "making %d pictures of %dx%d...\n", Count, Width, Height);
    if (!dir.isValid() || !makePhotos(dir.path()))
        return 1;
    qint64 sourceBytes = 0;
    for (int i = 1; i <= Count; ++i)
        sourceBytes += QFileInfo(source(dir.path(), i)).size();

    std::vector<double> seconds[2];
    long peak[2] = {0, 0};
    const QString modes[2] = {QStringLiteral("normal"), QStringLiteral("faithful")};
    // The modes alternate within each repetition, normal then faithful, so slow drifts in machine
    // load touch both alike.
    for (int rep = 0; rep < reps; ++rep)
        for (int m = 0; m < 2; ++m) {
            QProcess child;
            child.start(app.applicationFilePath(),
                        {QStringLiteral("--mode"), modes[m], dir.path()});
            // Each child has a ten-minute limit. A timeout or a nonzero exit ends the whole run.
            if (!child.waitForFinished(600000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s run failed\n", qPrintable(modes[m]));
                return 1;
            }
            const QStringList fields =
                QString::fromLatin1(child.readAllStandardOutput()).split(' ');
            // value() returns an empty string for a missing field, which converts to 0.
            seconds[m].push_back(fields.value(0).toDouble());
            // For each mode, only the largest peak over all repetitions is kept.
            peak[m] = std::max(peak[m], fields.value(1).trimmed().toLong());
        }
    // The size of one faithful copy against its source.
    FaithfulSigning::save(source(dir.path(), 1), dir.filePath(QStringLiteral("one.jpg")),
                          benchSignature());
    // Above 1 means the signed copy is larger than its source.
    const double sizeRatio = double(QFileInfo(dir.filePath(QStringLiteral("one.jpg"))).size()) /
                             double(QFileInfo(source(dir.path(), 1)).size());

    const double normal = median(seconds[0]), faithful = median(seconds[1]);
    std::printf("%d x %dx%d 4:2:0 q%d (%.1f MB), one thread, median of %d\n", Count, Width, Height,
                SourceQuality, sourceBytes / 1e6, reps);
    std::printf("normal (decode, sign, encode q90): %.3f s  peak %.0f MB\n", normal,
                peak[0] / 1024.0);
    std::printf("faithful:                          %.3f s  peak %.0f MB\n", faithful,
                peak[1] / 1024.0);
    std::printf("ratio faithful/normal: %.2f; first copy's size / source's: %.3f\n",
                faithful / normal, sizeRatio);
    return 0;
}
