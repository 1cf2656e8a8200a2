#pragma once

#include "info.h"
#include "platform/DataPaths.h"
#include "platform/QtDocumentOpener.h"
#include "render/Compositor.h"
#include "render/SignatureSettings.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class Dialogs;
class FolderSigning;
class Form2;
class QSettings;
class KovalinHost;
class SoundPlayer;
class UpdateCheck;
class saprev;
namespace Ui {
class Form1;
}

// The main window: the signature's controls, the preview, the command bar
// and the menus. It owns the signature's settings and the clean and signed
// pictures; every editing handler changes one setting and recomposes.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    // The services are borrowed, not owned; tests pass stand-ins. settings
    // holds the first-run flag (section "sett", key "tip").
    // pluginDir is where the progress bar's library is looked for.
    Form1(Dialogs *dialogs, SoundPlayer *sounds, QSettings *settings,
          const QString &pluginDir = DataPaths::pluginDir(), QWidget *parent = nullptr);
    ~Form1() override;

    Ui::Form1 *controls() const { return m_ui; }
    const SignatureSettings &signature() const { return m_settings; }
    // Picture2's image: the clean picture with the signature stamped on it.
    const QImage &signedPicture() const { return m_compositor.signedImage(); }
    // The clean picture the signature is stamped on (the frame, when
    // applied, is part of it) and the unframed one kept for removing it.
    const QImage &cleanPicture() const { return m_clean; }
    const QImage &unframedPicture() const { return m_unframed; }
    // Size of the unframed picture (the original's orx, ory).
    QSize cleanSize() const { return m_cleanSize; }
    // The preview-sized copy of the signed picture that Image1 shows.
    const QImage &previewImage() const { return m_preview; }
    const QColor *customColors() const { return m_customColors; }
    // The about box while it is open.
    info *aboutBox() const { return m_info; }
    // How many times the close steps have run (once per exit).
    int closeStepsRun() const { return m_closeStepsRun; }
    // "Controlla aggiornamenti" (he3).
    UpdateCheck *updateCheck() const { return m_updateCheck; }

    // The progress bar "prog": its host, null when the library is missing,
    // and why it is missing ("" when it was found).
    KovalinHost *progressBar() const { return m_progHost; }
    QString progressBarError() const { return m_progError; }
    // Shows or hides the bar docked along the bottom edge.
    void setProgressVisible(bool visible);

    // Rebuilds the signed picture from the clean one and refreshes the preview.
    void RenderSignature();
    // The colour dialog with customColors(); an invalid colour on cancel.
    QColor ShowColorDialog();
    // The open dialog for pictures; "" on cancel.
    QString ChooseImageFile();
    // Opens the help page in the desktop's browser; a message if it can't.
    void openHelp();
    // Replaces the desktop's viewer for the help page; not owned.
    void setDocumentOpener(DocumentOpener *opener) { m_documents = opener; }
    // Shows the about box, which stands in for the main window while open.
    void showAbout();
    // Applies or removes the frame as cornice says: the click handler of cornice.
    void UpdateFrame();
    // Whether the clean picture has the frame baked in.
    bool frameApplied() const { return m_framed; }

    // The zoom viewer while it is loaded.
    Form2 *viewer() const;
    // Image1's mouse press: the left button opens the zoom viewer with the
    // signed picture; "Anteprima" and F5 press it at 0, 0.
    void openViewer(Qt::MouseButton button);

public slots:
    // CommandButton1 and "Apri un'immagine".
    void openPicture();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void loadSteps();
    void connectHandlers();
    void runCloseSteps();
    void applyResizeRule();
    void fitLayoutToPicture();
    void setPositionRanges();
    void setCleanPicture(const QImage &picture);
    void refreshPreview(const QRect &changed, bool whole);
    void queueKey(int key);
    void deliverQueuedKey();
    void createProgressBar(const QString &pluginDir);
    void setHint(const QString &hint);

    // Editing handlers.
    void textChanged(const QString &text);
    void fontChosen();
    void sizeChanged(int value);
    void italicToggled(bool on);
    void underlineToggled(bool on);
    void textColorClicked();
    void shadowClicked();
    void angleChanged(int value);
    void opacityChanged(int value);
    void positionXChanged(int value);
    void positionYChanged(int value);

    // Command bar.
    void showPanel(QWidget *panel);

    // CommandButton2 and "Salva immagine firmata".
    void openSavePreview();

    // CommandButton3, "Firma un' intera cartella" and F4.
    void connectFolderSigning();

    // Frame handlers.
    void connectFrameHandlers();
    bool bakeFrame();
    void frameWidthChanged(int value);
    void frameColorClicked();
    void frameMenuTriggered();
    void frameColorMenuTriggered();

    Ui::Form1 *m_ui;
    Dialogs *m_dialogs;
    SoundPlayer *m_sounds;
    QSettings *m_store;

    SignatureSettings m_settings;
    QImage m_clean;
    QImage m_unframed;
    bool m_framed = false;
    Compositor m_compositor;
    QSize m_cleanSize;
    QImage m_preview;
    bool m_previewStale = true;
    bool m_rescalePending = false;

    KovalinHost *m_progHost = nullptr;
    QString m_progError;
    QHash<QObject *, QString> m_hints;

    QColor m_customColors[16];
    QString m_openFilter;
    QPointer<info> m_info;
    // Created at its first opening; a top-level of its own, so that
    // disabling this window leaves it usable.
    std::unique_ptr<saprev> m_saprev;
    QPointer<Form2> m_viewer;
    int m_queuedKey = 0;
    bool m_closed = false;
    int m_closeStepsRun = 0;
    UpdateCheck *m_updateCheck = nullptr;
    FolderSigning *m_folderSigning = nullptr;

    QtDocumentOpener m_desktopOpener;
    DocumentOpener *m_documents = &m_desktopOpener;
};
