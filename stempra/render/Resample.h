#pragma once

#include <QImage>
#include <QSize>

// A photograph made smaller for a copy that is kept: Lanczos-3, each axis on
// its own, so that detail finer than the new size can hold fades to its
// average instead of turning into moiré, and what it can hold stays sharp.
// source is RGB32 (or ARGB32 premultiplied, whose alpha is dropped); target
// becomes RGB32 of size, reusing its memory when it already has that size and
// format. False (target null) when size is empty or larger than source on
// either axis, or there is no memory for it.
bool lanczosShrink(const QImage &source, const QSize &size, QImage &target);
