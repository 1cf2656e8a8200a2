#include "Form1.h"

#include "FolderSigning.h"
#include "Form2.h"
#include "PreviewScaler.h"
#include "UpdateCheck.h"
#include "info.h"
#include "platform/DataPaths.h"
#include "platform/Dialogs.h"
#include "platform/KovalinHost.h"
#include "platform/PictureLoader.h"
#include "platform/SoundPlayer.h"
#include "render/PictureFrame.h"
#include "saprev.h"
#include "ui_Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

#include <utility>

// Exported by Qt Gui: offers a key press to the shortcut map the way the
// platform's own input does, so that a queued key reaches menu shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString &text = QString(),
                                               bool autorep = false, ushort count = 1);

// The pictures live in the static library; a test program links it too.
static void initResources()
{
    Q_INIT_RESOURCE(stempra);
}

namespace {

const QString BeepSound = QStringLiteral("beep.wav");
const QString CloseSound = QStringLiteral("close.wav");
const QString FlagSection = QStringLiteral("sett/tip");

// The preview's margins in the window: what the resize rule and the
// landscape fit leave around Image1.
constexpr int PreviewMarginX = 78;
constexpr int PreviewMarginY = 110;
constexpr int ProgressHeight = 19;

} // namespace

Form1::Form1(Dialogs *dialogs, SoundPlayer *sounds, QSettings *settings, const QString &pluginDir,
             QWidget *parent)
    : QMainWindow(parent), m_ui(new Ui::Form1), m_dialogs(dialogs), m_sounds(sounds),
      m_store(settings)
{
    initResources();
    m_ui->setupUi(this);
    // The layout is drawn for a client area of 1016 x 563 below the menu bar.
    resize(1016, 563 + m_ui->menubar->sizeHint().height());
    m_ui->Image1->setCursor(QCursor(QPixmap(QStringLiteral(":/cursors/magnifier.png")), 12, 12));
    m_ui->centralwidget->installEventFilter(this);
    createProgressBar(pluginDir);

    // The key arrives later through the normal input path and opens the
    // zoom viewer through its menu shortcut, as at every start.
    queueKey(Qt::Key_F5);

    loadSteps();
    connectHandlers();
    connectFrameHandlers();
    connectFolderSigning();
    connect(m_ui->visual1, &QAction::triggered, this, [this] { openViewer(Qt::LeftButton); });
}

Form1::~Form1()
{
    // While this window is still whole: the about box touches it on the way out.
    delete m_info;
    delete m_viewer.data();
    delete m_ui;
}

void Form1::loadSteps()
{
    m_ui->CommandButton3->setEnabled(false);
    m_ui->modi3->setEnabled(false);

    const QString flag = m_store ? m_store->value(FlagSection, QString()).toString() : QString();
    if (flag != QLatin1String("1"))
        showAbout();

    for (QColor &c : m_customColors)
        c = Qt::white;

    QImage picture(QStringLiteral(":/images/default.jpg"));
    setCleanPicture(picture.convertToFormat(QImage::Format_RGB32));

    m_ui->CSFontPickCtl1->setCurrentFont(QFont(m_settings.faceName));
    m_ui->Text3->setText(m_settings.text);
    m_settings.shadow = true;
    m_ui->modi2->setChecked(true);
    setPositionRanges();
    m_settings.posX = m_ui->hscroll2->value();
    m_settings.posY = m_ui->vscroll1->value();

    RenderSignature();

    // Whatever the child windows did while loading, the main window is
    // usable once start-up is over.
    setEnabled(true);
}

