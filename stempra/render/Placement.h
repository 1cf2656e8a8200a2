#pragma once

#include "render/SignatureSettings.h"

#include <QSize>
#include <QString>

// The nine points a signature can hold on to, row by row from the top left.
enum class Anchor
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Centre,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// Where and how large a signature sits relative to a picture, so that the
// same look carries over to pictures of any size and shape. Lengths are in
// percent of the picture's short side.
struct Placement
{
    Anchor anchor = Anchor::BottomRight;
    // The text's box from the anchor's edges, inwards; on a centred axis, its
    // shift from the centre, right and down positive.
    double offsetX = 2.0;
    double offsetY = 2.0;
    // Character-cell height; 0 keeps the height of the settings it is applied to.
    double heightPct = 0.0;

    bool operator==(const Placement &) const = default;
};

// A placement margin from the anchor's edges, centred on its middle axes.
Placement anchoredPlacement(Anchor anchor, double marginPct, double heightPct);

// The compass code of an anchor ("nw", "n", ... "c" ... "se") and back;
// codeToAnchor returns false for an unknown code.
QString anchorCode(Anchor anchor);
bool codeToAnchor(const QString &code, Anchor *anchor);

// base with position and height worked out for a picture of pictureSize: the
// text's box, shadow included, lies inside the picture at the anchor with the
// offsets. A text too large for the picture is made smaller until it fits.
SignatureSettings placeSignature(const Placement &placement, const SignatureSettings &base,
                                 const QSize &pictureSize);

// The placement that puts settings back where they are on a picture of
// pictureSize: the nearest anchor, the distance to it and the height, all
// relative to the short side.
Placement placementOf(const SignatureSettings &settings, const QSize &pictureSize);
