/*
 * Tests the Kovalin plugin control as hosted by TestContainer. It covers registration metadata and
 * class info, the factory's live-instance count, the drawn look, defaults, persistence through the
 * container's property bag, and design mode against run mode. Hosted creates one control under a
 * fresh parent and finds its bar and percentage label by object name. Tests then start it with
 * initNew or load through TestContainer::persist, set properties with put and compare put's result
 * with 0. Geometry and pixel checks follow from resizing the control and setting Max and Value.
 */
#include "TestContainer.h"

#include <QApplication>
#include <QFontInfo>
#include <QJsonObject>
#include <QMetaClassInfo>
#include <QMetaProperty>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Hosted
{
    // runMode fills the container's userMode; passing false gives design mode.
    explicit Hosted(bool runMode = true)
    {
        container.userMode = runMode;
        // creation can fail, leaving the pointers null, so each test asserts on them first.
        control = container.create(parent.get());
        if (control) {
            bar = control->findChild<QWidget *>(QStringLiteral("shpBar"));
            label = control->findChild<QLabel *>(QStringLiteral("lblPerc"));
        }
    }
    TestContainer container;
    // The control is created under this parent, and the instance-count test expects it gone once
    // Hosted is.
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    QWidget *control = nullptr;
    QWidget *bar = nullptr;
    QLabel *label = nullptr;
};

TEST(KovalinLibrary, RegistrationRecordNamesClassInterfacesAndDispatchIds)
{
    // metaData gives the JSON embedded in the plugin: the IID at top level, the control's own keys
    // under MetaData.
    QPluginLoader loader(TestContainer::libraryPath());
    const QJsonObject all = loader.metaData();
    EXPECT_EQ(all.value("IID").toString(), QStringLiteral(KovalinFactory_iid));
    const QJsonObject meta = all.value("MetaData").toObject();
    EXPECT_EQ(meta.value("ClassId").toString(), QLatin1String(KovalinLib::ClassId));
    EXPECT_EQ(meta.value("ProgId").toString(), QStringLiteral("KovalinLib.Kovalin"));
    EXPECT_EQ(meta.value("TypeLibrary").toObject().value("Id").toString(),
              QStringLiteral("{4907A6E7-A13F-4638-AF1D-E48FC6532955}"));
    EXPECT_EQ(meta.value("DefaultInterface").toObject().value("Id").toString(),
              QStringLiteral("{C04220EC-C288-4201-BFE3-CDE0DA9DD856}"));
    EXPECT_EQ(meta.value("EventInterface").toObject().value("Id").toString(),
              QStringLiteral("{7EEDFCA6-74F2-47E0-9579-7AA0C94CA764}"));

    // The same ids reach a late-bound caller through the control's class
    // info, and each names a property it can write.
    Hosted h;
    ASSERT_NE(h.control, nullptr);
    const QMetaObject *mo = h.control->metaObject();
    EXPECT_STREQ(mo->className(), "Kovalin");
    const QJsonObject ids = meta.value("DispIds").toObject();
    // Each dispatch id must agree in three places: the constant, the class info key
    // "DispId:<name>" and the metadata's DispIds.
    const QList<QPair<const char *, int>> expected = {
        {"Max", KovalinLib::DispIdMax},
        {"Min", KovalinLib::DispIdMin},
        {"Value", KovalinLib::DispIdValue},
        {"ShowPercentage", KovalinLib::DispIdShowPercentage}};
    for (const auto &[name, id] : expected) {
        const QByteArray key = QByteArray("DispId:") + name;
        const int info = mo->indexOfClassInfo(key.constData());
        ASSERT_GE(info, 0) << name;
        // Base 0 reads hexadecimal with a 0x prefix as well as decimal.
        EXPECT_EQ(QString::fromLatin1(mo->classInfo(info).value()).toInt(nullptr, 0), id);
        EXPECT_EQ(ids.value(QLatin1String(name)).toString().toInt(nullptr, 0), id) << name;
        const int prop = mo->indexOfProperty(name);
        ASSERT_GE(prop, 0) << name;
        EXPECT_TRUE(mo->property(prop).isWritable());
    }
}

