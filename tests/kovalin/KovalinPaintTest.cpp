/*
 * Tests a progress control loaded from the plugin: SetUp builds it through the test container,
 * clears the recorded notifications, and finds its bar and percentage label by object name. Each
 * test sets properties by name through put, which returns the control's lastError after the write.
 * It then checks the bar geometry, the caption, the label's centring and the names the control
 * reported as changed. Min and Max are set before Value because only a Value write redraws.
 */
#include "TestContainer.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// A control in run mode whose inner area is 200 x 28 pixels.
class KovalinPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        control = container.create(parent.get());
        ASSERT_NE(control, nullptr)
            << "plugin not loaded from " << TestContainer::libraryPath().toStdString();
        // The control starts from its new-control defaults before any put. The 202 x 30 outer size
        // is what scales every expected bar width below against 200 pixels.
        TestContainer::persist(control)->initNew();
        control->resize(202, 30);
        bar = control->findChild<QWidget *>(QStringLiteral("shpBar"));
        label = control->findChild<QLabel *>(QStringLiteral("lblPerc"));
        ASSERT_TRUE(bar && label);
        // Creation and initialisation may report changes, so the log is emptied and each test sees
        // only its own notifications.
        container.changes.clear();
    }

    // A failing ASSERT here leaves only this helper, not the calling test, which then goes on with
    // whatever range was set.
    void range(int min, int max)
    {
        ASSERT_EQ(put(control, "Min", min), 0);
        ASSERT_EQ(put(control, "Max", max), 0);
    }

    void expectBar(int width, const char *caption)
    {
        // The bar is expected to stay anchored at the origin with the full inner height; only its
        // width follows Value.
        EXPECT_EQ(bar->geometry(), QRect(0, 0, width, 28));
        EXPECT_EQ(label->text(), QString::fromLatin1(caption));
    }

    void expectCentred()
    {
        // The label must keep its size hint and be centred, e.g. a 30-pixel-wide caption sits at x
        // = qRound(85.0) = 85.
        EXPECT_EQ(label->size(), label->sizeHint());
        EXPECT_EQ(label->x(), qRound((200 - label->width()) / 2.0));
        EXPECT_EQ(label->y(), qRound((28 - label->height()) / 2.0));
    }

    TestContainer container;
    std::unique_ptr<QWidget> parent;
    QWidget *control = nullptr;
    QWidget *bar = nullptr;
    QLabel *label = nullptr;
};

TEST_F(KovalinPaint, BarAndCaptionFollowValue)
{
    range(0, 100);
    container.changes.clear();
    EXPECT_EQ(put(control, "Value", 50), 0);
    expectBar(100, "50%");
    expectCentred();
    EXPECT_EQ(put(control, "Value", 100), 0);
    expectBar(200, "100%");
    expectCentred();
    EXPECT_EQ(put(control, "Value", 0), 0);
    expectBar(0, "0%");
    expectCentred();
    EXPECT_EQ(container.changes, QStringList({"Value", "Value", "Value"}));
}

