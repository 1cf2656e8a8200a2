#include "windows/ZoomViewer.h"
#include "StandIns.h"
#include "ui_ZoomViewer.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Map is 117 x 102 pixels; pictures sized in whole multiples of it make one
// map pixel an exact number of picture pixels.
constexpr int MapW = 117;
constexpr int MapH = 102;

QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Left half red, right half blue, so the map's orientation shows.
QImage halves(int w, int h)
{
    QImage image = solid(w, h, Qt::red);
    QPainter(&image).fillRect(w / 2, 0, w - w / 2, h, QColor(0, 0, 255));
    return image;
}

class ZoomViewerTest : public ::testing::Test
{
protected:
    void TearDown() override { delete viewer.data(); }

    ZoomViewer *load(const QImage &picture)
    {
        viewer = new ZoomViewer(&mainWindow, &sounds, picture);
        return viewer;
    }
    ZoomViewer *openShown(const QImage &picture)
    {
        load(picture)->open(picture);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
        return viewer;
    }
    Ui::ZoomViewer *ui() const { return viewer->controls(); }
    QWidget *map() const { return ui()->mapWidget; }
    QPoint offset() const { return ui()->imageWidget->pos(); }
    QSize view() const { return ui()->viewportWidget->size(); }

    // Sent directly: Qt Test takes the point (0, 0) for the widget's centre.
    void mouse(QEvent::Type type, int mapX, int mapY, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at(mapX, mapY);
        QMouseEvent event(type, at, map()->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(map(), &event);
    }
    void press(int mapX, int mapY)
    {
        mouse(QEvent::MouseButtonPress, mapX, mapY, Qt::LeftButton, Qt::LeftButton);
    }
    void moveTo(int mapX, int mapY)
    {
        mouse(QEvent::MouseMove, mapX, mapY, Qt::NoButton, Qt::LeftButton);
    }
    void release(int mapX, int mapY)
    {
        mouse(QEvent::MouseButtonRelease, mapX, mapY, Qt::LeftButton, Qt::NoButton);
    }
    // The outline alone: the pixels where the map differs from the clean map.
    QRect outlineBounds() const
    {
        QRect bounds;
        const QImage &shown = viewer->mapImage();
        const QImage &clean = viewer->cleanMap();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != clean.pixel(x, y))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    QWidget mainWindow;
    RecordingSoundPlayer sounds;
    QPointer<ZoomViewer> viewer;
};

TEST_F(ZoomViewerTest, LayoutFollowsTheDesign)
{
    load(solid(50, 50, Qt::green));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ANTEPRIMA"));
    EXPECT_EQ(viewer->size(), QSize(915, 660));
    EXPECT_EQ(viewer->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_EQ(ui()->viewportWidget->geometry(), QRect(122, 2, 784, 644));
    EXPECT_EQ(ui()->viewportWidget->palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_EQ(map()->size(), QSize(MapW, MapH));
    auto *hint = viewer->controls()->hintLabel;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(
        hint->text(),
        QStringLiteral("Se l'immagine è troppo grande, scorrere il riquadro nella miniatura."));
    EXPECT_TRUE(hint->wordWrap());
    EXPECT_TRUE(hint->font().bold());
    EXPECT_EQ(hint->font().pointSize(), 9);
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(map()->cursor().hotSpot(), QPoint(16, 14));
    EXPECT_EQ(map()->cursor().pixmap().size(), QSize(32, 32));
}

TEST_F(ZoomViewerTest, LoadingBuildsTheMapPlacesItAndDisablesTheMainWindow)
{
    load(halves(3000, 2000));
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(ui()->imageWidget->size(), QSize(3000, 2000));
    // Map at the window's left edge, centred in height, hint 5 pixels below.
    EXPECT_EQ(map()->geometry(), QRect(0, 330 - 51, MapW, MapH));
    EXPECT_EQ(ui()->hintLabel->y(), map()->geometry().bottom() + 1 + 5);
    // The whole picture, squeezed on each axis.
    const QImage &clean = viewer->cleanMap();
    ASSERT_EQ(clean.size(), QSize(MapW, MapH));
    EXPECT_EQ(clean.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(clean.pixel(MapW - 3, MapH - 3), qRgb(0, 0, 255));
    EXPECT_EQ(clean.pixel(MapW / 2 - 3, MapH / 2), qRgb(255, 0, 0));
    EXPECT_EQ(clean.pixel(MapW / 2 + 3, MapH / 2), qRgb(0, 0, 255));
}

TEST_F(ZoomViewerTest, OutlineMarksTheVisiblePartAndInvertingTwiceRemovesIt)
{
    openShown(solid(MapW * 20, MapH * 20, Qt::darkGreen));
    // The view reaches the window's right edge (the window as designed, or
    // smaller on a small screen).
    const QSize v = view();
    ASSERT_EQ(v, QSize(viewer->width() - 122, viewer->height()));
    // Layout puts the picture at (1, 1): the outline starts at the corner.
    EXPECT_EQ(outlineBounds(),
              QRect(QPoint(0, 0), QPoint(qRound((-1 + v.width() - 20) / 20.0),
                                         qRound((-1 + v.height() - 1 - 20) / 20.0))));
    // The outline is inverted colour, not painted over.
    const QRgb under = viewer->cleanMap().pixel(0, 0);
    EXPECT_EQ(viewer->mapImage().pixel(0, 0), under ^ 0x00FFFFFFu);

    viewer->drawViewport();
    EXPECT_EQ(viewer->mapImage(), viewer->cleanMap());
    viewer->drawViewport();
    EXPECT_FALSE(outlineBounds().isNull());
}

TEST_F(ZoomViewerTest, PressStartsADragOnlyInsideTheOutlineEdgesIncluded)
{
    openShown(solid(MapW * 20, MapH * 20, Qt::gray));
    // A view whose outline edges fall on whole map pixels: right edge at
    // picture x 781 - 1 - 20 = 760 (map 38), bottom at 662 - 1 - 1 - 20 = 640
    // (map 32).
    viewer->resize(781 + 122, 662);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() == QSize(781, 662); }));

    press(38, 32);
    EXPECT_TRUE(viewer->isDragging());
    release(38, 32);
    EXPECT_FALSE(viewer->isDragging());

    press(39, 32);
    EXPECT_FALSE(viewer->isDragging());
    release(39, 32);
    press(38, 33);
    EXPECT_FALSE(viewer->isDragging());
    release(38, 33);

    // Pan so that the left and top edges sit inside the map too.
    press(0, 0);
    moveTo(10, 10);
    release(10, 10);
    ASSERT_EQ(offset(), QPoint(-199, -199));
    press(10, 10); // x = 200 >= -L = 199: on the inside
    EXPECT_TRUE(viewer->isDragging());
    release(10, 10);
    press(9, 12);
    EXPECT_FALSE(viewer->isDragging());
    release(9, 12);
    press(12, 9);
    EXPECT_FALSE(viewer->isDragging());

    // A move with no drag under way changes nothing.
    const QImage before = viewer->mapImage();
    moveTo(30, 30);
    EXPECT_EQ(offset(), QPoint(-199, -199));
    EXPECT_EQ(viewer->mapImage(), before);
}

TEST_F(ZoomViewerTest, DragPansOneToOneAndClampsAtBothEdges)
{
    const int w = MapW * 20, h = MapH * 20;
    openShown(solid(w, h, Qt::gray));
    const QSize v = view();

    press(1, 1);
    ASSERT_TRUE(viewer->isDragging());
    // Up and left of the start: clamped at 0 on both axes.
    moveTo(0, 0);
    EXPECT_EQ(offset(), QPoint(0, 0));
    // Far right and down: the picture's far edges stop at the view's.
    moveTo(100, 100);
    EXPECT_EQ(offset(), QPoint(-(w - v.width()), -(h - v.height())));
    // Back by 5 map pixels = 100 picture pixels: the picture follows exactly.
    moveTo(95, 95);
    EXPECT_EQ(offset(), QPoint(-(w - v.width()) + 100, -(h - v.height()) + 100));
    // Only the current outline is on the map, where the view is.
    const QPoint o = offset();
    EXPECT_EQ(outlineBounds(), QRect(QPoint(qRound(-o.x() / 20.0), qRound(-o.y() / 20.0)),
                                     QPoint(qRound((-o.x() + v.width() - 20) / 20.0),
                                            qRound((-o.y() + v.height() - 1 - 20) / 20.0))));
    release(95, 95);
    EXPECT_FALSE(viewer->isDragging());
    moveTo(10, 10);
    EXPECT_EQ(offset(), o);
}

TEST_F(ZoomViewerTest, PictureNarrowerThanTheViewSnapsToTheFarEdge)
{
    // 585 wide in a 793 wide view: five picture pixels per map pixel across.
    const int w = MapW * 5, h = MapH * 20;
    openShown(solid(w, h, Qt::gray));
    const QSize v = view();
    ASSERT_LT(w, v.width());

    press(2, 2);
    ASSERT_TRUE(viewer->isDragging());
    // Left past 0: snaps to 0.
    moveTo(0, 2);
    EXPECT_EQ(offset().x(), 0);
    // At or left of 0 the positive bound wins: right-aligned.
    moveTo(4, 2);
    EXPECT_EQ(offset().x(), v.width() - w);
    // Vertically the picture is larger and pans normally.
    moveTo(4, 12);
    EXPECT_EQ(offset().y(), -200);
}

TEST_F(ZoomViewerTest, PictureNoLargerThanTheMapHasNoOutlineAndNoDrag)
{
    openShown(solid(MapW, MapH, Qt::yellow));
    EXPECT_EQ(viewer->mapImage(), viewer->cleanMap());
    const QPoint start = offset();
    press(5, 5);
    EXPECT_FALSE(viewer->isDragging());
    moveTo(50, 50);
    EXPECT_EQ(offset(), start);
    viewer->drawViewport();
    EXPECT_EQ(viewer->mapImage(), viewer->cleanMap());

    // Taller than the map (and the view) brings the outline.
    viewer->open(solid(MapW, MapH * 20, Qt::yellow));
    EXPECT_NE(viewer->mapImage(), viewer->cleanMap());
}

TEST_F(ZoomViewerTest, ResizeLaysOutOnlyAbove150AndKeepsTheOffset)
{
    openShown(solid(MapW * 20, MapH * 20, Qt::gray));
    press(0, 0);
    moveTo(10, 5);
    release(10, 5);
    const QPoint panned = offset();
    ASSERT_EQ(panned, QPoint(-199, -99));

    const QRect mapBefore = map()->geometry();
    const QSize viewBefore = view();
    viewer->resize(150, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->size() == QSize(150, 400); }));
    EXPECT_EQ(map()->geometry(), mapBefore);
    EXPECT_EQ(view(), viewBefore);
    viewer->resize(400, 150);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->size() == QSize(400, 150); }));
    EXPECT_EQ(view(), viewBefore);

    viewer->resize(151, 151);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() == QSize(151 - 122, 151); }));
    EXPECT_EQ(map()->geometry(), QRect(0, qRound(75.5 - 51), MapW, MapH));
    EXPECT_EQ(ui()->hintLabel->y(), map()->geometry().bottom() + 1 + 5);
    EXPECT_EQ(offset(), panned);

    // Larger again: one outline at the new view size on a clean map.
    viewer->resize(915 + 200, 660 + 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() == QSize(915 + 200 - 122, 760); }));
    EXPECT_EQ(offset(), panned);
    EXPECT_EQ(outlineBounds(),
              QRect(QPoint(qRound(199 / 20.0), qRound(99 / 20.0)),
                    QPoint(qRound((199 + 993 - 20) / 20.0), qRound((99 + 760 - 1 - 20) / 20.0))));
}

