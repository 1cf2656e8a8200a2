#pragma once

#include <QImage>
#include <QRect>

// A smooth picture with fine texture, so that no printed pixel matches the
// background by accident and shifted content shows.
QImage testPicture(int width, int height);

// Bounding box of the pixels where a and b differ (same size); empty if none.
QRect diffBounds(const QImage &a, const QImage &b);

// Number of pixels where a and b differ.
int diffCount(const QImage &a, const QImage &b);
