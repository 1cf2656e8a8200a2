#pragma once

#include "photo/AtomicSave.h"
#include "photo/PhotoMetadata.h"
#include "photo/Problem.h"
#include "render/Placement.h"
#include "render/SignatureSettings.h"
#include "signing/PictureListing.h"
#include "signing/PictureSigning.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Signs pictures into copies: every "*.jpg" of a folder into its sub-folder
// "sign" (or another output folder, sub-folders mirrored), or a given list.
// The work runs on one thread per core, each reusing its own picture
// buffers; results come back to the thread that owns this object through its
// event loop. Used by the main window and the command line alike: no widget
// here.
class BatchSigner : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultQuality = 90;
    // How many failed names the final message lists before summing up.
    static constexpr int ListedFailures = 5;

    using Status = PictureSigning::Status;

    struct Failure
    {
        int index = -1;
        QString fileName;
        Problem problem;
    };

    struct Options
    {
        SignatureSettings settings;
        int quality = DefaultQuality;
        // When valid, every signed picture is also handed out fitted into this
        // size with its proportions, for a preview that follows the batch.
        QSize previewSize;
        // Keep the clean picture of the last file for the caller to show.
        bool keepLastPicture = false;
        // 0: one per core, as many as fit in memory.
        int workers = 0;
        // The memory the workers share; 0 for what the machine has.
        qint64 memoryBytes = 0;
        // When set, each picture gets the signature's position and height
        // from this placement and its own size, over those of settings.
        std::optional<Placement> placement;
        // Where a folder's copies go; "" for its sub-folder "sign".
        QString outputFolder;
        PictureListing::Choice choice;
        // An existing copy is left alone and counted as done.
        bool skipExisting = false;
        // What each copy keeps of its source's metadata.
        MetadataChoice metadata;
        // Faithful copies: the source's coded blocks kept outside the
        // signature, its quality and colour sampling too (quality unused). A
        // picture that cannot be copied so is written the normal way, with a
        // note saying why.
        bool faithful = false;
        // Every copy made smaller (PictureSigning::Request::resize).
        ResizeRule resize;
        // The copies' names: "{name}", "{n}", "{n:4}" and "{date}" filled in
        // per picture, ".jpg" added; "" keeps the source's name.
        QString namePattern;
    };

    explicit BatchSigner(QObject *parent = nullptr);
    ~BatchSigner() override;

    // Lists the folder and starts signing. Returns no problem when the batch
    // started, otherwise why not (a folder that cannot be read or holds no
    // picture, a logo that cannot be read); nothing is written in that case.
    Problem start(const QString &folder, const Options &options);
    // Starts signing the given items (never empty), each into its output.
    Problem start(const QList<PictureListing::Item> &items, const Options &options);

    // Runs the event loop until the batch has finished.
    void waitForFinished();

    // Takes no new file; the files in flight are finished (each copy is
    // written whole or not at all), then finished() is emitted as usual.
    // Files never started stay Pending.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }

    bool isRunning() const { return m_running; }
    // Where the copies go.
    QString outputFolder() const { return m_outputFolder; }
    // As shown: relative to the folder, or as given.
    const QStringList &fileNames() const { return m_names; }
    const QList<PictureListing::Item> &items() const { return m_items; }
    int fileCount() const { return int(m_names.size()); }
    Status status(int index) const { return m_results.at(size_t(index)).status; }
    // Why the file failed, was skipped or was not written whole.
    Problem problem(int index) const { return m_results.at(size_t(index)).problem; }
    qint64 milliseconds(int index) const { return m_results.at(size_t(index)).ms; }
    // Files handled, in file order without a gap.
    int doneCount() const { return m_nextToReport; }
    // Copies written, whole signature or not.
    int writtenCount() const { return count(Status::Signed) + count(Status::Clipped); }
    int count(Status status) const;
    // A problem of the output folder itself, said before each file's.
    Problem outputProblem() const { return m_outputProblem; }
    // In file order.
    QList<Failure> failures() const;
    QList<Failure> clipped() const;
    // Written copies whose source metadata could not all be kept.
    QList<Failure> warnings() const;
    // Copies whose photo lacked fields the signature's text quotes.
    QList<Failure> missingFields() const;
    // Why pictures were written the normal way when faithful copies were
    // asked for, in file order; a reason that holds for the whole folder
    // comes once, first, naming no file.
    QList<Problem> notes() const;
    bool succeeded() const
    {
        return !m_running && m_nextToReport == fileCount() && failures().isEmpty() &&
               clipped().isEmpty();
    }

    // Hands over the clean (unframed) picture of the last file that could be
    // be read, when Options::keepLastPicture was set; null when none could.
    QImage takeLastPicture() { return std::exchange(m_lastPicture, QImage()); }
    int lastPictureIndex() const { return m_lastPictureIndex; }

signals:
    // File index is done (written, skipped or failed). Emitted in file order,
    // once per file, so a progress bar never goes back.
    void fileDone(int index);
    // A signed picture, fitted into Options::previewSize with its proportions, as soon as it exists
    // (not necessarily in file order).
    void previewReady(int index, const QImage &preview);
    void finished();

private:
    struct Shared;
    using Result = PictureSigning::Result;
    Problem begin(const QList<PictureListing::Item> &items, const Options &options,
                  bool defaultFolder);
    void prepareOutputFolders(bool defaultFolder);
    void work(Shared &shared);
    void workerDone(int index, const Result &result, const QImage &preview, const QImage &clean);
    void workerExited();
    void finish();
    void joinWorkers();

    QString m_outputFolder;
    QList<PictureListing::Item> m_items;
    QStringList m_names;
    Problem m_outputProblem;
    Options m_options;
    bool m_running = false;
    bool m_stopRequested = false;
    int m_liveWorkers = 0;
    std::shared_ptr<Shared> m_shared;
    std::vector<std::thread> m_threads;
    std::vector<Result> m_results;
    std::vector<std::shared_ptr<const AtomicSave::Folder>> m_folders;
    std::vector<int> m_folderOf;
    Problem m_folderNote;
    std::vector<char> m_done;
    int m_nextToReport = 0;
    QImage m_lastPicture;
    int m_lastPictureIndex = -1;
};
