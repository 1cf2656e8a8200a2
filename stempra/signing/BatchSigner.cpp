#include "signing/BatchSigner.h"

#include "signing/FaithfulSigning.h"

#include "photo/JpegWriter.h"
#include "signing/MachineMemory.h"
#include "photo/PictureHeader.h"
#include "photo/PictureLoader.h"
#include "render/Compositor.h"
#include "render/DisplayShrink.h"
#include "render/PictureFrame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

const QString SignName = QStringLiteral("sign");
const QString ClippedReason = QStringLiteral("la firma esce dall'immagine");

using Identity = std::pair<quint64, quint64>;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(PictureListing::shown(path));
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral(".") : path.left(slash);
}

// Why a folder on the way to the copies cannot hold them; "" once it exists.
// Links are refused where they were not named by the user: a link planted in
// the output tree would send the copies, even over the photographs, wherever
// it points.
QString makeFolder(const QString &path, bool mayBeLink)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st;
    if (lstat(bytes.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && !mayBeLink)
            return QStringLiteral("\"%1\" è un collegamento simbolico: le copie non vi vengono "
                                  "scritte.")
                .arg(shown(path));
        if (S_ISDIR(st.st_mode) || (stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode)))
            return {};
        return QStringLiteral("\"%1\" esiste ma non è una cartella.").arg(shown(path));
    }
    const bool made =
        mayBeLink ? QDir().mkpath(path) : (mkdir(bytes.constData(), 0777) == 0 || errno == EEXIST);
    return made ? QString()
                : QStringLiteral("Impossibile creare la cartella \"%1\".").arg(shown(path));
}

} // namespace

// What the workers share with each other and with the owner. Owned jointly so
// that a late worker never touches a destroyed signer.
struct BatchSigner::Shared
{
    QList<PictureListing::Item> items;
    BatchSigner::Options options;
    QSet<Identity> sources;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};

    // Workers that hold a picture, within the memory cap.
    bool capped = false;
    int wanted = 1;
    qint64 memory = 0;
    std::mutex mutex;
    std::condition_variable freed;
    int active = 0;
    qint64 largest = 0;

    int allowed() const
    {
        return capped ? workerCap(wanted, memory, largest, options.settings.frameOn) : wanted;
    }
};

BatchSigner::BatchSigner(QObject *parent) : QObject(parent) {}

BatchSigner::~BatchSigner()
{
    if (m_shared)
        m_shared->stop = true;
    joinWorkers();
}

int BatchSigner::workerCap(int wanted, qint64 memoryBytes, qint64 pixels, bool framed)
{
    wanted = std::max(wanted, 1);
    if (memoryBytes <= 0 || pixels <= 0)
        return wanted;
    // Per worker: the decoded picture, the framed copy, the encoded copy and
    // the file read in, at their worst.
    const qint64 perPixel = framed ? 16 : 12;
    const qint64 perWorker = pixels * perPixel + 8 * 1024 * 1024;
    const qint64 fit = memoryBytes / 4 / perWorker;
    return int(std::clamp<qint64>(fit, 1, wanted));
}

bool BatchSigner::listPictures(const QString &folder, QStringList *names, QString *error)
{
    QList<PictureListing::Item> items;
    if (!PictureListing::listFolder(folder, PictureListing::joined(folder, SignName), {}, &items,
                                    error))
        return false;
    if (names) {
        names->clear();
        for (const PictureListing::Item &item : items)
            *names << item.name;
    }
    return true;
}

QString BatchSigner::start(const QString &folder, const Options &options)
{
    if (m_running)
        return QStringLiteral("Una firma di cartella è già in corso.");
    const bool defaultFolder = options.outputFolder.isEmpty();
    const QString output =
        defaultFolder ? PictureListing::joined(folder, SignName) : options.outputFolder;
    QList<PictureListing::Item> items;
    QString error;
    if (!PictureListing::listFolder(folder, output, options.choice, &items, &error))
        return error;
    if (items.isEmpty())
        return QStringLiteral("La cartella \"%1\" non contiene immagini da firmare.")
            .arg(shown(folder));
    m_folder = folder;
    m_outputFolder = output;
    return begin(items, options, defaultFolder);
}

QString BatchSigner::start(const QList<PictureListing::Item> &items, const Options &options)
{
    if (m_running)
        return QStringLiteral("Una firma di cartella è già in corso.");
    if (items.isEmpty())
        return QStringLiteral("Nessuna immagine da firmare.");
    m_folder.clear();
    m_outputFolder = options.outputFolder;
    return begin(items, options, false);
}

