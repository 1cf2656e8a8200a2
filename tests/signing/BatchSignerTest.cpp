/*
 * Runs the batch signer end to end on temporary folders. It checks which files a folder yields,
 * the copies written into a "sign" subfolder, how failures, stops and previews are reported, and
 * how a memory figure limits the workers. Helpers build textured JPEGs, hash folders and repeat
 * the single-picture save, so batch copies can be compared byte for byte. runBatch connects the
 * fileDone, previewReady and finished signals to a BatchRun, starts the signer and blocks until it
 * ends. Several tests swap AtomicSave::Seams::write for a counting or failing write, then put the
 * saved function back.
 */
#include "signing/BatchSigner.h"
#include "photo/AtomicSaveSeams.h"
#include "photo/JpegWriter.h"
#include "photo/PhotoMetadata.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"
#include "render/PictureFrame.h"
#include "signing/FaithfulSigning.h"
#include "signing/MemoryBudget.h"
#include "texts/BatchSummary.h"
#include "texts/ProblemText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {

// A small picture with some texture, different for each seed.
QImage photo(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Seed + 1 keeps seed 0 from starting at a zero state. Each pixel then advances the state, and
    // its top four bits become noise from 0 to 15.
    quint32 state = 2654435761u * quint32(seed + 1);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 28);
            // Red ramps along x, green along y and blue along the diagonal. Each is shifted by the
            // seed and stirred by the noise, so neighbouring pixels differ.
            line[x] = qRgb((x * 255 / width + seed * 40 + noise) & 255, (y * 255 / height) ^ noise,
                           (x + y + seed * 17) & 255);
        }
    }
    return image;
}

void writeJpeg(const QString &path, const QImage &image)
{
    // Saves sources at quality 95; the void return type is what lets this helper use ASSERT.
    ASSERT_TRUE(image.save(path, "JPEG", 95)) << path.toStdString();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened, or is missing, reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hashes each plain file's name and then its content, in name order, so any added, removed,
// renamed or changed file alters the digest. Subfolders and hidden files are not listed, so they
// never count.
QByteArray folderDigest(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        hash.addData(name.toUtf8());
        hash.addData(bytesOf(folder + QLatin1Char('/') + name));
    }
    return hash.result();
}

// What the single-picture path writes for path with settings at quality.
QByteArray singlePath(const QString &path, const SignatureSettings &settings, int quality,
                      const QString &scratch)
{
    // Returns empty bytes when the source cannot be loaded or the save fails; callers treat empty
    // as an error.
    PictureLoader::Result loaded = PictureLoader::load(path);
    if (!loaded.ok())
        return {};
    QImage clean = loaded.image;
    // Applies the frame first and the signature on top, in the order the batch copies must match
    // byte for byte.
    if (settings.frameOn)
        clean = framePicture(clean, settings.frameWidth, settings.frameColor);
    // With the source's metadata, as a single picture's save keeps it.
    const Outcome saved = JpegWriter().save(composeSignature(clean, settings), scratch, quality,
                                            PhotoMetadata::read(path));
    // Each call overwrites scratch and returns what was written there.
    return saved.ok() ? bytesOf(scratch) : QByteArray();
}

SignatureSettings visibleSettings()
{
    SignatureSettings s;
    // Shows whole on every picture of these tests (at least 72 x 64).
    s.text = QStringLiteral("Firma");
    s.glyphHeight = 24;
    s.pointSize = 24;
    s.textColor = QColor(200, 30, 30);
    s.rotation = 30;
    s.posX = 4;
    s.posY = 40;
    return s;
}

// The signature's fit does not matter to a test with these.
BatchSigner::Options textless()
{
    // An empty text leaves nothing to place, and such settings count as fitting anywhere, so fit
    // never decides these tests.
    BatchSigner::Options options;
    options.settings.text.clear();
    return options;
}