TEST_F(ZoomViewerTest, EachOpeningBuildsTheMapFromThePictureShown)
{
    // Loaded hidden with one picture, as at start-up, then opened with another.
    load(solid(2000, 1500, Qt::red));
    viewer->open(halves(4000, 3000));
    EXPECT_EQ(ui()->imageWidget->size(), QSize(4000, 3000));
    EXPECT_EQ(viewer->cleanMap(), ZoomViewer::buildMap(viewer->picture(), {MapW, MapH}));
    EXPECT_EQ(viewer->cleanMap().pixel(MapW - 3, MapH / 2), qRgb(0, 0, 255));
    // The outline's scale follows the new picture: 4000 / 117 per map pixel.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    const QRect outline = outlineBounds();
    EXPECT_EQ(outline.right(), qRound((-1 + view().width() - 4000.0 / MapW) * MapW / 4000.0));

    viewer->open(solid(300, 300, Qt::green));
    EXPECT_EQ(viewer->cleanMap().pixel(MapW / 2, MapH / 2), QColor(Qt::green).rgb());
}

TEST_F(ZoomViewerTest, ClosingPlaysTheCueAndGivesTheMainWindowBack)
{
    openShown(solid(500, 500, Qt::gray));
    EXPECT_FALSE(mainWindow.isEnabled());
    viewer->close();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("close.wav")});
    // Closing unloads it: the next opening starts afresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.isNull(); }));

    // A viewer that goes away without being shown re-enables the main
    // window too, silently.
    load(solid(500, 500, Qt::gray));
    EXPECT_FALSE(mainWindow.isEnabled());
    delete viewer.data();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(sounds.played.size(), 1);
}

} // namespace