QString BatchSigner::begin(const QList<PictureListing::Item> &items, const Options &options,
                           bool defaultFolder)
{
    joinWorkers();
    m_items = items;
    m_options = options;
    m_names.clear();
    for (const PictureListing::Item &item : m_items)
        m_names << item.name;
    m_outputProblem.clear();
    prepareOutputFolders(defaultFolder);
    m_results.assign(size_t(m_items.size()), Result());
    m_folderNote.clear();
    if (options.faithful) {
        if (const QString reason = FaithfulSigning::settingsReason(options.settings);
            !reason.isEmpty()) {
            m_folderNote = QStringLiteral("Copia fedele non possibile: %1; le immagini sono "
                                          "salvate con la codifica normale.")
                               .arg(reason);
            m_options.faithful = false;
        }
    }
    m_done.assign(size_t(m_items.size()), 0);
    m_nextToReport = 0;
    m_lastPicture = QImage();
    m_lastPictureIndex = -1;
    m_stopRequested = false;

    m_shared = std::make_shared<Shared>();
    m_shared->items = m_items;
    m_shared->options = m_options;
    for (const PictureListing::Item &item : m_items)
        if (item.inode != 0)
            m_shared->sources.insert({item.device, item.inode});
    const int count = int(m_items.size());
    m_shared->capped = options.workers <= 0;
    m_shared->memory = MachineMemory::usableBytes();
    const int workers =
        std::clamp(options.workers > 0 ? options.workers : QThread::idealThreadCount(), 1, count);
    m_shared->wanted = workers;
    m_running = true;
    m_liveWorkers = workers;
    for (int w = 0; w < workers; ++w)
        m_threads.emplace_back([this, shared = m_shared] { work(*shared); });
    return {};
}

void BatchSigner::prepareOutputFolders(bool defaultFolder)
{
    // Only folders that will receive a copy are made: a folder with nothing
    // to sign gets no "sign".
    QHash<QString, QString> problems;
    const QString root = m_outputFolder;
    for (PictureListing::Item &item : m_items) {
        if (!item.problem.isEmpty() || item.outputMayBeLink)
            continue;
        const QString folder = parentOf(item.output);
        if (!problems.contains(folder)) {
            QString problem;
            if (!problems.contains(root)) {
                problems.insert(root, makeFolder(root, !defaultFolder));
                m_outputProblem = problems.value(root);
            }
            problem = problems.value(root);
            if (problem.isEmpty() && folder != root && folder.startsWith(root + QLatin1Char('/'))) {
                // The mirrored sub-folders, one level at a time.
                QString path = root;
                for (const QString &part :
                     folder.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                    path += QLatin1Char('/') + part;
                    if (!problems.contains(path))
                        problems.insert(path, makeFolder(path, false));
                    problem = problems.value(path);
                    if (!problem.isEmpty())
                        break;
                }
            }
            problems.insert(folder, problem);
        }
        item.problem = problems.value(folder);
    }
}

namespace {

// Why the copy must not be written over what is at its name; "" when it may.
// exists tells whether a regular file is there.
QString problemAtOutput(const PictureListing::Item &item, const QSet<Identity> &sources,
                        bool *exists)
{
    *exists = false;
    const QByteArray path = QFile::encodeName(item.output);
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode)) {
        if (!item.outputMayBeLink)
            return QStringLiteral("La copia \"%1\" è un collegamento simbolico: non viene "
                                  "scritta attraverso di esso.")
                .arg(shown(item.output));
        if (stat(path.constData(), &st) != 0)
            st.st_mode = 0;
    }
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("\"%1\" non è un file normale: non viene sostituito.")
            .arg(shown(item.output));
    if (sources.contains({quint64(st.st_dev), quint64(st.st_ino)}))
        return QStringLiteral("La copia \"%1\" sarebbe scritta sopra un'immagine di partenza: "
                              "non viene scritta.")
            .arg(shown(item.output));
    *exists = true;
    return {};
}

} // namespace

