#include "render/Placement.h"

#include "render/Compositor.h"

#include <QRectF>

#include <array>
#include <cmath>

namespace {

enum class Side
{
    Start,
    Middle,
    End
};

Side horizontalSide(Anchor a)
{
    return Side(int(a) % 3);
}

Side verticalSide(Anchor a)
{
    return Side(int(a) / 3);
}

const std::array<QString, 9> &codes()
{
    static const std::array<QString, 9> c = {
        QStringLiteral("nw"), QStringLiteral("n"), QStringLiteral("ne"),
        QStringLiteral("w"),  QStringLiteral("c"), QStringLiteral("e"),
        QStringLiteral("sw"), QStringLiteral("s"), QStringLiteral("se")};
    return c;
}

// Room along one axis for a box that must keep gap from the anchor's edge.
double room(Side side, double length, double gap)
{
    return side == Side::Middle ? length : length - qMax(0.0, gap);
}

// The position along one axis that puts a box [lo, hi] (placed at 0) where
// the side and gap say, within [0, length]. Rounded towards the inside, so
// that the margin is never short by a fraction of a pixel; the epsilon keeps
// an exact whole position from stepping a pixel away through rounding noise.
int position(Side side, double lo, double hi, double length, double gap)
{
    constexpr double eps = 1e-6;
    const int least = int(std::ceil(-lo - eps));
    const int most = int(std::floor(length - hi + eps));
    int p;
    switch (side) {
    case Side::Start:
        p = int(std::ceil(qMax(0.0, gap) - lo - eps));
        break;
    case Side::End:
        p = int(std::floor(length - qMax(0.0, gap) - hi + eps));
        break;
    default:
        p = int(std::lround((length - (hi - lo)) / 2 + gap - lo));
        break;
    }
    return least <= most ? qBound(least, p, most) : p;
}

// The nearest side to a box [lo, hi] along an axis of length, and the
// distance to it: the gap to an edge, or the shift of the centre.
std::pair<Side, double> nearestSide(double lo, double hi, double length)
{
    const double start = lo, end = length - hi, shift = (lo + hi - length) / 2;
    if (start <= end && start <= std::abs(shift))
        return {Side::Start, start};
    if (end <= std::abs(shift))
        return {Side::End, end};
    return {Side::Middle, shift};
}

// Where the ink lies with the origin at 0, 0, the logo sized for the
// picture; s itself stays unsettled, since it may serve another picture.
QRectF inkAtOrigin(SignatureSettings s, const QSize &pictureSize)
{
    s.posX = 0;
    s.posY = 0;
    return signatureInkRect(fittedTo(s, pictureSize));
}

void setHeight(SignatureSettings &s, int height)
{
    s.glyphHeight = height;
    // As the size bar does, so that the shadow's depth follows the size.
    s.pointSize = height;
}

} // namespace

Placement anchoredPlacement(Anchor anchor, double marginPct, double heightPct)
{
    Placement p;
    p.anchor = anchor;
    p.offsetX = horizontalSide(anchor) == Side::Middle ? 0.0 : marginPct;
    p.offsetY = verticalSide(anchor) == Side::Middle ? 0.0 : marginPct;
    p.heightPct = heightPct;
    return p;
}

QString anchorCode(Anchor anchor)
{
    return codes()[size_t(anchor)];
}

bool codeToAnchor(const QString &code, Anchor *anchor)
{
    for (size_t i = 0; i < codes().size(); ++i)
        if (code.compare(codes()[i], Qt::CaseInsensitive) == 0) {
            *anchor = Anchor(i);
            return true;
        }
    return false;
}

SignatureSettings placeSignature(const Placement &placement, const SignatureSettings &base,
                                 const QSize &pictureSize)
{
    SignatureSettings s = base;
    const double shortSide = qMin(pictureSize.width(), pictureSize.height());
    if (shortSide <= 0)
        return s;
    const double unit = shortSide / 100.0;
    if (placement.heightPct > 0)
        setHeight(s, qMax(1, int(std::lround(placement.heightPct * unit))));

    const Side hs = horizontalSide(placement.anchor), vs = verticalSide(placement.anchor);
    const double gapX = placement.offsetX * unit, gapY = placement.offsetY * unit;
    const double roomX = room(hs, pictureSize.width(), gapX);
    const double roomY = room(vs, pictureSize.height(), gapY);
    QRectF box = inkAtOrigin(s, pictureSize);
    if (box.isEmpty())
        return s;
    // Shrink a text that cannot fit: a smaller signature beats a cut one. The
    // box grows about in proportion to the height, so this takes a step or two.
    for (int tries = 0; tries < 8 && s.glyphHeight > 1 && roomX > 0 && roomY > 0 &&
                        (box.width() > roomX || box.height() > roomY);
         ++tries) {
        const double scale = qMin(roomX / box.width(), roomY / box.height());
        setHeight(s, qBound(1, int(std::floor(s.glyphHeight * scale)), s.glyphHeight - 1));
        box = inkAtOrigin(s, pictureSize);
    }
    s.posX = position(hs, box.left(), box.right(), pictureSize.width(), gapX);
    s.posY = position(vs, box.top(), box.bottom(), pictureSize.height(), gapY);
    return s;
}

Placement placementOf(const SignatureSettings &settings, const QSize &pictureSize)
{
    Placement p;
    const double shortSide = qMin(pictureSize.width(), pictureSize.height());
    if (shortSide <= 0)
        return p;
    const double unit = shortSide / 100.0;
    QRectF box = signatureInkRect(fittedTo(settings, pictureSize));
    if (box.isEmpty())
        box = QRectF(settings.posX, settings.posY, 0, 0);
    const auto [hs, dx] = nearestSide(box.left(), box.right(), pictureSize.width());
    const auto [vs, dy] = nearestSide(box.top(), box.bottom(), pictureSize.height());
    p.anchor = Anchor(int(vs) * 3 + int(hs));
    p.offsetX = dx / unit;
    p.offsetY = dy / unit;
    p.heightPct = settings.glyphHeight / unit;
    return p;
}
