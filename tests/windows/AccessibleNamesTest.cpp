#include "MainWindowFixture.h"

#include "windows/AboutBox.h"
#include "windows/FolderSigningChoices.h"
#include "windows/SavePreviewDialog.h"
#include "windows/ZoomViewer.h"

#include <QAccessible>
#include <QPointer>

// A screen reader reads a control by its accessible name; one without says
// nothing but its type. Every visible control of each window needs one.

namespace {

// Objects Qt names itself ("qt_...") are inner parts (a scroll area's
// viewport and bars) that their owner speaks for.
bool innerPart(const QWidget *w, const QWidget *window)
{
    for (const QObject *o = w; o && o != window; o = o->parent())
        if (o->objectName().startsWith(QLatin1String("qt_")))
            return true;
    return false;
}

// The visible widgets of window that a screen reader would read without a
// name, by object name (class name when unnamed).
QStringList unnamed(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QStringList found;
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        if (innerPart(w, window))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        const QString who = w->objectName().isEmpty()
                                ? QString::fromLatin1(w->metaObject()->className())
                                : w->objectName();
        if (!a) {
            found << who;
            continue;
        }
        // Plain holders of other controls, which take no focus, are not read.
        const QAccessible::Role role = a->role();
        const bool holder = role == QAccessible::Client || role == QAccessible::Pane ||
                            role == QAccessible::Grouping || role == QAccessible::Separator ||
                            role == QAccessible::Splitter || role == QAccessible::ToolBar ||
                            role == QAccessible::StatusBar;
        if (holder && w->focusPolicy() == Qt::NoFocus &&
            w->accessibleName().isEmpty() && !w->isWindow())
            continue;
        if (a->text(QAccessible::Name).trimmed().isEmpty())
            found << who;
    }
    return found;
}

QImage picture()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

class AccessibleNames : public MainWindowFixture
{
};

TEST_F(AccessibleNames, EveryControlOfTheSmallerWindowsHasOne)
{
    QWidget main;
    main.show();
    ScriptedDialogs scripted;

    SavePreviewDialog save(&main, &scripted, nullptr);
    save.openPicture(picture());
    EXPECT_EQ(unnamed(&save).join(", ").toStdString(), "") << "save preview";
    save.close();

    QPointer<ZoomViewer> viewer = new ZoomViewer(&main, nullptr, picture());
    viewer->open(picture());
    EXPECT_EQ(unnamed(viewer).join(", ").toStdString(), "") << "viewer";
    viewer->close();

    QPointer<AboutBox> about = new AboutBox(&main);
    about->show();
    EXPECT_EQ(unnamed(about).join(", ").toStdString(), "") << "about box";
    about->close();

    FolderSigningChoices choices(scripted, FolderChoices());
    choices.show();
    EXPECT_EQ(unnamed(&choices).join(", ").toStdString(), "") << "folder signing choices";
}

// Off until the main window's controls get their names (another change in
// flight); run with --gtest_also_run_disabled_tests to list those missing.
TEST_F(AccessibleNames, EveryControlOfTheMainWindowHasOne)
{
    makeShown();
    EXPECT_EQ(unnamed(form.get()).join(", ").toStdString(), "");
}
