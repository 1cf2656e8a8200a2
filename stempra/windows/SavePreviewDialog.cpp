/*
 * Shows the signed picture as it would be saved. It encodes the picture as JPEG into a temporary
 * file in the per-user cache, loads that file back reduced, and shows it together with its size in
 * kB. load() and unload() bracket a session: opening disables the main window, and saving or
 * closing hides the dialog, enables the window again, frees the pictures and the writer, and
 * deletes the temporary file. The quality bar and ResizeBox re-encode the preview. In faithful
 * mode FaithfulSigning codes the source file instead, and both controls are disabled. After a
 * successful save the quality and the resize rule are written to m_store, to be offered at the
 * next opening.
 */
#include "windows/SavePreviewDialog.h"
#include "ui_SavePreviewDialog.h"

#include "signing/FaithfulSigning.h"
#include "signing/SignatureStore.h"
#include "windows/ResizeBox.h"
#include "windows/ScreenFit.h"

#include "photo/JpegWriter.h"
#include "photo/PictureLoader.h"
#include "platform/Dialogs.h"
#include "platform/SoundPlayer.h"
#include "render/Resample.h"
#include "texts/ProblemText.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>

namespace {

// Joined to m_tempFolder; every preview overwrites this single file, and the file is removed when
// the dialog unloads and when it is destroyed.
const QString TempFileName = QStringLiteral("im1.tmp");

QString faithfulCaption()
{
    return SavePreviewDialog::tr("QUALITA' ORIGINALE");
}

QString qualityCaption(int quality)
{
    return SavePreviewDialog::tr("QUALITA' IMMAGINE: %1").arg(quality);
}

// Returns a null image for a null picture or an empty box, so the label is then left with an empty
// pixmap.
QImage fitTo(const QImage &picture, QSize box)
{
    if (picture.isNull() || box.isEmpty())
        return QImage();
    // Proportions kept: the signature's angle and place must look as in the file.
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Scaled once here rather than by the label at every paint; sharp on
// high-density screens too.
void showIn(QLabel *box, const QImage &picture)
{
    // The box is measured in device pixels: a 400x300 label at ratio 2 asks for 800x600, and the
    // pixmap, tagged with ratio 2, is drawn again at 400x300 logical pixels.
    const qreal ratio = box->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(fitTo(picture, box->size() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    box->setPixmap(pixmap);
}

} // namespace

SavePreviewDialog::SavePreviewDialog(QWidget *mainWindow, Dialogs *dialogs, SoundPlayer *sounds,
                                     QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SavePreviewDialog>()), m_mainWindow(mainWindow),
      m_dialogs(dialogs), m_sounds(sounds)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Fixed at the size Designer gave; fitInto() may later fix it at a smaller size.
    setFixedSize(size());
    // Designer stores whole points only.
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->qualityLabel), static_cast<QWidget *>(m_ui->saveButton)}) {
        QFont font = w->font();
        font.setPointSizeF(8.25);
        w->setFont(font);
    }

    // "Ridimensiona" in the free corner left of the quality caption.
    m_resizeLabel = new QLabel(tr("&Ridimensiona:"), this);
    m_resizeLabel->setObjectName(QStringLiteral("resizeLabel"));
    m_resizeLabel->setFont(m_ui->qualityLabel->font());
    m_resizeLabel->setPalette(m_ui->qualityLabel->palette());
    // Absolute positions in the designed layout. Both widgets are direct children created before
    // the geometries are recorded below, so fitInto() moves them up along with the rest.
    m_resizeLabel->setGeometry(3, 562, 80, 18);
    m_resizeBox = new ResizeBox(this);
    m_resizeBox->setObjectName(QStringLiteral("resizeBox"));
    m_resizeBox->setGeometry(84, 560, 108, 22);
    m_resizeLabel->setBuddy(m_resizeBox);
    setTabOrder(m_resizeBox, m_ui->qualityScrollBar);
    setTabOrder(m_ui->qualityScrollBar, m_ui->saveButton);
    connect(m_resizeBox, &ResizeBox::specChanged, this, &SavePreviewDialog::resizeChanged);
    m_ui->saveButton->setDefault(true);

    // The designed geometry of each direct child is recorded only after every widget has been
    // added; fitInto() always starts from these values, so fitting again never shrinks twice.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        m_designed.insert(w, w->geometry());
    m_designedSize = size();

    m_ui->previewLabel->setAlignment(Qt::AlignCenter);
    // Designer's quality and caption become the defaults that load() restores and that stand in
    // when the store holds no quality.
    m_defaultQuality = m_ui->qualityScrollBar->value();
    m_defaultCaption = m_ui->qualityLabel->text();

    // Tracking is off: while the thumb is dragged only sliderMoved arrives,
    // and valueChanged comes once, when it is released.
    connect(m_ui->qualityScrollBar, &QScrollBar::sliderMoved, this,
            &SavePreviewDialog::showQuality);
    connect(m_ui->qualityScrollBar, &QScrollBar::valueChanged, this,
            &SavePreviewDialog::qualityChanged);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &SavePreviewDialog::save);

    // The dialog starts loaded, so the first open() does not need to call load() again.
    load();
}