TEST(KovalinLibrary, CountsLiveInstancesForUnloading)
{
    KovalinFactory *factory = TestContainer::factory();
    ASSERT_NE(factory, nullptr);
    // Counted relative to the start, so instances alive from elsewhere do not matter.
    const int before = factory->liveInstances();
    {
        Hosted a;
        Hosted b;
        EXPECT_EQ(factory->liveInstances(), before + 2);
    }
    EXPECT_EQ(factory->liveInstances(), before);
}

TEST(KovalinControl, LooksAsDesigned)
{
    Hosted h;
    ASSERT_NE(h.control, nullptr);
    EXPECT_EQ(h.control->size(), QSize(235, 28));
    EXPECT_EQ(h.control->palette().color(QPalette::Window), QColor(192, 192, 255));
    const QFont font = h.label->font();
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(h.label->palette().color(QPalette::WindowText), QColor(Qt::white));

    // What a user sees: border, surface, coral bar, white text above it.
    TestContainer::persist(h.control)->initNew();
    // At 202 × 30 the bar area is 200 × 28 inside a one-pixel border, which is why pixel (0, 0) is
    // black.
    h.control->resize(202, 30);
    put(h.control, "Max", 100);
    // Value 50 of Max 100 fills half of the 200-pixel bar, so x 5, 50 and 99 fall on the bar and x
    // 180 on the surface; the colour ranges allow for the texture.
    put(h.control, "Value", 50);
    const QImage shot = h.control->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(180, 15)), QColor(192, 192, 255));
    for (const QPoint p : {QPoint(5, 3), QPoint(50, 15), QPoint(99, 27)}) {
        const QColor c = shot.pixel(p);
        EXPECT_EQ(c.red(), 255);
        EXPECT_TRUE(c.green() >= 120 && c.green() <= 167) << c.green();
        EXPECT_TRUE(c.blue() >= 95 && c.blue() <= 150) << c.blue();
    }
    int white = 0;
    // The label's geometry is inside the bordered area, hence the one-pixel shift into control
    // coordinates.
    const QRect text = h.label->geometry().translated(1, 1);
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            white += shot.pixel(x, y) == qRgb(255, 255, 255);
    // More than ten pure white pixels shows the percentage text was drawn over the bar.
    EXPECT_GT(white, 10);
}

TEST(KovalinControl, TextureIsSixtyEightByTwentySix)
{
    Hosted h;
    ASSERT_NE(h.bar, nullptr);
    const QPixmap texture = static_cast<QLabel *>(h.bar)->pixmap();
    EXPECT_EQ(texture.size(), QSize(68, 26));
}

TEST(KovalinControl, NewInstanceDefaultsAndSavesNothing)
{
    Hosted h;
    ASSERT_NE(h.control, nullptr);
    TestContainer::persist(h.control)->initNew();
    EXPECT_EQ(h.control->property("Min").toInt(), 0);
    EXPECT_EQ(h.control->property("Max").toInt(), 32767);
    EXPECT_EQ(h.control->property("Value").toInt(), 0);
    // The parent is hidden: the label's own flag still says shown.
    EXPECT_TRUE(h.control->property("ShowPercentage").toBool());
    // initNew reports changes to Min and Max only, in that order.
    EXPECT_EQ(h.container.changes, QStringList({"Min", "Max"}));

    TestContainer::persist(h.control)->save(h.container);
    // With every value at its default, saving writes no keys.
    EXPECT_TRUE(h.container.bag.isEmpty()) << h.container.bag.keys().join(',').toStdString();
}

