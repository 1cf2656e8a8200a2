/*
 * Shows a signed picture, encodes it as JPEG at the quality chosen on the scroll bar into a
 * temporary file, and shows that file decoded back so the loss can be judged before saving.
 * openPicture loads the dialog's state if needed, disables the main window and shows the picture
 * stretched to the image label. Releasing the scroll bar runs qualityChanged, which writes the
 * temporary file and reads it back. save writes the picture at the bar's value to a name the user
 * picks, then unloads, which re-enables the main window and drops the writer and the picture;
 * m_loaded lets load and unload be called more than once.
 */
#include "saprev.h"
#include "ui_saprev.h"

#include "platform/DataPaths.h"
#include "platform/Dialogs.h"
#include "platform/JpegWriter.h"
#include "platform/PictureLoader.h"
#include "platform/SoundPlayer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWindow>

#include <turbojpeg.h>

namespace {

// Kept in m_tempFolder and overwritten by every preview.
const QString TempFileName = QStringLiteral("im1.tmp");

// Shown in the text box while the thumb is dragged and again once it is released.
QString qualityCaption(int quality)
{
    return QStringLiteral("QUALITA' IMMAGINE: ") + QString::number(quality);
}

// The aspect ratio is ignored so the picture fills the box exactly; a null picture or an empty box
// gives a null image, which leaves the label blank.
QImage stretchTo(const QImage &picture, QSize box)
{
    if (picture.isNull() || box.isEmpty())
        return QImage();
    return picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Scaled once here rather than by the label at every paint; sharp on
// high-density screens too.
void showIn(QLabel *box, const QImage &picture)
{
    // The label's size times this ratio is its size in physical pixels; setting the ratio back on
    // the pixmap makes the label draw it at its logical size.
    const qreal ratio = box->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(stretchTo(picture, box->size() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    box->setPixmap(pixmap);
}

// Lets unique_ptr own the TurboJPEG handle, so it is destroyed on every return from decodeReduced.
struct TjDeleter
{
    void operator()(void *handle) const { tjDestroy(handle); }
};

// Decoding at 1/2, 1/4 or 1/8 skips most of the inverse transform and the
// colour conversion, which is what makes a preview of a large picture cheap.
QImage decodeReduced(const QByteArray &jpeg, QSize box, QString *error)
{
    std::unique_ptr<void, TjDeleter> handle(tjInitDecompress());
    if (!handle) {
        *error = QString::fromLocal8Bit(tjGetErrorStr2(nullptr));
        return QImage();
    }
    auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto size = static_cast<unsigned long>(jpeg.size());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsamp, &colorspace) !=
        0) {
        *error = QString::fromLocal8Bit(tjGetErrorStr2(handle.get()));
        return QImage();
    }
    // The strongest reduction that still covers the box on both sides wins; if none does, the
    // picture decodes at full size. Example: 4000x3000 for a 640x480 box: 1/8 gives 500x375, too
    // small; 1/4 gives 1000x750 and is chosen, and stretchTo scales the rest of the way.
    int denom = 1;
    for (int d : {8, 4, 2}) {
        const tjscalingfactor factor{1, d};
        if (TJSCALED(width, factor) >= box.width() && TJSCALED(height, factor) >= box.height()) {
            denom = d;
            break;
        }
    }
    const tjscalingfactor factor{1, denom};
    // A failed allocation gives a null image rather than throwing.
    QImage image(TJSCALED(width, factor), TJSCALED(height, factor), QImage::Format_RGB32);
    if (image.isNull()) {
        *error = QStringLiteral("memoria insufficiente");
        return QImage();
    }
    // Format_RGB32 keeps each pixel as one 32-bit word, which lies in memory as B,G,R,X on a
    // little-endian machine and X,R,G,B on a big-endian one; the TurboJPEG format is picked to
    // match.
    const int format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    // The pitch is bytesPerLine because Qt may pad rows; only a fatal error discards the picture,
    // while a warning still returns what was decoded.
    if (tjDecompress2(handle.get(), data, size, image.bits(), image.width(),
                      static_cast<int>(image.bytesPerLine()), image.height(), format, 0) != 0 &&
        tjGetErrorCode(handle.get()) == TJERR_FATAL) {
        *error = QString::fromLocal8Bit(tjGetErrorStr2(handle.get()));
        return QImage();
    }
    return image;
}

} // namespace

// The main window and the sound player may be null; every use of them checks.
saprev::saprev(QWidget *mainWindow, Dialogs *dialogs, SoundPlayer *sounds, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::saprev>()), m_mainWindow(mainWindow),
      m_dialogs(dialogs), m_sounds(sounds)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Fixed at the designer size, so the image label, and with it the preview box, keeps one size.
    setFixedSize(size());
    // Designer stores whole points only.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->Text1), static_cast<QWidget *>(ui->CommandButton1)}) {
        QFont font = w->font();
        font.setPointSizeF(8.25);
        w->setFont(font);
    }

    // The designer's values, restored by every load.
    m_defaultQuality = ui->hscroll1->value();
    m_defaultCaption = ui->Text1->text();

    // Tracking is off: while the thumb is dragged only sliderMoved arrives,
    // and valueChanged comes once, when it is released.
    connect(ui->hscroll1, &QScrollBar::sliderMoved, this, &saprev::showQuality);
    connect(ui->hscroll1, &QScrollBar::valueChanged, this, &saprev::qualityChanged);
    connect(ui->CommandButton1, &QPushButton::clicked, this, &saprev::save);

    load();
}

