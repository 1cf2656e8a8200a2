#include "render/Compositor.h"

#include "render/Blend.h"
#include "render/ImageAllocation.h"
#include "render/RotatedText.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr qint32 signatureWeight = 700;

// The most a thread keeps of a picture it drew aside, for the next one.
constexpr qint64 keptBufferBytes = 32LL * 1024 * 1024;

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

QTransform turnOf(const SignatureSettings &s)
{
    return rotatedTextTurn(escapement(s));
}

QColor opaque(const QColor &c)
{
    return QColor::fromRgb(c.rgb() | 0xff000000u);
}

const RotatedTextFont &fontOf(const SignatureSettings &s)
{
    return rotatedTextFont(s.faceName, s.glyphHeight, signatureWeight, s.italic ? -1 : 0,
                           s.underline ? -1 : 0, 0);
}

bool showsLogo(const SignatureSettings &s)
{
    return s.logo && !s.logo->isNull() && s.logoPx > 0;
}

bool showsText(const SignatureSettings &s)
{
    return !s.text.isEmpty() && !(showsLogo(s) && s.logoPlace == LogoPlace::Alone);
}

bool showsNothing(const SignatureSettings &s)
{
    return (s.opacity & 0xff) == 0 || (!showsText(s) && !showsLogo(s));
}

// The logo's box in the stamp's own frame, whose origin is the top-left of
// the text's first character cell: left of the text and centred on its
// cell, or centred above it, a quarter of the cell away.
QRectF logoBox(const SignatureSettings &s)
{
    if (!showsLogo(s))
        return {};
    const qreal h = s.logoPx;
    const qreal w = qMax<qreal>(1, std::round(h * s.logo->width() / s.logo->height()));
    if (!showsText(s))
        return QRectF(0, 0, w, h);
    const RotatedTextFont &f = fontOf(s);
    const qreal cell = f.ascent + f.descent;
    const qreal gap = std::round(cell / 4);
    if (s.logoPlace == LogoPlace::Above) {
        const qreal advance = QFontMetricsF(f.font).horizontalAdvance(s.text);
        return QRectF(std::round((advance - w) / 2), -(h + gap), w, h);
    }
    return QRectF(-(w + gap), std::round((cell - h) / 2), w, h);
}

// The text's cell and the logo, in the stamp's own frame: what one copy of
// a repeated signature takes up.
QRectF stampBox(const SignatureSettings &s)
{
    QRectF box = logoBox(s);
    if (showsText(s)) {
        const RotatedTextFont &f = fontOf(s);
        box |= QRectF(0, 0, QFontMetricsF(f.font).horizontalAdvance(s.text), f.ascent + f.descent);
    }
    return box;
}

// Where each copy's origin lies: the signature's own place, and with the
// pattern, a grid along the signature's angle through it over the area.
QList<QPointF> stampOrigins(const SignatureSettings &s, const QRect &area)
{
    const QPointF home(s.posX, s.posY);
    if (!s.tile || area.isEmpty())
        return {home};
    const QRectF box = stampBox(s);
    const qreal gap = s.tileGapPct * qMin(s.tileArea.width(), s.tileArea.height()) / 100.0;
    const qreal sx = qMax<qreal>(1, box.width() + gap), sy = qMax<qreal>(1, box.height() + gap);
    const QTransform turn = turnOf(s);
    const QTransform back = turn.inverted();
    // The area's corners in the stamp's frame tell which copies can reach it.
    const QRectF reach = back.mapRect(QRectF(area).translated(-home));
    const qint64 i0 = qint64(std::floor((reach.left() - box.right()) / sx));
    const qint64 i1 = qint64(std::ceil((reach.right() - box.left()) / sx));
    const qint64 j0 = qint64(std::floor((reach.top() - box.bottom()) / sy));
    const qint64 j1 = qint64(std::ceil((reach.bottom() - box.top()) / sy));
    // A tiny stamp on a huge picture must not draw for ever.
    constexpr qint64 mostCopies = 40000;
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > mostCopies)
        return {home};
    // Whole-pixel steps: every copy is then the same picture, drawn once.
    QList<QPointF> origins;
    for (qint64 j = j0; j <= j1; ++j)
        for (qint64 i = i0; i <= i1; ++i) {
            const QPointF step = turn.map(QPointF(qreal(i) * sx, qreal(j) * sy));
            origins << home + QPointF(std::round(step.x()), std::round(step.y()));
        }
    return origins;
}

