// Feeds arbitrary bytes to the picture loader as a folder-signing worker
// does: one file after another through loadInto(), keeping the last picture
// for reuse, then the metadata read and the segments the writer would add.
// A quarter of the inputs also go through the save preview's reduced decode,
// another quarter through the in-memory decode, which must agree.

#include "photo/PhotoMetadata.h"
#include "photo/PictureLoader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// Smaller than the program's budget so that each run stays quick; the code
// that enforces it is the same.
constexpr qint64 FuzzPixelBudget = 2'000'000;

void check(bool condition)
{
    if (!condition)
        std::abort(); // a broken promise of the loader is a finding too
}

void checkResult(const PictureLoader::Result &r)
{
    if (!r.ok()) {
        check(r.image.isNull());
        return;
    }
    check(!r.image.isNull());
    check(r.image.format() == QImage::Format_RGB32);
    check(qint64(r.image.width()) * r.image.height() <= FuzzPixelBudget);
    check(r.orientation >= 1 && r.orientation <= 8);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The image readers' complaints about broken files would drown the
    // fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path =
        QStringLiteral("/dev/shm/stempra-fuzz-%1.jpg").arg(QCoreApplication::applicationPid());
    static QImage reuse;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    PictureLoader::Result r = PictureLoader::loadInto(path, std::move(reuse), FuzzPixelBudget);
    checkResult(r);
    if (size % 4 == 1) {
        // From memory, into a fresh picture: the same answer, the same pixels.
        const PictureLoader::Result again = PictureLoader::decode(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), path,
            QImage(), FuzzPixelBudget);
        check(again.ok() == r.ok() && again.image == r.image && again.orientation == r.orientation);
    }
    if (r.ok()) {
        const PhotoMetadata metadata = PhotoMetadata::fromBytes(
            reinterpret_cast<const char *>(data), qint64(size), path, r.image.colorSpace());
        Problem leftOut;
        metadata.chosen({}).segments(r.image.size(), &leftOut);
        metadata.chosen({false, true, QStringLiteral("© Lia")}).segments(r.image.size());
        reuse = std::move(r.image);
    }
    if (size % 4 == 0)
        checkResult(PictureLoader::loadReduced(path, QSize(40, 30), FuzzPixelBudget));
    return 0;
}
