#pragma once

#include "windows/AboutBox.h"
#include "platform/DataPaths.h"
#include "photo/PhotoMetadata.h"
#include "platform/QtDocumentOpener.h"
#include "render/Compositor.h"
#include "render/Placement.h"
#include "render/SignatureSettings.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class AnchorPicker;
class Dialogs;
class FolderSigning;
class QMenu;
class ZoomViewer;
class QSettings;
class KovalinHost;
class SoundPlayer;
class UpdateCheck;
class SavePreviewDialog;
class SignatureDesignControls;
namespace Ui {
class MainWindow;
}

// The main window: the signature's controls, the preview, the command bar
// and the menus. It owns the signature's settings and the clean and signed
// pictures; every editing handler changes one setting and recomposes.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    // The logo, pattern, outline, automatic ink and presets, built beside.
    friend class SignatureDesignControls;

public:
    // The hint line after opening a picture the signature does not fit whole.
    // These are shown through tr().
    static constexpr const char *SignatureCutHint =
        QT_TR_NOOP("La firma non si vede per intero su questa immagine");
    static constexpr const char *NoMemoryForSignature =
        QT_TR_NOOP("Memoria insufficiente per disegnare la firma.");
    static constexpr const char *NoMemoryForFrame =
        QT_TR_NOOP("Memoria insufficiente per applicare la cornice.");

    // The services are borrowed, not owned; tests pass stand-ins. settings
    // holds the first-run flag (section "sett", key "tip").
    // pluginDir is where the progress bar's library is looked for.
    MainWindow(Dialogs *dialogs, SoundPlayer *sounds, QSettings *settings,
               const QString &pluginDir = DataPaths::pluginDir(), QWidget *parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow *controls() const { return m_ui.get(); }
    const SignatureSettings &signature() const { return m_settings; }
    // The clean picture with the signature stamped on it.
    const QImage &signedPicture() const { return m_compositor.signedImage(); }
    // The clean picture the signature is stamped on (the frame, when
    // applied, is part of it) and the unframed one kept for removing it.
    const QImage &cleanPicture() const { return m_clean; }
    const QImage &unframedPicture() const { return m_unframed; }
    // Size of the unframed picture.
    QSize cleanSize() const { return m_cleanSize; }
    // The preview-sized copy of the signed picture that previewLabel shows.
    const QImage &previewImage() const { return m_preview; }
    const QColor *customColors() const { return m_customColors; }
    // The about box while it is open.
    AboutBox *aboutBox() const { return m_aboutBox; }
    // How many times the close steps have run (once per exit).
    int closeStepsRun() const { return m_closeStepsRun; }
    // What the "Metadati" menu asks of every copy written; the copyright is
    // the signature's text.
    MetadataChoice metadataChoice() const;
    // The metadata of the picture on show, as read from its file.
    const PhotoMetadata &sourceMetadata() const { return m_sourceMetadata; }
    // "Controlla aggiornamenti" (actionCheckUpdates).
    UpdateCheck *updateCheck() const { return m_updateCheck; }

    // The progress bar "progressStrip": its host, null when the library is missing,
    // and why it is missing ("" when it was found).
    KovalinHost *progressBar() const { return m_progressHost; }
    QString progressBarError() const { return m_progressError; }
    // Shows or hides the bar docked along the bottom edge.
    void setProgressVisible(bool visible);

    // Rebuilds the signed picture from the clean one and refreshes the preview.
    void renderSignature();
    // The colour dialog with customColors(); an invalid colour on cancel.
    QColor showColorDialog();
    // The open dialog for pictures; "" on cancel.
    QString chooseImageFile();
    // Opens the help page in the desktop's browser; a message if it can't.
    void openHelp();
    // Replaces the desktop's viewer for the help page; not owned.
    void setDocumentOpener(DocumentOpener *opener) { m_documents = opener; }
    // Shows the about box, which stands in for the main window while open.
    void showAbout();
    // Applies or removes the frame as applyFrameButton says: its click handler.
    void updateFrame();
    // Whether the clean picture has the frame baked in.
    bool frameApplied() const { return m_framed; }

    // "Adatta la firma a ogni immagine": the signature keeps its place and
    // size relative to each picture opened or signed in a folder.
    bool fitSignature() const { return m_fitSignature; }
    void setFitSignature(bool on);
    // The signature on the current picture as a placement.
    Placement placement() const;

    SignatureDesignControls *design() const { return m_design; }

    // The zoom viewer while it is loaded.
    ZoomViewer *viewer() const;
    // A click on previewLabel (pressed and released without dragging): the
    // left button opens the zoom viewer with the signed picture; "Anteprima",
    // F5 and Enter on the preview do the same.
    void openViewer(Qt::MouseButton button);

    // Opens the picture at path as the open dialog does; false, with a
    // message, when it cannot be read.
    bool openPath(const QString &path);
    // The pictures opened last, newest first, as "File > Recenti" lists them.
    QStringList recentFiles() const;
    static constexpr int MaxRecentFiles = 8;
    // The file name the save dialog proposes for the picture on show.
    QString suggestedSaveName() const;
    AnchorPicker *anchorPicker() const { return m_anchorPicker; }
    // Picture pixels per logical screen pixel of the preview.
    double previewScale() const;
    // Moves the signature by a distance in picture pixels.
    void moveSignature(int dx, int dy);
    // Keeps the window, frame included, inside the screen's available area:
    // smaller, the preview shrinks, and below the smallest layout the
    // controls scroll.
    void fitToScreen();

public slots:
    // openButton and "Apri un'immagine".
    void openPicture();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void loadSteps();
    void restoreSignature(const SignatureSettings &stored);
    void connectHandlers();
    void runCloseSteps();
    void applyResizeRule();
    void fitLayoutToPicture();
    // The layout, bars and preview fitted to the picture in place, and the
    // commands that need one enabled.
    void showPicture();
    void setPositionRanges();
    void setCleanPicture(const QImage &picture);
    void keepSignatureLook(const QSize &previous);
    // Ranges and values of the bars for a picture just put in place.
    void followNewPicture();
    void refreshPreview(const QRect &changed, bool whole);
    void queueKey(int key);
    void deliverQueuedKey();
    void createProgressBar(const QString &pluginDir);
    void setHint(const QString &hint);
    void showHintTip();
    // A hint that stays until its cause is gone, unlike the hover hints.
    void setLastingHint(const QString &hint);
    void clearLastingHint();
    // Access keys, focus order and names for screen readers.
    void setUpKeyboard();
    bool previewEvent(QEvent *event);
    void rememberRecent(const QString &path);
    void fillRecentMenu();
    void anchorChosen(const Placement &placement);
    void showPlacementInPicker();
    void startFolderSigning(const QString &folder);
    void updateTitle();
    void showSizeValue(int value);
    void showFrameWidthValue(int value);

    // Editing handlers.
    void textChanged(const QString &text);
    void fontChosen();
    void sizeChanged(int value);
    void italicToggled(bool on);
    void underlineToggled(bool on);
    void chooseTextColor();
    void toggleShadow();
    void rotationChanged(int value);
    void opacityChanged(int value);
    void positionXChanged(int value);
    void positionYChanged(int value);

    // Command bar.
    void showPanel(QWidget *panel);

    // saveButton and "Salva immagine firmata".
    void openSavePreview();

    // signFolderButton, "Firma un' intera cartella" and F4.
    void connectFolderSigning();

    // Frame handlers.
    void connectFrameHandlers();
    bool bakeFrame();
    void frameWidthChanged(int value);
    void chooseFrameColor();
    void toggleFrameFromMenu();
    void chooseFrameColorFromMenu();

    std::unique_ptr<Ui::MainWindow> m_ui;
    Dialogs *m_dialogs;
    SoundPlayer *m_sounds;
    QSettings *m_store;

    SignatureSettings m_settings;
    // The file the current picture came from; empty for the built-in one.
    QString m_sourcePath;
    PhotoMetadata m_sourceMetadata;
    QImage m_clean;
    QImage m_unframed;
    bool m_framed = false;
    bool m_fitSignature = false;
    Compositor m_compositor;
    QSize m_cleanSize;
    QImage m_preview;
    bool m_previewStale = true;
    // Whether the last render drew the signature; the lack of memory is told
    // once when it starts, not at every step of a bar.
    bool m_signatureDrawn = true;
    bool m_rescalePending = false;

    KovalinHost *m_progressHost = nullptr;
    QString m_progressError;
    QHash<QObject *, QString> m_hints;

    QColor m_customColors[16];
    QString m_openFilter;
    QPointer<AboutBox> m_aboutBox;
    // Created at its first opening; a top-level of its own, so that
    // disabling this window leaves it usable.
    std::unique_ptr<SavePreviewDialog> m_savePreview;
    QPointer<ZoomViewer> m_viewer;
    int m_queuedKey = 0;
    bool m_closed = false;
    bool m_closeAfterBatch = false;
    int m_closeStepsRun = 0;
    UpdateCheck *m_updateCheck = nullptr;
    FolderSigning *m_folderSigning = nullptr;
    SignatureDesignControls *m_design = nullptr;

    AnchorPicker *m_anchorPicker = nullptr;
    QString m_lastingHint;
    QString m_designTitle;
    QMenu *m_recentMenu = nullptr;
    // The press on the preview that may become a drag of the signature.
    QPoint m_pressAt;
    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;

    QtDocumentOpener m_desktopOpener;
    DocumentOpener *m_documents = &m_desktopOpener;
};
