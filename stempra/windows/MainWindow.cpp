#include "windows/MainWindow.h"

#include "windows/AboutBox.h"
#include "windows/AnchorPicker.h"
#include "windows/FolderSigning.h"
#include "render/PreviewScaler.h"
#include "windows/SavePreviewDialog.h"
#include "windows/SignatureDesignControls.h"
#include "signing/SignatureStore.h"
#include "windows/StretchedImage.h"
#include "update/UpdateCheck.h"
#include "windows/ScreenFit.h"
#include "windows/ZoomViewer.h"
#include "platform/DataPaths.h"
#include "platform/Dialogs.h"
#include "platform/KovalinHost.h"
#include "photo/PictureLoader.h"
#include "platform/SoundPlayer.h"
#include "render/PictureFrame.h"
#include "texts/BatchSummary.h"
#include "texts/ProblemText.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

#include <tuple>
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
const QString FirstRunKey = QStringLiteral("sett/tip");
const QString RecentKey = QStringLiteral("recenti/file");
const QString &StripMetadataKey = SignatureStore::StripMetadataKey;
const QString &StripGpsKey = SignatureStore::StripGpsKey;
const QString &WriteCopyrightKey = SignatureStore::WriteCopyrightKey;
const QString &FaithfulCopyKey = SignatureStore::FaithfulCopyKey;

// The preview's margins in the window: what the resize rule and the
// landscape fit leave around previewLabel.
constexpr int PreviewMarginX = 78;
constexpr int PreviewMarginY = 110;
constexpr int ProgressHeight = 19;
// Below this the window scrolls its controls rather than squeeze them; the
// resize rule stops following the window at the same size.
constexpr int SmallestInner = 450;
// The anchor picker sits right of the panels, against the right edge.
constexpr int PanelsRight = 752;

} // namespace

MainWindow::MainWindow(Dialogs *dialogs, SoundPlayer *sounds, QSettings *settings,
                       const QString &pluginDir, QWidget *parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()), m_dialogs(dialogs),
      m_sounds(sounds), m_store(settings)
{
    initResources();
    m_ui->setupUi(this);
    // A screen smaller than the design scrolls the controls instead of
    // hiding the buttons at the bottom or the right.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("centralScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The controls take the keyboard, not the frame around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    takeCentralWidget();
    m_ui->centralWidget->setMinimumSize(SmallestInner, SmallestInner);
    scroll->setWidget(m_ui->centralWidget);
    setCentralWidget(scroll);
    m_anchorPicker = new AnchorPicker(m_ui->centralWidget);
    m_anchorPicker->setObjectName(QStringLiteral("anchorPicker"));
    m_anchorPicker->adjustSize();
    m_anchorPicker->move(1016 - 4 - m_anchorPicker->width(), 1);
    // The layout is drawn for a client area of 1016 x 563 below the menu bar.
    resize(1016, 563 + m_ui->menuBar->sizeHint().height());
    setAcceptDrops(true);
    m_ui->previewLabel->setCursor(
        QCursor(QPixmap(QStringLiteral(":/cursors/magnifier.png")), 12, 12));
    m_ui->centralWidget->installEventFilter(this);
    createProgressBar(pluginDir);

    // The key arrives later through the normal input path and opens the
    // zoom viewer through its menu shortcut, as at every start.
    queueKey(Qt::Key_F5);

    m_design = new SignatureDesignControls(this);
    loadSteps();
    m_design->syncControls();
    connectHandlers();
    connectFrameHandlers();
    connectFolderSigning();
    connect(m_ui->actionPreview, &QAction::triggered, this, [this] { openViewer(Qt::LeftButton); });
    setUpKeyboard();
    fillRecentMenu();
    updateTitle();
}

MainWindow::~MainWindow()
{
    // While this window is still whole: the about box touches it on the way out.
    delete m_aboutBox;
    delete m_viewer.data();
}

void MainWindow::loadSteps()
{
    m_ui->signFolderButton->setEnabled(false);
    m_ui->actionFrame->setEnabled(false);

    const QString flag = m_store ? m_store->value(FirstRunKey, QString()).toString() : QString();
    if (flag != QLatin1String("1"))
        showAbout();

    for (QColor &c : m_customColors)
        c = Qt::white;

    if (m_store) {
        m_ui->actionStripMetadata->setChecked(
            SignatureStore::readBool(*m_store, StripMetadataKey, false));
        m_ui->actionStripGps->setChecked(SignatureStore::readBool(*m_store, StripGpsKey, false));
        m_ui->actionWriteCopyright->setChecked(
            SignatureStore::readBool(*m_store, WriteCopyrightKey, false));
        m_ui->actionFaithfulCopy->setChecked(
            SignatureStore::readBool(*m_store, FaithfulCopyKey, false));
    }

    QImage picture(QStringLiteral(":/images/default.jpg"));
    setCleanPicture(picture.convertToFormat(QImage::Format_RGB32));

    m_ui->fontComboBox->setCurrentFont(QFont(m_settings.faceName));
    m_ui->signatureLineEdit->setText(m_settings.text);
    m_settings.shadow = true;
    m_ui->actionShadow->setChecked(true);
    setPositionRanges();
    m_settings.posX = m_ui->positionXScrollBar->value();
    m_settings.posY = m_ui->positionYScrollBar->value();
    if (m_store) {
        restoreSignature(SignatureStore::load(*m_store, m_settings));
        // Fitted, the signature takes its look back on the picture shown now.
        if (const std::optional<Placement> fitted = SignatureStore::loadPlacement(*m_store)) {
            setFitSignature(true);
            m_settings = placeSignature(*fitted, m_settings, m_compositor.clean().size());
            followNewPicture();
        }
    }

    renderSignature();
    showPlacementInPicker();

    // Whatever the child windows did while loading, the main window is
    // usable once start-up is over.
    setEnabled(true);
}

