/*
 * Checks that SystemClock advances within the seconds of a day, that secondsSince carries an
 * interval across midnight, and that FastRandom covers the range from 0 up to, but not including,
 * 1.
 */
#include "common/testclasses.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"

#include <QTest>

#include <memory>

// The real clock and the fast generator.
class TestTime : public QObject
{
    Q_OBJECT

private slots:
    void systemClock();
    void secondsSinceWrapsAtMidnight();
    void fastRandomStaysInRange();
};

void TestTime::systemClock()
{
    SystemClock clock;
    const float first = clock.timer();
    float last = first;
    // Late in the day a float holds seconds in steps of 1/128, so one millisecond may not show;
    // the loop waits until the value changes.
    for (int i = 0; i < 1000 && last == first; ++i) {
        QTest::qSleep(1);
        last = clock.timer();
    }
    QVERIFY(first >= 0 && first < 86400);
    QVERIFY(last >= 0 && last < 86400);
    QVERIFY(last != first);
    // A plain last > first would fail if midnight fell between the two readings.
    QVERIFY(secondsSince(first, last) > 0);
    QVERIFY(secondsSince(first, last) < 3600);
}

void TestTime::secondsSinceWrapsAtMidnight()
{
    QCOMPARE(secondsSince(10.0f, 12.5f), 2.5f);
    // 0.5 - 86399.5 is -86399; adding a day of 86400 seconds gives 1.
    QCOMPARE(secondsSince(86399.5f, 0.5f), 1.0f);
    QCOMPARE(secondsSince(5.0f, 5.0f), 0.0f);
}

void TestTime::fastRandomStaysInRange()
{
    FastRandom random;
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float value = random.next();
        QVERIFY(value >= 0.0f && value < 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // With 100000 values, a generator stuck in part of the range would miss one of these ends.
    QVERIFY(lowest < 0.01f);
    QVERIFY(highest > 0.99f);
    // A zero seed must not leave the generator repeating one value.
    FastRandom zeroSeed(0);
    QVERIFY(zeroSeed.next() != zeroSeed.next());
}

TKW_TEST_CLASS(TestTime)

#include "timetests.moc"
