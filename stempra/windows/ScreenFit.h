#pragma once

#include <QSize>

class QWidget;

// The room a top-level window has on its screen once the desktop's panels and
// the window's own frame are taken off, in the window's (logical) pixels.
QSize roomOnScreen(const QWidget *window);
