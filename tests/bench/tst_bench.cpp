#include "benchtests.h"
#include "common/testclasses.h"

#include "bench/acceptscore.h"
#include "bench/cputest.h"
#include "bench/test_video.h"
#include "bench/videotest.h"
#include "platform/ui/drawingsurface.h"

#include <QApplication>
#include <QSet>
#include <QTest>

#include <cmath>

// The deciding rules and the test window: acceptScore, the CPU score from its passes, and
// the video test's passes on screen.
class TestBench : public QObject
{
    Q_OBJECT

private slots:
    void acceptScoreRule_data();
    void acceptScoreRule();
    void testWindowLayout();
    void cpuScoreFromPasses_data();
    void cpuScoreFromPasses();
    void videoCountsPassesOnScreen();
    void videoCountsNoPassWhileIconified();
};

void TestBench::acceptScoreRule_data()
{
    QTest::addColumn<double>("old");
    QTest::addColumn<double>("newScore");
    QTest::addColumn<double>("stored");

    // A new score within 5 of the old one leaves it alone: 295 and 305 keep 300, while 294 and 306
    // replace it.
    QTest::newRow("300, new 294 replaces") << 300.0 << 294.0 << 294.0;
    QTest::newRow("300, new 295 keeps") << 300.0 << 295.0 << 300.0;
    QTest::newRow("300, new 305 keeps") << 300.0 << 305.0 << 300.0;
    QTest::newRow("300, new 306 replaces") << 300.0 << 306.0 << 306.0;
    // The same margin holds for an old score of 0, so 6 is the first score stored over it.
    for (int n = 0; n <= 6; ++n) {
        QTest::addRow("0, new %d", n) << 0.0 << double(n) << (n <= 5 ? 0.0 : double(n));
    }
    // An old score with a fraction gets no such margin: 300 replaces 300.5, only half a point
    // away.
    QTest::newRow("non-integral 300.5, new 300 replaces") << 300.5 << 300.0 << 300.0;
    QTest::newRow("non-integral 123.4, new 124 replaces") << 123.4 << 124.0 << 124.0;
}

void TestBench::acceptScoreRule()
{
    QFETCH(double, old);
    QFETCH(double, newScore);
    QFETCH(double, stored);

    double score = old;
    // acceptScore changes its first argument, so it gets a copy of old, and returns whether the
    // score was replaced.
    QCOMPARE(acceptScore(score, newScore), stored != old);
    QCOMPARE(score, stored);
}

void TestBench::testWindowLayout()
{
    Bench b;
    Test_Video &window = b.app.testVideo();
    // Twips are 1440 to the inch. At 96 dots an inch a pixel is 15 twips, so 2910 by 1620 twips
    // are 194 by 108 pixels.
    const double pixelsPerTwip = window.logicalDpiX() / 1440.0;
    const auto px = [pixelsPerTwip](int twips) { return int(std::lround(twips * pixelsPerTwip)); };

    QCOMPARE(window.objectName(), QString("Test_Video"));
    QCOMPARE(window.windowTitle(), QString("Testing Speed..."));
    QVERIFY(!window.isEnabled());
    QVERIFY(!window.isModal());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint)));
    QCOMPARE(window.pos(), QPoint(px(3390), px(2130)));
    QCOMPARE(window.size(), QSize(px(2910), px(1620)));

    QWidget *image1 = window.findChild<QWidget *>("Image1");
    QVERIFY(image1);
    QCOMPARE(image1->geometry(), QRect(px(1200), px(840), px(480), px(480)));
    // A child counts as visible only once its window is shown, so the check of Image1 has to
    // follow this.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(image1->isVisible());
    QCOMPARE(window.surface().size(), window.size());
}

void TestBench::cpuScoreFromPasses_data()
{
    QTest::addColumn<int>("passes");
    QTest::addColumn<double>("score");

    // The passes are divided by 6.5 and the fraction is cut: 1949 gives 299.8 and so 299, 70000
    // gives 10769.2 and so 10769.
    QTest::newRow("1950 passes") << 1950 << 300.0;
    QTest::newRow("1949 passes") << 1949 << 299.0;
    QTest::newRow("70000 passes wrap the work counters") << 70000 << 10769.0;
}