void drawText(QPainter &p, const SignatureSettings &s, QPointF at)
{
    drawRotatedText(p, s.text, float(at.x()), float(at.y()), s.faceName, s.glyphHeight,
                    signatureWeight, escapement(s), s.italic ? -1 : 0, s.underline ? -1 : 0, 0);
}

// The letters' outlines, kept per thread: a drag changes the place, not the text.
const QPainterPath &letterPath(const SignatureSettings &s)
{
    thread_local QFont lastFont;
    thread_local QString lastText;
    thread_local QPainterPath path;
    const RotatedTextFont &f = fontOf(s);
    if (s.text != lastText || f.font != lastFont) {
        path = QPainterPath();
        path.addText(QPointF(0, f.ascent), f.font, s.text);
        lastFont = f.font;
        lastText = s.text;
    }
    return path;
}

// The band the outline paints, kept per thread with the letters: stroking
// the letters costs more than filling what it gives. generation, when asked,
// changes whenever the band does.
const QPainterPath &outlineBand(const SignatureSettings &s, quint64 *generation = nullptr)
{
    thread_local quint64 made = 0;
    thread_local QString lastText;
    thread_local QFont lastFont;
    thread_local int lastWidth = -1;
    thread_local QPainterPath band;
    const QPainterPath &letters = letterPath(s);
    const RotatedTextFont &f = fontOf(s);
    if (s.text != lastText || f.font != lastFont || s.outlineWidth != lastWidth) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * s.outlineWidth);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        band = stroker.createStroke(letters);
        ++made;
        lastText = s.text;
        lastFont = f.font;
        lastWidth = s.outlineWidth;
    }
    if (generation)
        *generation = made;
    return band;
}

void fillOutline(QPainter &p, const SignatureSettings &s, const QTransform &place,
                 const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(place);
    p.fillPath(outlineBand(s), colour);
    p.restore();
}

// The band filled once per thread into a picture of its own, at the place's
// fraction of a pixel: filling it costs more than the rest of the signature,
// and the pictures of a folder, or the steps of a drag, put it at the same
// fraction again and again.
void drawOutline(QPainter &p, const SignatureSettings &s, QPointF at, const QColor &colour)
{
    const QTransform place =
        turnOf(s) * QTransform::fromTranslate(at.x(), at.y()) * p.worldTransform();
    if (place.type() > QTransform::TxRotate) { // scaled or sheared: no reuse
        fillOutline(p, s, place, colour);
        return;
    }
    const QPointF whole(std::floor(place.dx()), std::floor(place.dy()));
    const QTransform fraction = place * QTransform::fromTranslate(-whole.x(), -whole.y());
    quint64 generation = 0;
    const QPainterPath &band = outlineBand(s, &generation);

    thread_local quint64 lastBand = 0;
    thread_local QTransform lastFraction;
    thread_local QRgb lastColour = 0;
    thread_local QImage filled;
    thread_local QPoint corner;
    if (lastBand != generation || lastFraction != fraction || lastColour != colour.rgba() ||
        filled.isNull()) {
        const QRect bounds =
            fraction.map(band).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        filled = allocateImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        lastBand = 0;
        if (filled.isNull()) {
            fillOutline(p, s, place, colour);
            return;
        }
        filled.fill(Qt::transparent);
        QPainter painter(&filled);
        fillOutline(painter, s, fraction * QTransform::fromTranslate(-bounds.x(), -bounds.y()),
                    colour);
        painter.end();
        corner = bounds.topLeft();
        lastBand = generation;
        lastFraction = fraction;
        lastColour = colour.rgba();
    }
    p.save();
    p.resetTransform();
    p.drawImage(corner + whole.toPoint(), filled);
    p.restore();
    if (filled.sizeInBytes() > keptBufferBytes)
        filled = QImage();
}