void Form1::connectHandlers()
{
    Ui::Form1 *ui = m_ui;
    connect(ui->Text3, &QLineEdit::textChanged, this, &Form1::textChanged);
    connect(ui->CSFontPickCtl1, &QComboBox::activated, this, &Form1::fontChosen);
    connect(ui->hscroll1, &QScrollBar::valueChanged, this, &Form1::sizeChanged);
    connect(ui->cor, &QPushButton::toggled, this, &Form1::italicToggled);
    connect(ui->sot, &QPushButton::toggled, this, &Form1::underlineToggled);
    connect(ui->Butt1, &QPushButton::clicked, this, &Form1::textColorClicked);
    connect(ui->ombr, &QPushButton::clicked, this, &Form1::shadowClicked);
    connect(ui->angle, &QScrollBar::valueChanged, this, &Form1::angleChanged);
    connect(ui->hScroll3, &QScrollBar::valueChanged, this, &Form1::opacityChanged);
    connect(ui->hscroll2, &QScrollBar::valueChanged, this, &Form1::positionXChanged);
    connect(ui->vscroll1, &QScrollBar::valueChanged, this, &Form1::positionYChanged);
    connect(ui->modi1, &QAction::triggered, this, &Form1::textColorClicked);
    connect(ui->modi2, &QAction::triggered, this, &Form1::shadowClicked);

    const std::pair<QWidget *, const char *> hints[] = {
        {ui->CommandButton1, "Apri immagine"},
        {ui->CommandButton2, "Salva singola immagine"},
        {ui->CommandButton3, "Firma intera cartella"},
        {ui->Command3, "Modifica firma"},
        {ui->Command2, "Effetti sul testo"},
        {ui->Command1, "Crea cornice"},
        {ui->Command6, "Guida in linea"},
        {ui->Command5, "Informazioni sul programma"},
        {ui->Command4, "Esci dal programma"},
        {ui->Image1, "Fare Click per Anteprima"},
        {ui->Text3, "Modifica testo"},
        {ui->centralwidget, ""},
        {ui->Frame2, ""},
        {ui->fxte, ""},
        {ui->fx2, ""},
        {ui->fx3, ""},
    };
    for (const auto &[widget, hint] : hints) {
        m_hints.insert(widget, QString::fromUtf8(hint));
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

    connect(ui->CommandButton1, &QPushButton::clicked, this, &Form1::openPicture);
    connect(ui->file1, &QAction::triggered, this, &Form1::openPicture);
    connect(ui->CommandButton2, &QPushButton::clicked, this, &Form1::openSavePreview);
    connect(ui->file2, &QAction::triggered, this, &Form1::openSavePreview);
    connect(ui->file5, &QAction::triggered, this, &Form1::close);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { showPanel(m_ui->fxte); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { showPanel(m_ui->fx2); });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { showPanel(m_ui->fx3); });
    connect(ui->Command5, &QPushButton::clicked, this, [this] {
        m_sounds->play(BeepSound);
        showAbout();
    });
    connect(ui->he2, &QAction::triggered, this, &Form1::showAbout);
    connect(ui->Command6, &QPushButton::clicked, this, [this] {
        m_sounds->play(BeepSound);
        openHelp();
    });
    connect(ui->he1, &QAction::triggered, this, &Form1::openHelp);
    connect(ui->Command4, &QPushButton::clicked, this, [this] {
        m_sounds->play(BeepSound);
        close();
    });

    // The check keeps the window live while it waits; one at a time.
    m_updateCheck = new UpdateCheck(*m_dialogs, this);
    connect(ui->he3, &QAction::triggered, this, [this] { m_updateCheck->run(this); });
    connect(m_updateCheck, &UpdateCheck::runningChanged, ui->he3,
            [ui](bool running) { ui->he3->setEnabled(!running); });
}

void Form1::openSavePreview()
{
    if (!m_saprev)
        m_saprev = std::make_unique<saprev>(this, m_dialogs, m_sounds);
    m_saprev->openPicture(signedPicture());
}

void Form1::createProgressBar(const QString &pluginDir)
{
    // The control lives in the "prog" strip, which the resize handling keeps
    // docked along the bottom edge. Without the library the program still
    // runs; folder signing reports what is missing when it needs the bar.
    m_ui->prog->hide();
    auto *host = new KovalinHost(this);
    const PropertyBag bag{{QStringLiteral("Max"), 100}};
    m_progError = host->create(m_ui->prog, &bag, pluginDir);
    if (!m_progError.isEmpty()) {
        delete host;
        return;
    }
    m_progHost = host;
    m_progHost->dockBottom(ProgressHeight);
    m_progHost->setVisible(true);
}

void Form1::setProgressVisible(bool visible)
{
    if (m_progHost)
        m_progHost->setVisible(visible);
    m_ui->prog->setVisible(visible);
}

void Form1::queueKey(int key)
{
    m_queuedKey = key;
    QMetaObject::invokeMethod(this, &Form1::deliverQueuedKey, Qt::QueuedConnection);
}

