#include "windows/ZoomViewer.h"

#include "platform/SoundPlayer.h"
#include "render/DisplayShrink.h"
#include "ui_ZoomViewer.h"
#include "windows/ScreenFit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <QtMath>

#include <algorithm>

// The artwork lives in the static library; whoever links it needs it loaded.
static void initResources()
{
    Q_INIT_RESOURCE(stempra);
}

namespace {

// The viewport's left edge in the layout; resizing stretches it from there to
// the window's right edge.
constexpr int ViewportLeft = 122;
// Below this inner size (either side) the window is not laid out again.
constexpr int MinLayoutSize = 150;

// The map's pointer: the program's open hand, hot spot in the palm.
QCursor openHandCursor()
{
    const QPixmap hand(QStringLiteral(":/cursors/hand.png"));
    if (hand.isNull())
        return QCursor(Qt::OpenHandCursor);
    return QCursor(hand, 16, 14);
}

// Flips every colour bit of one pixel: drawing the same outline twice gives
// back the map exactly.
inline void invertPixel(QImage &image, int x, int y)
{
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    line[x] ^= 0x00FFFFFFu;
}

} // namespace

ZoomViewer::ZoomViewer(QWidget *mainWindow, SoundPlayer *sounds, const QImage &picture,
                       QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ZoomViewer>()), m_mainWindow(mainWindow),
      m_sounds(sounds)
{
    initResources();
    m_ui->setupUi(this);
    // Closing unloads the viewer; the next opening builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window is the program: a viewer left open does not keep it running.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Both boxes paint themselves wholly from an image of their own.
    m_ui->mapWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    m_ui->mapWidget->installEventFilter(this);
    m_ui->mapWidget->setCursor(openHandCursor());
    m_ui->imageWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    m_ui->imageWidget->installEventFilter(this);
    m_left = m_ui->imageWidget->x();
    m_top = m_ui->imageWidget->y();

    setPicture(picture);
    placeMap();
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
}

