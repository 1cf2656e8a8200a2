#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

class SoundPlayer;

namespace Ui {
class Form2;
}

// The zoom viewer "ANTEPRIMA": the signed picture one pixel per pixel in
// picViewport, panned by dragging the outline of the visible part on the
// overview map picMap.
//
// Constructing the viewer is its loading: it builds the map and disables the
// main window. It deletes itself when closed, so the next opening loads it
// afresh; the owner keeps a QPointer to it.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    // mainWindow is disabled while the viewer exists and enabled again when
    // it closes or goes away; sounds plays the closing cue. Neither is owned.
    Form2(QWidget *mainWindow, SoundPlayer *sounds, const QImage &picture,
          QWidget *parent = nullptr);
    ~Form2() override;

    // An opening: shows picture at full size with a map built from it, and
    // brings the viewer up modeless.
    void open(const QImage &picture);

    // Inverts the outline of the visible part on the map; a second call
    // removes it again.
    void DrawViewport();

    // Builds the overview map: the whole picture squeezed into size, each
    // axis on its own.
    static QImage buildMap(const QImage &picture, const QSize &size);

    // What the viewer shows, for its owner and for tests.
    const QImage &picture() const { return m_picture; }
    const QImage &mapImage() const { return m_map; }
    const QImage &cleanMap() const { return m_cleanMap; }
    bool isDragging() const { return dragging; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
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

    std::unique_ptr<Ui::Form2> ui;
    QPointer<QWidget> m_mainWindow;
    SoundPlayer *m_sounds;

    QImage m_picture;
    QImage m_map;      // what picMap shows: clean map plus the outline
    QImage m_cleanMap; // the layout's hidden Image1: the map without the outline
    // picImage's Left and Top; kept exact so that long drags do not drift.
    double m_left = 0;
    double m_top = 0;

    bool dragging = false;
    float lastX = 0;
    float lastY = 0;
    float mapPenWidth = 0;
    int m_drawWidth = 1; // the map's pen width in pixels
};
