/*
 * Signs a list of pictures on worker threads, each copy written to an output path derived from its
 * source. start lists a folder or takes a given list and attaches the logo once; begin names the
 * copies, refusing the batch on a clash, makes and opens the output folders, then starts threads
 * that claim indices from a shared atomic counter. Each worker checks the copy's output, may wait
 * for room under a memory cap, signs, and queues its result to the signer's thread, where
 * workerDone stores it and emits fileDone in list order. The last worker's exit message makes
 * finish join the threads and emit finished; the accessors then summarise m_results.
 */
#include "signing/BatchSigner.h"

#include "signing/FaithfulSigning.h"

#include "signing/CopyName.h"

#include "photo/PictureHeader.h"
#include "photo/PictureLoader.h"
#include "signing/MemoryBudget.h"
#include "signing/OutputCheck.h"
#include "signing/PictureSigning.h"
#include "signing/SignatureLogo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

// The folder made inside the listed folder when no output folder is given.
const QString SignName = QStringLiteral("sign");

// Everything before the last slash, or "." when the last slash is missing or first.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral(".") : path.left(slash);
}

// Why a folder on the way to the copies cannot hold them; none once it exists.
// Links are refused where they were not named by the user: a link planted in
// the output tree would send the copies, even over the photographs, wherever
// it points.
Problem makeFolder(const QString &path, bool mayBeLink)
{
    // lstat sees a link itself, so a link is refused before anything follows it; a link the user
    // named goes on to stat, which follows it and accepts it when it reaches a folder.
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st;
    if (lstat(bytes.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && !mayBeLink)
            return Problem(Problem::Code::OutputFolderIsLink, path);
        if (S_ISDIR(st.st_mode) || (stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode)))
            return {};
        return Problem(Problem::Code::OutputFolderNotAFolder, path);
    }
    // A folder the user named may need its parents, hence mkpath; an inner one is a single mkdir,
    // its parent having been made first.
    const bool made =
        mayBeLink ? QDir().mkpath(path) : (mkdir(bytes.constData(), 0777) == 0 || errno == EEXIST);
    return made ? Problem() : Problem(Problem::Code::OutputFolderCannotCreate, path);
}

// What a worker holds for a copy of source made smaller: a JPEG is decoded
// reduced already.
qint64 resizedBytes(const QString &source, QSize size, qint64 fileBytes, const ResizeRule &resize,
                    bool framed)
{
    const QSize output = resize.outputSize(size);
    const QString suffix = QFileInfo(source).suffix().toLower();
    // The suffix is lower-cased, so ".JPG" counts too.
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    const QSize decoded = jpeg ? PictureLoader::reducedJpegSize(size, output) : size;
    return MemoryBudget::resizedWorkerBytes(qint64(decoded.width()) * decoded.height(),
                                            qint64(output.width()) * output.height(), framed,
                                            fileBytes);
}

// Gives each copy its name; a copy the user named keeps it. The first clash
// between two copies' names is returned: nothing may be written then.
Problem nameCopies(QList<PictureListing::Item> &items, const QString &pattern)
{
    // A dated pattern needs a date per copy: when the photograph was taken, else the file's
    // modification time. The number given is the position in the whole list from 1, so skipped
    // items still use theirs up.
    const bool dated = CopyName::needsDate(pattern);
    QHash<QString, qsizetype> firstFor;
    for (qsizetype i = 0; i < items.size(); ++i) {
        PictureListing::Item &item = items[i];
        if (item.problem || item.outputMayBeLink)
            continue;
        QDate date;
        if (dated) {
            date = PhotoMetadata::read(item.source).fields().taken.date();
            if (!date.isValid())
                date = QFileInfo(item.source).lastModified().date();
        }
        // With no slash this is -1: the whole output becomes the name and the folder part is
        // empty.
        const qsizetype slash = item.output.lastIndexOf(QLatin1Char('/'));
        const QString name = CopyName::make(pattern, item.output.mid(slash + 1), int(i) + 1, date);
        item.output = item.output.left(slash + 1) + name;
        // Keyed by the full output path; the second copy on a path already seen stops the naming,
        // and both names are reported.
        if (const auto first = firstFor.constFind(item.output); first != firstFor.cend())
            return Problem(Problem::Code::SameCopyName, PictureListing::shown(item.name),
                           {items.at(first.value()).name});
        firstFor.insert(item.output, i);
    }
    return {};
}

} // namespace