SavePreviewDialog::~SavePreviewDialog()
{
    removeTempFile();
}

QString SavePreviewDialog::tempFolder()
{
    // Per user: the program's own folder may be shared by every user of the
    // machine, and the preview is of their photograph.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    return cache;
}

QString SavePreviewDialog::tempFilePath() const
{
    return QDir(m_tempFolder).filePath(TempFileName);
}

// Signals are blocked so that resetting the quality does not reach qualityChanged and start an
// encode with no picture. setSliderDown(false) ends a drag of the thumb left pressed. A loaded
// dialog always has a writer, which writePreview depends on.
void SavePreviewDialog::load()
{
    const QSignalBlocker blocker(m_ui->qualityScrollBar);
    m_ui->qualityScrollBar->setSliderDown(false);
    m_ui->qualityScrollBar->setValue(m_defaultQuality);
    m_ui->qualityLabel->setText(m_defaultCaption);
    m_ui->previewLabel->clear();
    m_writer = std::make_unique<JpegWriter>();
    if (m_tempFolder.isEmpty())
        m_tempFolder = tempFolder();
    m_previewFailing = false;
    m_loaded = true;
}

// The dialog is hidden before the main window is enabled and shown again, so the window does not
// come up beneath a dialog that is still visible.
void SavePreviewDialog::unload()
{
    // A second request while closing, or a close of a closed dialog, does nothing.
    if (!m_loaded)
        return;
    m_loaded = false;
    if (m_sounds)
        m_sounds->play(QStringLiteral("close.wav"));
    hide();
    if (m_mainWindow) {
        m_mainWindow->setEnabled(true);
        m_mainWindow->show();
    }
    m_writer.reset();
    m_signedPicture = QImage();
    m_resized = QImage();
    m_metadata = PhotoMetadata();
    setFaithfulMode(false);
    m_ui->previewLabel->clear();
    removeTempFile();
}

void SavePreviewDialog::removeTempFile()
{
    if (!m_tempFolder.isEmpty())
        QFile::remove(tempFilePath());
}

// The preview shrinks by whatever the dialog lacks, but never below 120 pixels per side. For
// example, with a designed size of 520x600, a preview of 500x400 and room of 520x450, dh =
// clamp(150, 0, 280) = 150: the preview becomes 500x250 and the dialog 520x450. Given room at
// least the designed size, the deltas are 0 and the designed layout comes back.
void SavePreviewDialog::fitInto(QSize room)
{
    // The preview gives up what the screen lacks; the controls below it keep
    // their size and move up (and left), so SALVA and the bar stay in reach.
    const int minimumPreview = 120;
    const QRect preview = m_designed.value(m_ui->previewLabel);
    const int dw = std::clamp(m_designedSize.width() - room.width(), 0,
                              preview.width() - minimumPreview);
    const int dh = std::clamp(m_designedSize.height() - room.height(), 0,
                              preview.height() - minimumPreview);
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it) {
        QRect r = it.value();
        if (it.key() == m_ui->previewLabel) {
            r.setSize(r.size() - QSize(dw, dh));
        } else {
            r.translate(0, -dh);
            // Right of the caption moves with the right edge; the bar gives up width.
            if (it.key() == m_ui->saveButton)
                r.translate(-dw, 0);
            else if (it.key() == m_ui->qualityScrollBar)
                r.setWidth(r.width() - dw);
        }
        it.key()->setGeometry(r);
    }
    setFixedSize(m_designedSize - QSize(dw, dh));
}

void SavePreviewDialog::fitToScreen()
{
    fitInto(roomOnScreen(this));
}