// The logo at the size it is drawn, kept per thread: every picture of a
// batch of one size, and every step of a drag, reuses it.
const QImage &scaledLogo(const SignatureSettings &s, const QSize &size)
{
    thread_local qint64 lastKey = 0;
    thread_local QImage scaled;
    if (s.logo->cacheKey() != lastKey || scaled.size() != size) {
        scaled = s.logo->size() == size
                     ? *s.logo
                     : s.logo->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        lastKey = s.logo->cacheKey();
    }
    return scaled;
}

void drawLogo(QPainter &p, const SignatureSettings &s, QPointF at)
{
    const QRectF box = logoBox(s);
    const QImage &logo = scaledLogo(s, box.size().toSize());
    p.save();
    p.translate(at);
    p.setTransform(turnOf(s), true);
    const QTransform full = p.worldTransform();
    if (full.type() <= QTransform::TxTranslate) {
        // Upright and unscaled, a whole-pixel place lets the painter blend
        // the logo straight in instead of resampling it.
        const QPointF place = full.map(box.topLeft());
        p.resetTransform();
        p.drawImage(QPoint(qRound(place.x()), qRound(place.y())), logo);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(box.topLeft(), logo);
    }
    p.restore();
}

struct Inks
{
    QColor ink;
    QColor shade; // the shadow's
    QColor outline;
};

Inks fixedInks(const SignatureSettings &s)
{
    return {opaque(s.textColor), Qt::black, opaque(s.outlineColor)};
}