void BatchSigner::work(Shared &shared)
{
    const Options &opt = shared.options;
    const auto word = [&opt](const Problem &p) {
        return p && opt.wording ? opt.wording(p) : QString();
    };
    const int count = int(shared.items.size());
    const JpegWriter writer;
    // Each worker keeps its buffers from file to file: faulting in a fresh
    // big picture per file costs about as much as decoding it.
    QImage picture;
    QImage framed;
    for (;;) {
        if (shared.stop)
            break;
        const int i = shared.next.fetch_add(1);
        if (i >= count)
            break;
        const PictureListing::Item &item = shared.items.at(i);
        QElapsedTimer timer;
        timer.start();
        Result result;
        QImage preview;
        QImage keep;
        bool exists = false;
        if (!item.problem.isEmpty()) {
            result.status = Status::Failed;
            result.reason = item.problem;
        } else if (QString problem = problemAtOutput(item, shared.sources, &exists);
                   !problem.isEmpty()) {
            result.status = Status::Failed;
            result.reason = problem;
        } else if (exists && opt.skipExisting) {
            result.status = Status::Skipped;
            result.reason = QStringLiteral("la copia esiste già");
        } else {
            if (shared.capped) {
                // Room for this picture before it is decoded: with many cores
                // and big photographs, fewer workers at a time.
                const QSize size = PictureHeader::size(item.source);
                std::unique_lock lock(shared.mutex);
                if (size.isValid())
                    shared.largest = std::max(shared.largest, qint64(size.width()) * size.height());
                if (shared.active >= shared.allowed()) {
                    lock.unlock();
                    picture = QImage();
                    framed = QImage();
                    lock.lock();
                    shared.freed.wait(lock, [&] { return shared.active < shared.allowed(); });
                }
                ++shared.active;
            }
            bool copied = false;
            if (opt.faithful) {
                bool whole = true;
                const FaithfulJpegWriter::Result r = FaithfulSigning::save(
                    item.source, item.output, opt.settings, opt.metadata, opt.placement, &whole);
                if (r.fallback.isEmpty()) {
                    copied = true;
                    result.read = r.ok();
                    result.reason = r.error;
                    result.warning = word(r.warning);
                    result.status = !r.ok()  ? Status::Failed
                                    : !whole ? Status::Clipped
                                             : Status::Signed;
                    if (r.ok() && !whole)
                        result.reason = ClippedReason;
                    if (r.ok() && opt.previewSize.isValid()) {
                        const QImage small =
                            PictureLoader::loadReduced(item.output, opt.previewSize).image;
                        preview = shrinkForDisplay(
                            small, small.size().scaled(opt.previewSize, Qt::KeepAspectRatio));
                    }
                    if (r.ok() && opt.keepLastPicture && i == count - 1)
                        keep = PictureLoader::load(item.source).image;
                } else {
                    result.note = FaithfulJpegWriter::fallbackMessage(item.source, r.fallback);
                }
            }
            PictureLoader::Result loaded;
            if (!copied) {
                loaded = PictureLoader::loadInto(item.source, std::move(picture));
                result.read = loaded.ok();
            }
            if (copied) {
                // Written, or failed, above.
            } else if (result.read) {
                const QColorSpace colours = loaded.image.colorSpace();
                picture = std::move(loaded.image);
                // The framed copy is signed elsewhere, so the clean one can be shared.
                if (opt.keepLastPicture && i == count - 1)
                    keep = opt.settings.frameOn ? picture : picture.copy();
                QImage *target = &picture;
                if (opt.settings.frameOn) {
                    framePicture(picture, opt.settings.frameWidth, opt.settings.frameColor, framed);
                    target = &framed;
                }
                const SignatureSettings settings =
                    opt.placement ? placeSignature(*opt.placement, opt.settings, target->size())
                                  : opt.settings;
                if (target->isNull() || !signInPlace(*target, settings)) {
                    result.status = Status::Failed;
                    result.reason = QStringLiteral("Memoria insufficiente per firmare \"%1\".")
                                        .arg(shown(item.source));
                } else {
                    preview = shrinkForDisplay(
                        *target, target->size().scaled(opt.previewSize, Qt::KeepAspectRatio));
                    // Only the file's head is read again, from the cache the load just filled.
                    const PhotoMetadata metadata =
                        PhotoMetadata::read(item.source, colours).chosen(opt.metadata);
                    Problem warning;
                    result.reason =
                        writer.save(*target, item.output, opt.quality, metadata, &warning);
                    result.warning = word(warning);
                    if (!result.reason.isEmpty()) {
                        result.status = Status::Failed;
                    } else if (!signatureFitsWhole(target->size(), settings)) {
                        result.status = Status::Clipped;
                        result.reason = ClippedReason;
                    } else {
                        result.status = Status::Signed;
                    }
                }
            } else {
                result.status = Status::Failed;
                result.problem = loaded.error;
                result.reason = word(loaded.error);
                // Whatever loadInto left behind must not be written for the next file.
                picture = QImage();
            }
            if (shared.capped) {
                std::lock_guard lock(shared.mutex);
                --shared.active;
                shared.freed.notify_all();
            }
        }
        result.ms = timer.elapsed();
        QMetaObject::invokeMethod(
            this, [this, i, result, preview, keep] { workerDone(i, result, preview, keep); },
            Qt::QueuedConnection);
    }
    // Queued after this worker's last result, so the owner has them all.
    QMetaObject::invokeMethod(this, &BatchSigner::workerExited, Qt::QueuedConnection);
}