void MainWindow::restoreSignature(const SignatureSettings &stored)
{
    // The controls take the stored values without running their handlers,
    // and clamp them to their ranges; the settings follow what they show.
    Ui::MainWindow *ui = m_ui.get();
    const QSignalBlocker blockers[] = {
        QSignalBlocker(ui->signatureLineEdit),  QSignalBlocker(ui->fontComboBox),
        QSignalBlocker(ui->sizeScrollBar),      QSignalBlocker(ui->italicButton),
        QSignalBlocker(ui->underlineButton),    QSignalBlocker(ui->rotationScrollBar),
        QSignalBlocker(ui->opacityScrollBar),   QSignalBlocker(ui->positionXScrollBar),
        QSignalBlocker(ui->positionYScrollBar), QSignalBlocker(ui->frameWidthScrollBar),
    };
    SignatureSettings &s = m_settings;
    s = stored;
    ui->signatureLineEdit->setText(s.text);
    s.text = ui->signatureLineEdit->text();
    ui->fontComboBox->setCurrentFont(QFont(s.faceName));
    ui->sizeScrollBar->setValue(s.glyphHeight);
    s.glyphHeight = ui->sizeScrollBar->value();
    ui->italicButton->setChecked(s.italic);
    ui->underlineButton->setChecked(s.underline);
    ui->actionShadow->setChecked(s.shadow);
    ui->rotationScrollBar->setValue(s.rotation);
    s.rotation = ui->rotationScrollBar->value();
    ui->rotationLabel->setText(tr("Rotazione %1°").arg(s.rotation));
    ui->opacityScrollBar->setValue(255 - s.opacity);
    s.opacity = 255 - ui->opacityScrollBar->value();
    ui->positionXScrollBar->setValue(s.posX);
    s.posX = ui->positionXScrollBar->value();
    ui->positionYScrollBar->setValue(s.posY);
    s.posY = ui->positionYScrollBar->value();
    ui->frameWidthScrollBar->setValue(s.frameWidth);
    s.frameWidth = ui->frameWidthScrollBar->value();
    // The captions that follow the bars, silenced above with them.
    showSizeValue(s.glyphHeight);
    showFrameWidthValue(s.frameWidth);
    // The frame itself is applied afresh in each session.
    s.frameOn = false;
}

void MainWindow::connectHandlers()
{
    Ui::MainWindow *ui = m_ui.get();
    connect(ui->signatureLineEdit, &QLineEdit::textChanged, this, &MainWindow::textChanged);
    connect(ui->fontComboBox, &QComboBox::activated, this, &MainWindow::fontChosen);
    connect(ui->sizeScrollBar, &QScrollBar::valueChanged, this, &MainWindow::sizeChanged);
    connect(ui->italicButton, &QPushButton::toggled, this, &MainWindow::italicToggled);
    connect(ui->underlineButton, &QPushButton::toggled, this, &MainWindow::underlineToggled);
    connect(ui->textColorButton, &QPushButton::clicked, this, &MainWindow::chooseTextColor);
    connect(ui->shadowButton, &QPushButton::clicked, this, &MainWindow::toggleShadow);
    connect(ui->rotationScrollBar, &QScrollBar::valueChanged, this, &MainWindow::rotationChanged);
    connect(ui->opacityScrollBar, &QScrollBar::valueChanged, this, &MainWindow::opacityChanged);
    connect(ui->positionXScrollBar, &QScrollBar::valueChanged, this, &MainWindow::positionXChanged);
    connect(ui->positionYScrollBar, &QScrollBar::valueChanged, this, &MainWindow::positionYChanged);
    connect(ui->actionTextColor, &QAction::triggered, this, &MainWindow::chooseTextColor);
    connect(ui->actionShadow, &QAction::triggered, this, &MainWindow::toggleShadow);
    connect(ui->actionFitSignature, &QAction::toggled, this,
            [this](bool on) { m_fitSignature = on; });
    connect(ui->sizeScrollBar, &QScrollBar::valueChanged, this, &MainWindow::showSizeValue);
    connect(ui->frameWidthScrollBar, &QScrollBar::valueChanged, this,
            &MainWindow::showFrameWidthValue);
    showSizeValue(ui->sizeScrollBar->value());
    showFrameWidthValue(ui->frameWidthScrollBar->value());
    connect(m_anchorPicker, &AnchorPicker::placementChosen, this, &MainWindow::anchorChosen);
    connect(ui->actionFaithfulCopy, &QAction::toggled, this, [this](bool on) {
        if (!on)
            clearLastingHint();
    });

    const std::pair<QWidget *, const char *> hints[] = {
        {ui->openButton, QT_TR_NOOP("Apri immagine")},
        {ui->saveButton, QT_TR_NOOP("Salva singola immagine")},
        {ui->signFolderButton, QT_TR_NOOP("Firma intera cartella")},
        {ui->signaturePanelButton, QT_TR_NOOP("Modifica firma")},
        {ui->effectsPanelButton, QT_TR_NOOP("Effetti sul testo")},
        {ui->framePanelButton, QT_TR_NOOP("Crea cornice")},
        {ui->helpButton, QT_TR_NOOP("Guida in linea")},
        {ui->aboutButton, QT_TR_NOOP("Informazioni sul programma")},
        {ui->exitButton, QT_TR_NOOP("Esci dal programma")},
        {ui->previewLabel, QT_TR_NOOP("Fare Click per Anteprima")},
        {ui->signatureLineEdit, QT_TR_NOOP("Modifica testo")},
        {ui->centralWidget, ""},
        {ui->commandBar, ""},
        {ui->signaturePanel, ""},
        {ui->effectsPanel, ""},
        {ui->framePanel, ""},
    };
    for (const auto &[widget, hint] : hints) {
        m_hints.insert(widget, *hint ? tr(hint) : QString());
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

    connect(ui->openButton, &QPushButton::clicked, this, &MainWindow::openPicture);
    connect(ui->actionOpen, &QAction::triggered, this, &MainWindow::openPicture);
    connect(ui->saveButton, &QPushButton::clicked, this, &MainWindow::openSavePreview);
    connect(ui->actionSave, &QAction::triggered, this, &MainWindow::openSavePreview);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::close);
    connect(ui->signaturePanelButton, &QPushButton::clicked, this,
            [this] { showPanel(m_ui->signaturePanel); });
    connect(ui->effectsPanelButton, &QPushButton::clicked, this,
            [this] { showPanel(m_ui->effectsPanel); });
    connect(ui->framePanelButton, &QPushButton::clicked, this,
            [this] { showPanel(m_ui->framePanel); });
    connect(ui->aboutButton, &QPushButton::clicked, this, [this] {
        m_sounds->play(BeepSound);
        showAbout();
    });
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->helpButton, &QPushButton::clicked, this, [this] {
        m_sounds->play(BeepSound);
        openHelp();
    });
    connect(ui->actionHelp, &QAction::triggered, this, &MainWindow::openHelp);
    connect(ui->exitButton, &QPushButton::clicked, this, [this] {
        m_sounds->play(BeepSound);
        close();
    });

    // The check keeps the window live while it waits; one at a time.
    m_updateCheck = new UpdateCheck(*m_dialogs, this);
    connect(ui->actionCheckUpdates, &QAction::triggered, this,
            [this] { m_updateCheck->run(this); });
    connect(m_updateCheck, &UpdateCheck::runningChanged, ui->actionCheckUpdates,
            [ui](bool running) { ui->actionCheckUpdates->setEnabled(!running); });
}

