#pragma once

#include <QColor>
#include <QString>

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

    bool operator==(const SignatureSettings &) const = default;
};