struct BatchRun
{
    // done holds fileDone indices in the order they were emitted, previews holds previewReady
    // indices, and finished is set when finished fires.
    QList<int> done;
    QList<int> previews;
    bool finished = false;
};

BatchRun runBatch(BatchSigner &signer, const QString &folder, const BatchSigner::Options &options)
{
    BatchRun run;
    // The lambdas capture run by reference and append as each signal arrives.
    QObject::connect(&signer, &BatchSigner::fileDone, [&](int i) { run.done << i; });
    QObject::connect(&signer, &BatchSigner::previewReady,
                     [&](int i, const QImage &) { run.previews << i; });
    QObject::connect(&signer, &BatchSigner::finished, [&] { run.finished = true; });
    // A refused start is recorded as a failure, but the wait below still runs.
    const Problem error = signer.start(folder, options);
    EXPECT_FALSE(error) << ProblemText::sentence(error).toStdString();
    // Blocks until the batch has ended, and only then returns run.
    signer.waitForFinished();
    return run;
}

// Compared word for word with BatchSummary::finalMessage when every picture was written.
const QString Success = QStringLiteral("Le immagini sono state copiate nella sotto-cartella "
                                       "chiamata 'Sign'");

} // namespace

TEST(BatchSigner, TakesOnlyJpgOfAnyCaseKeepsNamesAndLeavesSourcesAlone)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // The folder holds three jpg names in mixed case (one with a space), a .jpeg, a name ending in
    // .png, a hidden file, a folder named folder.jpg and a picture in a subfolder. Only the first
    // three are expected.
    writeJpeg(d + "/a.jpg", photo(80, 64, 1));
    writeJpeg(d + "/B.JPG", photo(72, 80, 2));
    writeJpeg(d + "/c d.Jpg", photo(72, 72, 3));
    writeJpeg(d + "/e.jpeg", photo(40, 40, 4));
    writeJpeg(d + "/f.png.jpg.png", photo(40, 40, 5));
    writeJpeg(d + "/.hidden.jpg", photo(40, 40, 6));
    ASSERT_TRUE(QDir(d).mkpath("sub"));
    ASSERT_TRUE(QDir(d).mkpath("folder.jpg"));
    writeJpeg(d + "/sub/g.jpg", photo(40, 40, 7));
    // Digests taken before the run prove afterwards that neither folder changed. "sign" is a
    // folder, so it stays out of the digest.
    const QByteArray before = folderDigest(d);
    const QByteArray beforeSub = folderDigest(d + "/sub");

    QList<PictureListing::Item> items;
    Problem error;
    ASSERT_TRUE(PictureListing::listFolder(d, d + "/sign", {}, &items, &error));
    QStringList names;
    for (const PictureListing::Item &item : items)
        names << item.name;
    // The listing puts B.JPG after a.jpg, unlike the byte order QDir::Name gives below.
    EXPECT_EQ(names, (QStringList{"a.jpg", "B.JPG", "c d.Jpg"}));

    BatchSigner signer;
    BatchSigner::Options options;
    options.workers = 3;
    options.settings = visibleSettings();
    const BatchRun run = runBatch(signer, d, options);

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.done, (QList<int>{0, 1, 2})); // in order, once each
    // QDir::Name sorts by byte here, so B.JPG comes first. Hidden is included so any leftover
    // hidden file would show.
    EXPECT_EQ(QDir(d + "/sign").entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"B.JPG", "a.jpg", "c d.Jpg"}));
    EXPECT_EQ(QImage(d + "/sign/B.JPG").size(), QSize(72, 80));
    // Without the recursive choice, sub is not entered and gets no copy folder.
    EXPECT_FALSE(QFileInfo::exists(d + "/sub/sign"));
    EXPECT_EQ(folderDigest(d), before);
    EXPECT_EQ(folderDigest(d + "/sub"), beforeSub);
    EXPECT_TRUE(signer.succeeded());
    EXPECT_EQ(BatchSummary::finalMessage(signer), Success);
}