ZoomViewer::~ZoomViewer()
{
    // Whatever way the viewer goes, the main window must not stay disabled.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void ZoomViewer::open(const QImage &picture)
{
    // The map follows the picture in view, also when the viewer was loaded
    // earlier with another one.
    setPicture(picture);
    drawViewport();
    // Larger than the screen, the viewer takes what there is; the view
    // scrolls through the map as ever.
    const QSize room = roomOnScreen(this);
    if (room.isValid() && (width() > room.width() || height() > room.height()))
        resize(size().boundedTo(room));
    // Shown modeless, so the main window waits disabled.
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
    show();
    raise();
    activateWindow();
}

void ZoomViewer::setPicture(const QImage &picture)
{
    m_picture = picture;
    // One picture pixel per device pixel: on a high-density screen the
    // picture covers fewer of the window's (logical) pixels.
    const qreal ratio = devicePixelRatioF();
    m_ratio = ratio;
    m_shown = QSize(qCeil(picture.width() / ratio), qCeil(picture.height() / ratio));
    m_ui->imageWidget->resize(m_shown);
    m_ui->imageWidget->update();

    const QSize mapSize = m_ui->mapWidget->size();
    m_cleanMap = buildMap(picture, mapSize);
    m_map = m_cleanMap;
    // One map unit is one picture pixel, so the pen's width in map units
    // grows with the picture.
    m_mapPenWidth = picture.isNull() || mapSize.isEmpty()
                        ? float(m_drawWidth)
                        : float(m_drawWidth) * float(m_shown.width()) / float(mapSize.width());
    m_ui->mapWidget->update();
}

QImage ZoomViewer::buildMap(const QImage &picture, const QSize &size)
{
    if (size.isEmpty())
        return {};
    if (picture.isNull()) {
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    return shrinkForDisplay(picture, size);
}

void ZoomViewer::placeMap()
{
    const double height = this->height();
    const double mapHeight = m_ui->mapWidget->height();
    m_ui->mapWidget->move(0, qRound(height / 2 - mapHeight / 2));
    m_ui->hintLabel->move(m_ui->hintLabel->x(), qRound(mapHeight / 2 + height / 2 + 5));
}

bool ZoomViewer::hasOutline() const
{
    return m_shown.width() > m_ui->mapWidget->width() ||
           m_shown.height() > m_ui->mapWidget->height();
}

void ZoomViewer::drawViewport()
{
    if (!hasOutline() || m_map.isNull())
        return;
    const double viewW = m_ui->viewportWidget->width();
    const double viewH = m_ui->viewportWidget->height();
    const double x1 = -m_left;
    const double y1 = -m_top;
    const double x2 = x1 + (viewW - m_mapPenWidth);
    const double y2 = y1 + (viewH - m_drawWidth - m_mapPenWidth);

    // Shown pixels to map pixels.
    const double sx = double(m_map.width()) / m_shown.width();
    const double sy = double(m_map.height()) / m_shown.height();
    int left = qRound(x1 * sx);
    int top = qRound(y1 * sy);
    int right = qRound(x2 * sx);
    int bottom = qRound(y2 * sy);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);

    // Each outline pixel is flipped exactly once, corners included.
    const int w = m_map.width();
    const int h = m_map.height();
    const int xFrom = std::max(left, 0);
    const int xTo = std::min(right, w - 1);
    const int yFrom = std::max(top + 1, 0);
    const int yTo = std::min(bottom - 1, h - 1);
    for (int y : {top, bottom}) {
        if (y < 0 || y >= h || (y == bottom && bottom == top))
            continue;
        for (int x = xFrom; x <= xTo; ++x)
            invertPixel(m_map, x, y);
    }
    for (int x : {left, right}) {
        if (x < 0 || x >= w || (x == right && right == left))
            continue;
        for (int y = yFrom; y <= yTo; ++y)
            invertPixel(m_map, x, y);
    }
    m_ui->mapWidget->update();
}

QPointF ZoomViewer::toMapUnits(const QPointF &pixel) const
{
    const QSize mapSize = m_ui->mapWidget->size();
    if (mapSize.isEmpty())
        return pixel;
    return {pixel.x() * m_shown.width() / mapSize.width(),
            pixel.y() * m_shown.height() / mapSize.height()};
}

void ZoomViewer::mapPressed(const QPointF &at)
{
    if (!hasOutline())
        return;
    const float x = float(at.x());
    const float y = float(at.y());
    const double viewW = m_ui->viewportWidget->width();
    const double viewH = m_ui->viewportWidget->height();
    // Inside the outline, its edges included.
    if (x >= -m_left && y >= -m_top && x <= viewW - m_left - m_mapPenWidth &&
        y <= viewH - m_top - m_drawWidth - m_mapPenWidth) {
        m_dragging = true;
        m_lastX = x;
        m_lastY = y;
    }
}

void ZoomViewer::mapMoved(const QPointF &at)
{
    if (!hasOutline() || !m_dragging)
        return;
    const float x = float(at.x());
    const float y = float(at.y());
    const double viewW = m_ui->viewportWidget->width();
    const double viewH = m_ui->viewportWidget->height();
    const double width = m_shown.width();
    const double height = m_shown.height();

    // The picture moves against the mouse. Checking 0 first means a picture
    // narrower than the view ends up against the view's far edge.
    double newLeft = m_left + m_lastX - x;
    if (newLeft > 0)
        newLeft = 0;
    else if (newLeft < -(width - viewW))
        newLeft = -(width - viewW);
    double newTop = m_top + m_lastY - y;
    if (newTop > 0)
        newTop = 0;
    else if (newTop < -(height - viewH))
        newTop = -(height - viewH);

    drawViewport();
    setImageOffset(newLeft, newTop);
    drawViewport();
    m_lastX = x;
    m_lastY = y;
}

void ZoomViewer::setImageOffset(double left, double top)
{
    m_left = left;
    m_top = top;
    m_ui->imageWidget->move(qRound(left), qRound(top));
}

void ZoomViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() <= MinLayoutSize || height() <= MinLayoutSize)
        return;
    placeMap();
    m_ui->viewportWidget->resize(width() - ViewportLeft, height());
    // Back to the clean map, then the outline at the new view size. The
    // picture keeps its offset.
    m_map = m_cleanMap;
    m_ui->mapWidget->update();
    drawViewport();
}

void ZoomViewer::closeEvent(QCloseEvent *event)
{
    if (m_sounds)
        m_sounds->play(QStringLiteral("close.wav"));
    if (m_mainWindow) {
        m_mainWindow->setEnabled(true);
        // Back to where the user came from.
        if (m_mainWindow->isVisible())
            m_mainWindow->activateWindow();
    }
    event->accept();
}

void ZoomViewer::paintMap()
{
    QPainter p(m_ui->mapWidget);
    if (m_map.isNull())
        p.fillRect(m_ui->mapWidget->rect(), Qt::white);
    else
        p.drawImage(0, 0, m_map);
}

void ZoomViewer::paintImage(const QRect &exposed)
{
    // Only the part in view is drawn; the picture itself is never copied.
    QPainter p(m_ui->imageWidget);
    if (m_picture.isNull())
        p.fillRect(exposed, palette().color(QPalette::Base));
    else
        p.drawImage(QRectF(exposed), m_picture, QRectF(QPointF(exposed.topLeft()) * m_ratio,
                                                       QSizeF(exposed.size()) * m_ratio));
}

void ZoomViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ZoomViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->imageWidget && event->type() == QEvent::Paint) {
        paintImage(static_cast<QPaintEvent *>(event)->rect());
        return true;
    }
    if (watched != m_ui->mapWidget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        paintMap();
        return true;
    case QEvent::MouseButtonPress:
        mapPressed(toMapUnits(static_cast<QMouseEvent *>(event)->position()));
        return true;
    case QEvent::MouseMove:
        mapMoved(toMapUnits(static_cast<QMouseEvent *>(event)->position()));
        return true;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
