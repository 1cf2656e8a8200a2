#pragma once

#include "signing/BatchSigner.h"
#include "render/SignatureSettings.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <optional>

class Dialogs;
class DocumentOpener;
class SoundPlayer;
class QSettings;
class QWidget;

// The main window's "sign a whole folder" command: asks for the folder and the
// choices for it, runs the batch with the window disabled and tells the user
// how it went. The window drives its progress bar and preview from the signals.
class FolderSigning : public QObject
{
    Q_OBJECT
public:
    // The folder dialog's title, through tr().
    static constexpr const char *Title =
        QT_TR_NOOP("Seleziona la cartella in cui vuoi che le immagini siano firmate");

    FolderSigning(Dialogs &dialogs, SoundPlayer &sounds, QWidget *window);

    // The whole command. previewSize is the size the signed pictures are
    // handed out at while the batch runs. A non-empty unavailable is shown as
    // an error instead (the progress bar's library is missing). A folder
    // given (one dropped on the window) is signed without asking for one.
    void run(const SignatureSettings &settings, const QSize &previewSize,
             const QString &unavailable = QString(), const QString &chosenFolder = QString());
    // When set, each picture gets the signature's position and height from
    // it and its own size; the window sets it before run().
    void setPlacement(const std::optional<Placement> &placement) { m_placement = placement; }

    // What later runs keep of each photo's metadata.
    void setMetadataChoice(const MetadataChoice &choice) { m_metadata = choice; }
    // Whether later runs write faithful copies (BatchSigner::Options::faithful).
    void setFaithful(bool on) { m_faithful = on; }

    // What the window has open, for the next run: the picture's (upright,
    // unframed) size and the placement it would give every picture with
    // "Adatta la firma a ogni immagine" on. Pictures of another size are
    // offered that placement when none is set.
    void setOpenedPicture(const QSize &size, const Placement &fitted)
    {
        m_openedSize = size;
        m_fitted = fitted;
    }
    // Where the choices are remembered; none keeps the defaults.
    void setStore(QSettings *store) { m_store = store; }
    // Opens the output folder when the user asks at the end; none hides the button.
    void setFolderOpener(DocumentOpener *opener) { m_opener = opener; }

    // A picture's size as it is seen (its Exif orientation applied), read
    // from its header; invalid when it cannot be read that way.
    static QSize uprightSize(const QString &path);

    bool isRunning() const { return m_signer.isRunning(); }
    // The user gave up the batch (closing the window): the files in flight
    // are finished, the rest left alone, and no final message is shown.
    void stop();
    const BatchSigner &signer() const { return m_signer; }

signals:
    // Before the first file: the bar's maximum (files - 1); show the bar.
    void progressStarted(int maximum);
    // After each file, in order: the bar's value (the file's index).
    void progressMoved(int value);
    // A signed picture at the preview size, as soon as it is written.
    void previewReady(const QImage &preview);
    // At the end, the window enabled again: the clean (unframed) picture of
    // the last file, to become the current picture. Not sent when no file
    // could be read.
    void pictureReady(const QImage &clean);
    // At the end, after pictureReady: hide the bar. The final message follows.
    void progressFinished();

private:
    void batchFinished();
    // With no placement set: whether the folder holds pictures of another size.
    bool mixedSizes(const QList<PictureListing::Item> &items) const;
    bool m_stopped = false;
    bool m_defaultOutput = true;
    QSettings *m_store = nullptr;
    DocumentOpener *m_opener = nullptr;
    QSize m_openedSize;
    std::optional<Placement> m_fitted;

    Dialogs &m_dialogs;
    SoundPlayer &m_sounds;
    QPointer<QWidget> m_window;
    BatchSigner m_signer;
    std::optional<Placement> m_placement;
    MetadataChoice m_metadata;
    bool m_faithful = false;
};
