#include "render/RotatedText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {

struct FontKey
{
    QString face;
    qint32 height;
    qint32 weight;
    bool italic;
    bool underline;
    bool strikeOut;
    bool operator==(const FontKey &) const = default;
};

size_t qHash(const FontKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.face, k.height, k.weight, k.italic, k.underline, k.strikeOut);
}

// A GDI-style weight (0 = don't care) as a Qt weight, which uses the same scale.
QFont::Weight qtWeight(qint32 weight)
{
    if (weight <= 0)
        return QFont::Normal;
    return QFont::Weight(qBound(1, int(weight), 1000));
}

QFont baseFont(const FontKey &k, int pixelSize)
{
    QFont f(k.face);
    f.setPixelSize(pixelSize);
    f.setWeight(qtWeight(k.weight));
    f.setItalic(k.italic);
    f.setUnderline(k.underline);
    f.setStrikeOut(k.strikeOut);
    f.setKerning(true);
    // Grey anti-aliasing and no hinting: the same pixels on every platform and
    // at every angle, and no coloured fringes in a photograph.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

qreal cellHeight(const QFont &f)
{
    const QFontMetricsF fm(f);
    return fm.ascent() + fm.descent();
}

RotatedTextFont makeFont(const FontKey &k)
{
    constexpr int defaultCell = 16; // what a zero GDI height gives on a screen
    int pixelSize;
    if (k.height < 0) {
        pixelSize = -k.height;
    } else {
        const int cell = k.height == 0 ? defaultCell : k.height;
        // The cell grows in proportion to the em size; measure the ratio large,
        // then step to the em size whose cell is nearest.
        const QFontMetricsF ref(baseFont(k, 1000));
        const qreal ratio = (ref.ascent() + ref.descent()) / 1000.0;
        pixelSize = qMax(1, qRound(cell / (ratio > 0 ? ratio : 1.0)));
        int best = pixelSize;
        qreal bestErr = std::abs(cellHeight(baseFont(k, best)) - cell);
        for (int p : {pixelSize - 1, pixelSize + 1}) {
            if (p < 1)
                continue;
            const qreal err = std::abs(cellHeight(baseFont(k, p)) - cell);
            if (err < bestErr) {
                best = p;
                bestErr = err;
            }
        }
        pixelSize = best;
    }
    RotatedTextFont r;
    r.font = baseFont(k, pixelSize);
    const QFontMetricsF fm(r.font);
    r.ascent = qRound(fm.ascent());
    r.descent = qRound(fm.descent());
    return r;
}

// The box of the text's outlines as drawn with its baseline at 0. The last
// one is kept per thread: a drag changes the place, not the text.
QRectF drawnOutline(const QFont &font, const QString &text)
{
    thread_local QFont lastFont;
    thread_local QString lastText;
    thread_local QRectF lastBox;
    if (text != lastText || font != lastFont) {
        QPainterPath path;
        path.addText(QPointF(0, 0), font, text);
        lastBox = path.boundingRect();
        lastFont = font;
        lastText = text;
    }
    return lastBox;
}

} // namespace

QTransform rotatedTextTurn(qint32 escapement)
{
    const int e = ((escapement % 3600) + 3600) % 3600;
    QTransform t;
    if (e != 0)
        t.rotate(-e / 10.0);
    return t;
}

const RotatedTextFont &rotatedTextFont(const QString &face, qint32 height, qint32 weight,
                                       qint16 italic, qint16 underline, qint16 strikeOut)
{
    // Per thread, so that batch workers can draw side by side without locks.
    thread_local QHash<FontKey, RotatedTextFont> cache;
    const FontKey key{face, height, weight, italic != 0, underline != 0, strikeOut != 0};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    if (cache.size() >= 64) // a drag across the size bar visits ~180 sizes
        cache.clear();
    return *cache.insert(key, makeFont(key));
}

void drawRotatedText(QPainter &target, const QString &text, float x, float y, const QString &face,
                     qint32 height, qint32 weight, qint32 escapement, qint16 italic,
                     qint16 underline, qint16 strikeOut)
{
    if (text.isEmpty())
        return;
    const RotatedTextFont &f = rotatedTextFont(face, height, weight, italic, underline, strikeOut);
    target.save();
    target.setRenderHint(QPainter::TextAntialiasing, true);
    target.setBackgroundMode(Qt::TransparentMode);
    target.setFont(f.font);
    target.translate(x, y);
    target.setTransform(rotatedTextTurn(escapement), true);
    target.drawText(QPointF(0, f.ascent), text);
    target.restore();
}

QRect rotatedTextBounds(const QString &text, float x, float y, const QString &face, qint32 height,
                        qint32 weight, qint32 escapement, qint16 italic, qint16 underline,
                        qint16 strikeOut)
{
    if (text.isEmpty())
        return {};
    const RotatedTextFont &f = rotatedTextFont(face, height, weight, italic, underline, strikeOut);
    const QFontMetricsF fm(f.font);
    // The cell, united with the ink (overhangs of italic and bold glyphs,
    // fallback faces), in the text's own frame with the cell's top at 0.
    QRectF local(0, 0, fm.horizontalAdvance(text), f.ascent + f.descent);
    local |= fm.boundingRect(text).translated(0, f.ascent);
    // Glyph boxes miss marks the shaper stacks on a letter; the outlines do not.
    local |= drawnOutline(f.font, text).translated(0, f.ascent);
    // Anti-aliasing, underline and glyphs whose outlines leave their boxes.
    const qreal margin = 2.0 + std::ceil(0.15 * (f.ascent + f.descent));
    local.adjust(-margin, -margin, margin, margin);
    const QRectF turned = rotatedTextTurn(escapement).mapRect(local).translated(x, y);
    // Far outside any picture the exact place no longer matters; keep ints sane.
    static constexpr qreal limit = 1 << 29;
    auto edge = [](qreal v) { return int(qBound(-limit, v, limit)); };
    return QRect(QPoint(edge(std::floor(turned.left())), edge(std::floor(turned.top()))),
                 QPoint(edge(std::ceil(turned.right())), edge(std::ceil(turned.bottom()))));
}

QRectF rotatedTextInk(const QString &text, float x, float y, const QString &face, qint32 height,
                      qint32 weight, qint32 escapement, qint16 italic, qint16 underline,
                      qint16 strikeOut)
{
    if (text.isEmpty())
        return {};
    const RotatedTextFont &f = rotatedTextFont(face, height, weight, italic, underline, strikeOut);
    const QFontMetricsF fm(f.font);
    // Glyph boxes miss marks the shaper stacks on a letter; the outlines do not.
    QRectF local =
        (fm.tightBoundingRect(text) | drawnOutline(f.font, text)).translated(0, f.ascent);
    if (underline != 0) {
        // The line runs under the whole advance, one line width thick.
        const qreal lw = qMax<qreal>(1.0, fm.lineWidth());
        local |= QRectF(0, f.ascent + fm.underlinePos() - lw, fm.horizontalAdvance(text), 2 * lw);
    }
    if (local.isEmpty()) // blanks only: nothing shows
        return {};
    return rotatedTextTurn(escapement).mapRect(local).translated(x, y);
}