// What the workers share with each other and with the owner. Owned jointly so
// that a late worker never touches a destroyed signer.
struct BatchSigner::Shared
{
    // The owner's items and options, copied so workers read nothing the owner may change later.
    QList<PictureListing::Item> items;
    BatchSigner::Options options;
    OutputCheck::Identities sources;
    // Each copy's open output folder, or none to write by the name given.
    std::vector<std::shared_ptr<const AtomicSave::Folder>> folders;
    // For each item, its index in folders, or -1 to check and write by path.
    std::vector<int> folderOf;
    // fetch_add hands each index to one worker only; an index past the end sends it home.
    std::atomic<int> next{0};
    // Read only before claiming the next item, so a picture being signed is still finished.
    std::atomic<bool> stop{false};

    // Workers that hold a picture, within the memory cap.
    bool capped = false;
    int wanted = 1;
    qint64 memory = 0;
    std::mutex mutex;
    std::condition_variable freed;
    // Workers signing at this moment.
    int active = 0;
    qint64 largest = 0;     // pixels
    qint64 largestFile = 0; // bytes
    qint64 largestResized = 0; // a worker's bytes, for copies made smaller

    // Called under mutex. With resizing, the cap is from the largest resized worker size seen so
    // far; without, from the largest pixel count and, for faithful signing, the largest file.
    // Until some size is known it returns wanted, so the first pictures are not held back.
    int allowed() const
    {
        if (capped && !options.resize.isNone())
            return largestResized > 0 ? MemoryBudget::workerCap(wanted, memory, largestResized)
                                      : wanted;
        // Nothing known of the pictures yet: nothing to count.
        if (!capped || (largest <= 0 && !(options.faithful && largestFile > 0)))
            return wanted;
        return MemoryBudget::workerCap(wanted, memory,
                                       MemoryBudget::workerBytes(largest, options.settings.frameOn,
                                                                 options.faithful, largestFile));
    }
};

BatchSigner::BatchSigner(QObject *parent) : QObject(parent) {}

BatchSigner::~BatchSigner()
{
    // Workers stop after the picture in hand; the join waits for them.
    if (m_shared)
        m_shared->stop = true;
    joinWorkers();
}

Problem BatchSigner::start(const QString &folder, const Options &options)
{
    if (m_running)
        return Problem(Problem::Code::BatchRunning);
    // The logo goes on a copy of the options, so a logo that fails stops the batch before any
    // listing.
    Options ready = options;
    if (Problem logo = SignatureLogo::attach(ready.settings))
        return logo;
    const bool defaultFolder = options.outputFolder.isEmpty();
    // With no output folder given, copies go to a "sign" folder inside the listed one.
    const QString output =
        defaultFolder ? PictureListing::joined(folder, SignName) : options.outputFolder;
    QList<PictureListing::Item> items;
    Problem error;
    if (!PictureListing::listFolder(folder, output, options.choice, &items, &error))
        return error;
    if (items.isEmpty())
        return Problem(Problem::Code::FolderHasNoPictures, folder);
    m_outputFolder = output;
    return begin(items, ready, defaultFolder);
}