// When the dialog is not yet visible, the stored quality (limited to 0..100) and resize text (at
// most 32 characters) are restored with signals blocked, so nothing is encoded here. Stored text
// that does not parse gives the empty rule. Until a caller encodes, the preview shows the signed
// picture itself, not a decoded JPEG.
void SavePreviewDialog::open(const QImage &signedPicture, const PhotoMetadata &metadata)
{
    if (m_sounds)
        m_sounds->play(QStringLiteral("beep.wav"));
    if (!m_loaded)
        load();
    // A fresh opening offers what was last saved with.
    if (!isVisible() && m_store) {
        const QSignalBlocker blocker(m_ui->qualityScrollBar);
        m_ui->qualityScrollBar->setValue(
            SignatureStore::readInt(*m_store, QualityKey, 0, 100, m_defaultQuality));
        const QSignalBlocker resizeBlocker(m_resizeBox);
        m_resize = ResizeRule::parse(SignatureStore::readText(*m_store, ResizeKey, 32, QString()))
                       .value_or(ResizeRule());
        m_resizeBox->setSpec(m_resize);
    }
    m_signedPicture = signedPicture;
    m_resized = QImage();
    m_metadata = metadata;
    setFaithfulMode(false);
    fitToScreen();
    showIn(m_ui->previewLabel, m_signedPicture);
    if (m_mainWindow) {
        m_mainWindow->setEnabled(false);
        // Keeps the dialog above the window it stands for.
        if (QWidget *top = m_mainWindow->window(); top->windowHandle()) {
            if (!windowHandle())
                create();
            windowHandle()->setTransientParent(top->windowHandle());
        }
    }
    show();
    activateWindow();
}

// Encodes at once at the restored quality, so the kB size and the JPEG look are shown from the
// start.
void SavePreviewDialog::openPicture(const QImage &signedPicture, const PhotoMetadata &metadata)
{
    open(signedPicture, metadata);
    // The size in kB belongs with the preview from the start.
    qualityChanged(m_ui->qualityScrollBar->value());
}

// FaithfulSigning writes its copy straight into the temporary file. A note means the source cannot
// be copied that way: the fallback text is emitted and the picture is encoded normally. An error,
// or a file that cannot be shown, leaves the dialog out of faithful mode, with the unencoded
// picture on show and a message.
void SavePreviewDialog::openFaithful(const QImage &signedPicture, const PhotoMetadata &metadata,
                                     const FaithfulSource &source)
{
    open(signedPicture, metadata);
    const FaithfulSigning::Saved r =
        FaithfulSigning::save(source.path, tempFilePath(), source.settings, source.choice);
    if (r.outcome.note) {
        emit faithfulFallback(ProblemText::fallback(r.outcome.note));
        qualityChanged(m_ui->qualityScrollBar->value());
        return;
    }
    QString error = ProblemText::sentence(r.outcome.error);
    if (error.isEmpty() && showPreviewFile(&error)) {
        m_faithful = source;
        setFaithfulMode(true);
        return;
    }
    if (m_dialogs)
        m_dialogs->message(this, Dialogs::Icon::Error,
                           tr("Impossibile aggiornare l'anteprima.\n%1").arg(error));
}

// Leaving faithful mode forgets the source and clears the size label; the caption follows the
// bar's current value.
void SavePreviewDialog::setFaithfulMode(bool on)
{
    if (!on)
        m_faithful.reset();
    m_ui->qualityScrollBar->setEnabled(!on);
    // A faithful copy keeps the source's blocks, so its size too.
    m_resizeBox->setEnabled(!on);
    m_resizeLabel->setEnabled(!on);
    m_ui->qualityLabel->setText(on ? faithfulCaption()
                                   : qualityCaption(m_ui->qualityScrollBar->value()));
    if (!on)
        m_ui->fileSizeLabel->clear();
}

// Rounds to the nearest kB: 1535 bytes gives (1535+512)/1024 = 1, and 1536 gives 2.
void SavePreviewDialog::showFileSize()
{
    const qint64 bytes = QFileInfo(tempFilePath()).size();
    m_ui->fileSizeLabel->setText(tr("%1 kB").arg((bytes + 512) / 1024));
}

// Called while the thumb is dragged, so only the caption changes and nothing is encoded until
// release.
void SavePreviewDialog::showQuality(int quality)
{
    m_ui->qualityLabel->setText(qualityCaption(quality));
}

// Does nothing beyond the caption when unloaded or without a picture. m_previewFailing lets only
// the first failure in a row show a message; a success resets it.
void SavePreviewDialog::qualityChanged(int quality)
{
    showQuality(quality);
    if (!m_loaded || m_signedPicture.isNull())
        return;
    QString error;
    if (!writePreview(quality, &error)) {
        // The previous preview stays; say so once per run of failures.
        if (!m_previewFailing && m_dialogs) {
            m_previewFailing = true;
            m_dialogs->message(this, Dialogs::Icon::Error,
                               tr("Impossibile aggiornare l'anteprima.\n%1").arg(error));
        }
        return;
    }
    m_previewFailing = false;
}

