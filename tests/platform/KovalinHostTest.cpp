/*
 * Tests for KovalinHost and PropertyBag. KovalinHost loads the kovalin plugin from a folder,
 * creates its control as a child widget and drives it through numbered properties with put and
 * get, while PropertyBag stores the control's non-default settings. checkLibrary returns an empty
 * string when the folder holds a matching library, or else an Italian message naming what is
 * missing or wrong. create returns that same text, so a failed create leaves no control and no
 * child. The progress-bar tests start from a fixture window whose control is created from a stored
 * bag and docked along the bottom.
 */
#include "platform/KovalinHost.h"

#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The build passes the folder holding the real plugin.
const QString PluginDir = QStringLiteral(STEMPRA_PLUGIN_DIR);

TEST(KovalinHostLibrary, FoundByClassIdWhateverTheFileName)
{
    EXPECT_EQ(KovalinHost::checkLibrary(PluginDir), QString());

    // Installing the file under any name registers the class.
    QTemporaryDir dir;
    // The library is recognised by its class id, so the copied file's name plays no part;
    // libraryPath reports the file actually loaded.
    ASSERT_TRUE(QFile::copy(PluginDir + "/kovalin.so", dir.filePath("barra.so")));
    EXPECT_EQ(KovalinHost::checkLibrary(dir.path()), QString());
    QWidget parent;
    KovalinHost host;
    EXPECT_EQ(host.create(&parent, nullptr, dir.path()), QString());
    ASSERT_NE(host.control(), nullptr);
    EXPECT_EQ(host.libraryPath(), dir.filePath("barra.so"));
}

TEST(KovalinHostLibrary, MissingLibraryNamesWhatAndWhere)
{
    QTemporaryDir dir;
    const QString message = KovalinHost::checkLibrary(dir.path());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Impossibile avviare Stempra")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("kovalin")));
    EXPECT_TRUE(message.contains(QStringLiteral("KovalinLib.Kovalin")));
    EXPECT_TRUE(message.contains(dir.path())) << message.toStdString();

    const QString gone = dir.filePath("nessuna");
    // A folder that does not exist is named in the message too.
    EXPECT_TRUE(KovalinHost::checkLibrary(gone).contains(gone));

    QWidget parent;
    KovalinHost host;
    // create reports exactly checkLibrary's text and leaves the parent without children.
    EXPECT_EQ(host.create(&parent, nullptr, dir.path()), message);
    EXPECT_EQ(host.control(), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());
    // With no control, put answers ObjectNotSet.
    EXPECT_EQ(host.put(KovalinHost::DispIdValue, 1), KovalinHost::ObjectNotSet);
}

TEST(KovalinHostLibrary, ImpostorUnderOurNameIsRejected)
{
    QTemporaryDir notALibrary;
    QFile fake(notALibrary.filePath("kovalin.so"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    QString message = KovalinHost::checkLibrary(notALibrary.path());
    EXPECT_TRUE(message.contains(QStringLiteral("non è la libreria"))) << message.toStdString();
    EXPECT_TRUE(message.contains(fake.fileName()));

    // A genuine Qt plugin of another class.
    const QString other =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats/libqjpeg.so";
    // The second case needs Qt's own JPEG image plugin; without it the rest of the test is
    // skipped.
    if (!QFile::exists(other))
        GTEST_SKIP() << "no Qt image plugin at " << other.toStdString();
    QTemporaryDir otherPlugin;
    ASSERT_TRUE(QFile::copy(other, otherPlugin.filePath("kovalin.so")));
    message = KovalinHost::checkLibrary(otherPlugin.path());
    EXPECT_TRUE(message.contains(QStringLiteral("non è la libreria"))) << message.toStdString();
    QWidget parent;
    KovalinHost host;
    EXPECT_FALSE(host.create(&parent, nullptr, otherPlugin.path()).isEmpty());
    EXPECT_EQ(host.control(), nullptr);
}

// The main window's progress bar: stored bag "max" = 100, docked along the
// bottom, 19 pixels high.
class KovalinHostProgressBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        const PropertyBag stored{{"max", 100}};
        // The stored bag sets only max; the other properties keep the defaults the first fixture
        // test reads back.
        ASSERT_EQ(host.create(&window, &stored, PluginDir), QString());
        prog = host.control();
        ASSERT_NE(prog, nullptr);
        // Docking keeps the control on the window's bottom edge at full width as the window
        // resizes.
        host.dockBottom(19);
    }

    QWidget window;
    KovalinHost host;
    QWidget *prog = nullptr;
};

