/*
 * Shrinks a picture in two passes: a fast nearest-pixel pass to at most twice the target on each
 * axis, then a smooth pass to the target, returned as RGB32.
 */
#include "render/DisplayShrink.h"

#include <algorithm>

QImage shrinkForDisplay(const QImage &picture, const QSize &size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    const int sampleW = std::min(picture.width(), 2 * size.width());
    const int sampleH = std::min(picture.height(), 2 * size.height());
    // The fast pass is skipped when the picture is already within twice the size on both axes:
    // 300x200 shrunk to 200x150 goes straight to the smooth pass.
    const QImage source =
        sampleW < picture.width() || sampleH < picture.height()
            ? picture.scaled(sampleW, sampleH, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            : picture;
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}
