#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

// The constant-opacity blend that lets only the printed signature take on the
// chosen transparency: where printed and background agree, nothing changes.

// Blends printed over target: printed sits with its top-left corner at `at` in
// target, and every pixel of target under it becomes, channel by channel,
// round((printed * a + target * (255 - a)) / 255), with a the low byte of
// opacity. Parts of printed outside target are ignored. Both RGB32.
void blendTransparent(QImage &target, const QImage &printed, int opacity, QPoint at = QPoint());

// One row of the blend; out may be the same buffer as background.
void blendRow(const QRgb *printed, const QRgb *background, QRgb *out, int count, int opacity);