TEST(BatchSigner, CopiesEqualTheSinglePictureSaveAtQuality90)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    writeJpeg(d + "/one.jpg", photo(120, 90, 1));
    writeJpeg(d + "/two.jpg", photo(90, 120, 2));
    QTemporaryDir scratch;

    // Runs twice, without and then with a 12-pixel frame, each time with a fresh signer.
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "no frame");
        SignatureSettings settings = visibleSettings();
        settings.frameOn = frame;
        settings.frameWidth = 12;
        settings.frameColor = QColor(20, 200, 40);
        BatchSigner signer;
        BatchSigner::Options options;
        options.settings = settings;
        options.workers = 2;
        runBatch(signer, d, options);
        ASSERT_TRUE(signer.succeeded()) << BatchSummary::finalMessage(signer).toStdString();

        for (const QString &name : {QStringLiteral("one.jpg"), QStringLiteral("two.jpg")}) {
            // The reference save goes to its own scratch file, separate from the quality-75 one.
            const QByteArray expected =
                singlePath(d + "/" + name, settings, 90, scratch.filePath("x"));
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(bytesOf(d + "/sign/" + name), expected) << name.toStdString();
            // Another quality would give other bytes, so the comparison means something.
            EXPECT_NE(singlePath(d + "/" + name, settings, 75, scratch.filePath("y")), expected);
        }
        // Each copy its own size plus the frame, whatever was signed before it.
        const int extra = frame ? 12 : 0;
        // With the frame, one.jpg grows from 120 x 90 to 132 x 102 and two.jpg from 90 x 120 to
        // 102 x 132; without it the sizes stay as they were.
        EXPECT_EQ(QImage(d + "/sign/one.jpg").size(), QSize(120 + extra, 90 + extra));
        EXPECT_EQ(QImage(d + "/sign/two.jpg").size(), QSize(90 + extra, 120 + extra));
    }
}

TEST(BatchSigner, FolderWithoutPicturesSaysSoAndGetsNoSign)
{
    QTemporaryDir dir;
    // The only entries are a text file and a folder named folder.jpg, and neither counts as a
    // picture.
    writeBytes(dir.filePath("notes.txt"), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    BatchSigner signer;
    QSignalSpy finished(&signer, &BatchSigner::finished);
    const Problem error = signer.start(dir.path(), {});
    // The problem carries the folder path.
    EXPECT_EQ(error, Problem(Problem::Code::FolderHasNoPictures, dir.path()));
    EXPECT_FALSE(signer.isRunning());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("sign")));
    // Pending events are processed, so a queued finished would have arrived; none does, because
    // nothing was started.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
}

TEST(BatchSigner, ExistingSignIsReusedAndItsCopiesOverwritten)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    writeJpeg(d + "/a.jpg", photo(50, 40, 1));
    ASSERT_TRUE(QDir(d).mkdir("sign"));
    // The old copy is plain text, so a 50 x 40 image afterwards proves it was overwritten.
    // keep.txt shows that other files in sign are left alone.
    writeBytes(d + "/sign/a.jpg", "old copy");
    writeBytes(d + "/sign/keep.txt", "mine");

    BatchSigner signer;
    const BatchRun run = runBatch(signer, d, textless());
    EXPECT_EQ(run.done, QList<int>{0});
    EXPECT_TRUE(signer.succeeded());
    EXPECT_EQ(QImage(d + "/sign/a.jpg").size(), QSize(50, 40));
    EXPECT_EQ(bytesOf(d + "/sign/keep.txt"), QByteArray("mine"));

    // A second run rewrites the same copies.
    writeBytes(d + "/sign/a.jpg", "stale");
    // A fresh signer over the same folder must replace the junk bytes again.
    BatchSigner again;
    runBatch(again, d, textless());
    EXPECT_EQ(QImage(d + "/sign/a.jpg").size(), QSize(50, 40));
}