void MainWindow::openSavePreview()
{
    // The clean picture must never be saved as if it were signed.
    if (!m_signatureDrawn)
        renderSignature();
    if (!m_signatureDrawn) {
        m_dialogs->message(this, Dialogs::Icon::Error, tr(NoMemoryForSignature));
        return;
    }
    if (!m_savePreview) {
        m_savePreview = std::make_unique<SavePreviewDialog>(this, m_dialogs, m_sounds);
        m_savePreview->setStore(m_store);
        connect(m_savePreview.get(), &SavePreviewDialog::faithfulFallback, this,
                &MainWindow::setLastingHint);
    }
    // This opening says afresh whether the copy can be faithful.
    clearLastingHint();
    m_dialogs->setSaveSuggestion(suggestedSaveName());
    const PhotoMetadata metadata = m_sourceMetadata.chosen(metadataChoice());
    if (!m_ui->actionFaithfulCopy->isChecked()) {
        m_savePreview->openPicture(signedPicture(), metadata);
    } else if (m_sourcePath.isEmpty()) {
        setLastingHint(tr("Copia fedele non possibile: l'immagine non viene da un file; "
                          "salvata con la codifica normale."));
        m_savePreview->openPicture(signedPicture(), metadata);
    } else {
        m_savePreview->openFaithful(signedPicture(), metadata,
                                    {m_sourcePath, m_design->prepare(m_settings), metadataChoice()});
    }
}

MetadataChoice MainWindow::metadataChoice() const
{
    MetadataChoice choice;
    choice.strip = m_ui->actionStripMetadata->isChecked();
    choice.stripGps = m_ui->actionStripGps->isChecked();
    if (m_ui->actionWriteCopyright->isChecked())
    {
        // The notice is the text as drawn, its fields filled.
        SignatureSettings drawn = m_settings;
        choice.copyright = (m_design ? m_design->prepare(drawn) : drawn).text.trimmed();
    }
    return choice;
}

void MainWindow::createProgressBar(const QString &pluginDir)
{
    // The control lives in progressStrip, which the resize handling keeps
    // docked along the bottom edge. Without the library the caller refuses
    // to start, with progressBarError() as the reason.
    m_ui->progressStrip->hide();
    auto *host = new KovalinHost(this);
    const PropertyBag bag{{QStringLiteral("Max"), 100}};
    m_progressError = host->create(m_ui->progressStrip, &bag, pluginDir);
    if (!m_progressError.isEmpty()) {
        delete host;
        return;
    }
    m_progressHost = host;
    m_progressHost->dockBottom(ProgressHeight);
    m_progressHost->setVisible(true);
}

void MainWindow::setProgressVisible(bool visible)
{
    if (m_progressHost)
        m_progressHost->setVisible(visible);
    m_ui->progressStrip->setVisible(visible);
}

void MainWindow::queueKey(int key)
{
    m_queuedKey = key;
    QMetaObject::invokeMethod(this, &MainWindow::deliverQueuedKey, Qt::QueuedConnection);
}

void MainWindow::deliverQueuedKey()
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

void MainWindow::showAbout()
{
    if (!m_aboutBox)
        m_aboutBox = new AboutBox(this);
    m_aboutBox->show();
    m_aboutBox->setEnabled(true);
    m_aboutBox->raise();
}

void MainWindow::openHelp()
{
    const QString page = DataPaths::dataFile(QStringLiteral("stempra.html"));
    if (!QFileInfo::exists(page)) {
        m_dialogs->message(this, Dialogs::Icon::Error,
                           tr("La guida in linea \"%1\" non è stata trovata.")
                               .arg(QDir::toNativeSeparators(page)));
        return;
    }
    if (!m_documents->open(page))
        m_dialogs->message(
            this, Dialogs::Icon::Error,
            tr("Impossibile aprire la guida in linea \"%1\".").arg(QDir::toNativeSeparators(page)));
}

void MainWindow::setCleanPicture(const QImage &picture)
{
    m_clean = picture;
    m_unframed = picture;
    m_cleanSize = picture.size();
    m_compositor.setClean(picture);
    m_previewStale = true;
    m_framed = false;
    // A picture opened while the frame is on gets the frame as well, so the
    // check never stands over an unframed picture.
    if (m_settings.frameOn && !bakeFrame()) {
        m_dialogs->message(this, Dialogs::Icon::Error, tr(NoMemoryForFrame));
        const QSignalBlocker block(m_ui->applyFrameButton);
        m_ui->applyFrameButton->setChecked(false);
        m_ui->actionFrame->setChecked(false);
        m_settings.frameOn = false;
    }
}

void MainWindow::setFitSignature(bool on)
{
    m_fitSignature = on;
    m_ui->actionFitSignature->setChecked(on);
}

Placement MainWindow::placement() const
{
    return placementOf(m_settings, m_compositor.clean().size());
}

void MainWindow::keepSignatureLook(const QSize &previous)
{
    if (!m_fitSignature || previous.isEmpty())
        return;
    m_settings =
        placeSignature(placementOf(m_settings, previous), m_settings, m_compositor.clean().size());
}

void MainWindow::followNewPicture()
{
    if (!m_fitSignature) {
        // The bars clamp the position to the new picture, as they always did.
        setPositionRanges();
        return;
    }
    // The fitted settings lead: the bars show the nearest value they can
    // and must not write it back.
    Ui::MainWindow *ui = m_ui.get();
    const QSignalBlocker size(ui->sizeScrollBar), x(ui->positionXScrollBar),
        y(ui->positionYScrollBar);
    setPositionRanges();
    ui->sizeScrollBar->setValue(m_settings.glyphHeight);
    ui->positionXScrollBar->setValue(m_settings.posX);
    ui->positionYScrollBar->setValue(m_settings.posY);
    showSizeValue(ui->sizeScrollBar->value());
}