TEST_F(ZoomViewerTest, EscapeClosesTheViewerAndGivesTheMainWindowBack)
{
    openShown(halves(400, 300));
    EXPECT_FALSE(mainWindow.isEnabled());
    QTest::keyClick(viewer, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(mainWindow.isEnabled());
}

// At scale 2 "1:1" is one picture pixel per device pixel. The scale is
// fixed when the program starts, so the check runs in a second copy of
// this test program started with QT_SCALE_FACTOR=2.
TEST(ZoomViewerDevicePixels, OneToOneIsOnePicturePixelPerDevicePixel)
{
    if (!qEnvironmentVariableIsSet("STEMPRA_SCALED_CHILD")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("STEMPRA_SCALED_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ZoomViewerDevicePixels.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    QImage checks(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < checks.height(); ++y)
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 ? 0xffffffffu : 0xff000000u);
    QWidget main;
    QPointer<ZoomViewer> shown = new ZoomViewer(&main, nullptr, checks);
    shown->open(checks);
    const QImage grabbed = shown->controls()->imageWidget->grab().toImage();
    EXPECT_EQ(grabbed.size(), checks.size());
    int wrong = 0;
    for (int y = 0; y < std::min(grabbed.height(), checks.height()); ++y)
        for (int x = 0; x < std::min(grabbed.width(), checks.width()); ++x)
            wrong += (grabbed.pixel(x, y) & 0xffffff) != (checks.pixel(x, y) & 0xffffff);
    EXPECT_EQ(wrong, 0);
    delete shown.data();
}