void TestBench::cpuScoreFromPasses()
{
    QFETCH(int, passes);
    QFETCH(double, score);

    Bench b;
    b.app.testVideo().show();
    const DrawingSurface &window = b.app.testVideo().surface();
    QStringList linesWhenMeasuring;
    // Reads 1 to 4 are the two waiting phases, read 5 starts the measured one: the clock
    // stands still for exactly `passes` loop conditions, then jumps past the three seconds.
    b.fake.clock.setStepFunction([&, passes](long long read) {
        // The last moment before measuring: the lines are gone when the test returns, as the check
        // after it shows.
        if (read == 5) {
            for (const DrawingSurface::PrintedText &line : window.printedTexts())
                linesWhenMeasuring << line.text;
        }
        return read >= 5 && read < 5 + passes ? 0.0 : 10.0;
    });

    cpuTest(b.app.context());

    QCOMPARE(b.app.results().cpu[CURRENT], score);
    QCOMPARE(linesWhenMeasuring,
             QStringList({" Testing CPU...", "(Do not move Mouse)", "Test Read/Write memory...",
                          "Test loops & sorting routines...", "Test calculation strength..."}));
    QVERIFY(window.printedTexts().isEmpty());
    QImage blank(window.picture().size(), window.picture().format());
    blank.fill(toQColor(palette16(15)));
    QCOMPARE(window.picture(), blank);
}

namespace {
// Samples, at every push to the screen, the colour in the middle of the video box.
class ScreenProbe : public QObject
{
public:
    explicit ScreenProbe(DrawingSurface &surface) : m_surface(surface)
    {
        surface.installEventFilter(this);
    }
    QList<Colour> colours;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_surface && event->type() == QEvent::Paint)
            colours << m_surface.pointColour(1475, 850);
        // False passes the event on, so the surface still paints itself.
        return false;
    }

private:
    DrawingSurface &m_surface;
};
} // namespace

void TestBench::videoCountsPassesOnScreen()
{
    Bench b;
    // The edges of [0, 1) and a middle value, so box and background each get all three.
    b.fake.random.values = {0.0f, 0.99999994f, 0.5f};
    b.fake.clock.setStep(0.05);
    Test_Video &window = b.app.testVideo();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Made after the window is exposed, so the paints of showing it are not counted.
    ScreenProbe probe(window.surface());
    const long long readsBefore = b.fake.clock.reads();

    videoTest(b.app.context());

    const double score = b.app.results().video[CURRENT];
    // Each pass reads the clock once; two more readings belong to no pass.
    const qint64 passes = b.fake.clock.reads() - readsBefore - 2;
    QVERIFY(passes > 100);
    QCOMPARE(score, 2.0 * passes);
    QCOMPARE(std::fmod(score, 2.0), 0.0);
    // Two pictures a pass reach the screen: the text with the box, then the new background.
    QCOMPARE(qint64(probe.colours.size()), 2 * passes);
    QSet<Colour> boxes, backgrounds;
    // Even places hold the box, odd ones the background. The size checked above is even, so i + 1
    // stays in range.
    for (int i = 0; i < probe.colours.size(); i += 2) {
        boxes << probe.colours.at(i);
        backgrounds << probe.colours.at(i + 1);
    }
    // The random values 0, 0.99999994 and 0.5 times 15, cut to whole numbers, are 0, 14 and 7.
    const QSet<Colour> drawn = {palette16(0), palette16(14), palette16(7)};
    QCOMPARE(boxes, drawn);
    QCOMPARE(backgrounds, drawn);
}

void TestBench::videoCountsNoPassWhileIconified()
{
    Bench b;
    Test_Video &window = b.app.testVideo();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.close());
    long long reads = 0;
    // As a window manager would at the 20th reading of the clock, during the 19th pass.
    b.onClockRead(
        [&] {
            // The first reading comes before the first pass, so the 20th falls into pass 19.
            if (++reads == 20)
                window.setWindowState(Qt::WindowMinimized);
        },
        0.05);

    videoTest(b.app.context());

    // Passes 17 to 32 lie between the two looks at the window system around it.
    const qint64 passes = reads - 2;
    QVERIFY(passes > 100);
    // The whole block of 16 passes is dropped, including 17 and 18, which ran before the window
    // was iconified.
    QCOMPARE(b.app.results().video[CURRENT], 2.0 * (passes - 16));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
}

TKW_TEST_CLASS(TestBench)
TKW_TEST_CLASSES_MAIN(QApplication)

#include "tst_bench.moc"
