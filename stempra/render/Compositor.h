#pragma once

#include "render/SignatureSettings.h"

#include <QImage>
#include <QRect>
#include <QRectF>

// Builds the signed picture from a clean picture and the settings. Repeated
// calls restore and re-blend only the rectangles the text covered before and
// covers now, so a change costs in proportion to the signature's area; the
// pixels are always exactly those of composeSignature() from scratch. A run
// is atomic: it never lets other events in half way.
class Compositor
{
public:
    // Makes picture the clean picture (RGB32) and forgets any earlier text.
    void setClean(const QImage &picture);
    const QImage &clean() const { return m_clean; }

    // Recomposes for settings and returns the rectangle of signedImage() that
    // changed since the previous call (the whole picture after setClean(),
    // nothing when the settings are those of the previous call).
    QRect render(const SignatureSettings &settings);
    const QImage &signedImage() const { return m_signed; }
    // False when the last render() could not draw the signature (no memory
    // for its scratch area): signedImage() then holds the clean picture.
    bool signatureDrawn() const { return m_drawn; }

private:
    QImage m_clean;
    QImage m_signed;
    QImage m_scratch; // reused between runs, grows to the largest text rectangle
    SignatureSettings m_last;
    QRect m_lastTextRect;
    bool m_fresh = true;
    bool m_drawn = true;
};

// settings settled for a picture of pictureSize: the logo's height in pixels
// and the area a pattern covers, where settings leave them open. A part of a
// picture signed on its own keeps the whole picture's.
SignatureSettings fittedTo(const SignatureSettings &settings, const QSize &pictureSize);

// The signed picture for clean and settings, computed from scratch; a null
// picture when it could not be signed.
QImage composeSignature(const QImage &clean, const SignatureSettings &settings);

// Signs picture, which holds the clean picture, touching only the pixels the
// signature covers: the result equals composeSignature(picture, settings).
// False, with the picture left clean, when it could not be signed (a null
// picture, or no memory for the signature's scratch area).
[[nodiscard]] bool signInPlace(QImage &picture, const SignatureSettings &settings);

// The part of a picture of pictureSize that a signature with these settings
// may change, clipped to the picture; empty when nothing would show.
QRect signatureRect(const QSize &pictureSize, const SignatureSettings &settings);

// The box, in picture pixels, that a signature with these settings visibly
// covers: ink, underline, outline, shadow and logo (at its settled height),
// turned by its angle; one copy of a pattern. Empty when nothing would show.
QRectF signatureInkRect(const SignatureSettings &settings);

// Whether the signature shows whole on a picture of pictureSize: none of its
// ink falls outside. True when there is nothing to show.
bool signatureFitsWhole(const QSize &pictureSize, const SignatureSettings &settings);

// settings for the same picture made factor times smaller (0 < factor <= 1):
// position, text height, frame and shadow scaled alike, so that the copy
// looks like the full-size preview, only smaller.
SignatureSettings scaledSignature(const SignatureSettings &settings, double factor);