TEST(BatchSigner, FileNamedSignMakesEverySaveFailAndTheMessageSaysSo)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    writeJpeg(d + "/a.jpg", photo(40, 30, 1));
    writeJpeg(d + "/b.jpg", photo(40, 30, 2));
    // A plain file sits where the output folder would go.
    writeBytes(d + "/sign", "not a folder");

    BatchSigner signer;
    const BatchRun run = runBatch(signer, d, {});
    // Both pictures still report done, although neither is written.
    EXPECT_EQ(run.done, (QList<int>{0, 1}));
    EXPECT_EQ(bytesOf(d + "/sign"), QByteArray("not a folder"));
    ASSERT_EQ(signer.failures().size(), 2);
    EXPECT_EQ(signer.writtenCount(), 0);
    EXPECT_FALSE(signer.succeeded());
    const QString message = BatchSummary::finalMessage(signer);
    EXPECT_NE(message, Success);
    // The message gives the cause, the failed count out of the total, and each failed name.
    EXPECT_TRUE(message.contains("non è una cartella")) << message.toStdString();
    EXPECT_TRUE(message.contains("2 immagini su 2")) << message.toStdString();
    EXPECT_TRUE(message.contains("a.jpg") && message.contains("b.jpg")) << message.toStdString();
}

TEST(BatchSigner, UnreadableFileIsSkippedAndReportedWhileTheOthersAreWritten)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    writeJpeg(d + "/1.jpg", photo(60, 40, 1));
    // 24 bytes that no decoder turns into a picture; the test expects Damaged for this file.
    writeBytes(d + "/2.jpg", QByteArray("\xFF\xD8\xFF\xE0 this is no picture", 24));
    writeJpeg(d + "/3.jpg", photo(30, 70, 3));
    QByteArray truncated = bytesOf(d + "/3.jpg");
    // The first third of a valid JPEG, cut off in the middle of its data.
    truncated.truncate(truncated.size() / 3);
    writeBytes(d + "/4.jpg", truncated);

    BatchSigner signer;
    BatchSigner::Options options;
    options.workers = 2;
    options.keepLastPicture = true;
    const BatchRun run = runBatch(signer, d, options);

    // All four are reported done, the two failures included, in listing order.
    EXPECT_EQ(run.done, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(QDir(d + "/sign").entryList(QDir::Files, QDir::Name),
              (QStringList{"1.jpg", "3.jpg"}));
    const QList<BatchSigner::Failure> failed = signer.failures();
    ASSERT_EQ(failed.size(), 2);
    // Failures stay in file order even with two workers.
    EXPECT_EQ(failed[0].fileName, "2.jpg");
    EXPECT_EQ(failed[1].fileName, "4.jpg");
    EXPECT_EQ(failed[0].problem, Problem(Problem::Code::Damaged, d + "/2.jpg"));
    const QString message = BatchSummary::finalMessage(signer);
    EXPECT_TRUE(message.contains("2 immagini su 4")) << message.toStdString();
    EXPECT_TRUE(message.contains("2.jpg") && message.contains("4.jpg"));

    // The last file could not be read: the window keeps the last one that could.
    EXPECT_EQ(signer.lastPictureIndex(), 2);
    // The kept picture is the decoded source, equal to a fresh load of 3.jpg.
    EXPECT_EQ(signer.takeLastPicture(), PictureLoader::load(d + "/3.jpg").image);
}

TEST(BatchSigner, FolderThatCannotBeListedWritesNothing)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("file"), "x");
    // A missing path, a plain file and an empty string: each start must fail at once.
    for (const QString &folder : {dir.filePath("missing"), dir.filePath("file"), QString()}) {
        BatchSigner signer;
        QSignalSpy finished(&signer, &BatchSigner::finished);
        const Problem error = signer.start(folder, {});
        EXPECT_TRUE(error) << folder.toStdString();
        EXPECT_FALSE(signer.isRunning());
        EXPECT_EQ(finished.count(), 0);
    }
    // Nothing new appears in the parent folder, not even "sign".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"file"});
}