void MainWindow::setPositionRanges()
{
    // The unframed size, whether or not the frame is on.
    m_ui->positionXScrollBar->setMaximum(m_cleanSize.width());
    m_ui->positionYScrollBar->setMaximum(m_cleanSize.height());
}

void MainWindow::renderSignature()
{
    const QRect changed = m_compositor.render(m_design ? m_design->prepare(m_settings) : m_settings);
    const bool drawn = m_compositor.signatureDrawn();
    const bool failedNow = m_signatureDrawn && !drawn;
    m_signatureDrawn = drawn;
    refreshPreview(changed, false);
    if (failedNow)
        m_dialogs->message(this, Dialogs::Icon::Error, tr(NoMemoryForSignature));
}

void MainWindow::refreshPreview(const QRect &changed, bool whole)
{
    // The picture keeps its proportions in the box, so that what the user
    // places is where it lands in the file.
    // Drawn at the screen's own pixels, so a scaled screen shows it sharp.
    const qreal ratio = m_ui->previewLabel->devicePixelRatioF();
    const QSize box =
        StretchedImage::fittedRect(signedPicture().size(), m_ui->previewLabel->rect()).size();
    const QSize size = ratio == 1.0 ? box
                                    : StretchedImage::fittedRect(signedPicture().size(),
                                                                 QRect(QPoint(), box * ratio))
                                          .size();
    if (m_preview.size() != size || m_preview.devicePixelRatio() != ratio || m_previewStale)
        whole = true;
    if (whole) {
        m_preview = QImage(size, QImage::Format_RGB32);
        m_preview.setDevicePixelRatio(ratio);
        PreviewScaler::scaleAll(signedPicture(), m_preview);
        m_previewStale = false;
    } else if (!changed.isEmpty()) {
        PreviewScaler::scalePart(signedPicture(), m_preview, changed);
    }
    m_ui->previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}

QColor MainWindow::showColorDialog()
{
    return m_dialogs->chooseColor(this, m_customColors);
}

QString MainWindow::chooseImageFile()
{
    const QStringList filters{tr("Immagini (*.jpg)"), tr("Tutti i files (*.*)")};
    if (m_openFilter.isEmpty())
        m_openFilter = filters.first();
    return m_dialogs
        ->openFile(this, tr("Carica un'immagine"),
                   m_sourcePath.isEmpty() ? QDir::homePath() : QFileInfo(m_sourcePath).path(),
                   filters, &m_openFilter)
        .trimmed();
}

void MainWindow::openPicture()
{
    m_sounds->play(BeepSound);
    const QString path = chooseImageFile();
    if (path.isEmpty()) {
        // As always, a cancelled dialog still fits the layout to the picture.
        showPicture();
        return;
    }
    openPath(path);
}

void MainWindow::showPicture()
{
    fitLayoutToPicture();
    followNewPicture();
    renderSignature();
    m_ui->signFolderButton->setEnabled(true);
    m_ui->actionFrame->setEnabled(true);
}

bool MainWindow::openPath(const QString &path)
{
    PictureLoader::Result loaded = PictureLoader::load(path);
    if (!loaded.ok()) {
        // Nothing changes: the picture, layout, ranges and states stay.
        m_dialogs->message(this, Dialogs::Icon::Error, ProblemText::sentence(loaded.error));
        return false;
    }
    const QSize previous = m_compositor.clean().size();
    m_sourceMetadata = PhotoMetadata::read(path, loaded.image.colorSpace());
    m_sourcePath = QFileInfo(path).absoluteFilePath();
    clearLastingHint();
    setCleanPicture(loaded.image);
    keepSignatureLook(previous);
    showPicture();
    rememberRecent(m_sourcePath);
    updateTitle();
    showPlacementInPicker();
    // A signature cut by the picture's edge is easy to miss in a small preview.
    const QString cut = tr(SignatureCutHint);
    if (!signatureFitsWhole(m_compositor.clean().size(), m_settings))
        setHint(cut);
    else if (m_ui->hintLabel->text() == cut)
        setHint(QString());
    return true;
}