void BatchSigner::workerDone(int index, const Result &result, const QImage &preview,
                             const QImage &clean)
{
    if (!m_running || index < 0 || size_t(index) >= m_done.size() || m_done[index])
        return;
    m_done[index] = 1;
    m_results[index] = result;
    if (!clean.isNull()) {
        m_lastPicture = clean;
        m_lastPictureIndex = index;
    }
    if (!preview.isNull())
        emit previewReady(index, preview);
    while (size_t(m_nextToReport) < m_done.size() && m_done[m_nextToReport])
        emit fileDone(m_nextToReport++);
}

void BatchSigner::workerExited()
{
    if (--m_liveWorkers == 0 && m_running)
        finish();
}

void BatchSigner::requestStop()
{
    if (!m_running || m_stopRequested)
        return;
    m_stopRequested = true;
    if (m_shared)
        m_shared->stop = true;
}

void BatchSigner::finish()
{
    if (!m_running)
        return;
    joinWorkers();
    if (m_options.keepLastPicture && m_lastPictureIndex != fileCount() - 1) {
        // The last file could not be read: show the last one that could.
        for (int i = fileCount() - 1; i >= 0; --i) {
            if (!m_results[i].read)
                continue;
            PictureLoader::Result again = PictureLoader::load(m_items.at(i).source);
            if (again.ok()) {
                m_lastPicture = std::move(again.image);
                m_lastPictureIndex = i;
            }
            break;
        }
    }
    m_running = false;
    emit finished();
}

void BatchSigner::joinWorkers()
{
    for (std::thread &t : m_threads)
        if (t.joinable())
            t.join();
    m_threads.clear();
}

void BatchSigner::waitForFinished()
{
    if (!m_running)
        return;
    QEventLoop loop;
    connect(this, &BatchSigner::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

int BatchSigner::count(Status status) const
{
    return int(std::count_if(m_results.begin(), m_results.end(),
                             [status](const Result &r) { return r.status == status; }));
}

QList<BatchSigner::Failure> BatchSigner::failures() const
{
    QList<Failure> list;
    for (size_t i = 0; i < m_results.size(); ++i)
        if (m_results[i].status == Status::Failed)
            list << Failure{int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].reason,
                            m_results[i].problem};
    return list;
}

QList<BatchSigner::Failure> BatchSigner::warnings() const
{
    QList<Failure> list;
    for (size_t i = 0; i < m_results.size(); ++i)
        if ((m_results[i].status == Status::Signed || m_results[i].status == Status::Clipped) &&
            !m_results[i].warning.isEmpty())
            list << Failure{
                int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].warning, {}};
    return list;
}

QStringList BatchSigner::notes() const
{
    QStringList list;
    if (!m_folderNote.isEmpty())
        list << m_folderNote;
    for (const Result &r : m_results)
        if (!r.note.isEmpty())
            list << r.note;
    return list;
}

QList<BatchSigner::Failure> BatchSigner::clipped() const
{
    QList<Failure> list;
    for (size_t i = 0; i < m_results.size(); ++i)
        if (m_results[i].status == Status::Clipped)
            list << Failure{
                int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].reason, {}};
    return list;
}

QString BatchSigner::finalMessage() const
{
    if (m_nextToReport < fileCount() && !m_running) {
        return QStringLiteral("Firma della cartella interrotta: %1 immagini su %2 firmate.")
            .arg(writtenCount())
            .arg(fileCount());
    }
    const QList<Failure> failed = failures();
    const QList<Failure> cut = clipped();
    if (failed.isEmpty() && cut.isEmpty())
        return QStringLiteral(
            "Le immagini sono state copiate nella sotto-cartella chiamata 'Sign'");
    QString text;
    auto list = [&text](const QList<Failure> &files, bool withReason) {
        for (int i = 0; i < files.size() && i < ListedFailures; ++i) {
            text += QStringLiteral("\n- ") + files.at(i).fileName;
            if (withReason)
                text += QStringLiteral(": ") + files.at(i).reason;
        }
        if (files.size() > ListedFailures)
            text += QStringLiteral("\n... e altre %1.").arg(files.size() - ListedFailures);
    };
    if (!failed.isEmpty()) {
        if (!m_outputProblem.isEmpty())
            text += m_outputProblem + QStringLiteral("\n\n");
        text +=
            (failed.size() == 1 ? QStringLiteral("Non è stato possibile firmare 1 immagine su %2:")
                                : QStringLiteral("Non è stato possibile firmare %1 immagini su %2:")
                                      .arg(failed.size()))
                .arg(fileCount());
        list(failed, false);
        text += QStringLiteral("\n\n") + failed.first().reason;
    }
    if (!cut.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text +=
            (cut.size() == 1 ? QStringLiteral("In 1 copia su %2 la firma non si vede per intero:")
                             : QStringLiteral("In %1 copie su %2 la firma non si vede per intero:")
                                   .arg(cut.size()))
                .arg(fileCount());
        list(cut, true);
    }
    return text;
}
