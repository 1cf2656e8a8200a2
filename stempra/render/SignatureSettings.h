#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

// Where a logo goes beside the text, or without it.
enum class LogoPlace
{
    Left,
    Above,
    Alone
};

// Every parameter of the stamp. The main window owns one instance; the
// compositor, the frame and batch signing read it afresh on every run.
struct SignatureSettings
{
    QString text = QStringLiteral("www.stempra.example");
    QString faceName = QStringLiteral("Arial");
    // Only the shadow-depth rule reads it; it follows glyphHeight once the
    // size bar has been moved and starts at the text box's design size.
    double pointSize = 9.75;
    int glyphHeight = 24; // character-cell height in pixels, 24..200
    QColor textColor = Qt::white;
    bool italic = false;
    bool underline = false;
    int rotation = 0; // whole degrees counter-clockwise, 0..360
    int posX = 0;     // top-left of the first character cell, in picture pixels
    int posY = 0;
    bool shadow = true;
    // Passes of the shadow, for a copy made smaller than its preview; 0 goes
    // by the point size.
    int shadowDepth = 0;
    int opacity = 255; // 0 transparent .. 255 opaque
    bool frameOn = false;
    int frameWidth = 20; // 1..50
    QColor frameColor = Qt::white;

    // The logo: its file, remembered, and its picture, loaded once by whoever
    // starts the signing (null: no logo).
    QString logoPath;
    std::shared_ptr<const QImage> logo;
    double logoPct = 10; // its height, in percent of the picture's short side
    LogoPlace logoPlace = LogoPlace::Left;
    // The signature repeated over the whole picture, copies apart by this
    // many percent of the short side.
    bool tile = false;
    double tileGapPct = 10;
    // Drawn under the letters; 0 for none.
    int outlineWidth = 0;
    QColor outlineColor = Qt::black;
    // Light or dark ink after what lies under the letters, on every picture;
    // the shadow and the outline take the other tone.
    bool autoInk = false;

    // Settled for one picture by fittedTo() (render/Compositor.h); 0 and an
    // empty area mean "from the picture being signed".
    int logoPx = 0;
    QRect tileArea;

    bool operator==(const SignatureSettings &) const = default;
};