void MainWindow::fitLayoutToPicture()
{
    const int w = m_cleanSize.width(), h = m_cleanSize.height();
    QWidget *image = m_ui->previewLabel;
    QWidget *hbar = m_ui->positionXScrollBar;
    QWidget *vbar = m_ui->positionYScrollBar;
    const int inner = m_ui->centralWidget->width();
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

void MainWindow::textChanged(const QString &text)
{
    m_settings.text = text;
    renderSignature();
}

void MainWindow::fontChosen()
{
    m_sounds->play(BeepSound);
    m_settings.faceName = m_ui->fontComboBox->currentFont().family();
    renderSignature();
}

void MainWindow::sizeChanged(int value)
{
    m_settings.pointSize = value;
    m_settings.glyphHeight = value;
    renderSignature();
    showPlacementInPicker();
}

void MainWindow::italicToggled(bool on)
{
    m_settings.italic = on;
    renderSignature();
}

void MainWindow::underlineToggled(bool on)
{
    m_settings.underline = on;
    renderSignature();
}

void MainWindow::chooseTextColor()
{
    m_sounds->play(BeepSound);
    const QColor colour = showColorDialog();
    if (colour.isValid())
        m_settings.textColor = colour;
    renderSignature();
}

void MainWindow::toggleShadow()
{
    m_sounds->play(BeepSound);
    m_settings.shadow = !m_settings.shadow;
    m_ui->actionShadow->setChecked(m_settings.shadow);
    renderSignature();
}

void MainWindow::rotationChanged(int value)
{
    m_ui->rotationLabel->setText(tr("Rotazione %1°").arg(value));
    m_settings.rotation = value;
    renderSignature();
}

void MainWindow::opacityChanged(int value)
{
    // The thumb at the right end is the most transparent.
    m_settings.opacity = 255 - value;
    renderSignature();
}

void MainWindow::positionXChanged(int value)
{
    m_settings.posX = value;
    renderSignature();
}

void MainWindow::positionYChanged(int value)
{
    m_settings.posY = value;
    renderSignature();
}

void MainWindow::showPanel(QWidget *panel)
{
    m_sounds->play(BeepSound);
    for (QWidget *p :
         {static_cast<QWidget *>(m_ui->signaturePanel), static_cast<QWidget *>(m_ui->effectsPanel),
          static_cast<QWidget *>(m_ui->framePanel)})
        p->setVisible(p == panel);
}

// ---- Frame ---------------------------------------------------------------

void MainWindow::connectFrameHandlers()
{
    Ui::MainWindow *ui = m_ui.get();
    connect(ui->frameWidthScrollBar, &QScrollBar::valueChanged, this,
            &MainWindow::frameWidthChanged);
    connect(ui->frameColorButton, &QPushButton::clicked, this, &MainWindow::chooseFrameColor);
    // Code that checks applyFrameButton runs the frame just as a click does.
    connect(ui->applyFrameButton, &QPushButton::toggled, this, [this](bool on) {
        m_settings.frameOn = on;
        updateFrame();
    });
    connect(ui->actionFrame, &QAction::triggered, this, &MainWindow::toggleFrameFromMenu);
    connect(ui->actionFrameColor, &QAction::triggered, this, &MainWindow::chooseFrameColorFromMenu);
}

// Frames the unframed picture into the clean one; false when there was no
// memory for the framed picture, which leaves the clean picture unframed.
bool MainWindow::bakeFrame()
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

void MainWindow::updateFrame()
{
    if (m_settings.frameOn && !m_framed) {
        // The clean picture is unframed here: keep it for removing the frame.
        m_unframed = m_clean;
        if (!bakeFrame()) {
            m_dialogs->message(this, Dialogs::Icon::Error, tr(NoMemoryForFrame));
            const QSignalBlocker block(m_ui->applyFrameButton);
            m_ui->applyFrameButton->setChecked(false);
            m_settings.frameOn = false;
            return;
        }
        m_ui->actionFrame->setChecked(true);
        renderSignature();
    } else if (!m_settings.frameOn && m_framed) {
        m_clean = m_unframed;
        m_compositor.setClean(m_clean);
        m_previewStale = true;
        m_framed = false;
        renderSignature();
        m_ui->actionFrame->setChecked(false);
    }
}

void MainWindow::frameWidthChanged(int value)
{
    m_settings.frameWidth = value;
    // An applied frame keeps its width; it must be applied again to take this one.
    m_ui->applyFrameButton->setChecked(false);
}

void MainWindow::chooseFrameColor()
{
    m_sounds->play(BeepSound);
    const QColor colour = showColorDialog();
    if (!colour.isValid())
        return;
    m_settings.frameColor = colour;
    m_ui->applyFrameButton->setChecked(false);
}

void MainWindow::toggleFrameFromMenu()
{
    // The item has toggled its own check already; applyFrameButton decides it.
    m_ui->applyFrameButton->setChecked(!m_ui->applyFrameButton->isChecked());
    m_ui->actionFrame->setChecked(m_ui->applyFrameButton->isChecked());
    m_sounds->play(BeepSound);
    renderSignature();
}

void MainWindow::chooseFrameColorFromMenu()
{
    m_sounds->play(BeepSound);
    // Unlike frameColorButton this leaves an applied frame as it is; the colour shows
    // the next time the frame is applied.
    const QColor colour = showColorDialog();
    if (colour.isValid())
        m_settings.frameColor = colour;
    renderSignature();
}

// ---- End of frame ---------------------------------------------------------

void MainWindow::applyResizeRule()
{
    const QSize inner = m_ui->centralWidget->size();
    // The progress bar stays docked whatever the size.
    m_ui->progressStrip->setGeometry(0, inner.height() - ProgressHeight, inner.width(),
                                     ProgressHeight);
    if (inner.width() <= 450 || inner.height() <= 450 || isMinimized())
        return;
    const int w = inner.width() - PreviewMarginX, h = inner.height() - PreviewMarginY;
    if (m_ui->previewLabel->size() != QSize(w, h) && !m_rescalePending) {
        // Not a recompose: the same signed picture, scaled anew once the
        // resizing settles, so the preview is not a blurred stretch.
        m_rescalePending = true;
        QTimer::singleShot(0, this, [this] {
            m_rescalePending = false;
            refreshPreview(QRect(), true);
        });
    }
    m_ui->previewLabel->resize(w, h);
    m_anchorPicker->move(qMax(PanelsRight, inner.width() - 4 - m_anchorPicker->width()),
                         m_anchorPicker->y());
    m_ui->positionXScrollBar->resize(w, m_ui->positionXScrollBar->height());
    m_ui->positionYScrollBar->resize(m_ui->positionYScrollBar->width(), h);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->previewLabel && previewEvent(event))
        return true;
    if (watched == m_ui->hintLabel && event->type() == QEvent::Resize)
        showHintTip();
    // Alt with a letter is for the menus and buttons; the text never takes it.
    if (watched == m_ui->signatureLineEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty())
            return true;
    }
    if (watched == m_ui->centralWidget && event->type() == QEvent::Resize)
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

void MainWindow::setHint(const QString &hint)
{
    if (m_ui->hintLabel->text() != hint) {
        m_ui->hintLabel->setText(hint);
        showHintTip();
    }
}

void MainWindow::showHintTip()
{
    // A hint wider than its line is cut; the tooltip keeps it readable.
    const QLabel *label = m_ui->hintLabel;
    const bool cut =
        label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width();
    m_ui->hintLabel->setToolTip(cut ? label->text() : QString());
}

void MainWindow::setLastingHint(const QString &hint)
{
    m_lastingHint = hint;
    setHint(hint);
}

void MainWindow::clearLastingHint()
{
    if (m_lastingHint.isEmpty())
        return;
    if (m_ui->hintLabel->text() == m_lastingHint)
        setHint(QString());
    m_lastingHint.clear();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        applyResizeRule();
    // Disabling the window (viewer, about box, folder signing) takes the
    // keyboard from its controls; it comes back to the text, not to
    // whichever control is first in the chain.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !focusWidget())
        m_ui->signatureLineEdit->setFocus();
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_queuedKey)
        QMetaObject::invokeMethod(this, &MainWindow::deliverQueuedKey, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    m_closed = false;
    QMainWindow::showEvent(event);
}

