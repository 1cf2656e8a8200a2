#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

// Prints text with a font made for the call, turned counter-clockwise by
// escapement / 10 degrees around (x, y), the top-left corner of the first
// character cell. height is the cell height in pixels (ascent + descent), as a
// positive GDI height; a negative one is the em size. Glyphs take the pen
// colour of target, anti-aliased; nothing else of the surface changes. The
// flags count as on when non-zero. A face that is not installed falls back to
// the nearest match. target's state (font, transform, pen) is left as found.
void drawRotatedText(QPainter &target, const QString &text, float x, float y, const QString &face,
                     qint32 height, qint32 weight, qint32 escapement, qint16 italic,
                     qint16 underline, qint16 strikeOut);

// The font drawRotatedText uses for these arguments, and where its cell's top
// lies above the baseline. Cached per thread: a drag of a slider asks for the
// same few fonts over and over.
struct RotatedTextFont
{
    QFont font;
    int ascent = 0;  // baseline below the cell's top, in pixels
    int descent = 0; // cell below the baseline
};
const RotatedTextFont &rotatedTextFont(const QString &face, qint32 height, qint32 weight,
                                       qint16 italic, qint16 underline, qint16 strikeOut);

// The turn drawRotatedText gives the text, counter-clockwise on the screen,
// for what is drawn beside it. Whole turns give the identity exactly, so
// 3600 draws as 0 does.
QTransform rotatedTextTurn(qint32 escapement);

// A rectangle that holds every pixel drawRotatedText may change for these
// arguments (glyph overhangs, underline and anti-aliasing included). Empty
// for an empty text.
QRect rotatedTextBounds(const QString &text, float x, float y, const QString &face, qint32 height,
                        qint32 weight, qint32 escapement, qint16 italic, qint16 underline,
                        qint16 strikeOut);

// Where the text visibly lies: the box of its glyphs' ink and underline,
// turned as drawRotatedText turns it, without the safety margins of
// rotatedTextBounds. Empty for an empty text.
QRectF rotatedTextInk(const QString &text, float x, float y, const QString &face, qint32 height,
                      qint32 weight, qint32 escapement, qint16 italic, qint16 underline,
                      qint16 strikeOut);
