#pragma once

#include <QImage>
#include <QRect>

// Shrinks a picture into a preview of fixed size by averaging each preview
// pixel's box of source pixels. Every preview pixel depends only on its own
// box, so after a change to part of the source only the preview pixels over
// that part need computing again, and the result equals a full rescale.
class PreviewScaler
{
public:
    // Rescales all of source into preview (both RGB32; preview keeps its size).
    static void scaleAll(const QImage &source, QImage &preview);
    // Recomputes the preview pixels whose boxes meet sourceRect.
    static void scalePart(const QImage &source, QImage &preview, const QRect &sourceRect);
    // The preview pixels whose boxes meet sourceRect.
    static QRect previewRect(const QSize &source, const QSize &preview, const QRect &sourceRect);
};