void MainWindow::fitToScreen()
{
    const QScreen *on = screen();
    if (!on || isMaximized() || isFullScreen())
        return;
    const QRect available = on->availableGeometry();
    QRect frame = frameGeometry();
    const QSize room = roomOnScreen(this);
    const QSize decoration = available.size() - room;
    const QSize fitted = size().boundedTo(room);
    if (fitted != size())
        resize(fitted);
    frame = QRect(frame.topLeft(), fitted + decoration);
    if (!available.contains(frame)) {
        const int x = qBound(available.left(), frame.left(), available.right() + 1 - frame.width());
        const int y = qBound(available.top(), frame.top(), available.bottom() + 1 - frame.height());
        move(x, y);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_folderSigning && m_folderSigning->isRunning()) {
        event->ignore();
        if (m_closeAfterBatch)
            return;
        // The batch keeps the window disabled; the question must be answerable.
        setEnabled(true);
        const bool stop = m_dialogs->ask(this, tr("Interrompere la firma della cartella?"));
        if (m_folderSigning->isRunning()) {
            setEnabled(false);
            if (stop) {
                // Closes once the files in flight are written whole.
                m_closeAfterBatch = true;
                m_folderSigning->stop();
            }
            return;
        }
        if (!stop)
            return;
        // It finished while the question was open: close now.
    }
    if (!m_closed) {
        m_closed = true;
        runCloseSteps();
    }
    // A window of its own, it would outlive this one and keep the program
    // running; hidden, not closed, since closing it shows this window again.
    if (m_aboutBox)
        m_aboutBox->hide();
    event->accept();
}

void MainWindow::runCloseSteps()
{
    ++m_closeStepsRun;
    m_sounds->play(CloseSound);
    // The child windows go with the main window; the about box too, or it
    // would keep the program running with nothing behind it.
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->isWindow() && child->isVisible())
            child->close();
    if (m_savePreview && m_savePreview->isVisible())
        m_savePreview->close();
    if (m_viewer)
        m_viewer->close();
    if (m_store) {
        m_store->setValue(FirstRunKey, QStringLiteral("1"));
        SignatureStore::write(*m_store, StripMetadataKey, m_ui->actionStripMetadata->isChecked());
        SignatureStore::write(*m_store, StripGpsKey, m_ui->actionStripGps->isChecked());
        SignatureStore::write(*m_store, WriteCopyrightKey, m_ui->actionWriteCopyright->isChecked());
        SignatureStore::write(*m_store, FaithfulCopyKey, m_ui->actionFaithfulCopy->isChecked());
        SignatureStore::store(*m_store, m_settings);
        SignatureStore::storePlacement(*m_store,
                                       m_fitSignature ? std::optional(placement()) : std::nullopt);
        m_store->sync();
    }
}

// ---- Folder signing ------------------------------------------------------