TEST(KovalinControl, PersistenceRoundTrip)
{
    Hosted saved;
    ASSERT_NE(saved.control, nullptr);
    TestContainer::persist(saved.control)->initNew();
    put(saved.control, "Min", 5);
    put(saved.control, "Max", 100);
    put(saved.control, "ShowPercentage", false);
    put(saved.control, "Value", 42);
    TestContainer::persist(saved.control)->save(saved.container);
    // Value is not among the saved keys, so it is never persisted.
    EXPECT_EQ(saved.container.bag.keys(), QStringList({"max", "min", "percentuale"}));

    Hosted loaded;
    loaded.container.bag = saved.container.bag;
    loaded.control->resize(202, 30);
    // load returns 0 on success; Value comes back 0 because it was not saved.
    EXPECT_EQ(TestContainer::persist(loaded.control)->load(loaded.container), 0);
    EXPECT_EQ(loaded.control->property("Min").toInt(), 5);
    EXPECT_EQ(loaded.control->property("Max").toInt(), 100);
    EXPECT_FALSE(loaded.control->property("ShowPercentage").toBool());
    EXPECT_EQ(loaded.control->property("Value").toInt(), 0);
    // Loading draws the empty bar for Value 0.
    EXPECT_EQ(loaded.bar->width(), 0);
    EXPECT_EQ(loaded.label->text(), QStringLiteral("0%"));

    // The program's stored bag: only "max" = 100, the rest at defaults.
    Hosted prog;
    // A bag holding only max; loading leaves the other properties at their defaults.
    prog.container.bag = {{"max", 100}};
    TestContainer::persist(prog.control)->load(prog.container);
    EXPECT_EQ(prog.control->property("Min").toInt(), 0);
    EXPECT_EQ(prog.control->property("Max").toInt(), 100);
    EXPECT_TRUE(prog.control->property("ShowPercentage").toBool());
    prog.container.bag.clear();
    TestContainer::persist(prog.control)->save(prog.container);
    // Saving writes only what differs from the defaults.
    EXPECT_EQ(prog.container.bag.keys(), QStringList({"max"}));
}

TEST(KovalinControl, DesignModeShowsFullBarWhateverTheValue)
{
    Hosted h(false);
    ASSERT_NE(h.control, nullptr);
    TestContainer::persist(h.control)->initNew();
    h.parent->show();
    h.control->resize(202, 30);
    // In design mode the bar fills the whole 200 × 28 area whatever the value.
    EXPECT_EQ(h.bar->geometry(), QRect(0, 0, 200, 28));
    EXPECT_EQ(h.label->text(), QStringLiteral("100%"));
    // The label is centred over the bar: x = round((200 − width) / 2).
    EXPECT_EQ(h.label->x(), qRound((200 - h.label->width()) / 2.0));

    // The value is stored and its change reported, yet the drawing stays at 100%.
    EXPECT_EQ(put(h.control, "Value", 10), 0);
    EXPECT_EQ(h.control->property("Value").toInt(), 10);
    EXPECT_EQ(h.bar->geometry(), QRect(0, 0, 200, 28));
    EXPECT_EQ(h.label->text(), QStringLiteral("100%"));
    EXPECT_TRUE(h.container.changes.endsWith(QStringLiteral("Value")));

    // The bar follows the size minus the two-pixel border: 302 × 20 gives 300 × 18.
    h.control->resize(302, 20);
    EXPECT_EQ(h.bar->geometry(), QRect(0, 0, 300, 18));
}

TEST(KovalinControl, HiddenPercentageStaysHiddenThroughRedrawsAndResizes)
{
    Hosted h;
    ASSERT_NE(h.control, nullptr);
    TestContainer::persist(h.control)->initNew();
    h.parent->show();
    h.control->show();
    h.control->resize(202, 30);
    put(h.control, "Max", 100);
    put(h.control, "Value", 50);
    ASSERT_TRUE(h.label->isVisible());

    EXPECT_EQ(put(h.control, "ShowPercentage", false), 0);
    EXPECT_FALSE(h.label->isVisible());
    put(h.control, "Value", 70);
    EXPECT_FALSE(h.label->isVisible());
    // 70 of Max 100 across a 200-pixel bar gives 140; after resizing to 402 the bar area is 400,
    // giving 280.
    EXPECT_EQ(h.bar->width(), 140);
    h.control->resize(402, 30); // redraws for the current value
    EXPECT_EQ(h.bar->width(), 280);
    EXPECT_FALSE(h.label->isVisible());
    EXPECT_FALSE(h.control->property("ShowPercentage").toBool());

    EXPECT_EQ(put(h.control, "ShowPercentage", true), 0);
    EXPECT_TRUE(h.label->isVisible());
    // Shown again, the label gives the current value's percentage.
    EXPECT_EQ(h.label->text(), QStringLiteral("70%"));
}

} // namespace