TEST(BatchSigner, HandsOutPreviewsAndTheLastCleanPicture)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // Five pictures, 80 to 84 pixels wide and 60 high.
    for (int i = 0; i < 5; ++i)
        writeJpeg(d + QStringLiteral("/p%1.jpg").arg(i), photo(80 + i, 60, i));

    BatchSigner signer;
    BatchSigner::Options options;
    options.settings = visibleSettings();
    options.settings.frameOn = true;
    options.previewSize = QSize(40, 30);
    options.keepLastPicture = true;
    QImage lastPreview;
    // Keeps only the preview for the last index, p4.
    QObject::connect(&signer, &BatchSigner::previewReady, [&](int i, const QImage &p) {
        if (i == 4)
            lastPreview = p;
    });
    BatchRun run = runBatch(signer, d, options);
    // Previews may arrive in any order, so they are sorted before comparing.
    std::sort(run.previews.begin(), run.previews.end());
    EXPECT_EQ(run.previews, (QList<int>{0, 1, 2, 3, 4}));
    // Fitted into the box with the copy's proportions (within a reduced decode's rounding).
    const QSize copy = PictureLoader::load(d + QStringLiteral("/sign/p4.jpg")).image.size();
    // At least one side reaches the 40 x 30 box, and neither side goes past it.
    EXPECT_TRUE(lastPreview.width() == 40 || lastPreview.height() == 30);
    EXPECT_LE(lastPreview.width(), 40);
    EXPECT_LE(lastPreview.height(), 30);
    EXPECT_NEAR(double(lastPreview.width()) / lastPreview.height(),
                double(copy.width()) / copy.height(), 0.1);
    // Unframed and unsigned, so the window can frame and sign it itself.
    EXPECT_EQ(signer.lastPictureIndex(), 4);
    // Equal to a fresh load of the source, so neither the frame nor the signature was applied to
    // it.
    EXPECT_EQ(signer.takeLastPicture(), PictureLoader::load(d + "/p4.jpg").image);
}

TEST(BatchSigner, StopTakesNoNewFileAndLeavesOnlyWholeCopies)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // Two-digit names p00 to p39 make name order the same as number order.
    for (int i = 0; i < 40; ++i)
        writeJpeg(d + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                  photo(200, 150, i));
    BatchSigner signer;
    BatchSigner::Options options;
    options.workers = 2;
    QSignalSpy finished(&signer, &BatchSigner::finished);
    // Stop is requested right after start, while most of the 40 pictures are still waiting.
    ASSERT_EQ(signer.start(d, options), Problem());
    signer.requestStop();
    signer.waitForFinished();

    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(signer.isRunning());
    // This holds only if the stop is seen before all 40 are done.
    EXPECT_LT(signer.doneCount(), signer.fileCount());
    // Stopping is not a failure, yet the batch does not count as succeeded either.
    EXPECT_TRUE(signer.failures().isEmpty());
    EXPECT_FALSE(signer.succeeded());
    EXPECT_TRUE(BatchSummary::finalMessage(signer).contains("interrotta"))
        << BatchSummary::finalMessage(signer).toStdString();
    // Every file in "sign" is a whole copy: nothing half written, no temporary.
    const QStringList written = QDir(d + "/sign").entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed, so a leftover temporary would break the count. Each listed copy
    // must also load without error.
    EXPECT_EQ(written.size(), signer.writtenCount());
    for (const QString &name : written)
        EXPECT_EQ(PictureLoader::load(d + "/sign/" + name).error, Problem()) << name.toStdString();
}