// An unchanged rule does nothing. The cached shrunk copy is dropped because it was made for the
// old rule. In faithful mode nothing is re-encoded, since the copy keeps the source's size.
void SavePreviewDialog::resizeChanged(const ResizeRule &rule)
{
    if (rule == m_resize)
        return;
    m_resize = rule;
    m_resized = QImage();
    if (!isFaithful())
        qualityChanged(m_ui->qualityScrollBar->value());
}

// Returns the signed picture whenever there is no rule, no picture, or the rule's output size
// equals the picture's size. Otherwise the Lanczos result is computed once and cached in m_resized
// until the rule or the picture changes.
const QImage &SavePreviewDialog::codedPicture()
{
    if (m_resize.isNone() || m_signedPicture.isNull())
        return m_signedPicture;
    const QSize size = m_resize.outputSize(m_signedPicture.size());
    if (size == m_signedPicture.size())
        return m_signedPicture;
    // The same resampling as the copies of a folder.
    if (m_resized.isNull())
        lanczosShrink(m_signedPicture, size, m_resized);
    // Out of memory the copy keeps its size rather than failing.
    return m_resized.isNull() ? m_signedPicture : m_resized;
}

// In faithful mode the bar is disabled and was not used, so only the resize rule is stored.
void SavePreviewDialog::remember()
{
    if (!m_store)
        return;
    if (!isFaithful())
        SignatureStore::write(*m_store, QualityKey, m_ui->qualityScrollBar->value());
    SignatureStore::write(*m_store, ResizeKey, m_resize.text());
}

// The preview is encoded without the metadata, which only the saved copy receives.
bool SavePreviewDialog::writePreview(int quality, QString *error)
{
    *error = ProblemText::sentence(m_writer->save(codedPicture(), tempFilePath(), quality).error);
    if (!error->isEmpty())
        return false;
    return showPreviewFile(error);
}

// The kB size is shown before reloading, so it stays up to date even when the file cannot be read
// back.
bool SavePreviewDialog::showPreviewFile(QString *error)
{
    showFileSize();
    const qreal ratio = m_ui->previewLabel->devicePixelRatioF();
    QImage preview = loadPreview(tempFilePath(), m_ui->previewLabel->size() * ratio, error);
    if (preview.isNull())
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(preview));
    pixmap.setDevicePixelRatio(ratio);
    m_ui->previewLabel->setPixmap(pixmap);
    return true;
}

// loadReduced decodes close to the box size; fitTo then scales the result to fit the box exactly,
// keeping its proportions.
QImage SavePreviewDialog::loadPreview(const QString &path, QSize box, QString *error)
{
    PictureLoader::Result loaded = PictureLoader::loadReduced(path, box);
    if (!loaded.ok()) {
        *error = ProblemText::sentence(loaded.error);
        return QImage();
    }
    return fitTo(loaded.image, box);
}

// Cancelling the file dialog, or having no dialog service, gives an empty path and nothing is
// saved. On an error the dialog stays open so the user can retry. On success the settings are
// stored, the dialog unloads, and the message is parented to the main window because the dialog is
// already hidden.
void SavePreviewDialog::save()
{
    if (!m_loaded)
        return;
    const QString path = m_dialogs ? m_dialogs->saveFile(this, tr("Salva con nome...")) : QString();
    if (path.isEmpty())
        return;
    Problem warning;
    QString error;
    if (m_faithful) {
        const FaithfulSigning::Saved r =
            FaithfulSigning::save(m_faithful->path, path, m_faithful->settings, m_faithful->choice);
        // The source was checked when the dialog opened; should it have
        // changed since, the copy is coded afresh as on screen.
        if (r.outcome.note) {
            const Outcome o =
                m_writer->save(codedPicture(), path, m_ui->qualityScrollBar->value(), m_metadata);
            error = ProblemText::sentence(o.error);
            warning = o.warning;
        } else {
            error = ProblemText::sentence(r.outcome.error);
            warning = r.outcome.warning;
        }
    } else {
        const Outcome o =
            m_writer->save(codedPicture(), path, m_ui->qualityScrollBar->value(), m_metadata);
        error = ProblemText::sentence(o.error);
        warning = o.warning;
    }
    if (!error.isEmpty()) {
        if (m_dialogs)
            m_dialogs->message(this, Dialogs::Icon::Error, error);
        return;
    }
    remember();
    unload();
    QString done = tr("Immagine salvata con successo");
    if (warning)
        done += QLatin1Char('\n') + ProblemText::sentence(warning);
    if (m_dialogs)
        m_dialogs->message(m_mainWindow, Dialogs::Icon::Information, done);
}

// Escape goes through close(), so it unloads exactly as the title bar's close button does.
void SavePreviewDialog::reject()
{
    close();
}

// unload() returns at once when the dialog is already unloaded, so a close after a save is
// harmless.
void SavePreviewDialog::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}