void Form1::deliverQueuedKey()
{
    // Typed keys go to the active window; until one is active (the window
    // manager may take a moment), the key waits for this window's turn.
    QWidget *target = QApplication::activeWindow();
    if (!m_queuedKey || !target)
        return;
    const int key = std::exchange(m_queuedKey, 0);
    if (qt_sendShortcutOverrideEvent(target, 0, key, Qt::NoModifier))
        return;
    QWidget *receiver = target->focusWidget() ? target->focusWidget() : target;
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void Form1::showAbout()
{
    if (!m_info)
        m_info = new info(this);
    m_info->show();
    m_info->setEnabled(true);
    m_info->raise();
}

void Form1::openHelp()
{
    const QString page = DataPaths::dataFile(QStringLiteral("stempra.html"));
    if (!QFileInfo::exists(page)) {
        m_dialogs->message(this, Dialogs::Icon::Error,
                           QStringLiteral("La guida in linea \"%1\" non è stata trovata.")
                               .arg(QDir::toNativeSeparators(page)));
        return;
    }
    if (!m_documents->open(page))
        m_dialogs->message(this, Dialogs::Icon::Error,
                           QStringLiteral("Impossibile aprire la guida in linea \"%1\".")
                               .arg(QDir::toNativeSeparators(page)));
}

void Form1::setCleanPicture(const QImage &picture)
{
    m_clean = picture;
    m_unframed = picture;
    m_cleanSize = picture.size();
    m_compositor.setClean(picture);
    m_previewStale = true;
    m_framed = false;
    // A picture opened while the frame is on gets the frame as well, so the
    // check never stands over an unframed picture.
    if (m_settings.frameOn)
        bakeFrame();
}

void Form1::setPositionRanges()
{
    // The unframed size, whether or not the frame is on.
    m_ui->hscroll2->setMaximum(m_cleanSize.width());
    m_ui->vscroll1->setMaximum(m_cleanSize.height());
}

void Form1::RenderSignature()
{
    const QRect changed = m_compositor.render(m_settings);
    refreshPreview(changed, false);
}

void Form1::refreshPreview(const QRect &changed, bool whole)
{
    const QSize size = m_ui->Image1->size();
    if (m_preview.size() != size || m_previewStale)
        whole = true;
    if (whole) {
        m_preview = QImage(size, QImage::Format_RGB32);
        PreviewScaler::scaleAll(signedPicture(), m_preview);
        m_previewStale = false;
    } else if (!changed.isEmpty()) {
        PreviewScaler::scalePart(signedPicture(), m_preview, changed);
    }
    m_ui->Image1->setPixmap(QPixmap::fromImage(m_preview));
}

QColor Form1::ShowColorDialog()
{
    return m_dialogs->chooseColor(this, m_customColors);
}

QString Form1::ChooseImageFile()
{
    const QStringList filters{QStringLiteral("Immagini (*.jpg)"),
                              QStringLiteral("Tutti i files (*.*)")};
    if (m_openFilter.isEmpty())
        m_openFilter = filters.first();
    return m_dialogs
        ->openFile(this, QStringLiteral("Carica un'immagine"), QDir::rootPath(), filters,
                   &m_openFilter)
        .trimmed();
}

void Form1::openPicture()
{
    m_sounds->play(BeepSound);
    const QString path = ChooseImageFile();
    if (!path.isEmpty()) {
        PictureLoader::Result loaded = PictureLoader::load(path);
        if (!loaded.ok()) {
            // Nothing changes: the picture, layout, ranges and states stay.
            m_dialogs->message(this, Dialogs::Icon::Error, loaded.error);
            return;
        }
        setCleanPicture(loaded.image);
    }
    fitLayoutToPicture();
    setPositionRanges();
    RenderSignature();
    m_ui->CommandButton3->setEnabled(true);
    m_ui->modi3->setEnabled(true);
}

void Form1::fitLayoutToPicture()
{
    const int w = m_cleanSize.width(), h = m_cleanSize.height();
    QWidget *image = m_ui->Image1;
    QWidget *hbar = m_ui->hscroll2;
    QWidget *vbar = m_ui->vscroll1;
    const int inner = m_ui->centralwidget->width();
    if (w < h) {
        const int width = qRound(image->width() / 1.7);
        image->resize(width, image->height());
        hbar->resize(width, hbar->height());
        image->move(qRound(inner / 2.0 - width / 2.0), image->y());
        hbar->move(image->x(), hbar->y());
        vbar->move(image->x() - 23, vbar->y());
    } else if (w > h) {
        vbar->move(53, 91);
        hbar->move(73, 69);
        image->move(73, 92);
        image->resize(inner - PreviewMarginX, image->height());
        hbar->resize(image->width(), hbar->height());
    }
}

void Form1::textChanged(const QString &text)
{
    m_settings.text = text;
    RenderSignature();
}

void Form1::fontChosen()
{
    m_sounds->play(BeepSound);
    m_settings.faceName = m_ui->CSFontPickCtl1->currentFont().family();
    RenderSignature();
}

void Form1::sizeChanged(int value)
{
    m_settings.pointSize = value;
    m_settings.glyphHeight = value;
    RenderSignature();
}

void Form1::italicToggled(bool on)
{
    m_settings.italic = on;
    RenderSignature();
}

void Form1::underlineToggled(bool on)
{
    m_settings.underline = on;
    RenderSignature();
}

void Form1::textColorClicked()
{
    m_sounds->play(BeepSound);
    const QColor colour = ShowColorDialog();
    if (colour.isValid())
        m_settings.textColor = colour;
    RenderSignature();
}

void Form1::shadowClicked()
{
    m_sounds->play(BeepSound);
    m_settings.shadow = !m_settings.shadow;
    m_ui->modi2->setChecked(m_settings.shadow);
    RenderSignature();
}

void Form1::angleChanged(int value)
{
    m_ui->grad->setText(QStringLiteral("Rotazione %1°").arg(value));
    m_settings.rotation = value;
    RenderSignature();
}

void Form1::opacityChanged(int value)
{
    m_settings.opacity = value;
    RenderSignature();
}

void Form1::positionXChanged(int value)
{
    m_settings.posX = value;
    RenderSignature();
}

void Form1::positionYChanged(int value)
{
    m_settings.posY = value;
    RenderSignature();
}

void Form1::showPanel(QWidget *panel)
{
    m_sounds->play(BeepSound);
    for (QWidget *p : {static_cast<QWidget *>(m_ui->fxte), static_cast<QWidget *>(m_ui->fx2),
                       static_cast<QWidget *>(m_ui->fx3)})
        p->setVisible(p == panel);
}

// ---- Frame ---------------------------------------------------------------

void Form1::connectFrameHandlers()
{
    Ui::Form1 *ui = m_ui;
    connect(ui->cordim, &QScrollBar::valueChanged, this, &Form1::frameWidthChanged);
    connect(ui->But2, &QPushButton::clicked, this, &Form1::frameColorClicked);
    // Code that sets cornice runs the frame just as a click does.
    connect(ui->cornice, &QPushButton::toggled, this, [this](bool on) {
        m_settings.frameOn = on;
        UpdateFrame();
    });
    connect(ui->modi3, &QAction::triggered, this, &Form1::frameMenuTriggered);
    connect(ui->modi4, &QAction::triggered, this, &Form1::frameColorMenuTriggered);
}

// Frames the unframed picture into the clean one; false when there was no
// memory for the framed picture, which leaves the clean picture unframed.
bool Form1::bakeFrame()
{
    QImage framed = framePicture(m_unframed, m_settings.frameWidth, m_settings.frameColor);
    if (framed.isNull())
        return false;
    m_clean = std::move(framed);
    m_compositor.setClean(m_clean);
    m_previewStale = true;
    m_framed = true;
    return true;
}

void Form1::UpdateFrame()
{
    if (m_settings.frameOn && !m_framed) {
        // The clean picture is unframed here: keep it for removing the frame.
        m_unframed = m_clean;
        if (!bakeFrame()) {
            m_dialogs->message(this, Dialogs::Icon::Error,
                               QStringLiteral("Memoria insufficiente per applicare la cornice."));
            const QSignalBlocker block(m_ui->cornice);
            m_ui->cornice->setChecked(false);
            m_settings.frameOn = false;
            return;
        }
        m_ui->modi3->setChecked(true);
        RenderSignature();
    } else if (!m_settings.frameOn && m_framed) {
        m_clean = m_unframed;
        m_compositor.setClean(m_clean);
        m_previewStale = true;
        m_framed = false;
        RenderSignature();
        m_ui->modi3->setChecked(false);
    }
}

void Form1::frameWidthChanged(int value)
{
    m_settings.frameWidth = value;
    // An applied frame keeps its width; it must be applied again to take this one.
    m_ui->cornice->setChecked(false);
}

void Form1::frameColorClicked()
{
    m_sounds->play(BeepSound);
    const QColor colour = ShowColorDialog();
    if (!colour.isValid())
        return;
    m_settings.frameColor = colour;
    m_ui->cornice->setChecked(false);
}

void Form1::frameMenuTriggered()
{
    // The item has toggled its own check already; cornice decides it.
    m_ui->cornice->setChecked(!m_ui->cornice->isChecked());
    m_ui->modi3->setChecked(m_ui->cornice->isChecked());
    m_sounds->play(BeepSound);
    RenderSignature();
}

void Form1::frameColorMenuTriggered()
{
    m_sounds->play(BeepSound);
    // Unlike But2 this leaves an applied frame as it is; the colour shows
    // the next time the frame is applied.
    const QColor colour = ShowColorDialog();
    if (colour.isValid())
        m_settings.frameColor = colour;
    RenderSignature();
}

// ---- End of frame ---------------------------------------------------------

void Form1::applyResizeRule()
{
    const QSize inner = m_ui->centralwidget->size();
    // The progress bar stays docked whatever the size.
    m_ui->prog->setGeometry(0, inner.height() - ProgressHeight, inner.width(), ProgressHeight);
    if (inner.width() <= 450 || inner.height() <= 450 || isMinimized())
        return;
    const int w = inner.width() - PreviewMarginX, h = inner.height() - PreviewMarginY;
    if (m_ui->Image1->size() != QSize(w, h) && !m_rescalePending) {
        // Not a recompose: the same signed picture, scaled anew once the
        // resizing settles, so the preview is not a blurred stretch.
        m_rescalePending = true;
        QTimer::singleShot(0, this, [this] {
            m_rescalePending = false;
            refreshPreview(QRect(), true);
        });
    }
    m_ui->Image1->resize(w, h);
    m_ui->hscroll2->resize(w, m_ui->hscroll2->height());
    m_ui->vscroll1->resize(m_ui->vscroll1->width(), h);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->centralwidget && event->type() == QEvent::Resize)
        applyResizeRule();
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const auto hint = m_hints.constFind(watched);
        // A move that a child ignored travels on to its parents, and entering
        // a child enters its parents too; only the widget really under the
        // pointer may set the hint.
        const QPoint at = static_cast<QSinglePointEvent *>(event)->position().toPoint();
        const bool under = static_cast<QWidget *>(watched)->childAt(at) == nullptr;
        if (hint != m_hints.cend() && under)
            setHint(*hint);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::setHint(const QString &hint)
{
    if (m_ui->hel->text() != hint)
        m_ui->hel->setText(hint);
}

void Form1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        applyResizeRule();
}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_queuedKey)
        QMetaObject::invokeMethod(this, &Form1::deliverQueuedKey, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void Form1::showEvent(QShowEvent *event)
{
    m_closed = false;
    QMainWindow::showEvent(event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        runCloseSteps();
    }
    event->accept();
}

void Form1::runCloseSteps()
{
    ++m_closeStepsRun;
    m_sounds->play(CloseSound);
    // The child windows go with the main window; the about box too, or it
    // would keep the program running with nothing behind it.
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->isWindow() && child->isVisible())
            child->close();
    if (m_saprev && m_saprev->isVisible())
        m_saprev->close();
    if (m_viewer)
        m_viewer->close();
    if (m_store) {
        m_store->setValue(FlagSection, QStringLiteral("1"));
        m_store->sync();
    }
}

