// Loading and saving a 12-megapixel photograph against TurboJPEG on its own.
#include "photo/JpegWriter.h"
#include "photo/PictureLoader.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include <algorithm>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <turbojpeg.h>
#include <vector>

namespace {

// The baselines use 4:4:4 sampling at this quality throughout, matching the buffer sizes in Raw.
constexpr int Width = 4000, Height = 3000, Quality = 90;

// Built once through fixture() and shared by all benchmarks. It holds the seed-42 photo and its
// JPEG, both in memory for the raw decoder and on disk for the loader.
struct Fixture
{
    QTemporaryDir dir;
    QImage photo = benchPhoto(Width, Height, 42);
    QByteArray jpeg;
    // These are initialised after dir, in declaration order, so dir.filePath already names the
    // temporary folder.
    QString jpegPath = dir.filePath(QStringLiteral("photo.jpg"));
    QString outPath = dir.filePath(QStringLiteral("out.jpg"));

    Fixture()
    {
        tjhandle tj = tjInitCompress();
        unsigned char *buffer = nullptr;
        unsigned long size = 0;
        // bytesPerLine is passed as the pitch. TJPF_BGRX matches RGB32's byte order in memory on
        // little-endian machines.
        tjCompress2(tj, photo.constBits(), Width, int(photo.bytesPerLine()), Height, TJPF_BGRX,
                    &buffer, &size, TJSAMP_444, Quality, 0);
        jpeg = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
        tjFree(buffer);
        tjDestroy(tj);
        QFile file(jpegPath);
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
    }
};

Fixture &fixture()
{
    // Built on the first call, which each benchmark makes before its timing loop. The 12 MP encode
    // and the file write therefore stay out of every measurement.
    static Fixture f;
    return f;
}

// The baselines: TurboJPEG with buffers made once, outside the timing.
struct Raw
{
    tjhandle decoder = tjInitDecompress();
    tjhandle encoder = tjInitCompress();
    QImage pixels{Width, Height, QImage::Format_RGB32};
    // tjBufSize gives the worst-case compressed size for these dimensions and sampling. Together
    // with TJFLAG_NOREALLOC, the encoder writes into this buffer and never allocates during
    // timing.
    unsigned char *buffer = tjAlloc(int(tjBufSize(Width, Height, TJSAMP_444)));
    unsigned long capacity = tjBufSize(Width, Height, TJSAMP_444);
    Raw()
    {
        // Fault every page in now: first touches are slow on some machines
        // and do not belong to the codec's time.
        pixels.fill(0);
        std::memset(buffer, 0, capacity);
    }
    ~Raw()
    {
        tjFree(buffer);
        tjDestroy(decoder);
        tjDestroy(encoder);
    }

    // Decodes into the same pixels every time. Any failure aborts the process rather than timing a
    // failed decode.
    void decode(const uchar *data, unsigned long size)
    {
        if (tjDecompress2(decoder, data, size, pixels.bits(), Width, int(pixels.bytesPerLine()),
                          Height, TJPF_BGRX, 0) != 0)
            std::abort();
    }
    // size starts as the buffer's capacity, and tjCompress2 replaces it with the bytes written,
    // which is returned. The constants are used for the dimensions, so picture must be Width x
    // Height.
    unsigned long encode(const QImage &picture, int quality)
    {
        unsigned long size = capacity;
        if (tjCompress2(encoder, picture.constBits(), Width, int(picture.bytesPerLine()), Height,
                        TJPF_BGRX, &buffer, &size, TJSAMP_444, quality, TJFLAG_NOREALLOC) != 0)
            std::abort();
        return size;
    }
};

void BM_RawDecode(benchmark::State &state)
{
    Fixture &f = fixture();
    Raw raw;
    for (auto _ : state) {
        raw.decode(reinterpret_cast<const uchar *>(f.jpeg.constData()), f.jpeg.size());
        benchmark::DoNotOptimize(raw.pixels.constBits());
    }
}

void BM_Load(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Each iteration reads the file and decodes into a new image. On failure the loader's
        // error code is reported.
        PictureLoader::Result r = PictureLoader::load(f.jpegPath);
        if (!r.ok())
            state.SkipWithError(
                qPrintable(QStringLiteral("not loaded, reason %1").arg(int(r.error.code))));
        benchmark::DoNotOptimize(r.image.constBits());
    }
    // Records the compressed size beside the timing.
    state.counters["jpeg_bytes"] = double(f.jpeg.size());
}

void BM_LoadInto(benchmark::State &state)
{
    Fixture &f = fixture();
    // Filled first so its pages are touched before timing. It is then moved into loadInto and
    // taken back from the result, so one QImage is passed round every iteration.
    QImage reuse(Width, Height, QImage::Format_RGB32);
    reuse.fill(0);
    for (auto _ : state) {
        PictureLoader::Result r = PictureLoader::loadInto(f.jpegPath, std::move(reuse));
        if (!r.ok())
            state.SkipWithError(
                qPrintable(QStringLiteral("not loaded, reason %1").arg(int(r.error.code))));
        reuse = std::move(r.image);
        benchmark::DoNotOptimize(reuse.constBits());
    }
}