TEST_F(KovalinHostProgressBar, CreatedHiddenFromStoredBagAndDocked)
{
    EXPECT_EQ(prog->parentWidget(), &window);
    EXPECT_EQ(host.get(KovalinHost::DispIdMax).toInt(), 100);
    EXPECT_EQ(host.get(KovalinHost::DispIdMin).toInt(), 0);
    EXPECT_EQ(host.get(KovalinHost::DispIdValue).toInt(), 0);
    EXPECT_TRUE(host.get(KovalinHost::DispIdShowPercentage).toBool());
    // An unknown dispatch id gives an invalid QVariant.
    EXPECT_FALSE(host.get(0x1234).isValid());

    window.show();
    // Showing the window does not show the control; it stays hidden until setVisible(true).
    EXPECT_FALSE(prog->isVisible());
    // 19 high at the bottom: 300 - 19 = 281, and after the resize to height 200, 181.
    EXPECT_EQ(prog->geometry(), QRect(0, 281, 400, 19));
    window.resize(640, 200);
    EXPECT_EQ(prog->geometry(), QRect(0, 181, 640, 19));
    host.setVisible(true);
    EXPECT_TRUE(prog->isVisible());

    // Inside a placeholder that the window docks itself.
    QWidget placeholder(&window);
    placeholder.setGeometry(0, 100, 300, 19);
    KovalinHost inner;
    ASSERT_EQ(inner.create(&placeholder, nullptr, PluginDir), QString());
    // fillParent makes the control cover the placeholder's whole area and follow its resizes
    // instead of docking to an edge.
    inner.fillParent();
    EXPECT_EQ(inner.control()->geometry(), QRect(0, 0, 300, 19));
    placeholder.show();
    placeholder.resize(500, 19);
    EXPECT_EQ(inner.control()->geometry(), QRect(0, 0, 500, 19));

    PropertyBag saved;
    host.save(saved);
    // save writes only values that differ from their defaults, so only max is kept, under a
    // lower-case key that reads back in any case.
    EXPECT_EQ(saved.keys(), QStringList({"max"}));
    EXPECT_EQ(saved.read("MAX", 0).toInt(), 100);
}

TEST_F(KovalinHostProgressBar, BatchDrivesMaxAndValueByDispatchId)
{
    window.resize(202, 300); // inner width 200
    window.show();
    auto *bar = prog->findChild<QWidget *>(QStringLiteral("shpBar"));
    auto *label = prog->findChild<QLabel *>(QStringLiteral("lblPerc"));
    ASSERT_TRUE(bar && label);

    QSignalSpy changes(&host, &KovalinHost::propertyChanged);
    // Four files: Max 3, Value 0..3 after each one.
    EXPECT_EQ(host.put(KovalinHost::DispIdMax, 3), KovalinHost::NoError);
    host.setVisible(true);
    // Bar width in pixels and label text for Value 0 to 3 of Max 3: Value 1 gives a bar of 67 of
    // 200 pixels and the label 34%.
    const QList<QPair<int, QString>> steps = {{0, "0%"}, {67, "34%"}, {133, "66%"}, {200, "100%"}};
    for (int i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(host.put(KovalinHost::DispIdValue, i), KovalinHost::NoError);
        EXPECT_EQ(bar->width(), steps[i].first) << i;
        EXPECT_EQ(label->text(), steps[i].second) << i;
    }
    // One notification for Max and one for each of the four Value puts.
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(changes.first().first().toString(), QStringLiteral("Max"));

    // One file: Max 0, Value 0 leaves the bar empty without error.
    EXPECT_EQ(host.put(KovalinHost::DispIdMax, 0), KovalinHost::NoError);
    EXPECT_EQ(host.put(KovalinHost::DispIdValue, 0), KovalinHost::NoError);
    // Max 0 with Value 0 must not report a division by zero.
    EXPECT_EQ(bar->width(), 0);
}