void MainWindow::connectFolderSigning()
{
    m_folderSigning = new FolderSigning(*m_dialogs, *m_sounds, this);
    const auto run = [this] { startFolderSigning(QString()); };
    connect(m_ui->signFolderButton, &QPushButton::clicked, this, run);
    connect(m_ui->actionSignFolder, &QAction::triggered, this, run);

    connect(m_folderSigning, &FolderSigning::progressStarted, this, [this](int maximum) {
        if (m_progressHost)
            m_progressHost->put(KovalinHost::DispIdMax, maximum);
        setProgressVisible(true);
    });
    connect(m_folderSigning, &FolderSigning::progressMoved, this, [this](int value) {
        if (m_progressHost)
            m_progressHost->put(KovalinHost::DispIdValue, value);
    });
    connect(m_folderSigning, &FolderSigning::previewReady, this, [this](const QImage &preview) {
        m_ui->previewLabel->setPixmap(QPixmap::fromImage(preview));
        m_previewStale = true;
    });
    // The last file of the folder becomes the current picture, signed.
    connect(m_folderSigning, &FolderSigning::pictureReady, this, [this](const QImage &clean) {
        const QSize previous = m_compositor.clean().size();
        const BatchSigner &signer = m_folderSigning->signer();
        m_sourcePath = signer.items().value(signer.lastPictureIndex()).source;
        m_sourceMetadata = PhotoMetadata::read(m_sourcePath, clean.colorSpace());
        setCleanPicture(clean);
        keepSignatureLook(previous);
        followNewPicture();
        renderSignature();
    });
    connect(m_folderSigning, &FolderSigning::progressFinished, this, [this] {
        // Pictures written the normal way in a faithful run: the first reason.
        if (const QStringList notes = BatchSummary::notes(m_folderSigning->signer());
            !notes.isEmpty())
            setLastingHint(notes.size() == 1
                        ? notes.first()
                        : tr("%1 (e altre %2)").arg(notes.first()).arg(notes.size() - 1));
        // With no picture read the window's own picture comes back.
        if (m_previewStale)
            refreshPreview(QRect(), true);
        setProgressVisible(false);
        if (std::exchange(m_closeAfterBatch, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
}

void MainWindow::startFolderSigning(const QString &folder)
{
    clearLastingHint();
    m_folderSigning->setPlacement(m_fitSignature ? std::optional(placement()) : std::nullopt);
    m_folderSigning->setMetadataChoice(metadataChoice());
    m_folderSigning->setFaithful(m_ui->actionFaithfulCopy->isChecked());
    m_folderSigning->setOpenedPicture(m_compositor.clean().size(), placement());
    m_folderSigning->setStore(m_store);
    m_folderSigning->setFolderOpener(m_documents);
    m_folderSigning->run(m_settings, m_ui->previewLabel->size(), m_progressError, folder);
}

// Opening the zoom viewer.

ZoomViewer *MainWindow::viewer() const
{
    return m_viewer;
}

void MainWindow::openViewer(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // Loaded on first use and again after each close, which unloads it.
    if (!m_viewer)
        m_viewer = new ZoomViewer(this, m_sounds, signedPicture());
    m_viewer->open(signedPicture());
}



// ---- Placing the signature on the preview --------------------------------

double MainWindow::previewScale() const
{
    const QSize picture = signedPicture().size();
    const QRect shown = StretchedImage::fittedRect(picture, m_ui->previewLabel->contentsRect());
    if (shown.isEmpty())
        return 1.0;
    return double(picture.width()) / shown.width();
}

void MainWindow::moveSignature(int dx, int dy)
{
    // Through the bars, which keep the position inside the picture. Both
    // move before the one render, so that a slanted drag draws once a step;
    // a bar that did not move leaves its coordinate as it was.
    bool moved = false;
    for (auto [bar, target, delta] : {std::tuple{m_ui->positionXScrollBar, &m_settings.posX, dx},
                                      std::tuple{m_ui->positionYScrollBar, &m_settings.posY, dy}}) {
        const QSignalBlocker quiet(bar);
        const int before = bar->value();
        bar->setValue(*target + delta);
        if (bar->value() != before) {
            *target = bar->value();
            moved = true;
        }
    }
    if (moved)
        renderSignature();
    if (!m_dragging)
        showPlacementInPicker();
}

bool MainWindow::previewEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_dragging = false;
        m_pressAt = e->position().toPoint();
        m_pressPosition = QPoint(m_settings.posX, m_settings.posY);
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        const QPoint moved = static_cast<QMouseEvent *>(event)->position().toPoint() - m_pressAt;
        // A hand that trembles during a click does not move the signature.
        if (!m_dragging && moved.manhattanLength() < QApplication::startDragDistance())
            return true;
        if (!m_dragging) {
            m_dragging = true;
            m_ui->previewLabel->setCursor(Qt::ClosedHandCursor);
        }
        const double scale = previewScale();
        moveSignature(m_pressPosition.x() + qRound(moved.x() * scale) - m_settings.posX,
                      m_pressPosition.y() + qRound(moved.y() * scale) - m_settings.posY);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_pressed = false;
        if (std::exchange(m_dragging, false)) {
            m_ui->previewLabel->setCursor(
                QCursor(QPixmap(QStringLiteral(":/cursors/magnifier.png")), 12, 12));
            showPlacementInPicker();
        } else
            openViewer(Qt::LeftButton);
        return true;
    }
    case QEvent::KeyPress: {
        const auto *e = static_cast<QKeyEvent *>(event);
        // One step is one screen pixel of the preview; Shift takes ten.
        const int step = qMax(1, qRound(previewScale())) *
                         ((e->modifiers() & Qt::ShiftModifier) ? 10 : 1);
        switch (e->key()) {
        case Qt::Key_Left:
            moveSignature(-step, 0);
            return true;
        case Qt::Key_Right:
            moveSignature(step, 0);
            return true;
        case Qt::Key_Up:
            moveSignature(0, -step);
            return true;
        case Qt::Key_Down:
            moveSignature(0, step);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            openViewer(Qt::LeftButton);
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

void MainWindow::anchorChosen(const Placement &chosen)
{
    // The picker is "Adatta" made visible: it turns it on and places the
    // signature at once, the same way each folder picture will get it.
    setFitSignature(true);
    m_settings = placeSignature(chosen, m_settings, m_compositor.clean().size());
    followNewPicture();
    renderSignature();
}

void MainWindow::showPlacementInPicker()
{
    // The nearest point and the height; the margin stays the user's.
    const Placement now = placement();
    m_anchorPicker->setValues(now.anchor, m_anchorPicker->marginPct(), now.heightPct);
}

void MainWindow::showSizeValue(int value)
{
    m_ui->sizeLabel->setText(tr("Dimensione %1").arg(value));
}

void MainWindow::showFrameWidthValue(int value)
{
    m_ui->frameWidthLabel->setText(tr("Dimensione: %1").arg(value));
}

// ---- Files ----------------------------------------------------------------

QString MainWindow::suggestedSaveName() const
{
    const QFileInfo source(m_sourcePath);
    const QString base = m_sourcePath.isEmpty() ? QStringLiteral("stempra") : source.completeBaseName();
    const QString folder = m_sourcePath.isEmpty() ? QDir::homePath() : source.path();
    return QDir(folder).filePath(base + QStringLiteral("-firmata.jpg"));
}

QStringList MainWindow::recentFiles() const
{
    return m_store ? m_store->value(RecentKey).toStringList() : QStringList();
}

void MainWindow::rememberRecent(const QString &path)
{
    if (!m_store)
        return;
    QStringList recent = recentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > MaxRecentFiles)
        recent.removeLast();
    m_store->setValue(RecentKey, recent);
    fillRecentMenu();
}

void MainWindow::fillRecentMenu()
{
    if (!m_recentMenu) {
        m_recentMenu = new QMenu(tr("&Recenti"), this);
        m_recentMenu->setObjectName(QStringLiteral("menuRecent"));
        m_ui->menuFile->insertMenu(m_ui->actionSave, m_recentMenu);
    }
    m_recentMenu->clear();
    const QStringList recent = recentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        QAction *item = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] {
            m_sounds->play(BeepSound);
            if (openPath(path))
                return;
            // A picture moved or removed since is no longer offered.
            QStringList recent = recentFiles();
            recent.removeAll(path);
            m_store->setValue(RecentKey, recent);
            fillRecentMenu();
        });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
    m_recentMenu->setToolTipsVisible(true);
}

void MainWindow::updateTitle()
{
    if (m_designTitle.isEmpty())
        m_designTitle = windowTitle();
    setWindowTitle(m_sourcePath.isEmpty() ? m_designTitle
                                          : QStringLiteral("%1 - %2").arg(
                                                QFileInfo(m_sourcePath).fileName(), m_designTitle));
}

namespace {

// The first local file or folder a drag carries; "" if none.
QString droppedPath(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedPath(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Not from inside the drop: a dialog would hold the dragging program too.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (QFileInfo(path).isDir())
                startFolderSigning(path);
            else
                openPath(path);
        },
        Qt::QueuedConnection);
}

// ---- Keyboard and screen readers -----------------------------------------

namespace {

// text with an access key on its first letter or digit not in taken, which
// then takes it; unchanged when it has one or no letter is left.
QString withAccessKey(const QString &text, QString &taken)
{
    if (text.contains(QLatin1Char('&')))
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i).toLower();
        if (c.isLetterOrNumber() && !taken.contains(c)) {
            taken += c;
            return QString(text).insert(i, QLatin1Char('&'));
        }
    }
    return text;
}

} // namespace

