#pragma once

#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Signs every "*.jpg" picture of a folder into its sub-folder "sign". The
// work runs on one thread per core, each reusing its own picture buffers, so
// memory stays at about one picture per worker; results come back to the
// thread that owns this object through its event loop. Used by the main
// window and the command line alike: no widget here.
class BatchSigner : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultQuality = 90;
    // How many failed names the final message lists before summing up.
    static constexpr int ListedFailures = 5;

    struct Failure
    {
        int index = -1;
        QString fileName;
        QString reason; // Italian, for the user
    };

    struct Options
    {
        SignatureSettings settings;
        int quality = DefaultQuality;
        // When valid, every signed picture is also handed out scaled to this
        // size, for a preview that follows the batch.
        QSize previewSize;
        // Keep the clean picture of the last file for the caller to show.
        bool keepLastPicture = false;
        // 0: one per core.
        int workers = 0;
        // When set, each picture gets the signature's position and height
        // from this placement and its own size, over those of settings.
        std::optional<Placement> placement;
    };

    explicit BatchSigner(QObject *parent = nullptr);
    ~BatchSigner() override;

    // The names of folder's files matching "*.jpg" in any case, as they are
    // on disk, sorted by name without regard to case; no sub-folders, no
    // hidden files. Returns false with an Italian message when the folder
    // cannot be listed.
    static bool listPictures(const QString &folder, QStringList *names, QString *error);

    // Lists the folder, makes sure it has an entry "sign" and starts signing.
    // Returns "" when the batch started (also with no pictures: it then
    // finishes on the next pass of the event loop), otherwise an Italian
    // message; nothing is written in that case.
    QString start(const QString &folder, const Options &options);

    // Runs the event loop until the batch has finished.
    void waitForFinished();

    // Takes no new file; the files in flight are finished (each copy is
    // written whole or not at all), then finished() is emitted as usual.
    // Files never started are neither written nor counted as failed.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }
    // Files handled (written or failed) before the batch ended.
    int doneCount() const { return m_nextToReport; }

    bool isRunning() const { return m_running; }
    QString folder() const { return m_folder; }
    QString signFolder() const;
    const QStringList &fileNames() const { return m_names; }
    int fileCount() const { return int(m_names.size()); }
    int writtenCount() const { return m_written; }
    // In file order.
    QList<Failure> failures() const;
    bool succeeded() const
    {
        return !m_running && m_nextToReport == fileCount() && failures().isEmpty();
    }

    // The clean (unframed) picture of the last file that could be read, when
    // Options::keepLastPicture was set; null when no file could be read.
    QImage lastPicture() const { return m_lastPicture; }
    // Hands the last picture over, so that it is not kept here as well.
    QImage takeLastPicture() { return std::exchange(m_lastPicture, QImage()); }
    int lastPictureIndex() const { return m_lastPictureIndex; }

    // The message for the end of the batch: the success text when every
    // picture was written, otherwise what failed.
    QString finalMessage() const;

signals:
    // File index is done (written or failed). Emitted in file order, once
    // per file, so a progress bar never goes back.
    void fileDone(int index);
    // A signed picture, scaled to Options::previewSize, as soon as it exists
    // (not necessarily in file order).
    void previewReady(int index, const QImage &preview);
    void finished();

private:
    struct Shared;
    void work(Shared &shared);
    void workerDone(int index, bool read, const QString &error, const QImage &preview,
                    const QImage &clean);
    void workerExited();
    void finish();
    void joinWorkers();

    QString m_folder;
    QStringList m_names;
    QString m_signProblem;
    Options m_options;
    bool m_running = false;
    bool m_stopRequested = false;
    int m_liveWorkers = 0;
    std::shared_ptr<Shared> m_shared;
    std::vector<std::thread> m_threads;
    std::vector<char> m_done;
    std::vector<char> m_read;
    std::vector<QString> m_errors;
    int m_nextToReport = 0;
    int m_written = 0;
    QImage m_lastPicture;
    int m_lastPictureIndex = -1;
};