TEST(MemoryBudget, WorkerCapKeepsBuffersInAQuarterOfMemory)
{
    // The 256 GiB row gives 64 GiB / 608,388,608 bytes, about 112 workers, cut to the 64 wanted.
    // The 1 GiB row gives 268,435,456 / 608,388,608 = 0, raised to 1.
    constexpr qint64 GiB = 1024LL * 1024 * 1024;
    constexpr qint64 MiB = 1024LL * 1024;
    struct Case
    {
        int wanted;
        qint64 memory;
        qint64 pixels;
        bool framed;
        bool faithful;
        qint64 fileBytes;
        int expected;
    } cases[] = {
        {64, 16 * GiB, 50'000'000, false, false, 0, 7}, // 4 GiB / (50 MP x 12 B + 8 MiB)
        {64, 16 * GiB, 50'000'000, true, false, 0, 5},  // the framed copy as well
        {64, 256 * GiB, 50'000'000, false, false, 0, 64},
        {64, 1 * GiB, 50'000'000, false, false, 0, 1}, // never none
        {8, 8 * GiB, 640 * 480, false, false, 0, 8},
        {8, 0, 50'000'000, false, false, 0, 8}, // memory unknown
        // 4 GiB / (50 MP x 12 B + 8 MiB + 400 MiB): the coded copy counts too.
        {64, 16 * GiB, 50'000'000, false, true, 400 * MiB, 4},
        // A file that is no picture still fills memory when faithful.
        {8, 4 * GiB, 0, false, true, 600 * MiB, 1},
    };
    // The cases expect a quarter of memory divided by one worker's bytes, kept between 1 and
    // wanted, or wanted itself when memory is 0. The faithful row gives 4,294,967,296 /
    // 1,027,819,008 = 4.18, so 4. The last row gives 1,073,741,824 / 637,534,208 = 1.68, so 1.
    for (const Case &c : cases) {
        const int cap = MemoryBudget::workerCap(
            c.wanted, c.memory,
            MemoryBudget::workerBytes(c.pixels, c.framed, c.faithful, c.fileBytes));
        EXPECT_EQ(cap, c.expected) << c.wanted << " " << c.memory << " " << c.pixels;
    }
}

namespace {

// The number of writes in progress right now, and the highest number seen at once.
std::atomic<int> s_writing{0};
std::atomic<int> s_mostWriting{0};

// Slow enough that two workers writing would overlap.
ssize_t countedWrite(int fd, const void *data, size_t size)
{
    const int now = ++s_writing;
    // Raises the peak to now unless it is already at least that. A failed compare_exchange_weak
    // reloads most, so the loop retries until the peak holds now or more.
    for (int most = s_mostWriting; now > most && !s_mostWriting.compare_exchange_weak(most, now);)
        ;
    // The 30 ms pause inside the counted span lets writes from two workers overlap in the count.
    QThread::msleep(30);
    --s_writing;
    // Then does the real POSIX write with the caller's arguments.
    return write(fd, data, size);
}

} // namespace

TEST(BatchSigner, MemoryFigureLimitsTheWorkersHoldingPictures)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one core runs one worker anyway";
    QTemporaryDir dir;
    const int width = 600, height = 400;
    for (int i = 0; i < 6; ++i)
        writeJpeg(dir.filePath(QStringLiteral("p%1.jpg").arg(i)), photo(width, height, i));
    // A quarter of it holds one decoded picture at 4 bytes a pixel, not two.
    const qint64 oneWorker = 4 * (qint64(width) * height * 4);
    // 2^40 bytes, enough to leave room for every worker.
    const qint64 plenty = qint64(1) << 40;

    // From here every atomic save goes through countedWrite; the old function is restored after
    // the loop.
    const auto saved = std::exchange(AtomicSave::Seams::write, &countedWrite);
    QList<int> most;
    for (const qint64 memory : {oneWorker, plenty}) {
        // The peak is reset before each run.
        s_mostWriting = 0;
        BatchSigner signer;
        BatchSigner::Options options = textless();
        options.memoryBytes = memory;
        runBatch(signer, dir.path(), options);
        EXPECT_EQ(signer.writtenCount(), 6);
        most << s_mostWriting;
        // Removed so the next run writes all six copies again.
        QDir(dir.filePath("sign")).removeRecursively();
    }
    AtomicSave::Seams::write = saved;
    ASSERT_EQ(most.size(), 2);
    // With the small memory figure, only one worker was writing at any time.
    EXPECT_EQ(most[0], 1);
    EXPECT_GE(most[1], 2) << "the slow writes overlap when memory allows";
}