saprev::~saprev() = default;

// The data folder is used only when it exists and is writable; otherwise the cache location is
// made and used. load calls this once, and writePreview may later move to the cache.
QString saprev::tempFolder()
{
    const QFileInfo dataDir(DataPaths::dataDir());
    if (dataDir.isDir() && dataDir.isWritable())
        return dataDir.absoluteFilePath();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    return cache;
}

QString saprev::tempFilePath() const
{
    return QDir(m_tempFolder).filePath(TempFileName);
}

void saprev::load()
{
    // With signals blocked, resetting the value previews nothing; clearing the slider-down state
    // drops a drag left over from the last showing.
    const QSignalBlocker blocker(ui->hscroll1);
    ui->hscroll1->setSliderDown(false);
    ui->hscroll1->setValue(m_defaultQuality);
    ui->Text1->setText(m_defaultCaption);
    ui->Image1->clear();
    // A fresh writer for each showing, dropped again by unload.
    m_writer = std::make_unique<JpegWriter>(m_dialogs);
    // Kept across showings, so a move to the cache by writePreview lasts.
    if (m_tempFolder.isEmpty())
        m_tempFolder = tempFolder();
    m_previewFailing = false;
    m_loaded = true;
}

void saprev::unload()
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
    // Frees the picture's memory while hidden; openPicture sets the next one.
    Picture1 = QImage();
    ui->Image1->clear();
}

void saprev::openPicture(const QImage &signedPicture)
{
    if (m_sounds)
        m_sounds->play(QStringLiteral("beep.wav"));
    // After a save or a close the state is reset before the new picture.
    if (!m_loaded)
        load();
    Picture1 = signedPicture;
    showIn(ui->Image1, Picture1);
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

void saprev::showQuality(int quality)
{
    ui->Text1->setText(qualityCaption(quality));
}

void saprev::qualityChanged(int quality)
{
    showQuality(quality);
    // Nothing to encode before a picture is open or after unload.
    if (!m_loaded || Picture1.isNull())
        return;
    QString error;
    if (!writePreview(quality, &error)) {
        // The previous preview stays; say so once per run of failures.
        if (!m_previewFailing && m_dialogs) {
            m_previewFailing = true;
            m_dialogs->message(this, Dialogs::Icon::Error,
                               QStringLiteral("Impossibile aggiornare l'anteprima.\n") + error);
        }
        return;
    }
    // A success ends the run of failures, so the next one is reported again.
    m_previewFailing = false;
}

// On a failed save it retries once in the cache, unless there is no cache location or the
// temporary folder is the cache already; a retry that works keeps the cache as the folder from
// then on. The file is then decoded at the label's physical size and shown; false comes with
// *error from the writer or the reader.
bool saprev::writePreview(int quality, QString *error)
{
    *error = m_writer->save(Picture1, tempFilePath(), quality);
    if (!error->isEmpty()) {
        // The program's folder may have become read-only; the cache still takes one file.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty() || QDir(m_tempFolder) == QDir(cache))
            return false;
        QDir().mkpath(cache);
        m_tempFolder = cache;
        *error = m_writer->save(Picture1, tempFilePath(), quality);
        if (!error->isEmpty())
            return false;
    }
    const qreal ratio = ui->Image1->devicePixelRatioF();
    QImage preview = loadPreview(tempFilePath(), ui->Image1->size() * ratio, error);
    if (preview.isNull())
        return false;
    QPixmap pixmap = QPixmap::fromImage(std::move(preview));
    pixmap.setDevicePixelRatio(ratio);
    ui->Image1->setPixmap(pixmap);
    return true;
}

// Reads the whole file and tries the reduced decode first; if that fails, PictureLoader decodes it
// at full size. The decoder's own message is dropped: only the read error or the loader's error
// reaches the caller.
QImage saprev::loadPreview(const QString &path, QSize box, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Impossibile leggere il file \"%1\": %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return QImage();
    }
    const QByteArray data = file.readAll();
    file.close();
    QString decodeError;
    QImage picture = decodeReduced(data, box, &decodeError);
    if (picture.isNull()) {
        PictureLoader::Result loaded = PictureLoader::load(path);
        if (!loaded.ok()) {
            *error = loaded.error;
            return QImage();
        }
        picture = std::move(loaded.image);
    }
    return stretchTo(picture, box);
}

// On a failed write the dialog stays open so another name can be tried; on success unload runs
// first, so the confirmation appears over the re-enabled main window.
void saprev::save()
{
    if (!m_loaded)
        return;
    const QString path = m_writer->askFileName(this, QStringLiteral("Salva con nome..."));
    if (path.isEmpty())
        return;
    const QString error = m_writer->save(Picture1, path, ui->hscroll1->value());
    if (!error.isEmpty()) {
        if (m_dialogs)
            m_dialogs->message(this, Dialogs::Icon::Error, error);
        return;
    }
    unload();
    if (m_dialogs)
        m_dialogs->message(m_mainWindow, Dialogs::Icon::Information,
                           QStringLiteral("Immagine salvata con successo"));
}

// QDialog's own reject only hides, which sends no close event; closing instead makes closeEvent
// run unload.
void saprev::reject()
{
    close();
}

void saprev::closeEvent(QCloseEvent *event)
{
    // unload hides the dialog itself and does nothing on a second call.
    unload();
    event->accept();
}