void MainWindow::setUpKeyboard()
{
    Ui::MainWindow *ui = m_ui.get();
    // F10 goes to the menu bar, as in every desktop program.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        m_ui->menuBar->setFocus(Qt::ShortcutFocusReason);
        m_ui->menuBar->setActiveAction(m_ui->menuFile->menuAction());
    });
    ui->signatureLineEdit->installEventFilter(this);
    // A file dropped on the text opens like one dropped anywhere else.
    ui->signatureLineEdit->setAcceptDrops(false);
    ui->hintLabel->installEventFilter(this);

    // The picture buttons show no text: the command column answers to Alt
    // with its position, 1 to 9, the colour and shadow buttons to rarely
    // used letters.
    struct Key
    {
        QAbstractButton *button;
        const char *name;
        Qt::Key key;
    };
    const Key keys[] = {
        {ui->openButton, QT_TR_NOOP("Apri immagine"), Qt::Key_1},
        {ui->saveButton, QT_TR_NOOP("Salva immagine firmata"), Qt::Key_2},
        {ui->signFolderButton, QT_TR_NOOP("Firma un'intera cartella"), Qt::Key_3},
        {ui->signaturePanelButton, QT_TR_NOOP("Modifica firma"), Qt::Key_4},
        {ui->effectsPanelButton, QT_TR_NOOP("Effetti sul testo"), Qt::Key_5},
        {ui->framePanelButton, QT_TR_NOOP("Cornice"), Qt::Key_6},
        {ui->helpButton, QT_TR_NOOP("Aiuto"), Qt::Key_7},
        {ui->aboutButton, QT_TR_NOOP("Informazioni"), Qt::Key_8},
        {ui->exitButton, QT_TR_NOOP("Esci"), Qt::Key_9},
        {ui->textColorButton, QT_TR_NOOP("Colore testo"), Qt::Key_Q},
        {ui->shadowButton, QT_TR_NOOP("Effetto ombra"), Qt::Key_W},
        {ui->frameColorButton, QT_TR_NOOP("Colore cornice"), Qt::Key_Z},
    };
    for (const Key &k : keys) {
        const QKeySequence sequence(Qt::ALT | k.key);
        k.button->setShortcut(sequence);
        k.button->setFocusPolicy(Qt::StrongFocus);
        k.button->setAccessibleName(tr(k.name));
        k.button->setAccessibleDescription(sequence.toString(QKeySequence::NativeText));
    }

    // Access keys go on the texts as translated, so every language gets
    // letters of its own words; the object names stay as they are.
    QString taken = QStringLiteral("qwz");
    for (QAction *menu : ui->menuBar->actions())
        menu->setText(withAccessKey(menu->text(), taken));
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(ui->italicButton), static_cast<QAbstractButton *>(ui->underlineButton),
          static_cast<QAbstractButton *>(ui->applyFrameButton)}) {
        button->setAccessibleName(button->toolTip().isEmpty() ? button->text() : button->toolTip());
        button->setText(withAccessKey(button->text(), taken));
        button->setFocusPolicy(Qt::StrongFocus);
    }
    ui->fontLabel->setBuddy(ui->fontComboBox);
    ui->fontLabel->setText(withAccessKey(ui->fontLabel->text(), taken));
    for (QMenu *menu : {ui->menuFile, ui->menuView, ui->menuEdit, ui->menuMetadata, ui->menuHelp}) {
        QString inMenu;
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                action->setText(withAccessKey(action->text(), inMenu));
    }

    const std::pair<QWidget *, const char *> names[] = {
        {ui->signatureLineEdit, QT_TR_NOOP("Testo della firma")},
        {ui->fontComboBox, QT_TR_NOOP("Carattere")},
        {ui->sizeScrollBar, QT_TR_NOOP("Dimensione del testo")},
        {ui->opacityScrollBar, QT_TR_NOOP("Trasparenza")},
        {ui->rotationScrollBar, QT_TR_NOOP("Rotazione")},
        {ui->frameWidthScrollBar, QT_TR_NOOP("Spessore della cornice")},
        {ui->positionXScrollBar, QT_TR_NOOP("Posizione orizzontale della firma")},
        {ui->positionYScrollBar, QT_TR_NOOP("Posizione verticale della firma")},
        {ui->previewLabel,
         QT_TR_NOOP("Anteprima: trascinare o usare le frecce per spostare la firma, "
                    "Invio per ingrandire")},
        {ui->hintLabel, QT_TR_NOOP("Suggerimento")},
        {ui->commandBar, QT_TR_NOOP("Comandi")},
        {ui->textGroupBox, QT_TR_NOOP("Firma")},
        {ui->signaturePanel, QT_TR_NOOP("Modifica firma")},
        {ui->effectsPanel, QT_TR_NOOP("Effetti sul testo")},
        {ui->framePanel, QT_TR_NOOP("Cornice")},
        {ui->progressStrip, QT_TR_NOOP("Avanzamento")},
        {ui->centralWidget, QT_TR_NOOP("Stempra")},
        {ui->menuBar, QT_TR_NOOP("Menu")},
    };
    for (const auto &[widget, name] : names)
        widget->setAccessibleName(tr(name));
    centralWidget()->setAccessibleName(tr("Stempra"));
    ui->previewLabel->setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar *bar : {ui->sizeScrollBar, ui->opacityScrollBar, ui->rotationScrollBar,
                            ui->frameWidthScrollBar, ui->positionXScrollBar,
                            ui->positionYScrollBar})
        bar->setFocusPolicy(Qt::StrongFocus);

    // Reading order: the text first, where the keyboard starts (a window
    // enabled again gives it to the first of the chain), then the top row
    // left to right, the placement, the picture and the command column.
    QWidget *order[] = {
        ui->signatureLineEdit,   ui->fontComboBox,        ui->italicButton,
        ui->underlineButton,     ui->textColorButton,     ui->shadowButton,
        ui->sizeScrollBar,       ui->opacityScrollBar,    ui->rotationScrollBar,
        ui->frameWidthScrollBar, ui->frameColorButton,    ui->applyFrameButton,
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // "Automatico" sits beside the colour button, and so in the chain.
    if (auto *autoInk = findChild<QWidget *>(QStringLiteral("autoInkCheckBox")))
        setTabOrder(ui->textColorButton, autoInk);
    QWidget *last = ui->applyFrameButton;
    for (int i = 0; i < 9; ++i) {
        QWidget *b = m_anchorPicker->button(static_cast<Anchor>(i));
        setTabOrder(last, b);
        last = b;
    }
    setTabOrder(last, m_anchorPicker->marginBox());
    setTabOrder(m_anchorPicker->marginBox(), m_anchorPicker->sizeBox());
    setTabOrder(m_anchorPicker->sizeBox(), ui->positionXScrollBar);
    setTabOrder(ui->positionXScrollBar, ui->positionYScrollBar);
    setTabOrder(ui->positionYScrollBar, ui->previewLabel);
    QWidget *column[] = {
        ui->previewLabel,         ui->openButton,         ui->saveButton,
        ui->signFolderButton,     ui->signaturePanelButton, ui->effectsPanelButton,
        ui->framePanelButton,     ui->helpButton,         ui->aboutButton,
        ui->exitButton,
    };
    for (std::size_t i = 1; i < std::size(column); ++i)
        setTabOrder(column[i - 1], column[i]);
    // The text has the keyboard at start, as before the buttons took focus.
    ui->signatureLineEdit->setFocus();
}