TEST(BatchSigner, RecursiveMirrorsTheTreeOnceThroughLinkLoopsAndNeverTheOutput)
{
    QTemporaryDir dir, elsewhere;
    const QString d = dir.path();
    // A tree with an earlier copy already in sign, a loop back to the top, a second name for sub
    // and a link to a folder outside.
    ASSERT_TRUE(QDir(d).mkpath("sub/deep"));
    ASSERT_TRUE(QDir(d).mkpath("sign"));
    writeJpeg(d + "/a.jpg", photo(80, 64, 1));
    writeJpeg(d + "/sub/b.jpg", photo(80, 64, 2));
    writeJpeg(d + "/sub/deep/c.jpeg", photo(80, 64, 3));
    writeJpeg(d + "/sign/old.jpg", photo(80, 64, 4)); // an earlier run's copy
    writeJpeg(elsewhere.filePath("x.jpg"), photo(80, 64, 5));
    ASSERT_TRUE(QFile::link("../..", d + "/sub/deep/up"));    // a loop
    ASSERT_TRUE(QFile::link("sub", d + "/alias"));            // a second way in
    ASSERT_TRUE(QFile::link(elsewhere.path(), d + "/other")); // a folder outside

    BatchSigner signer;
    BatchSigner::Options options = textless();
    // jpeg is set so the .jpeg file in sub/deep is taken too.
    options.choice.recursive = true;
    options.choice.jpeg = true;
    runBatch(signer, d, options);
    // Each picture appears once: b under sub rather than alias, and x under other. Nothing comes
    // through up or from sign.
    EXPECT_EQ(signer.fileNames(),
              (QStringList{"a.jpg", "sub/b.jpg", "sub/deep/c.jpeg", "other/x.jpg"}));
    EXPECT_TRUE(signer.succeeded()) << BatchSummary::finalMessage(signer).toStdString();
    for (const QString &name : signer.fileNames())
        EXPECT_TRUE(QImage(d + "/sign/" + name).size() == QSize(80, 64)) << name.toStdString();
    // Neither the output folder nor the aliased folder is copied into the output.
    EXPECT_FALSE(QFileInfo::exists(d + "/sign/sign"));
    EXPECT_FALSE(QFileInfo::exists(d + "/sign/alias"));
}

namespace {

ssize_t diskFull(int, const void *, size_t)
{
    // Fails the way a POSIX write does on a full disk: it returns -1 with errno set.
    errno = ENOSPC;
    return -1;
}

} // namespace

TEST(BatchSigner, BothWritersTellAFullDiskAlike)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("foto.jpg");
    writeJpeg(source, photo(64, 48, 1));
    const QString normal = dir.filePath("normale.jpg");
    const QString faithful = dir.filePath("fedele.jpg");
    // Both writers below hit the full disk; the real write is restored right after.
    const auto saved = std::exchange(AtomicSave::Seams::write, &diskFull);
    // The normal writer saves an image held in memory, while the faithful one starts from the
    // source file.
    const Problem normalError = JpegWriter().save(photo(64, 48, 1), normal, 90).error;
    const FaithfulSigning::Saved faithfulSave =
        FaithfulSigning::save(source, faithful, visibleSettings());
    AtomicSave::Seams::write = saved;

    EXPECT_EQ(normalError, Problem(Problem::Code::SaveDiskFull, normal));
    // The faithful save gives the error alone, with no note beside it.
    EXPECT_FALSE(faithfulSave.outcome.note);
    EXPECT_EQ(faithfulSave.outcome.error, Problem(Problem::Code::SaveDiskFull, faithful));
    // Only the source remains: no half-written copy and no hidden temporary.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"foto.jpg"});
}