// How light a colour looks, from 0 to 1, as the contrast formula of the
// accessibility guidelines counts it.
double relativeLuminance(QRgb c)
{
    static const auto linear = [] {
        std::array<double, 256> table{};
        for (int v = 0; v < 256; ++v) {
            const double x = v / 255.0;
            table[size_t(v)] = x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[size_t(qRed(c))] + 0.7152 * linear[size_t(qGreen(c))] +
           0.0722 * linear[size_t(qBlue(c))];
}

// What one copy at the signature's place may change, before clipping.
QRect stampRect(const SignatureSettings &s)
{
    QRect rect;
    const int depth = shadowDepth(s);
    const int outline = s.outlineWidth > 0 ? s.outlineWidth + 1 : 0;
    if (showsText(s))
        rect = rotatedTextBounds(s.text, float(s.posX), float(s.posY), s.faceName, s.glyphHeight,
                                 signatureWeight, escapement(s), s.italic ? -1 : 0,
                                 s.underline ? -1 : 0, 0)
                   .adjusted(-outline, -outline, depth + outline, depth + outline);
    if (showsLogo(s)) {
        // Smooth scaling reaches a pixel beyond the box.
        const QRectF logo = turnOf(s).mapRect(logoBox(s)).translated(s.posX, s.posY);
        rect |= QRect(QPoint(int(std::floor(logo.left())) - 1, int(std::floor(logo.top())) - 1),
                      QPoint(int(std::ceil(logo.right())) + 1, int(std::ceil(logo.bottom())) + 1));
    }
    return rect;
}

// White or black, whichever stands out more from the median of the pixels
// the letters will cover; the shadow and the outline take the other.
Inks chooseInks(const QImage &under, const QPoint &offset, const SignatureSettings &s,
                const QList<QPointF> &origins)
{
    // The letters of one copy; every copy covers the same pixels, moved.
    const QRect one = stampRect(s);
    QImage mask(one.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.translate(-one.topLeft());
        p.setPen(Qt::white);
        drawText(p, s, QPointF(s.posX, s.posY));
    }
    constexpr int bins = 4096;
    std::vector<qint64> histogram(bins, 0);
    qint64 count = 0;
    const QRect bounds = under.rect();
    for (const int least : {128, 1}) { // mostly covered pixels; any, for hairlines
        for (const QPointF &at : origins) {
            const QPoint shift = one.topLeft() - offset +
                                 (at - QPointF(s.posX, s.posY)).toPoint();
            for (int y = 0; y < mask.height(); ++y) {
                if (!bounds.contains(QPoint(bounds.left(), shift.y() + y)))
                    continue;
                const uchar *m = mask.constScanLine(y);
                const auto *row =
                    reinterpret_cast<const QRgb *>(under.constScanLine(shift.y() + y));
                const int from = qMax(0, -shift.x());
                const int to = qMin(mask.width(), under.width() - shift.x());
                for (int x = from; x < to; ++x)
                    if (m[x] >= least) {
                        ++histogram[size_t(
                            qMin(bins - 1, int(relativeLuminance(row[shift.x() + x]) * bins)))];
                        ++count;
                    }
            }
        }
        if (count > 0)
            break;
    }
    if (count == 0)
        return fixedInks(s);
    qint64 seen = 0;
    int bin = 0;
    while (bin < bins - 1 && (seen += histogram[size_t(bin)]) * 2 < count)
        ++bin;
    const double median = (bin + 0.5) / bins;
    const bool light = (1.0 + 0.05) / (median + 0.05) >= (median + 0.05) / 0.05;
    const QColor ink = light ? QColor(Qt::white) : QColor(Qt::black);
    const QColor other = light ? QColor(Qt::black) : QColor(Qt::white);
    return {ink, other, other};
}

// One copy of the signature, its origin at at.
void printSignature(QPainter &p, const SignatureSettings &s, QPointF at, const Inks &inks)
{
    const int depth = shadowDepth(s);
    const bool text = showsText(s);
    if (text && depth > 0) {
        p.setPen(inks.shade);
        for (int offset = 1; offset <= depth; ++offset)
            drawText(p, s, at + QPointF(offset, offset));
    }
    if (text && s.outlineWidth > 0)
        drawOutline(p, s, at, inks.outline);
    if (text) {
        p.setPen(inks.ink);
        drawText(p, s, at);
    }
    if (showsLogo(s))
        drawLogo(p, s, at);
}

void copyRect(const QImage &from, QImage &to, const QRect &r)
{
    const auto bytes = size_t(r.width()) * sizeof(QRgb);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb *>(to.scanLine(y)) + r.left(),
                    reinterpret_cast<const QRgb *>(from.constScanLine(y)) + r.left(), bytes);
}

// A pattern: one copy drawn aside, then laid down at every place straight
// onto the picture with the signature's opacity, so that a pattern over the
// whole picture needs no copy of it.
bool signPattern(QImage &picture, const QRect &rect, const SignatureSettings &s,
                 const QList<QPointF> &origins)
{
    const Inks inks = s.autoInk && showsText(s) ? chooseInks(picture, QPoint(0, 0), s, origins)
                                                : fixedInks(s);
    const QRect one = stampRect(s);
    QImage copy = allocateImage(one.size(), QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull())
        return false;
    copy.fill(Qt::transparent);
    {
        QPainter p(&copy);
        p.translate(-one.topLeft());
        printSignature(p, s, QPointF(s.posX, s.posY), inks);
    }
    QPainter p(&picture);
    p.setClipRect(rect);
    p.setOpacity((s.opacity & 0xff) / 255.0);
    const QPointF home(s.posX, s.posY);
    for (const QPointF &at : origins)
        p.drawImage(one.topLeft() + (at - home).toPoint(), copy);
    return true;
}

// Prints the signature over a copy of picture's pixels in rect and blends it
// back into picture there. picture must hold clean pixels in rect. The copy
// lives in scratch, which grows as needed and is reused. False when memory
// ran out; the picture is then left clean rather than half signed.
bool signRect(QImage &picture, const QRect &rect, const SignatureSettings &s, QImage &scratch)
{
    if (rect.isEmpty())
        return true;
    const QList<QPointF> origins = stampOrigins(s, rect);
    if (origins.size() > 1)
        return signPattern(picture, rect, s, origins);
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
    const Inks inks = s.autoInk && showsText(s)
                          ? chooseInks(printed, rect.topLeft(), s, origins)
                          : fixedInks(s);
    {
        QPainter p(&printed);
        p.translate(-rect.left(), -rect.top());
        printSignature(p, s, origins.first(), inks);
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

SignatureSettings fittedTo(const SignatureSettings &settings, const QSize &pictureSize)
{
    SignatureSettings s = settings;
    const int shortSide = qMin(pictureSize.width(), pictureSize.height());
    if (s.logo && !s.logo->isNull() && s.logoPx <= 0 && shortSide > 0)
        s.logoPx = qMax(1, int(std::lround(s.logoPct * shortSide / 100.0)));
    if (s.tile && s.tileArea.isEmpty())
        s.tileArea = QRect(QPoint(0, 0), pictureSize);
    return s;
}

QRect signatureRect(const QSize &pictureSize, const SignatureSettings &settings)
{
    const SignatureSettings s = fittedTo(settings, pictureSize);
    if (showsNothing(s))
        return {};
    const QRect picture(QPoint(0, 0), pictureSize);
    if (s.tile)
        return s.tileArea.intersected(picture);
    return stampRect(s).intersected(picture);
}

QRectF signatureInkRect(const SignatureSettings &s)
{
    if (showsNothing(s))
        return {};
    QRectF ink;
    if (showsText(s)) {
        ink = rotatedTextInk(s.text, float(s.posX), float(s.posY), s.faceName, s.glyphHeight,
                             signatureWeight, escapement(s), s.italic ? -1 : 0,
                             s.underline ? -1 : 0, 0);
        if (!ink.isEmpty()) {
            const int depth = shadowDepth(s);
            const qreal outline = s.outlineWidth;
            ink.adjust(-outline, -outline, depth + outline, depth + outline);
        }
    }
    if (showsLogo(s))
        ink |= turnOf(s).mapRect(logoBox(s)).translated(s.posX, s.posY);
    return ink;
}

bool signatureFitsWhole(const QSize &pictureSize, const SignatureSettings &settings)
{
    const SignatureSettings s = fittedTo(settings, pictureSize);
    // A pattern is meant to run off the edges.
    if (s.tile)
        return true;
    const QRectF ink = signatureInkRect(s);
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
    const SignatureSettings s = fittedTo(settings, picture.size());
    // Kept per thread, so that a folder's pictures do not each fault in fresh
    // memory for it.
    thread_local QImage scratch;
    const bool drawn = signRect(picture, signatureRect(picture.size(), s), s, scratch);
    if (scratch.sizeInBytes() > keptBufferBytes)
        scratch = QImage();
    return drawn;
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
    const SignatureSettings fitted = fittedTo(settings, m_clean.size());
    const QRect newRect = signatureRect(m_clean.size(), fitted);
    // Every run starts from the clean picture: outside the old text rectangle
    // the signed picture already is clean.
    if (!m_lastTextRect.isEmpty())
        copyRect(m_clean, m_signed, m_lastTextRect);
    m_drawn = signRect(m_signed, newRect, fitted, m_scratch);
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
    if (settings.outlineWidth > 0)
        s.outlineWidth = scaledLength(settings.outlineWidth, factor, 1);
    if (settings.logoPx > 0)
        s.logoPx = scaledLength(settings.logoPx, factor, 1);
    return s;
}
