#pragma once

#include <QColor>
#include <QImage>

// A plain frame around a picture: for a W x H picture and frame width c, a
// (W + c) x (H + c) canvas in the frame colour with the whole picture scaled
// smoothly, each axis on its own, to (W - c) x (H - c) at (c, c). When the
// picture is no wider or no higher than c, nothing of it would fit, and the
// canvas is the frame colour alone. A negative width counts as 0.
QImage framePicture(const QImage &picture, int frameWidth, const QColor &frameColor);

// The same into canvas, which is reused when it already has the right size
// and format (batch workers keep one per thread).
void framePicture(const QImage &picture, int frameWidth, const QColor &frameColor, QImage &canvas);