void BM_RawEncodeAndWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    Raw raw;
    for (auto _ : state) {
        const unsigned long size = raw.encode(f.photo, Quality);
        QFile file(f.outPath);
        // Unbuffered skips QFile's own buffering, so the write reaches the file directly within
        // the timed iteration.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            file.write(reinterpret_cast<const char *>(raw.buffer), qint64(size)) != qint64(size))
            state.SkipWithError("write failed");
    }
}

void BM_Save(benchmark::State &state)
{
    Fixture &f = fixture();
    JpegWriter writer;
    for (auto _ : state) {
        // The result is taken as a QString, and an empty string counts as success.
        const QString error = writer.save(f.photo, f.outPath, Quality);
        if (!error.isEmpty())
            state.SkipWithError(error.toUtf8().constData());
    }
}

// One move of the save dialog's quality slider.
void BM_RawQualityChange(benchmark::State &state)
{
    Fixture &f = fixture();
    Raw raw;
    // Encode then decode, as a preview at a new quality needs. The quality alternates 40 and 41,
    // so successive encodes never use the same setting.
    int quality = 40;
    for (auto _ : state) {
        const unsigned long size = raw.encode(f.photo, quality);
        raw.decode(raw.buffer, size);
        quality = quality == 40 ? 41 : 40;
        benchmark::DoNotOptimize(raw.pixels.constBits());
    }
}

void BM_QualityChange(benchmark::State &state)
{
    Fixture &f = fixture();
    JpegWriter writer;
    // The preview file sits in the fixture's temporary folder and is rewritten on each iteration.
    const QString preview = f.dir.filePath(QStringLiteral("im1.tmp"));
    int quality = 40;
    for (auto _ : state) {
        const QString error = writer.save(f.photo, preview, quality);
        PictureLoader::Result r = PictureLoader::load(preview);
        if (!error.isEmpty() || !r.ok())
            state.SkipWithError("quality change failed");
        quality = quality == 40 ? 41 : 40;
        benchmark::DoNotOptimize(r.image.constBits());
    }
}

// The machine is shared and its load swings within seconds, so each
// iteration times the baseline and ours back to back and the ratio is taken
// per pair.
template <typename Baseline, typename Ours>
void paired(benchmark::State &state, Baseline baseline, Ours ours)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> base, mine, ratio;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        const auto t1 = Clock::now();
        ours();
        const auto t2 = Clock::now();
        base.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        mine.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        // Taking the ratio per pair, not from the two medians, means a load swing hitting one pair
        // moves only that pair's ratio.
        ratio.push_back(mine.back() / base.back());
    }
    // nth_element places the middle value without a full sort, on a copy. With the 21 iterations
    // set at registration, v.size() / 2 is 10: the 11th smallest of 21.
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["baseline_ms"] = median(base);
    state.counters["ours_ms"] = median(mine);
    state.counters["ratio"] = median(ratio);
}

void BM_PairedLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    Raw raw;
    paired(
        state,
        [&] { raw.decode(reinterpret_cast<const uchar *>(f.jpeg.constData()), f.jpeg.size()); },
        [&] { benchmark::DoNotOptimize(PictureLoader::load(f.jpegPath).image.constBits()); });
}

void BM_PairedSave(benchmark::State &state)
{
    Fixture &f = fixture();
    Raw raw;
    JpegWriter writer;
    paired(
        state,
        [&] {
            const unsigned long size = raw.encode(f.photo, Quality);
            QFile file(f.outPath);
            file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            // The baseline side ignores open and write results so that it times only the work
            // itself.
            file.write(reinterpret_cast<const char *>(raw.buffer), qint64(size));
        },
        [&] { writer.save(f.photo, f.outPath, Quality); });
}

void BM_PairedQualityChange(benchmark::State &state)
{
    Fixture &f = fixture();
    Raw raw;
    JpegWriter writer;
    const QString preview = f.dir.filePath(QStringLiteral("im1.tmp"));
    paired(
        state,
        [&] {
            const unsigned long size = raw.encode(f.photo, 40);
            raw.decode(raw.buffer, size);
        },
        [&] {
            // Our side also ignores results: the separate non-paired benchmarks check them.
            writer.save(f.photo, preview, 40);
            benchmark::DoNotOptimize(PictureLoader::load(preview).image.constBits());
        });
}

} // namespace

// A fixed odd count of 21 makes each median one actual measured pair.
BENCHMARK(BM_PairedLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(BM_PairedSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(BM_PairedQualityChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(BM_RawDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadInto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawEncodeAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawQualityChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QualityChange)->Unit(benchmark::kMillisecond)->UseRealTime();
// Uses the library's own main, so no QApplication is created here.
BENCHMARK_MAIN();
