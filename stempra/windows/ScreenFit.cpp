#include "windows/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize roomOnScreen(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize available = screen->availableGeometry().size();
    // Once shown the frame is known; before, leave room for a title bar and
    // borders as window managers draw them. Without a window manager (the
    // offscreen and framebuffer platforms) there is none.
    QSize frame(16, 40);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
        platform == QLatin1String("linuxfb") || platform == QLatin1String("eglfs")) {
        frame = QSize(0, 0);
    } else if (window->isVisible()) {
        const QSize drawn = window->frameGeometry().size() - window->geometry().size();
        if (drawn.width() > 0 || drawn.height() > 0)
            frame = drawn;
    }
    return available - frame;
}
