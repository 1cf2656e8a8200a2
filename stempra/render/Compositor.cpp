#include "render/Compositor.h"

#include "render/Blend.h"
#include "render/ImageAllocation.h"
#include "render/RotatedText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr qint32 signatureWeight = 700;

// The shadow lies below and to the right along the picture's axes, one pixel
// deeper per pass; large text gets a third pass.
int shadowDepth(const SignatureSettings &s)
{
    if (!s.shadow)
        return 0;
    if (s.shadowDepth > 0)
        return s.shadowDepth;
    return s.pointSize > 39 ? 3 : 2;
}

int scaledLength(int length, double factor, int least)
{
    return std::max(least, int(std::lround(length * factor)));
}

// Whole turns drop out first, so that no angle can overflow in tenths.
qint32 escapement(const SignatureSettings &s)
{
    return (s.rotation % 360) * 10;
}

QColor opaque(const QColor &c)
{
    return QColor::fromRgb(c.rgb() | 0xff000000u);
}

void drawPass(QPainter &p, const SignatureSettings &s, int offset)
{
    // Sums in double precision, handed over as single-precision reals.
    const float x = float(double(s.posX) + offset);
    const float y = float(double(s.posY) + offset);
    drawRotatedText(p, s.text, x, y, s.faceName, s.glyphHeight, signatureWeight, escapement(s),
                    s.italic ? -1 : 0, s.underline ? -1 : 0, 0);
}

void printSignature(QPainter &p, const SignatureSettings &s)
{
    const int depth = shadowDepth(s);
    if (depth > 0) {
        p.setPen(Qt::black);
        for (int offset = 1; offset <= depth; ++offset)
            drawPass(p, s, offset);
    }
    p.setPen(opaque(s.textColor));
    drawPass(p, s, 0);
}

void copyRect(const QImage &from, QImage &to, const QRect &r)
{
    const auto bytes = size_t(r.width()) * sizeof(QRgb);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb *>(to.scanLine(y)) + r.left(),
                    reinterpret_cast<const QRgb *>(from.constScanLine(y)) + r.left(), bytes);
}

// Prints the signature over a copy of picture's pixels in rect and blends it
// back into picture there. picture must hold clean pixels in rect. The copy
// lives in scratch, which grows as needed and is reused. False when memory
// ran out; the picture is then left clean rather than half signed.
bool signRect(QImage &picture, const QRect &rect, const SignatureSettings &s, QImage &scratch)
{
    if (rect.isEmpty())
        return true;
    if (scratch.width() < rect.width() || scratch.height() < rect.height()) {
        // Grow with room to spare: a drag of the size bar widens the text at
        // every step, and fresh memory costs page faults.
        auto grown = [](int have, int need, int most) {
            return have >= need ? have : qMax(need, qMin(most, need + need / 4 + 32));
        };
        scratch = allocateImage(QSize(grown(scratch.width(), rect.width(), picture.width()),
                                      grown(scratch.height(), rect.height(), picture.height())),
                                QImage::Format_RGB32);
        if (scratch.isNull())
            return false;
    }
    QImage printed(scratch.bits(), rect.width(), rect.height(), scratch.bytesPerLine(),
                   QImage::Format_RGB32);
    const auto bytes = size_t(rect.width()) * sizeof(QRgb);
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(printed.scanLine(y),
                    reinterpret_cast<const QRgb *>(picture.constScanLine(rect.top() + y)) +
                        rect.left(),
                    bytes);
    {
        QPainter p(&printed);
        p.translate(-rect.left(), -rect.top());
        printSignature(p, s);
    }
    blendTransparent(picture, printed, s.opacity, rect.topLeft());
    return true;
}

QImage asRgb32(const QImage &picture)
{
    return picture.format() == QImage::Format_RGB32 ? picture
                                                    : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QRect signatureRect(const QSize &pictureSize, const SignatureSettings &s)
{
    if (s.text.isEmpty() || (s.opacity & 0xff) == 0)
        return {};
    const QRect text = rotatedTextBounds(s.text, float(s.posX), float(s.posY), s.faceName,
                                         s.glyphHeight, signatureWeight, escapement(s),
                                         s.italic ? -1 : 0, s.underline ? -1 : 0, 0);
    const int depth = shadowDepth(s);
    return text.adjusted(0, 0, depth, depth).intersected(QRect(QPoint(0, 0), pictureSize));
}

QRectF signatureInkRect(const SignatureSettings &s)
{
    if (s.text.isEmpty() || (s.opacity & 0xff) == 0)
        return {};
    const QRectF ink =
        rotatedTextInk(s.text, float(s.posX), float(s.posY), s.faceName, s.glyphHeight,
                       signatureWeight, escapement(s), s.italic ? -1 : 0, s.underline ? -1 : 0, 0);
    if (ink.isEmpty())
        return {};
    const int depth = shadowDepth(s);
    return ink.adjusted(0, 0, depth, depth);
}

bool signatureFitsWhole(const QSize &pictureSize, const SignatureSettings &settings)
{
    const QRectF ink = signatureInkRect(settings);
    if (ink.isEmpty())
        return true;
    // Glyph boxes are whole pixels rounded outwards; a pixel of slack keeps a
    // text set flush against an edge, as the initial one is, from counting as cut.
    constexpr qreal slack = 1.0;
    return ink.left() >= -slack && ink.top() >= -slack &&
           ink.right() <= pictureSize.width() + slack &&
           ink.bottom() <= pictureSize.height() + slack;
}

bool signInPlace(QImage &picture, const SignatureSettings &settings)
{
    if (picture.isNull())
        return false;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    QImage scratch;
    return signRect(picture, signatureRect(picture.size(), settings), settings, scratch);
}

QImage composeSignature(const QImage &clean, const SignatureSettings &settings)
{
    QImage out = asRgb32(clean);
    if (!signInPlace(out, settings))
        return QImage();
    return out;
}

void Compositor::setClean(const QImage &picture)
{
    m_clean = asRgb32(picture);
    m_signed = m_clean;
    m_lastTextRect = QRect();
    m_drawn = true;
    m_fresh = true;
}

QRect Compositor::render(const SignatureSettings &settings)
{
    // A signature that could not be drawn is tried again even unchanged.
    if (!m_fresh && m_drawn && settings == m_last)
        return {};
    const QRect newRect = signatureRect(m_clean.size(), settings);
    // Every run starts from the clean picture: outside the old text rectangle
    // the signed picture already is clean.
    if (!m_lastTextRect.isEmpty())
        copyRect(m_clean, m_signed, m_lastTextRect);
    m_drawn = signRect(m_signed, newRect, settings, m_scratch);
    const QRect changed = m_fresh ? m_signed.rect() : (m_lastTextRect | newRect);
    m_lastTextRect = newRect;
    m_last = settings;
    m_fresh = false;
    return changed;
}

SignatureSettings scaledSignature(const SignatureSettings &settings, double factor)
{
    if (!(factor > 0.0) || factor >= 1.0)
        return settings;
    SignatureSettings s = settings;
    s.shadowDepth = s.shadow ? scaledLength(shadowDepth(settings), factor, 1) : 0;
    s.posX = int(std::lround(settings.posX * factor));
    s.posY = int(std::lround(settings.posY * factor));
    s.glyphHeight = scaledLength(settings.glyphHeight, factor, 1);
    s.pointSize = settings.pointSize * factor;
    s.frameWidth = scaledLength(settings.frameWidth, factor, 1);
    return s;
}
