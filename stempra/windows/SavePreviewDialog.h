#pragma once

#include "photo/PhotoMetadata.h"
#include "render/ResizeRule.h"
#include "render/SignatureSettings.h"

#include <QDialog>
#include <QImage>
#include <QHash>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

class Dialogs;
class JpegWriter;
class QLabel;
class QSettings;
class ResizeBox;
class SoundPlayer;

namespace Ui {
class SavePreviewDialog;
}

// The save-preview dialog: shows the signed picture as it will look once
// compressed at the quality on the slider, and saves it at that quality.
// It behaves as a modal dialog by disabling the main window while it is open.
class SavePreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // mainWindow is disabled while the dialog is open and enabled and shown
    // again when it closes; it may be null.
    SavePreviewDialog(QWidget *mainWindow, Dialogs *dialogs, SoundPlayer *sounds,
                      QWidget *parent = nullptr);
    ~SavePreviewDialog() override;

    // The quality and size last saved with, kept under these keys (next to
    // the signature) and offered again at the next opening.
    static inline const QString QualityKey = QStringLiteral("salva_qualita");
    static inline const QString ResizeKey = QStringLiteral("salva_ridimensiona");
    // Where the choices are remembered; none keeps them for this session only.
    void setStore(QSettings *store) { m_store = store; }

    // "Ridimensiona" and its caption, built beside the quality bar.
    ResizeBox *resizeBox() const { return m_resizeBox; }
    QLabel *resizeLabel() const { return m_resizeLabel; }
    // The copy is made this much smaller; invalid text keeps the last valid choice.
    ResizeRule resize() const { return m_resize; }

    // Opens the dialog on a copy of the signed picture, quality back at its
    // layout default; the saved file carries metadata.
    void openPicture(const QImage &signedPicture, const PhotoMetadata &metadata = PhotoMetadata());

    // A photograph to copy faithfully (see FaithfulSigning) rather than
    // code afresh: its file, the signature as on screen, the metadata choice.
    struct FaithfulSource
    {
        QString path;
        SignatureSettings settings;
        MetadataChoice choice;
    };

    // As openPicture(), but the preview and the saved file are the faithful
    // copy of source, and the quality bar is off: the source photo's quality is
    // kept. When the copy cannot be faithful the dialog works as after
    // openPicture(), and faithfulFallback() says why.
    void openFaithful(const QImage &signedPicture, const PhotoMetadata &metadata,
                      const FaithfulSource &source);
    bool isFaithful() const { return m_faithful.has_value(); }

    // Lays the dialog out for room (logical pixels): as designed when it fits,
    // otherwise with a smaller preview. Done at each opening for the screen.
    void fitInto(QSize room);

    Ui::SavePreviewDialog *controls() const { return m_ui.get(); }

    // Where the preview encode is written; valid while the dialog is loaded.
    QString tempFilePath() const;

    // The folder for the preview file: the user's cache folder. The file is
    // removed when the dialog closes and when it is destroyed.
    static QString tempFolder();

    // Reads a JPEG file for a preview box: decoded at the smallest power-of-two
    // reduction that still covers box, then stretched smoothly to box. Falls
    // back to a full load for what TurboJPEG cannot decode. Returns a null
    // image and sets error on failure.
    static QImage loadPreview(const QString &path, QSize box, QString *error);

signals:
    // One line: why the copy is coded afresh after all.
    void faithfulFallback(const QString &message);

public slots:
    // Escape closes the dialog the same way as its close box; Enter saves.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void unload();
    void removeTempFile();
    void showQuality(int quality);
    void qualityChanged(int quality);
    bool writePreview(int quality, QString *error);
    bool showPreviewFile(QString *error);
    void showFileSize();
    void setFaithfulMode(bool on);
    void save();
    void open(const QImage &signedPicture, const PhotoMetadata &metadata);
    void fitToScreen();
    void resizeChanged(const ResizeRule &rule);
    // The picture as it is coded: the signed picture made smaller when asked.
    const QImage &codedPicture();
    void remember();

    std::unique_ptr<Ui::SavePreviewDialog> m_ui;
    QPointer<QWidget> m_mainWindow;
    Dialogs *m_dialogs;
    SoundPlayer *m_sounds;
    std::unique_ptr<JpegWriter> m_writer;

    // The full-size signed picture every encode starts from; never shown.
    QImage m_signedPicture;
    PhotoMetadata m_metadata;
    std::optional<FaithfulSource> m_faithful;

    QSettings *m_store = nullptr;
    ResizeBox *m_resizeBox = nullptr;
    QLabel *m_resizeLabel = nullptr;
    ResizeRule m_resize;
    QImage m_resized; // codedPicture()'s cache; null when not made yet
    // Every control's place as designed, for fitting smaller screens.
    QHash<QWidget *, QRect> m_designed;
    QSize m_designedSize;

    int m_defaultQuality = 0;
    QString m_defaultCaption;
    QString m_tempFolder;
    bool m_loaded = false;
    // A failing preview is reported once, not at every step of a held arrow.
    bool m_previewFailing = false;
};
