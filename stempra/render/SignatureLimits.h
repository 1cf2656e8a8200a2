#pragma once

// What the main window's controls allow, so that the remembered settings and
// the command line accept exactly what the window can show.
namespace SignatureLimits {

inline constexpr int MaxTextLength = 36; // the text box's length

inline constexpr int MinGlyphHeight = 24; // the size bar
inline constexpr int MaxGlyphHeight = 200;
// The point size follows the size bar once it moves, but starts at the text
// box's design size, below the bar's range.
inline constexpr double MinPointSize = 1;
inline constexpr double MaxPointSize = MaxGlyphHeight;

inline constexpr int MinRotation = 0; // the rotation bar, in degrees
inline constexpr int MaxRotation = 360;

inline constexpr int MinOpacity = 0; // the transparency bar, reversed
inline constexpr int MaxOpacity = 255;

inline constexpr int MinFrameWidth = 1; // the frame bar, in pixels
inline constexpr int MaxFrameWidth = 50;

// The position bars reach the picture's width and height; a JPEG side is at
// most 65535 pixels.
inline constexpr int MinPosition = 0;
inline constexpr int MaxPosition = 65535;

// Anchored placement, in percent of the picture's short side.
inline constexpr double MinMarginPct = 0;
inline constexpr double MaxMarginPct = 40;
inline constexpr double MinSizePct = 0.5;
inline constexpr double MaxSizePct = 50;

// The logo's height and the pattern's gaps, in percent of the short side.
inline constexpr double MinLogoPct = 1;
inline constexpr double MaxLogoPct = 50;
inline constexpr double MinTileGapPct = 0;
inline constexpr double MaxTileGapPct = 100;
inline constexpr int MinOutlineWidth = 0; // pixels
inline constexpr int MaxOutlineWidth = 20;
// A logo larger than this on either side is refused rather than decoded.
inline constexpr int MaxLogoSide = 8192;

} // namespace SignatureLimits