// ---- Folder signing ------------------------------------------------------

void Form1::connectFolderSigning()
{
    m_folderSigning = new FolderSigning(*m_dialogs, *m_sounds, this);
    const auto run = [this] {
        m_folderSigning->run(m_settings, m_ui->Image1->size(), m_progError);
    };
    connect(m_ui->CommandButton3, &QPushButton::clicked, this, run);
    connect(m_ui->file3, &QAction::triggered, this, run);

    connect(m_folderSigning, &FolderSigning::progressStarted, this, [this](int maximum) {
        if (m_progHost)
            m_progHost->put(KovalinHost::DispIdMax, maximum);
        setProgressVisible(true);
    });
    connect(m_folderSigning, &FolderSigning::progressMoved, this, [this](int value) {
        if (m_progHost)
            m_progHost->put(KovalinHost::DispIdValue, value);
    });
    connect(m_folderSigning, &FolderSigning::previewReady, this, [this](const QImage &preview) {
        m_ui->Image1->setPixmap(QPixmap::fromImage(preview));
        m_previewStale = true;
    });
    // The last file of the folder becomes the current picture, signed.
    connect(m_folderSigning, &FolderSigning::pictureReady, this, [this](const QImage &clean) {
        setCleanPicture(clean);
        setPositionRanges();
        RenderSignature();
    });
    connect(m_folderSigning, &FolderSigning::progressFinished, this, [this] {
        // With no picture read the window's own picture comes back.
        if (m_previewStale)
            refreshPreview(QRect(), true);
        setProgressVisible(false);
    });
}

// Opening the zoom viewer.

Form2 *Form1::viewer() const
{
    return m_viewer;
}

void Form1::openViewer(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // Loaded on first use and again after each close, which unloads it.
    if (!m_viewer)
        m_viewer = new Form2(this, m_sounds, signedPicture());
    m_viewer->open(signedPicture());
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    // The preview does not take presses itself, so they arrive here.
    if (childAt(event->position().toPoint()) == m_ui->Image1)
        openViewer(event->button());
    QMainWindow::mousePressEvent(event);
}