TEST_F(KovalinPaint, PercentageFollowsWholePixelsAndRoundsHalvesToEven)
{
    // Both captions are halves, and each rounds to the even neighbour: 33.5 becomes 34 and 66.5
    // becomes 66.
    range(0, 3);
    put(control, "Value", 1); // 66.67 px; 6700 / 200 = 33.5
    expectBar(67, "34%");
    put(control, "Value", 2); // 133.33 px; 66.5
    expectBar(133, "66%");

    // With 200 pixels over 400 units, Values 1, 3 and 5 give 0.5, 1.5 and 2.5 pixels, which round
    // to 0, 2 and 2. The caption then comes from 2 whole pixels: 2 * 100 / 200 = 1%.
    range(0, 400); // lengths of exactly 0.5, 1.5 and 2.5 pixels
    put(control, "Value", 1);
    EXPECT_EQ(bar->width(), 0);
    put(control, "Value", 3);
    EXPECT_EQ(bar->width(), 2);
    put(control, "Value", 5);
    EXPECT_EQ(bar->width(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("1%"));
}

TEST_F(KovalinPaint, NegativeMinAndValuesOutsideTheRange)
{
    range(-10, 10);
    put(control, "Value", 0); // zero and below skip the computation
    expectBar(0, "0%");
    // (1 - (-10)) / 20 * 200 = 110 pixels, and 110 * 100 / 200 = 55%.
    put(control, "Value", 1);
    expectBar(110, "55%");
    put(control, "Value", -5);
    expectBar(0, "0%");

    range(0, 100);
    // Values above Max are not clamped, so the bar runs past the 200-pixel inner area.
    EXPECT_EQ(put(control, "Value", 150), 0);
    expectBar(300, "150%");

    // From 1 up to below Min the length would be negative: an empty bar.
    range(10, 20);
    EXPECT_EQ(put(control, "Value", 5), 0);
    expectBar(0, "0%");
}

TEST_F(KovalinPaint, LabelRecentredWhenCaptionWidens)
{
    range(0, 100);
    put(control, "Value", 9);
    ASSERT_EQ(label->text(), QStringLiteral("9%"));
    expectCentred();
    const QRect narrow = label->geometry();
    put(control, "Value", 10);
    ASSERT_EQ(label->text(), QStringLiteral("10%"));
    expectCentred();
    EXPECT_GT(label->width(), narrow.width());
    EXPECT_LT(label->x(), narrow.x());
}

TEST_F(KovalinPaint, MinAndMaxWaitForTheNextValue)
{
    range(0, 100);
    put(control, "Value", 50);
    container.changes.clear();
    // Range writes are notified but leave the old bar in place. The next Value 50 over -50..200
    // gives 100 / 250 * 200 = 80 pixels, or 40%.
    EXPECT_EQ(put(control, "Max", 200), 0);
    EXPECT_EQ(put(control, "Min", -50), 0);
    expectBar(100, "50%");
    EXPECT_EQ(container.changes, QStringList({"Max", "Min"}));
    put(control, "Value", 50);
    expectBar(80, "40%");
}

TEST_F(KovalinPaint, EqualMinAndMaxFailOnlyFromOne)
{
    range(0, 100);
    put(control, "Value", 30);
    range(5, 5);
    container.changes.clear();
    // Zero skips the computation, so no division by Max - Min = 0 takes place; Value 1 does
    // divide.
    EXPECT_EQ(put(control, "Value", 0), 0);
    expectBar(0, "0%");
    EXPECT_EQ(put(control, "Value", 1), KovalinLib::DivisionByZero);
    // Stored, not drawn, not notified.
    EXPECT_EQ(control->property("Value").toInt(), 1);
    expectBar(0, "0%");
    EXPECT_EQ(container.changes, QStringList({"Value"}));
}

TEST_F(KovalinPaint, OverflowsLeaveTheDocumentedPartialState)
{
    // Each overflow below must leave the bar and caption from Value 50.
    range(0, 100);
    put(control, "Value", 50);
    container.changes.clear();

    // D1 = 1 - INT_MIN
    range(INT_MIN, 0);
    EXPECT_EQ(put(control, "Value", 1), KovalinLib::Overflow);
    expectBar(100, "50%");
    // D2 = INT_MAX - (-1)
    range(-1, INT_MAX);
    EXPECT_EQ(put(control, "Value", 1), KovalinLib::Overflow);
    expectBar(100, "50%");
    // W = 200 * INT_MAX
    range(0, 1);
    EXPECT_EQ(put(control, "Value", INT_MAX), KovalinLib::Overflow);
    expectBar(100, "50%");
    EXPECT_EQ(control->property("Value").toInt(), INT_MAX);

    // W = 40,000,000 fits, W x 100 does not: the bar has moved, the caption
    // is the old one.
    EXPECT_EQ(put(control, "Value", 200000), KovalinLib::Overflow);
    EXPECT_GT(bar->width(), 200);
    EXPECT_EQ(label->text(), QStringLiteral("50%"));
    // The range puts notify Min and Max; once they are removed, the log must be empty, so no
    // failing Value put notified.
    container.changes.removeAll(QStringLiteral("Min"));
    container.changes.removeAll(QStringLiteral("Max"));
    EXPECT_TRUE(container.changes.isEmpty()) << container.changes.join(',').toStdString();

    // The control recovers at the next sound value.
    range(0, 100);
    EXPECT_EQ(put(control, "Value", 25), 0);
    expectBar(50, "25%");
}

TEST_F(KovalinPaint, ZeroInnerWidthFailsEveryValue)
{
    range(0, 100);
    put(control, "Value", 50);
    // An inner width of 0 is expected to fail even Value 0, unlike equal Min and Max.
    control->resize(2, 30);
    container.changes.clear();
    EXPECT_EQ(put(control, "Value", 0), KovalinLib::DivisionByZero);
    EXPECT_EQ(put(control, "Value", 10), KovalinLib::DivisionByZero);
    EXPECT_EQ(bar->width(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("50%"));
    EXPECT_TRUE(container.changes.isEmpty());
}

} // namespace