TEST(BatchSigner, OutputFolderSwappedForALinkMidRunSendsNothingThroughIt)
{
    // Runs once for each writer, each time in a fresh folder.
    for (const bool faithful : {false, true}) {
        SCOPED_TRACE(faithful ? "faithful" : "normal");
        QTemporaryDir dir;
        const QString d = dir.path();
        // One worker handles the 24 pictures of 320 x 240 one after another.
        const int count = 24;
        for (int i = 0; i < count; ++i)
            writeJpeg(QStringLiteral("%1/p%2.jpg").arg(d).arg(i, 2, 10, QLatin1Char('0')),
                      photo(320, 240, i));
        const QString elsewhere = dir.filePath("altrove");
        ASSERT_TRUE(QDir().mkdir(elsewhere));

        BatchSigner signer;
        BatchSigner::Options options = textless();
        options.workers = 1;
        options.faithful = faithful;
        // A folder the user named, as typed with a closing slash, or the default.
        if (faithful)
            options.outputFolder = d + "/sign/";
        ASSERT_EQ(signer.start(d, options), Problem());
        // The batch has made "sign" and is writing into it.
        const QString sign = dir.filePath("sign");
        // sign is renamed to sign-vera, and a symbolic link named sign, pointing at altrove, takes
        // its place. symlink returns 0 on success.
        ASSERT_TRUE(QDir().rename(sign, dir.filePath("sign-vera")));
        ASSERT_EQ(
            symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(sign).constData()),
            0);
        signer.waitForFinished();

        // No copy lands in altrove, and all 24 end up in the renamed folder.
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(QDir(dir.filePath("sign-vera")).entryList(QDir::Files).size(), count);
        EXPECT_EQ(signer.writtenCount(), count);
    }
}

TEST(BatchSigner, FaithfulFileThatIsNoPictureGivesOnlyTheError)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.jpg"), "no");
    BatchSigner signer;
    BatchSigner::Options options = textless();
    options.faithful = true;
    runBatch(signer, dir.path(), options);

    // Exactly one failure, and no notes.
    ASSERT_EQ(signer.count(BatchSigner::Status::Failed), 1);
    EXPECT_EQ(signer.notes(), QList<Problem>());
    // The same reason the normal path gives.
    BatchSigner normal;
    runBatch(normal, dir.path(), textless());
    // The faithful and normal paths give the same problem: NotAPicture with the file's path.
    EXPECT_EQ(signer.problem(0), normal.problem(0));
    EXPECT_EQ(signer.problem(0), Problem(Problem::Code::NotAPicture, dir.filePath("a.jpg")));
}

TEST(BatchSigner, CopyNamedByALinkIsLeftAsItIs)
{
    QTemporaryDir dir, elsewhere;
    writeJpeg(dir.filePath("a.jpg"), photo(64, 48, 1));
    const QString outside = elsewhere.filePath("x.jpg");
    writeBytes(outside, "not to be touched");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sign"));
    // sign/a.jpg is a symbolic link to a file outside the folder.
    ASSERT_TRUE(QFile::link(outside, dir.filePath("sign/a.jpg")));

    BatchSigner signer;
    runBatch(signer, dir.path(), textless());
    // The copy is refused rather than followed; the outside file and the link both stay unchanged.
    EXPECT_EQ(signer.status(0), BatchSigner::Status::Failed);
    EXPECT_EQ(bytesOf(outside), QByteArray("not to be touched"));
    EXPECT_EQ(QFileInfo(dir.filePath("sign/a.jpg")).symLinkTarget(), outside);
}