Problem BatchSigner::start(const QList<PictureListing::Item> &items, const Options &options)
{
    if (m_running)
        return Problem(Problem::Code::BatchRunning);
    if (items.isEmpty())
        return Problem(Problem::Code::NothingToSign);
    // Read once for the whole batch, before anything is written.
    Options ready = options;
    if (Problem logo = SignatureLogo::attach(ready.settings))
        return logo;
    // The items come with their outputs; this folder is only the root that prepareOutputFolders
    // makes, and it may be a link because the user named it.
    m_outputFolder = options.outputFolder;
    return begin(items, ready, false);
}

Problem BatchSigner::begin(const QList<PictureListing::Item> &items, const Options &options,
                           bool defaultFolder)
{
    // Threads of an earlier run are joined before their state is replaced.
    joinWorkers();
    m_items = items;
    // Naming comes before the folders, which are derived from the final output paths.
    if (Problem clash = nameCopies(m_items, options.namePattern))
        return clash;
    m_options = options;
    m_names.clear();
    for (const PictureListing::Item &item : m_items)
        m_names << item.name;
    m_outputProblem = Problem();
    prepareOutputFolders(defaultFolder);
    m_results.assign(size_t(m_items.size()), Result());
    m_folderNote = Problem();
    // Faithful signing is turned off for the whole batch when the settings give a reason or the
    // copies are resized, with one note saying so.
    if (options.faithful) {
        // Said once for the whole batch, so it names no file.
        if (Problem reason = FaithfulSigning::settingsReason(options.settings)) {
            m_folderNote = std::move(reason);
            m_options.faithful = false;
        } else if (!options.resize.isNone()) {
            m_folderNote = Problem(Problem::Code::FaithfulResized);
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
    // Moved: from here on only the workers hold the folder handles.
    m_shared->folders = std::move(m_folders);
    m_shared->folderOf = std::move(m_folderOf);
    // Device and inode of every source, handed to each output check as the batch's sources.
    for (const PictureListing::Item &item : m_items)
        if (item.inode != 0)
            m_shared->sources.insert({item.device, item.inode});
    const int count = int(m_items.size());
    m_shared->capped = options.workers <= 0;
    m_shared->memory = options.memoryBytes > 0 ? options.memoryBytes : MemoryBudget::usableBytes();
    // Never more threads than pictures, and at least one. Example: 16 ideal threads for 5 pictures
    // start 5.
    const int workers =
        std::clamp(options.workers > 0 ? options.workers : QThread::idealThreadCount(), 1, count);
    m_shared->wanted = workers;
    m_running = true;
    // Exit messages still to come; finish runs when it reaches 0.
    m_liveWorkers = workers;
    for (int w = 0; w < workers; ++w)
        m_threads.emplace_back([this, shared = m_shared] { work(*shared); });
    return {};
}

void BatchSigner::prepareOutputFolders(bool defaultFolder)
{
    // Only folders that will receive a copy are made: a folder with nothing
    // to sign gets no "sign". Each is opened once and the copies written
    // into it by name, so a folder swapped for a link while the batch runs
    // cannot send them elsewhere.
    QHash<QString, Problem> problems;
    // Each folder's path mapped to its index in m_folders.
    QHash<QString, int> opened;
    m_folders.clear();
    m_folderOf.assign(size_t(m_items.size()), -1);
    // An invalid handle records that the folder cannot be made; a valid one takes the next index.
    const auto open = [&](const QString &path, AtomicSave::Folder folder) {
        if (!folder.isValid()) {
            problems.insert(path, Problem(Problem::Code::OutputFolderCannotCreate, path));
            return;
        }
        opened.insert(path, int(m_folders.size()));
        m_folders.push_back(std::make_shared<const AtomicSave::Folder>(std::move(folder)));
    };
    // Example: "/out//" becomes "/out", while "/" stays as it is; the root's problem is keyed by
    // root but its handle by base, which is how parentOf gives folders.
    const QString root = m_outputFolder;
    // The folder as its copies' names have it, without a closing slash.
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        PictureListing::Item &item = m_items[index];
        if (item.problem || item.outputMayBeLink)
            continue;
        const QString folder = parentOf(item.output);
        if (!problems.contains(folder)) {
            Problem problem;
            if (!problems.contains(root)) {
                problems.insert(root, makeFolder(root, !defaultFolder));
                if (!problems.value(root))
                    open(base, AtomicSave::Folder(root, !defaultFolder));
                m_outputProblem = problems.value(root);
            }
            problem = problems.value(root);
            // Only folders under base are mirrored; any other folder shares the root's problem but
            // has no handle, so its copies are checked and written by path.
            if (!problem && folder != base && folder.startsWith(base + QLatin1Char('/'))) {
                // The mirrored sub-folders, one level at a time.
                QString path = base;
                // Example: base "/out" and folder "/out/a/b" make "/out/a" and then "/out/a/b",
                // each opened through its parent's handle; the first failure applies to the folder
                // and its copies.
                for (const QString &part :
                     folder.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                    const QString parent = path;
                    path += QLatin1Char('/') + part;
                    if (!problems.contains(path)) {
                        problems.insert(path, makeFolder(path, false));
                        if (!problems.value(path))
                            open(path,
                                 m_folders.at(size_t(opened.value(parent)))->sub(part, false));
                    }
                    problem = problems.value(path);
                    if (problem)
                        break;
                }
            }
            problems.insert(folder, problem);
        }
        // A folder that fails fails only the copies bound for it, not the batch.
        item.problem = problems.value(folder);
        if (!item.problem)
            m_folderOf[size_t(index)] = opened.value(folder, -1);
    }
}

void BatchSigner::work(Shared &shared)
{
    const Options &opt = shared.options;
    const int count = int(shared.items.size());
    // Where copy i goes and whether anything may be written there.
    const auto folderOf = [&shared](int i) -> const AtomicSave::Folder * {
        const int f = shared.folderOf.at(size_t(i));
        return f < 0 ? nullptr : shared.folders.at(size_t(f)).get();
    };
    const auto atOutput = [&](int i, bool *exists) {
        const PictureListing::Item &item = shared.items.at(i);
        if (const AtomicSave::Folder *folder = folderOf(i))
            return OutputCheck::checkIn(*folder, QFileInfo(item.output).fileName(), item.output,
                                        shared.sources, OutputCheck::Kind::Copy, exists);
        return OutputCheck::check(item.output, shared.sources, item.outputMayBeLink,
                                  OutputCheck::Kind::Copy, exists);
    };
    PictureSigning::Request request;
    request.settings = opt.settings;
    request.quality = opt.quality;
    request.placement = opt.placement;
    request.metadata = opt.metadata;
    request.faithful = opt.faithful;
    request.previewSize = opt.previewSize;
    request.resize = opt.resize;
    // Each worker keeps its buffers from file to file: faulting in a fresh
    // big picture per file costs about as much as decoding it.
    PictureSigning::Buffers buffers;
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
        // Checked in this order: the item's own problem, the output, an existing copy, then
        // signing.
        if (item.problem) {
            result.status = Status::Failed;
            result.problem = item.problem;
        } else if (result.problem = atOutput(i, &exists); result.problem) {
            result.status = Status::Failed;
        } else if (exists && opt.skipExisting) {
            result.status = Status::Skipped;
            result.problem = Problem(Problem::Code::CopyExists, item.output);
        } else {
            // The picture's own size counts before allowed() is read, so it waits under a cap that
            // already includes it.
            if (shared.capped) {
                // Room for this picture before it is decoded: with many cores
                // and big photographs, fewer workers at a time.
                const QSize size = PictureHeader::size(item.source);
                const qint64 fileBytes = QFileInfo(item.source).size();
                std::unique_lock lock(shared.mutex);
                if (size.isValid())
                    shared.largest = std::max(shared.largest, qint64(size.width()) * size.height());
                if (size.isValid() && !opt.resize.isNone())
                    shared.largestResized =
                        std::max(shared.largestResized, resizedBytes(item.source, size, fileBytes,
                                                                     opt.resize,
                                                                     opt.settings.frameOn));
                shared.largestFile = std::max(shared.largestFile, fileBytes);
                if (shared.active >= shared.allowed()) {
                    // A waiting worker gives back its buffers first, without holding the lock, so
                    // it keeps no memory while idle.
                    lock.unlock();
                    buffers.release();
                    lock.lock();
                    // The predicate covers spurious wake-ups and several waiters woken at once.
                    shared.freed.wait(lock, [&] { return shared.active < shared.allowed(); });
                }
                ++shared.active;
            }
            // Asked for only for the list's last item; finish looks further back when that one
            // yields none.
            request.keepClean = opt.keepLastPicture && i == count - 1;
            result = PictureSigning::sign(item.source, item.output, folderOf(i), request, buffers,
                                          &preview, &keep);
            if (shared.capped) {
                std::lock_guard lock(shared.mutex);
                --shared.active;
                // All are woken; the predicate lets through as many as now fit.
                shared.freed.notify_all();
            }
        }
        // Includes any time spent waiting for room.
        result.ms = timer.elapsed();
        // Copies of the result and the pictures go to workerDone on the signer's thread.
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
    // Drops repeats, stray indices and anything arriving after finish.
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
    // fileDone follows list order: with results for 0 and 2 in, then 1, it fires for 0 at once,
    // and for 1 and 2 together later.
    while (size_t(m_nextToReport) < m_done.size() && m_done[m_nextToReport])
        emit fileDone(m_nextToReport++);
}

void BatchSigner::workerExited()
{
    // Each worker sends one exit message, after its last result; the last to arrive finishes.
    if (--m_liveWorkers == 0 && m_running)
        finish();
}

void BatchSigner::requestStop()
{
    if (!m_running || m_stopRequested)
        return;
    // Only sets the flag; unclaimed items get no result, and finished still comes once every
    // worker exits.
    m_stopRequested = true;
    if (m_shared)
        m_shared->stop = true;
}

void BatchSigner::finish()
{
    if (!m_running)
        return;
    // Quick here: every worker has already sent its exit.
    joinWorkers();
    // Searches back for the latest file that was read and reloads its source; the search ends at
    // that file whether the reload works or not.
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
    // With no threads it only clears the list.
    for (std::thread &t : m_threads)
        if (t.joinable())
            t.join();
    m_threads.clear();
}

void BatchSigner::waitForFinished()
{
    if (!m_running)
        return;
    // A nested loop, so the queued results and exits are delivered while it waits; with nothing
    // running it returns at once.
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
            list << Failure{int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].problem};
    return list;
}

QList<BatchSigner::Failure> BatchSigner::warnings() const
{
    QList<Failure> list;
    for (size_t i = 0; i < m_results.size(); ++i)
        if ((m_results[i].status == Status::Signed || m_results[i].status == Status::Clipped) &&
            m_results[i].warning)
            list << Failure{int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].warning};
    return list;
}

QList<BatchSigner::Failure> BatchSigner::missingFields() const
{
    QList<Failure> list;
    for (size_t i = 0; i < m_results.size(); ++i)
        if (m_results[i].fields)
            list << Failure{int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].fields};
    return list;
}

QList<Problem> BatchSigner::notes() const
{
    QList<Problem> list;
    // The batch's note comes first, then each file's in list order.
    if (m_folderNote)
        list << m_folderNote;
    for (const Result &r : m_results)
        if (r.note)
            list << r.note;
    return list;
}

// Each clipped copy with the problem that was recorded for it.
QList<BatchSigner::Failure> BatchSigner::clipped() const
{
    QList<Failure> list;
    for (size_t i = 0; i < m_results.size(); ++i)
        if (m_results[i].status == Status::Clipped)
            list << Failure{int(i), PictureListing::shown(m_names.at(int(i))), m_results[i].problem};
    return list;
}
