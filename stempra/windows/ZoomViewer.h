#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

class SoundPlayer;

namespace Ui {
class ZoomViewer;
}

// The zoom viewer "ANTEPRIMA": the signed picture one pixel per pixel in
// viewportWidget, panned by m_dragging the outline of the visible part on the
// overview map mapWidget.
//
// Constructing the viewer is its loading: it builds the map and disables the
// main window. It deletes itself when closed, so the next opening loads it
// afresh; the owner keeps a QPointer to it.
class ZoomViewer : public QWidget
{
    Q_OBJECT
public:
    // mainWindow is disabled while the viewer exists and enabled again when
    // it closes or goes away; sounds plays the closing cue. Neither is owned.
    ZoomViewer(QWidget *mainWindow, SoundPlayer *sounds, const QImage &picture,
               QWidget *parent = nullptr);
    ~ZoomViewer() override;

    // An opening: shows picture at full size with a map built from it, and
    // brings the viewer up modeless.
    void open(const QImage &picture);

    // Inverts the outline of the visible part on the map; a second call
    // removes it again.
    void drawViewport();

    // Builds the overview map: the whole picture squeezed into size, each
    // axis on its own.
    static QImage buildMap(const QImage &picture, const QSize &size);

    Ui::ZoomViewer *controls() const { return m_ui.get(); }

    // What the viewer shows, for its owner and for tests.
    const QImage &picture() const { return m_picture; }
    const QImage &mapImage() const { return m_map; }
    const QImage &cleanMap() const { return m_cleanMap; }
    bool isDragging() const { return m_dragging; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the viewer as its close box does.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPicture(const QImage &picture);
    void placeMap();
    bool hasOutline() const;
    // Mouse position on the map in map units (picture pixels).
    QPointF toMapUnits(const QPointF &pixel) const;
    void mapPressed(const QPointF &at);
    void mapMoved(const QPointF &at);
    void paintMap();
    void paintImage(const QRect &exposed);
    void setImageOffset(double left, double top);

    std::unique_ptr<Ui::ZoomViewer> m_ui;
    QPointer<QWidget> m_mainWindow;
    SoundPlayer *m_sounds;

    QImage m_picture;
    // The picture's size in the window's pixels, and device pixels per one.
    QSize m_shown;
    qreal m_ratio = 1;
    QImage m_map;      // what mapWidget shows: clean map plus the outline
    QImage m_cleanMap; // the map without the outline
    // imageWidget's Left and Top; kept exact so that long drags do not drift.
    double m_left = 0;
    double m_top = 0;

    bool m_dragging = false;
    float m_lastX = 0;
    float m_lastY = 0;
    float m_mapPenWidth = 0;
    int m_drawWidth = 1; // the map's pen width in pixels
};