TEST_F(KovalinHostProgressBar, PutErrorsReachTheCaller)
{
    window.show();
    QSignalSpy changes(&host, &KovalinHost::propertyChanged);
    ASSERT_EQ(host.put(KovalinHost::DispIdMax, 0), KovalinHost::NoError);
    // Value 1 over Max 0 fails, yet get still returns the rejected 1.
    EXPECT_EQ(host.put(KovalinHost::DispIdValue, 1), KovalinHost::DivisionByZero);
    EXPECT_EQ(host.get(KovalinHost::DispIdValue).toInt(), 1);
    EXPECT_EQ(KovalinHost::errorText(KovalinHost::DivisionByZero),
              QStringLiteral("Divisione per zero"));

    ASSERT_EQ(host.put(KovalinHost::DispIdMax, 1), KovalinHost::NoError);
    // With Max 1, the largest int value is reported as Overflow.
    EXPECT_EQ(host.put(KovalinHost::DispIdValue, 2147483647), KovalinHost::Overflow);
    EXPECT_EQ(KovalinHost::errorText(KovalinHost::Overflow), QStringLiteral("Overflow"));

    // Neither failed put notified "Value".
    for (const QList<QVariant> &args : changes)
        EXPECT_NE(args.first().toString(), QStringLiteral("Value"));

    EXPECT_EQ(host.put(0x1234, 1), KovalinHost::NoSuchProperty);
    // A string that is not a number is refused and Max stays 1, while a numeric string converts.
    EXPECT_EQ(host.put(KovalinHost::DispIdMax, QStringLiteral("cento")), KovalinHost::TypeMismatch);
    EXPECT_EQ(host.get(KovalinHost::DispIdMax).toInt(), 1);
    EXPECT_EQ(host.put(KovalinHost::DispIdMax, QStringLiteral("100")), KovalinHost::NoError);
    EXPECT_EQ(host.get(KovalinHost::DispIdMax).toInt(), 100);
}

TEST(KovalinHostUnload, OnlyWhenNoControlLives)
{
    QWidget parent;
    auto host = std::make_unique<KovalinHost>();
    ASSERT_EQ(host->create(&parent, nullptr, PluginDir), QString());
    // While a created control lives, the library reports it cannot be unloaded and unloadLibrary
    // refuses.
    EXPECT_FALSE(host->canUnloadNow());
    EXPECT_FALSE(host->unloadLibrary());
    ASSERT_NE(host->control(), nullptr);

    delete host->control();
    EXPECT_TRUE(host->canUnloadNow());
    // Deleting the control is enough to allow unloading.
    EXPECT_TRUE(host->unloadLibrary());

    // A later host loads it again.
    KovalinHost again;
    ASSERT_EQ(again.create(&parent, nullptr, PluginDir), QString());
    EXPECT_EQ(again.put(KovalinHost::DispIdMax, 10), KovalinHost::NoError);

    // A host that goes first takes its control with it.
    QPointer<QWidget> control = again.control();
    // Destroying the first host, whose control is already gone, leaves the second host's control
    // alive.
    host.reset();
    EXPECT_TRUE(control);
}

TEST(PropertyBag, KeysIgnoreCaseAndDefaultsAreNotKept)
{
    PropertyBag bag{{"Max", 100}};
    // Keys are stored in lower case whatever case they are written in.
    EXPECT_EQ(bag.keys(), QStringList({"max"}));
    EXPECT_EQ(bag.read("MAX", 32767).toInt(), 100);
    EXPECT_EQ(bag.read("min", 0).toInt(), 0);

    // write takes key, value and default; false differs from the default true, so the entry is
    // kept.
    bag.write("Percentuale", false, true);
    EXPECT_TRUE(bag.contains("PERCENTUALE"));
    // Writing the default drops the older entry, so reading gives it back.
    bag.write("percentuale", true, true);
    EXPECT_FALSE(bag.contains("Percentuale"));
    // Writing Max at its default 32767 removes it as well, leaving the bag empty.
    bag.write("Max", 32767, 32767);
    EXPECT_TRUE(bag.keys().isEmpty());
}

} // namespace
