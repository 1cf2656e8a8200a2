#pragma once

#include <QImage>
#include <QSize>

// A quick, smooth-looking copy of picture at size (each axis on its own), for
// something shown small: a batch preview, the viewer's map. A nearest-pixel
// pass to twice the size first keeps the smooth pass cheap on big photographs.
// Null when picture is null or size is empty.
QImage shrinkForDisplay(const QImage &picture, const QSize &size);
