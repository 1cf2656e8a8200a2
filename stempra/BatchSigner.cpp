/*
 * Signs every .jpg file of a folder into its "sign" subfolder on a pool of std::threads. start
 * lists and sorts the files, resets the per-file records, prepares the subfolder and launches the
 * workers, which share one Shared block through a shared_ptr. Each worker claims the next index
 * from an atomic counter, then loads, optionally frames, signs and writes that picture, and queues
 * its result to the owner's thread. workerDone records each result and emits fileDone strictly in
 * file order. finish runs once every file is reported or, after requestStop, once the last worker
 * exits; it joins the threads and emits finished, after which failures and finalMessage summarize
 * the run.
 */
#include "BatchSigner.h"

#include "platform/JpegWriter.h"
#include "platform/PictureLoader.h"
#include "render/Compositor.h"
#include "render/DisplayShrink.h"
#include "render/PictureFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

namespace {

const QString SignName = QStringLiteral("sign");

// Avoids a doubled separator: "a/" and "x.jpg" give "a/x.jpg", just as "a" and "x.jpg" do.
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

// What the workers share with each other and with the owner. Owned jointly so
// that a late worker never touches a destroyed signer.
struct BatchSigner::Shared
{
    QString folder;
    QString signFolder;
    QStringList names;
    BatchSigner::Options options;
    // Each fetch_add hands out an index to exactly one worker.
    std::atomic<int> next{0};
    // Workers check this only between files, so a file already in progress is still completed.
    std::atomic<bool> abort{false};
};

BatchSigner::BatchSigner(QObject *parent) : QObject(parent) {}

BatchSigner::~BatchSigner()
{
    // Workers stop claiming files, and the join then waits for each one to finish its current
    // file.
    if (m_shared)
        m_shared->abort = true;
    joinWorkers();
}

bool BatchSigner::listPictures(const QString &folder, QStringList *names, QString *error)
{
    const QFileInfo info(folder);
    // Listing requires search permission on the folder as well as read permission.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) {
        if (error)
            *error = QStringLiteral("Impossibile leggere il contenuto della cartella \"%1\".")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    // The sorted order fixes the index of each file, which is used for workers, reports and
    // previews.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList found;
    // Only the suffix ".jpg" matches, in any letter case; ".jpeg" does not.
    for (const QString &name : dir.entryList())
        if (name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
            found << name;
    if (names)
        *names = found;
    return true;
}

QString BatchSigner::signFolder() const
{
    return joined(m_folder, SignName);
}

QString BatchSigner::start(const QString &folder, const Options &options)
{
    if (m_running)
        return QStringLiteral("Una firma di cartella è già in corso.");
    // Reaps any threads still held from an earlier run before the records are reset.
    joinWorkers();

    QStringList names;
    QString error;
    if (!listPictures(folder, &names, &error))
        return error;

    m_folder = folder;
    m_names = names;
    m_options = options;
    m_signProblem.clear();
    m_done.assign(names.size(), 0);
    m_read.assign(names.size(), 0);
    m_errors.assign(names.size(), QString());
    m_nextToReport = 0;
    m_written = 0;
    m_lastPicture = QImage();
    m_lastPictureIndex = -1;
    m_stopRequested = false;

    // An entry "sign" of any kind is used as it is; a file there makes every
    // save fail, and the final message says why.
    const QString sign = signFolder();
    const QFileInfo signInfo(sign);
    // A dangling symlink reports no existence but is still treated as an existing entry, so
    // nothing is created over it.
    if (!signInfo.exists() && !signInfo.isSymLink()) {
        if (!QDir(folder).mkdir(SignName))
            m_signProblem = QStringLiteral("Impossibile creare la sotto-cartella \"%1\".")
                                .arg(QDir::toNativeSeparators(sign));
    } else if (!signInfo.isDir()) {
        m_signProblem = QStringLiteral("\"%1\" esiste ma non è una cartella.")
                            .arg(QDir::toNativeSeparators(sign));
    }

    // Each run gets a fresh block, so a worker from an older run never sees the new names.
    m_shared = std::make_shared<Shared>();
    m_shared->folder = folder;
    m_shared->signFolder = sign;
    m_shared->names = names;
    m_shared->options = options;
    m_running = true;

    const int count = int(names.size());
    if (count == 0) {
        // Queued, so that finished is emitted from the event loop after start has returned, as it
        // is for a non-empty folder.
        QMetaObject::invokeMethod(this, &BatchSigner::finish, Qt::QueuedConnection);
        return {};
    }

    int workers = options.workers > 0 ? options.workers : QThread::idealThreadCount();
    // A pool never exceeds the file count: 8 ideal threads and 3 files give 3 workers.
    workers = std::clamp(workers, 1, count);
    m_liveWorkers = workers;
    for (int w = 0; w < workers; ++w)
        m_threads.emplace_back([this, shared = m_shared] { work(*shared); });
    return {};
}

void BatchSigner::work(Shared &shared)
{
    const Options &opt = shared.options;
    const int count = int(shared.names.size());
    const JpegWriter writer;
    // Each worker keeps its buffers from file to file: faulting in a fresh
    // big picture per file costs about as much as decoding it.
    QImage picture;
    QImage framed;
    for (;;) {
        const int i = shared.next.fetch_add(1);
        if (i >= count || shared.abort)
            break;
        const QString &name = shared.names.at(i);
        // The previous buffer is moved in so it can be reused for this file.
        PictureLoader::Result loaded =
            PictureLoader::loadInto(joined(shared.folder, name), std::move(picture));
        const bool read = loaded.ok();
        QString error = loaded.error;
        QImage preview;
        QImage keep;
        if (read) {
            picture = std::move(loaded.image);
            // The framed copy is signed elsewhere, so the clean one can be shared.
            if (opt.keepLastPicture && i == count - 1)
                keep = opt.settings.frameOn ? picture : picture.copy();
            QImage *target = &picture;
            if (opt.settings.frameOn) {
                framePicture(picture, opt.settings.frameWidth, opt.settings.frameColor, framed);
                target = &framed;
            }
            // The placement is worked out again for each target size, since the pictures' sizes
            // can differ.
            const SignatureSettings settings =
                opt.placement ? placeSignature(*opt.placement, opt.settings, target->size())
                              : opt.settings;
            if (target->isNull() || !signInPlace(*target, settings)) {
                error = QStringLiteral("Memoria insufficiente per firmare \"%1\".").arg(name);
            } else {
                preview = shrinkForDisplay(*target, opt.previewSize);
                // An empty string from the writer means the file was written; workerDone counts it
                // that way.
                error = writer.save(*target, joined(shared.signFolder, name), opt.quality);
            }
        } else {
            // Whatever loadInto left behind must not be written for the next file.
            picture = QImage();
        }
        // Results travel by value to the owner's thread, where all of the signer's own fields are
        // touched.
        QMetaObject::invokeMethod(
            this,
            [this, i, read, error, preview, keep] { workerDone(i, read, error, preview, keep); },
            Qt::QueuedConnection);
    }
    // Queued after this worker's last result, so the owner has them all.
    QMetaObject::invokeMethod(this, &BatchSigner::workerExited, Qt::QueuedConnection);
}

void BatchSigner::workerExited()
{
    // This path ends only a stopped run: files that were never claimed keep m_nextToReport below
    // the count, so workerDone never calls finish.
    if (--m_liveWorkers == 0 && m_running && m_stopRequested)
        finish();
}

void BatchSigner::requestStop()
{
    if (!m_running || m_stopRequested)
        return;
    m_stopRequested = true;
    if (m_shared)
        m_shared->abort = true;
}

void BatchSigner::workerDone(int index, bool read, const QString &error, const QImage &preview,
                             const QImage &clean)
{
    // Drops results that arrive after finish, or a second result for the same index.
    if (!m_running || index < 0 || size_t(index) >= m_done.size() || m_done[index])
        return;
    m_done[index] = 1;
    m_read[index] = read ? 1 : 0;
    m_errors[index] = error;
    if (error.isEmpty())
        ++m_written;
    if (!clean.isNull()) {
        m_lastPicture = clean;
        m_lastPictureIndex = index;
    }
    if (!preview.isNull())
        emit previewReady(index, preview);
    // Reports in order: if files 1 and 2 are done before file 0, nothing is emitted until 0
    // arrives, and then 0, 1 and 2 are emitted together.
    while (size_t(m_nextToReport) < m_done.size() && m_done[m_nextToReport])
        emit fileDone(m_nextToReport++);
    if (size_t(m_nextToReport) == m_done.size())
        finish();
}

void BatchSigner::finish()
{
    if (!m_running)
        return;
    joinWorkers();
    // The clean copy is taken only for the last index. Otherwise the latest readable file is
    // loaded again from disk, and only that one file is tried.
    if (m_options.keepLastPicture && m_lastPictureIndex != fileCount() - 1) {
        // The last file could not be read: show the last one that could.
        for (int i = fileCount() - 1; i >= 0; --i) {
            if (!m_read[i])
                continue;
            PictureLoader::Result again = PictureLoader::load(joined(m_folder, m_names.at(i)));
            if (again.ok()) {
                m_lastPicture = std::move(again.image);
                m_lastPictureIndex = i;
            }
            break;
        }
    }
    // Cleared before finished is emitted, so a handler can call start again.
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

// The nested loop runs the queued worker results and returns once finished is emitted.
void BatchSigner::waitForFinished()
{
    if (!m_running)
        return;
    QEventLoop loop;
    connect(this, &BatchSigner::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

QList<BatchSigner::Failure> BatchSigner::failures() const
{
    QList<Failure> list;
    // Files that were never reported are left out; the list follows file order.
    for (size_t i = 0; i < m_errors.size(); ++i)
        if (m_done[i] && !m_errors[i].isEmpty())
            list << Failure{int(i), m_names.at(int(i)), m_errors[i]};
    return list;
}

QString BatchSigner::finalMessage() const
{
    const QList<Failure> failed = failures();
    // A stopped run counts every file written, including any done after the first unreported
    // index.
    if (m_nextToReport < fileCount() && !m_running) {
        return QStringLiteral("Firma della cartella interrotta: %1 immagini su %2 firmate.")
            .arg(m_written)
            .arg(fileCount());
    }
    if (failed.isEmpty())
        return QStringLiteral(
            "Le immagini sono state copiate nella sotto-cartella chiamata 'Sign'");
    QString text;
    if (!m_signProblem.isEmpty())
        text += m_signProblem + QStringLiteral("\n\n");
    // The singular text has only %2, so the same .arg(fileCount()) serves both forms.
    text += (failed.size() == 1 ? QStringLiteral("Non è stato possibile firmare 1 immagine su %2:")
                                : QStringLiteral("Non è stato possibile firmare %1 immagini su %2:")
                                      .arg(failed.size()))
                .arg(fileCount());
    // At most ListedFailures names are listed, then a count of the rest. Only the first failure's
    // reason is shown.
    for (int i = 0; i < failed.size() && i < ListedFailures; ++i)
        text += QStringLiteral("\n- ") + failed.at(i).fileName;
    if (failed.size() > ListedFailures)
        text += QStringLiteral("\n... e altre %1.").arg(failed.size() - ListedFailures);
    text += QStringLiteral("\n\n") + failed.first().reason;
    return text;
}
