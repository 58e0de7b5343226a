/*
 * Shows benchmark results in a window over fake services and checks the normalised scores, the
 * texts with their places, and single pixels. A test sets the graph type, scores and names, calls
 * showResults and then reads BenchResults and the DrawingSurface, which records its printed texts.
 * Positions are in graph units, 130 wide and 180 high with y upwards, and toPixels turns them into
 * pixels. Type 2 is the vertical graph, 3 the horizontal one and 4 the relative one; the other
 * types tested draw just the legend. In types 2 and 3 a bar's length is its score divided by
 * graphScale.
 */
#include "common/testrun.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"
#include "results/showresults.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr Colour Background = rgbColour(0, 128, 128);
constexpr Colour Blue = rgbColour(0, 0, 255);
constexpr Colour Red = rgbColour(255, 0, 0);
// One step away from pure black, so that a shadow pixel can be told from a black line.
constexpr Colour Shadow = rgbColour(1, 1, 1);

// cpu, disk, video of one set.
using Scores = QList<double>;
// The bar heights in graph units (0 = no bar) and the printed numbers, in drawing
// order: CPU current, CPU reference, DISK current, ..., TOTAL reference.
using Heights = QList<double>;
using Labels = QStringList;

// An application with a window of known size and background, shown at once, with helpers that look
// at the result in graph units.
struct Window : TestRun<>
{
    explicit Window(int graphType = 2)
    {
        app.state().graphType = graphType;
        app.state().screenColour = Background;
        // At this width one of the 130 horizontal units is about ten pixels, so checks 0.6 units
        // from an edge land clearly on one side of it.
        app.resize(1300, 960);
        app.show();
    }

    void setScores(const Scores &current, const Scores &reference)
    {
        setScores(app.results(), current, reference);
    }

    // Also serves tests that own a FakeApp instead of a Window. A missing entry counts as 0, so
    // {300} means CPU only and {} means no scores. Both sets are written in full, which also
    // replaces the values that an earlier showResults normalised.
    static void setScores(BenchResults &r, const Scores &current, const Scores &reference)
    {
        for (int set : {CURRENT, REFERENCE}) {
            const Scores &s = set == CURRENT ? current : reference;
            r.cpu[set] = s.value(0);
            r.disk[set] = s.value(1);
            r.video[set] = s.value(2);
        }
    }

    Colour at(double x, double y) { return app.surface().pointColour(x, y); }
    // The pixel a box corner at (x, y) fills, so that a bar thinner than a pixel is found.
    Colour cornerPixel(double x, double y)
    {
        // Rounds to the nearest pixel. A bar of 0.03 units covers a fraction of a pixel, so a
        // point chosen inside it by its units could miss it.
        const QPointF at = app.surface().toPixels(x, y);
        return fromQColor(
            app.surface().picture().pixelColor(int(std::lround(at.x())), int(std::lround(at.y()))));
    }
    // The pixel right above a line drawn at height y.
    Colour aboveLine(double x, double y)
    {
        const QPointF at = app.surface().toPixels(x, y);
        return fromQColor(app.surface().picture().pixelColor(int(std::lround(at.x())),
                                                             int(std::floor(at.y())) - 1));
    }

    // "bold" or "regular" for a text printed at (x, y), "missing" when it was not.
    QString printed(const QString &text, double x, double y)
    {
        // Asks for text and place together and allows 0.01 units for rounding. The weight comes
        // back as a word, so a single comparison reports a wrong weight and a missing text alike.
        for (const DrawingSurface::PrintedText &p : app.surface().printedTexts()) {
            if (p.text == text && std::abs(p.x - x) < 0.01 && std::abs(p.y - y) < 0.01)
                return p.bold ? QStringLiteral("bold") : QStringLiteral("regular");
        }
        return QStringLiteral("missing");
    }
};

// Bars are numbered 0 to 7 in drawing order, two to a group: bar 5 is 5 / 2 = 2, VIDEO, and 5 % 2
// = 1, the reference.
QString groupOf(int bar)
{
    return QStringList{"CPU", "DISK", "VIDEO", "TOTAL"}.at(bar / 2);
}

QString setOf(int bar)
{
    return bar % 2 == 0 ? QStringLiteral("current") : QStringLiteral("reference");
}

} // namespace

// Each test builds its own application, because showResults writes normalised scores back into
// BenchResults and would pass them on to the next test.
class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void normalising_data();
    void normalising();
    void verticalGraph_data();
    void verticalGraph();
    void horizontalGraph_data();
    void horizontalGraph();
    void everyMeasuredScoreIsDrawnAndKept_data();
    void everyMeasuredScoreIsDrawnAndKept();
    void numbersStayClearAndInside_data();
    void numbersStayClearAndInside();
    void barsTellTheirScoresInWords_data();
    void barsTellTheirScoresInWords();
    void legend_data();
    void legend();
    void scalesAndGroupNames_data();
    void scalesAndGroupNames();
    void relativeGraph_data();
    void relativeGraph();
    void relativeGraphTextsStayClear_data();
    void relativeGraphTextsStayClear();
    void relativeGraphSavedAsBitmapIsTheScreen();
    void otherGraphTypesDrawLegendOnly_data();
    void otherGraphTypesDrawLegendOnly();
    void showResultsSetsTheWindowUp();
    void eachShowStartsFromAnErasedWindow();
    void hiddenWindowDrawsAtItsCurrentSize();
    void boxesReachingFarOutsideAreFilled();
    void keptTextLayoutsDrawTheSamePixels_data();
    void keptTextLayoutsDrawTheSamePixels();
};

// States the arithmetic before anything is drawn. The scale is the largest score of both sets
// divided by 100, but at least 0.1. A score of 2 or less counts as no result and becomes 2, unless
// neither set has any score. The total is the mean of the three resulting values, rounded down.
void TestResults::normalising_data()
{
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");
    QTest::addColumn<Scores>("currentAfter");
    QTest::addColumn<Scores>("referenceAfter");
    QTest::addColumn<double>("graphScale");
    QTest::addColumn<Scores>("maxScore");
    QTest::addColumn<Scores>("total");
    // How many of the three tests have a score above 2; the values raised to 2 are not counted.
    QTest::addColumn<QList<int>>("validCount");

    // With nothing measured the zeros stay and the total is 0. The scale still gets its floor of
    // 0.1, which keeps later divisions by it possible.
    QTest::newRow("all zero") << Scores{0, 0, 0} << Scores{0, 0, 0} << Scores{0, 0, 0}
                              << Scores{0, 0, 0} << 0.1 << Scores{0, 0} << Scores{0, 0}
                              << QList<int>{0, 0};
    // The missing tests enter the mean as 2: (300 + 2 + 2) / 3 = 101.33, kept as 101. The
    // reference becomes 2 throughout, but its largest score stays 0.
    QTest::newRow("CPU only 300") << Scores{300, 0, 0} << Scores{0, 0, 0} << Scores{300, 2, 2}
                                  << Scores{2, 2, 2} << 3.0 << Scores{300, 0} << Scores{101, 2}
                                  << QList<int>{1, 0};
    // 800 / 3 = 266.67 is cut to 266, not rounded to 267.
    QTest::newRow("300 250 250") << Scores{300, 250, 250} << Scores{0, 0, 0}
                                 << Scores{300, 250, 250} << Scores{2, 2, 2} << 3.0
                                 << Scores{300, 0} << Scores{266, 2} << QList<int>{3, 0};
    QTest::newRow("two equal largest")
        << Scores{100, 400, 400} << Scores{0, 0, 0} << Scores{100, 400, 400} << Scores{2, 2, 2}
        << 4.0 << Scores{400, 0} << Scores{300, 2} << QList<int>{3, 0};
    // The largest score may come from either set: 600 in the reference gives 600 / 100 = 6. The
    // reference total is (3 + 2 + 600) / 3 = 201.67, kept as 201.
    QTest::newRow("reference video sets the scale")
        << Scores{300, 250, 10} << Scores{3, 0, 600} << Scores{300, 250, 10} << Scores{3, 2, 600}
        << 6.0 << Scores{300, 600} << Scores{186, 201} << QList<int>{3, 2};
    // The limit of 2 is for scores and not for lengths in the graph: 5.99 / 3 is just under 2
    // units, yet the score is kept and counted.
    QTest::newRow("scores above 2 keep their value under 2 units")
        << Scores{300, 5.99, 6} << Scores{} << Scores{300, 5.99, 6} << Scores{2, 2, 2} << 3.0
        << Scores{300, 0} << Scores{103, 2} << QList<int>{3, 0};
    // Scores far apart must not push the small ones to 2: on a scale of 10000 a 300 is 0.03 units
    // long and still stays 300.
    QTest::newRow("a million against the 486 reference")
        << Scores{1000000, 240000, 13000} << Scores{300, 300, 300} << Scores{1000000, 240000, 13000}
        << Scores{300, 300, 300} << 10000.0 << Scores{1000000, 300} << Scores{417666, 300}
        << QList<int>{3, 3};
    // The boundary itself: 2 is not above 2, so just the CPU score is counted, and the 1 is raised
    // to 2.
    QTest::newRow("exactly 2 stays no result")
        << Scores{300, 2, 1} << Scores{} << Scores{300, 2, 2} << Scores{2, 2, 2} << 3.0
        << Scores{300, 0} << Scores{101, 2} << QList<int>{1, 0};
    // 5 / 100 would be 0.05, so the floor of 0.1 takes over; the total is (5 + 2 + 2) / 3 = 3.
    QTest::newRow("small scores keep the 0.1 floor")
        << Scores{5, 0.05, 0} << Scores{} << Scores{5, 2, 2} << Scores{2, 2, 2} << 0.1
        << Scores{5, 0} << Scores{3, 2} << QList<int>{1, 0};
    // Three times 1e308 is beyond the range of a double. The sum is infinite, so the total keeps
    // the 0 it had, while the largest score still gives a scale of 1e306.
    QTest::newRow("sum too large: total keeps its value")
        << Scores{1e308, 1e308, 1e308} << Scores{} << Scores{1e308, 1e308, 1e308} << Scores{2, 2, 2}
        << 1e306 << Scores{1e308, 0} << Scores{0, 2} << QList<int>{3, 0};
}

void TestResults::normalising()
{
    QFETCH(Scores, current);
    QFETCH(Scores, reference);
    QFETCH(Scores, currentAfter);
    QFETCH(Scores, referenceAfter);
    QFETCH(double, graphScale);
    QFETCH(Scores, maxScore);
    QFETCH(Scores, total);
    QFETCH(QList<int>, validCount);

    Window w;
    w.setScores(current, reference);
    // Normalising is part of showing, so this one call produces all the values compared below.
    showResults(w.app.context());

    const BenchResults &r = w.app.results();
    for (int set : {CURRENT, REFERENCE}) {
        const Scores &after = set == CURRENT ? currentAfter : referenceAfter;
        QCOMPARE(r.cpu[set], after[0]);
        QCOMPARE(r.disk[set], after[1]);
        QCOMPARE(r.video[set], after[2]);
        QCOMPARE(r.maxScore[set], maxScore[set]);
        QCOMPARE(r.total[set], total[set]);
        QCOMPARE(r.validCount[set], validCount[set]);
    }
    QCOMPARE(r.graphScale, graphScale);
}

// The expected heights are the scores divided by the scale. For 300, 250 and 250 the scale is 3,
// which gives 100, 83.3 and 83.3, and the TOTAL bar uses the total already cut to a whole number,
// 266 / 3.
void TestResults::verticalGraph_data()
{
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");
    QTest::addColumn<Heights>("heights");
    QTest::addColumn<Labels>("labels");

    // The parentheses matter: Heights(8, 0) is eight zeros, while braces would make a list of the
    // two values 8 and 0.
    QTest::newRow("all zero") << Scores{} << Scores{} << Heights(8, 0) << Labels(8);
    // The total of 101 exists in BenchResults, but its bar and number are left out because two of
    // the three tests have no result.
    QTest::newRow("CPU only 300: no TOTAL")
        << Scores{300} << Scores{} << Heights{100, 0, 0, 0, 0, 0, 0, 0}
        << Labels{" 300 ", "", "", "", "", "", "", ""};
    QTest::newRow("300 250 250") << Scores{300, 250, 250} << Scores{}
                                 << Heights{100, 0, 250 / 3.0, 0, 250 / 3.0, 0, 266 / 3.0, 0}
                                 << Labels{" 300 ", "", " 250 ", "", " 250 ", "", " 266 ", ""};
    // Both sets share the scale of 3: the reference's 150, 300 and 120 give 50, 100 and 40, and
    // its total of 190 gives 63.3.
    QTest::newRow("both sets") << Scores{300, 250, 250} << Scores{150, 300, 120}
                               << Heights{100,       50, 250 / 3.0, 100,
                                          250 / 3.0, 40, 266 / 3.0, 190 / 3.0}
                               << Labels{" 300 ", " 150 ", " 250 ", " 300 ",
                                         " 250 ", " 120 ", " 266 ", " 190 "};
    // Short bars belong in the graph as long as their score is above 2; here 5.99 and 6 become
    // 1.997 and exactly 2 units.
    QTest::newRow("scores above 2 drawn under 2 units")
        << Scores{300, 5.99, 6} << Scores{} << Heights{100, 0, 5.99 / 3, 0, 2, 0, 103 / 3.0, 0}
        << Labels{" 300 ", "", " 5.99 ", "", " 6 ", "", " 103 ", ""};
    // The largest score of 100 makes the scale 1, so a score of 2 would be 2 units high. It means
    // no result, so neither its bar nor TOTAL appears.
    QTest::newRow("score 2 at 2 units not drawn")
        << Scores{100, 2, 50} << Scores{} << Heights{100, 0, 0, 0, 50, 0, 0, 0}
        << Labels{" 100 ", "", "", "", " 50 ", "", "", ""};
    QTest::newRow("two equal largest")
        << Scores{100, 400, 400} << Scores{} << Heights{25, 0, 100, 0, 100, 0, 75, 0}
        << Labels{" 100 ", "", " 400 ", "", " 400 ", "", " 300 ", ""};
}

void TestResults::verticalGraph()
{
    QFETCH(Scores, current);
    QFETCH(Scores, reference);
    QFETCH(Heights, heights);
    QFETCH(Labels, labels);

    Window w(2);
    w.setScores(current, reference);
    showResults(w.app.context());

    // Probes each bar just inside and just outside its edges, which fixes its place and size
    // without comparing a whole picture.
    for (int bar = 0; bar < 8; ++bar) {
        const QByteArray where = (groupOf(bar) + " " + setOf(bar)).toUtf8();
        // Groups stand 30 units apart and the reference bar 11 units right of the current one. For
        // bar 5 the shadow starts at 10 + 60 + 11 = 81, the bar at 82, and it ends at 90. A
        // current bar is 9 units wide, a reference bar 8.
        const double shadowLeft = 10 + 30 * (bar / 2) + 11 * (bar % 2);
        const double barLeft = shadowLeft + 1;
        const double right = bar % 2 == 0 ? shadowLeft + 10 : shadowLeft + 9;
        const double middle = (barLeft + right) / 2;
        const double h = heights[bar];
        // Looks one unit above the base line at 20, where even a short bar or shadow would show.
        if (h == 0) {
            QVERIFY2(w.at(middle, 21) == Background, where);
            QVERIFY2(w.at(shadowLeft + 0.5, 21) == Background, where);
            continue;
        }
        const Colour colour = bar % 2 == 0 ? Blue : Red;
        QVERIFY2(w.at(barLeft + 0.6, 20 + h / 2) == colour, where);
        QVERIFY2(w.at(right - 0.6, 20 + h / 2) == colour, where);
        QVERIFY2(w.at(middle, 20 + h - 0.6) == colour, where);
        QVERIFY2(w.at(middle, 20 + h + 0.6) == Background, where);
        // Just 0.4 units to the right, because the shadow of the reference bar begins one unit
        // after the current bar ends.
        QVERIFY2(w.at(right + 0.4, 20 + h / 2) == Background, where);
        // The shadow ends 2 units below the top of its bar, at 18 + h, so the point at 19 + h
        // beside the bar must be background. Very short bars have too little shadow to probe.
        if (h >= 10) {
            QVERIFY2(w.at(shadowLeft + 0.5, 20 + (h - 2) / 2) == Shadow, where);
            QVERIFY2(w.at(shadowLeft + 0.5, 19 + h) == Background, where);
        }
        // The number starts at the shadow's left edge, with the top of its text ten units above
        // the bar.
        QVERIFY2(w.printed(labels[bar], shadowLeft, 30 + h) == "bold", where);
    }
}

// The lengths follow the same rule as in the vertical graph. The last row puts the short bars into
// the reference set, so that the second bar of a group is tried with them as well.
void TestResults::horizontalGraph_data()
{
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");
    QTest::addColumn<Heights>("heights");
    QTest::addColumn<Labels>("labels");

    QTest::newRow("all zero") << Scores{} << Scores{} << Heights(8, 0) << Labels(8);
    QTest::newRow("CPU only 300: no TOTAL")
        << Scores{300} << Scores{} << Heights{100, 0, 0, 0, 0, 0, 0, 0}
        << Labels{" 300 ", "", "", "", "", "", "", ""};
    QTest::newRow("both sets") << Scores{300, 250, 250} << Scores{150, 300, 120}
                               << Heights{100,       50, 250 / 3.0, 100,
                                          250 / 3.0, 40, 266 / 3.0, 190 / 3.0}
                               << Labels{" 300 ", " 150 ", " 250 ", " 300 ",
                                         " 250 ", " 120 ", " 266 ", " 190 "};
    QTest::newRow("scores above 2 drawn under 2 units")
        << Scores{} << Scores{300, 5.99, 6} << Heights{0, 100, 0, 5.99 / 3, 0, 2, 0, 103 / 3.0}
        << Labels{"", " 300 ", "", " 5.99 ", "", " 6 ", "", " 103 "};
}

void TestResults::horizontalGraph()
{
    QFETCH(Scores, current);
    QFETCH(Scores, reference);
    QFETCH(Heights, heights);
    QFETCH(Labels, labels);

    // The rows in drawing order, from the top of the window down, with y growing upwards. They are
    // listed because they are not evenly spaced: the DISK current bar, from 88 to 97, is one unit
    // thicker than the others.
    const double bottoms[8] = {112, 102, 88, 78, 64, 54, 36, 26};
    const double tops[8] = {120, 110, 97, 86, 72, 62, 44, 34};

    Window w(3);
    w.setScores(current, reference);
    showResults(w.app.context());

    for (int bar = 0; bar < 8; ++bar) {
        const QByteArray where = (groupOf(bar) + " " + setOf(bar)).toUtf8();
        const double middle = (bottoms[bar] + tops[bar]) / 2;
        const double h = heights[bar];
        // The scale's zero is at 20, the bars start at 21.
        QVERIFY2(w.at(20.5, middle) == Background, where);
        // At 22 a bar of any length above one unit would already cover this point.
        if (h == 0) {
            QVERIFY2(w.at(22, middle) == Background, where);
            continue;
        }
        // Both ends and both long edges are probed 0.6 units inside, and the long edges also
        // outside. The number starts where the bar ends, level with its top.
        const Colour colour = bar % 2 == 0 ? Blue : Red;
        QVERIFY2(w.at(21.6, middle) == colour, where);
        QVERIFY2(w.at(21 + h - 0.6, middle) == colour, where);
        QVERIFY2(w.at(21 + h / 2, tops[bar] - 0.6) == colour, where);
        QVERIFY2(w.at(21 + h / 2, tops[bar] + 0.6) == Background, where);
        QVERIFY2(w.at(21 + h / 2, bottoms[bar] + 0.6) == colour, where);
        QVERIFY2(w.at(21 + h / 2, bottoms[bar] - 0.6) == Background, where);
        QVERIFY2(w.printed(labels[bar], 21 + h, tops[bar]) == "bold", where);
    }
}

void TestResults::everyMeasuredScoreIsDrawnAndKept_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<bool>("startUpSize");
    QTest::newRow("vertical") << 2 << false;
    QTest::newRow("vertical, start-up size") << 2 << true;
    QTest::newRow("horizontal") << 3 << false;
    QTest::newRow("horizontal, start-up size") << 3 << true;
}

void TestResults::everyMeasuredScoreIsDrawnAndKept()
{
    QFETCH(int, graphType);
    QFETCH(bool, startUpSize);

    Window w(graphType);
    if (startUpSize) {
        // A second application over the same fake platform, made just to learn the size the
        // program starts with.
        FakeApp fresh(w.fake);
        w.app.resize(fresh.size());
    }
    // The scale becomes 10000, so each reference bar of 300 is 0.03 units long, far less than a
    // pixel, and must be drawn all the same.
    w.setScores({1000000, 240000, 13000}, {300, 300, 300});
    showResults(w.app.context());

    const Labels labels{" 1000000 ", " 300 ", " 240000 ", " 300 ",
                        " 13000 ",   " 300 ", " 417666 ", " 300 "};
    const double tops[8] = {120, 110, 97, 86, 72, 62, 44, 34};
    QStringList printed;
    for (const DrawingSurface::PrintedText &p : w.app.surface().printedTexts())
        printed << p.text;
    for (int bar = 0; bar < 8; ++bar) {
        const QByteArray where = (groupOf(bar) + " " + setOf(bar)).toUtf8();
        const Colour colour = bar % 2 == 0 ? Blue : Red;
        // In the vertical graph this is a column inside the bar: 15 for a current bar and 26 for
        // the reference bar of the first group. In the horizontal graph it is 21, where the bars
        // start.
        const double x = graphType == 2 ? 15 + 30 * (bar / 2) + 11 * (bar % 2) : 21;
        // The vertical case takes the base line's own height, as aboveLine() then steps over the
        // line; the horizontal case takes the middle of the bar's row.
        const double y = graphType == 2 ? 20 : tops[bar] - 4;
        // Above the base line, which is drawn after the bars.
        QVERIFY2((graphType == 2 ? w.aboveLine(x, y) : w.cornerPixel(x, y)) == colour, where);
        // A current number occurs once, but " 300 " belongs to all four reference bars, the total
        // included.
        QVERIFY2(printed.count(labels[bar]) == (bar % 2 == 0 ? 1 : 4), where);
    }

    w.app.state().benchmarkDir = QStringLiteral("C:\\TKW");
    // Saves after the drawing, to show that the effort to make short bars visible did not change
    // the scores that go into the file.
    QVERIFY(saveBenchmarkFile(w.app.context(), QStringLiteral("MILLION.TKW")));
    QFile saved(w.fake.hostPath(QStringLiteral("C:\\TKW\\MILLION.TKW")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("TKW Benchmark 3.0\r\n 1000000  240000  13000 \r\n"));
    QCOMPARE(w.app.results().video[CURRENT], 13000.0);
    QCOMPARE(w.app.results().cpu[REFERENCE], 300.0);
}

// Sixteen rows: two graphs, two window sizes and four pairs of sets. Pairs of nearly equal scores
// bring long numbers next to each other, pairs against 300 bring very short bars.
void TestResults::numbersStayClearAndInside_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<QSize>("size"); // empty: the start-up size
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");

    const Scores million{1000000, 240000, 60000};
    const Scores modern{1500000, 240000, 13000};
    const QList<std::pair<const char *, std::pair<Scores, Scores>>> pairs{
        {"a million, close scores", {million, {950000, 230000, 55000}}},
        {"a million, 486 reference", {million, {300, 300, 300}}},
        {"modern, 486 reference", {modern, {300, 300, 300}}},
        {"modern, near machine", {modern, {1450000, 250000, 60000}}},
    };
    for (int graphType : {2, 3}) {
        for (const QSize &size : {QSize(), QSize(1920, 1080)}) {
            const char *graph = graphType == 2 ? "vertical" : "horizontal";
            // A default QSize is empty, which stands for leaving the window at its own size.
            const char *at = size.isEmpty() ? "start-up size" : "1920x1080";
            for (const auto &[name, scores] : pairs) {
                QTest::addRow("%s, %s, %s", graph, at, name)
                    << graphType << size << scores.first << scores.second;
            }
        }
    }
}

// No number crosses another text, a bar, a shadow, a line of the scales or the window
// edge; every bar is at least three pixels long and no shadow hangs below the base line.
void TestResults::numbersStayClearAndInside()
{
    QFETCH(int, graphType);
    QFETCH(QSize, size);
    QFETCH(Scores, current);
    QFETCH(Scores, reference);

    // Does not use Window, whose constructor would change the size the program starts with.
    FakePlatform fake;
    FakeApp app(fake);
    app.state().graphType = graphType;
    if (!size.isEmpty())
        app.resize(size);
    app.show();
    // Sizes and text widths are read below, so the window must have its final layout first.
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    BenchResults &r = app.results();
    for (int set : {CURRENT, REFERENCE}) {
        const Scores &scores = set == CURRENT ? current : reference;
        r.cpu[set] = scores[0];
        r.disk[set] = scores[1];
        r.video[set] = scores[2];
    }
    r.computerName[CURRENT] = "This computer";
    r.computerName[REFERENCE] = "Standard 486DX 33 MHz";
    showResults(app.context());

    const DrawingSurface &surface = app.surface();
    struct Box
    {
        QString text;
        QRectF rect; // y downwards, as on the screen
    };
    // Turns the y axis over by negating it, because QRectF expects the top to be the smaller
    // value. A bar from 20 up to 120 gets the top -120 and the bottom -20.
    const auto screenRect = [](double left, double top, double right, double bottom) {
        return QRectF(QPointF(left, -top), QPointF(right, -bottom));
    };
    QList<Box> numbers, others;
    for (const DrawingSurface::PrintedText &p : surface.printedTexts()) {
        const QRectF rect(p.x, -p.y, surface.textWidth(p.text, p.bold), surface.textHeight());
        // Bar numbers are printed with a space on either side, as in " 300 ", while the figures of
        // the scales have none. That alone separates the two kinds.
        if (QRegularExpression("^ [\\d.]+ $").match(p.text).hasMatch())
            numbers.append({p.text, rect});
        else
            others.append({p.text, rect});
    }
    // Every score in these rows is above 2, so all eight bars have a number. The list is in
    // drawing order, and number i therefore belongs to bar i.
    QCOMPARE(numbers.size(), 8);

    // The bars and shadows where they belong, at least three pixels long, and the lines.
    const double hairX = 3 * 130.0 / surface.width();
    // Three pixels expressed in graph units, the least length of a drawn bar. With a surface 1080
    // pixels high this is 3 * 180 / 1080 = 0.5 units.
    const double hairY = 3 * 180.0 / surface.height();
    const double tops[8] = {120, 110, 97, 86, 72, 62, 44, 34};
    const double bottoms[8] = {112, 102, 88, 78, 64, 54, 36, 26};
    QList<Box> drawn;
    for (int bar = 0; bar < 8; ++bar) {
        const int group = bar / 2;
        const int set = bar % 2;
        const double score =
            group == 3 ? r.total[set] : QList<double>{r.cpu[set], r.disk[set], r.video[set]}[group];
        const double h = score / r.graphScale;
        const QString where = groupOf(bar) + " " + setOf(bar);
        if (graphType == 2) {
            const double shadowLeft = 10 + 30 * group + 11 * set;
            const double right = 20 + 30 * group + 10 * set;
            const double drawnHeight = std::max(h, hairY);
            drawn.append({where, screenRect(shadowLeft + 1, 20 + drawnHeight, right, 20)});
            // The shadow is 2 units shorter than the bar but does not go below the base line at
            // 20. For a bar under 2 units the box gets no height and is treated as a line further
            // down.
            drawn.append({where + " shadow",
                          screenRect(shadowLeft, std::max(20.0, 18 + drawnHeight), right, 20)});
            // Pixels of the bar right above the base line, in the bar's middle column.
            const QPoint foot = surface.toPixels((shadowLeft + 1 + right) / 2, 20).toPoint();
            // Counts upwards from the pixel above the base line until the colour changes, so the
            // length is measured in the picture and not derived from the score.
            int length = 0;
            while (fromQColor(surface.picture().pixelColor(foot.x(), foot.y() - 1 - length)) ==
                   (set == CURRENT ? Blue : Red))
                ++length;
            QVERIFY2(length >= 3, qPrintable(where + QString(" is %1 px").arg(length)));
        } else {
            drawn.append({where, screenRect(21, tops[bar], 21 + std::max(h, hairX), bottoms[bar])});
            const QPoint start = surface.toPixels(21, (tops[bar] + bottoms[bar]) / 2).toPoint();
            int length = 0;
            while (fromQColor(surface.picture().pixelColor(start.x() + length, start.y())) ==
                   (set == CURRENT ? Blue : Red))
                ++length;
            QVERIFY2(length >= 3, qPrintable(where + QString(" is %1 px").arg(length)));
        }
    }
    if (graphType == 2) {
        // Lines are entered as boxes without height or width.
        drawn.append({"base line", screenRect(0, 20, 130, 20)});
    } else {
        drawn.append({"axis", screenRect(20, 120, 20, 22)});
        drawn.append({"axis", screenRect(20, 22, 120, 22)});
    }

    const QRectF window(0, -180, 130, 180);
    // Starting j at i + 1 compares each pair of numbers once and no number with itself.
    for (int i = 0; i < numbers.size(); ++i) {
        const Box &n = numbers[i];
        QVERIFY2(window.contains(n.rect), qPrintable(n.text + " leaves the window"));
        for (int j = i + 1; j < numbers.size(); ++j) {
            QVERIFY2(!n.rect.intersects(numbers[j].rect),
                     qPrintable(n.text + " overlaps " + numbers[j].text));
        }
        for (const Box &o : others)
            QVERIFY2(!n.rect.intersects(o.rect), qPrintable(n.text + " overlaps " + o.text));
        // A number inside its own bar, in white, is the horizontal graph's place for one
        // that would pass the right edge.
        const QRectF &own = drawn[i].rect;
        // In the horizontal graph drawn has one box for each bar, so index i is the number's own
        // bar. In the vertical graph the shadows lie between the bars, and the test for type 3
        // keeps that index from being used.
        const bool inside = graphType == 3 && n.rect.left() >= own.left() &&
                            std::abs(n.rect.right() - own.right()) < 1e-9 &&
                            std::abs(n.rect.top() - own.top()) < 1e-9;
        for (int d = 0; d < drawn.size(); ++d) {
            const Box &b = drawn[d];
            if (inside && d == i)
                continue;
            // QRectF::intersects returns false for a rectangle without width or height, so a line
            // is widened by a tiny amount first; otherwise a number could cross an axis unnoticed.
            const bool crosses = b.rect.width() == 0 || b.rect.height() == 0
                                     ? n.rect.intersects(b.rect.adjusted(-1e-9, -1e-9, 1e-9, 1e-9))
                                     : n.rect.intersects(b.rect);
            QVERIFY2(!crosses, qPrintable(n.text + " crosses " + b.text));
        }
    }

    // No shadow below the base line: its row is drawn over by the line itself.
    const int baseRow = int(std::lround(surface.toPixels(0, 20).y()));
    const QImage &picture = surface.picture();
    // Starts one row below the line and looks at the whole width, since a shadow of a very short
    // bar could hang down under any of the groups.
    for (int y = baseRow + 1; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            QVERIFY2(fromQColor(picture.pixelColor(x, y)) != Shadow,
                     qPrintable(QString("row %1").arg(y)));
    }
}

// The tips and the description give a score with separators for the thousands, and its ratio to
// the other set in three significant digits.
void TestResults::barsTellTheirScoresInWords_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");
    // The pointer at (x, y) and the tooltip there.
    QTest::addColumn<QList<QVariantList>>("tips");
    QTest::addColumn<QString>("description");

    const QString ref = "Standard 486DX 33 MHz";
    // 1,000,000 / 300 is shown as 3,330 and 300 / 1,000,000 as 0.000300. The second point lies on
    // the base line, where a bar of 0.03 units must still answer, and the last one in the gap
    // between two groups, where there is no tip.
    QTest::newRow("a million against the 486, vertical")
        << 2 << Scores{1000000, 240000, 13000} << Scores{300, 300, 300}
        << QList<QVariantList>{{15.5, 70,
                                "CPU\nThis computer (Current)\n1,000,000\n3,330 \u00d7 " + ref},
                               {26, 20, "CPU\n" + ref + "\n300\n0.000300 \u00d7 This computer"},
                               {106, 30,
                                "TOTAL\nThis computer (Current)\n417,666\n1,390 \u00d7 " + ref},
                               {35, 70, ""}}
        << "CPU, This computer (Current): 1,000,000, 3,330 \u00d7 " + ref + "\nCPU, " + ref +
               ": 300, 0.000300 \u00d7 This computer\nDISK, This computer (Current): 240,000, "
               "800 \u00d7 " +
               ref + "\nDISK, " + ref +
               ": 300, 0.00125 \u00d7 This computer\nVIDEO, This computer (Current): 13,000, "
               "43.3 \u00d7 " +
               ref + "\nVIDEO, " + ref +
               ": 300, 0.0231 \u00d7 This computer\nTOTAL, This computer (Current): 417,666, "
               "1,390 \u00d7 " +
               ref + "\nTOTAL, " + ref + ": 300, 0.000718 \u00d7 This computer";
    // The reference has no DISK score, so the current DISK bar has no ratio and the reference has
    // neither a DISK nor a TOTAL entry. The last point is in the row of that missing TOTAL bar and
    // gets no tip.
    QTest::newRow("no ratio without the other's score, horizontal")
        << 3 << Scores{300, 250, 250} << Scores{150, 0, 120}
        << QList<QVariantList>{{60, 92, "DISK\nThis computer (Current)\n250"},
                               {50, 58, "VIDEO\n" + ref + "\n120\n0.480 \u00d7 This computer"},
                               {40, 30, ""}}
        << "CPU, This computer (Current): 300, 2.00 \u00d7 " + ref + "\nCPU, " + ref +
               ": 150, 0.500 \u00d7 This computer\nDISK, This computer (Current): 250\nVIDEO, "
               "This computer (Current): 250, 2.08 \u00d7 " +
               ref + "\nVIDEO, " + ref +
               ": 120, 0.480 \u00d7 This computer\nTOTAL, This computer (Current): 266";
}

void TestResults::barsTellTheirScoresInWords()
{
    QFETCH(int, graphType);
    QFETCH(Scores, current);
    QFETCH(Scores, reference);
    QFETCH(QList<QVariantList>, tips);
    QFETCH(QString, description);

    Window w(graphType);
    w.setScores(current, reference);
    w.app.results().computerName[CURRENT] = "This computer";
    w.app.results().computerName[REFERENCE] = "Standard 486DX 33 MHz";
    showResults(w.app.context());

    const DrawingSurface &surface = w.app.surface();
    for (const QVariantList &tip : tips) {
        QCOMPARE(surface.tipAt(tip[0].toDouble(), tip[1].toDouble()), tip[2].toString());
    }
    // The pointer resting on the first bar shows its tip.
    const QPoint pixel = surface.toPixels(tips[0][0].toDouble(), tips[0][1].toDouble()).toPoint();
    // Sending the event directly avoids waiting for the pointer to rest, and still goes through
    // the surface's own event handling.
    QHelpEvent hover(QEvent::ToolTip, pixel, w.app.surface().mapToGlobal(pixel));
    QApplication::sendEvent(&w.app.surface(), &hover);
    QCOMPARE(QToolTip::text(), tips[0][2].toString());
    QCOMPARE(surface.accessibleName(), QString("Benchmark results"));
    // The same facts as the tips, one bar to a line, for users who cannot see the graph.
    QCOMPARE(surface.accessibleDescription(), description);
}

void TestResults::legend_data()
{
    QTest::addColumn<QString>("currentName");
    QTest::addColumn<QString>("referenceName");
    QTest::addColumn<QString>("currentText");
    QTest::addColumn<QString>("referenceText");

    // A set without a name is shown as "None", whether or not the other one has a name.
    QTest::newRow("no names") << ""
                              << ""
                              << "None"
                              << "None";
    // The text for the current set ends in three spaces. They are part of the printed text and so
    // of the comparison.
    QTest::newRow("both named") << "This computer"
                                << "486DX-33"
                                << "This computer (Current)   "
                                << "486DX-33 (Reference)";
    QTest::newRow("reference only") << ""
                                    << "Pentium 90"
                                    << "None"
                                    << "Pentium 90 (Reference)";
}

void TestResults::legend()
{
    QFETCH(QString, currentName);
    QFETCH(QString, referenceName);
    QFETCH(QString, currentText);
    QFETCH(QString, referenceText);

    // No scores are set, so the legend has to appear without any bar.
    Window w;
    w.app.results().computerName[CURRENT] = currentName;
    w.app.results().computerName[REFERENCE] = referenceName;
    showResults(w.app.context());

    // The names are in the other weight than the window's bold font.
    QCOMPARE(w.printed(currentText, 8, 161), QString("regular"));
    QCOMPARE(w.printed(referenceText, 8, 152), QString("regular"));
    QVERIFY(w.app.surface().bold());

    // The first two points lie in the colour keys left of the names, the next two on the black
    // beside and between them, and the last one outside, where the background must begin.
    QCOMPARE(w.at(4.5, 157), palette16(9));
    QCOMPARE(w.at(4.5, 147), palette16(12));
    QCOMPARE(w.at(1.5, 156), palette16(0));
    QCOMPARE(w.at(4.5, 152.5), palette16(0));
    QCOMPARE(w.at(0.5, 156), Background);
}

void TestResults::scalesAndGroupNames_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<QList<QVariantList>>("texts");

    // Only the zero carries the percent sign; the other marks are plain figures.
    const auto percent = [](int p) { return p == 0 ? QStringLiteral("0%") : QString::number(p); };
    const auto row = [](const QString &text, double x, double y) {
        return QVariantList{text, x, y};
    };
    const QStringList names{"CPU", "DISK", "VIDEO", "TOTAL"};

    QList<QVariantList> vertical;
    // Each mark stands at both sides of the graph, at 2 and at 121. Its text begins 1.5 units
    // above the line it names: mark 50 is at 70 and its text at 71.5. That makes 22 texts.
    for (int p = 100; p >= 0; p -= 10) {
        vertical << row(percent(p), 2, p + 21.5) << row(percent(p), 121, p + 21.5);
    }
    // The group names are printed twice, one unit apart, so both copies are expected; the vertical
    // graph has 30 texts without the legend.
    for (double y : {14, 15}) {
        for (int g = 0; g < 4; ++g)
            vertical << row(names[g], 15 + 30 * g, y);
    }
    QTest::newRow("vertical") << 2 << vertical;

    QList<QVariantList> horizontal;
    for (int p = 0; p <= 100; p += 10)
        horizontal << row(percent(p), p + 21.5, 22);
    // TOTAL starts one unit further left than the other names. The heights follow the unevenly
    // spaced rows of the horizontal bars.
    const double nameX[4] = {2, 2, 2, 1};
    const double nameY[4] = {114, 95, 70, 40};
    for (int pass = 0; pass < 2; ++pass) {
        for (int g = 0; g < 4; ++g)
            horizontal << row(names[g], nameX[g], nameY[g] + pass);
    }
    QTest::newRow("horizontal") << 3 << horizontal;
}

void TestResults::scalesAndGroupNames()
{
    QFETCH(int, graphType);
    QFETCH(QList<QVariantList>, texts);

    Window w(graphType);
    showResults(w.app.context());

    // The two legend texts and no bar numbers besides these.
    QCOMPARE(w.app.surface().printedTexts().size(), texts.size() + 2);
    // Since the number of texts was checked first, finding each expected one here also means that
    // there are no others.
    for (const QVariantList &t : texts) {
        const QString text = t[0].toString();
        const QByteArray where = QStringLiteral("%1 at %2, %3")
                                     .arg(text)
                                     .arg(t[1].toDouble())
                                     .arg(t[2].toDouble())
                                     .toUtf8();
        // Everything but TOTAL is in the window's bold font.
        QVERIFY2(w.printed(text, t[1].toDouble(), t[2].toDouble()) ==
                     (text == "TOTAL" ? "regular" : "bold"),
                 where);
    }
}

void TestResults::relativeGraph_data()
{
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");
    // The multiples printed at CPU, DISK, VIDEO and OVERALL ("–" for none), the decades
    // marked, and the one line said instead of a graph.
    QTest::addColumn<Labels>("multiples");
    QTest::addColumn<Labels>("decades");
    QTest::addColumn<QString>("instead");
    QTest::addColumn<QString>("overallTip");

    const Scores modern{1500000, 240000, 13000};
    const QString ref = "Standard 486DX 33 MHz";
    // The ratios are 5000, 800 and 43.3, and the overall figure is their geometric mean, the cube
    // root of their product, 558. The axis ends at 10,000, the first power of ten that is not
    // below 5000.
    QTest::newRow("modern against the 486")
        << modern << Scores{300, 300, 300}
        << Labels{"5,000\u00d7", "800\u00d7", "43.3\u00d7", "558\u00d7"}
        << Labels{"1\u00d7", "10\u00d7", "100\u00d7", "1,000\u00d7", "10,000\u00d7"} << ""
        << "OVERALL\nGeometric mean of CPU, DISK, VIDEO\n558 \u00d7 " + ref;
    // Ratios on both sides of 1: the least, 0.217, takes the axis down to 0.1, and the largest,
    // 1.03, takes it up to 10.
    QTest::newRow("modern against a near machine")
        << modern << Scores{1450000, 250000, 60000}
        << Labels{"1.03\u00d7", "0.960\u00d7", "0.217\u00d7", "0.599\u00d7"}
        << Labels{"0.1\u00d7", "1\u00d7", "10\u00d7"} << ""
        << "OVERALL\nGeometric mean of CPU, DISK, VIDEO\n0.599 \u00d7 " + ref;
    // A test that one side lacks gets a dash and is left out of the mean, here the square root of
    // 1.034 * 0.217, which is 0.473.
    QTest::newRow("reference without disk")
        << modern << Scores{1450000, 0, 60000}
        << Labels{"1.03\u00d7", "\u2013", "0.217\u00d7", "0.473\u00d7"}
        << Labels{"0.1\u00d7", "1\u00d7", "10\u00d7"} << ""
        << "OVERALL\nGeometric mean of CPU, VIDEO\n0.473 \u00d7 " + ref;
    QTest::newRow("no reference") << modern << Scores{} << Labels() << Labels()
                                  << "No reference loaded: nothing to compare with"
                                  << "";
    // Both sets have a score, but for different tests, so there is no ratio to draw, and the
    // message differs from the one for a missing reference.
    QTest::newRow("no test in common") << Scores{1500000} << Scores{0, 300} << Labels() << Labels()
                                       << "No test in common with the reference"
                                       << "";
}

void TestResults::relativeGraph()
{
    QFETCH(Scores, current);
    QFETCH(Scores, reference);
    QFETCH(Labels, multiples);
    QFETCH(Labels, decades);
    QFETCH(QString, instead);
    QFETCH(QString, overallTip);

    Window w(4);
    w.setScores(current, reference);
    w.app.results().computerName[CURRENT] = "This computer";
    w.app.results().computerName[REFERENCE] = "Standard 486DX 33 MHz";
    showResults(w.app.context());

    const DrawingSurface &surface = w.app.surface();
    QStringList printed;
    for (const DrawingSurface::PrintedText &p : surface.printedTexts())
        printed << p.text;
    // The legend, then the graph.
    printed = printed.mid(2);
    // The message replaces the whole graph, so it is the single text after the legend and the
    // place of the CPU bar stays empty.
    if (!instead.isEmpty()) {
        QCOMPARE(printed, QStringList{instead});
        QCOMPARE(w.at(40, 111), Background);
        return;
    }
    // The texts are expected in the order they are drawn: the decades, the four multiples, then
    // the group names twice.
    QCOMPARE(printed.mid(0, decades.size()), decades);
    Labels drawn = printed.mid(decades.size(), 4);
    QCOMPARE(drawn, multiples);
    QCOMPARE(printed.mid(decades.size() + 4),
             (QStringList{"CPU", "DISK", "VIDEO", "OVERALL", "CPU", "DISK", "VIDEO", "OVERALL"}));

    // The bars from 1× to their multiple on the axis from x = 20 to 120, decade by decade.
    const double low = std::log10(decades.first().chopped(1).toDouble());
    const double high = std::log10(decades.last().remove(',').chopped(1).toDouble());
    // Equal steps on the axis are equal factors. With decades from 1 to 10,000 a multiple of 5000
    // has the logarithm 3.70 and ends at 20 + 100 * 3.70 / 4 = 112.5.
    const auto xOf = [&](double multiple) {
        return 20 + 100 * (std::log10(multiple) - low) / (high - low);
    };
    const double one = xOf(1);
    // The lower edges of the four rows; the probes lie one unit above them, and the red line is
    // checked at 101, in the gap between CPU and DISK.
    const double bottoms[4] = {106, 87, 62, 32};
    double logSum = 0;
    int common = 0;
    double middles[4] = {};
    for (int group = 0; group < 4; ++group) {
        const QByteArray where = groupOf(group * 2).toUtf8();
        const double y = bottoms[group] + 1;
        if (multiples[group] == "\u2013") {
            // A bar could start in either direction from 1, so both sides must be empty.
            QVERIFY2(w.at(one + 2, y) == Background && w.at(one - 2, y) == Background, where);
            continue;
        }
        // This value is used for OVERALL alone, once the three passes before it have added up the
        // logarithms. For the other groups it is replaced just below.
        double multiple = std::exp(logSum / common);
        if (group < 3) {
            multiple = current[group] / reference[group];
            logSum += std::log(multiple);
            ++common;
        }
        const double end = xOf(multiple);
        // A multiple under 1 gives a bar that runs to the left, so the direction that leaves the
        // bar depends on its sign. The same offset, reversed, checks that nothing is drawn beyond
        // the 1 line.
        const double outward = end > one ? 0.6 : -0.6;
        middles[group] = (one + end) / 2;
        QVERIFY2(w.at((one + end) / 2, y) == Blue, where);
        QVERIFY2(w.at(end + outward, y) == Background, where);
        QVERIFY2(w.at(one - outward, y) == Background, where);
    }
    QCOMPARE(w.at(one + 0.05, 101), Red);
    QCOMPARE(surface.tipAt(middles[3], 37), overallTip);
    // The fourth line of a bar's tip, after group, computer and score, is the ratio; it must show
    // the same figure as the printed multiple.
    QCOMPARE(surface.tipAt(middles[0], 111).section('\n', 3),
             multiples[0].chopped(1) + " \u00d7 Standard 486DX 33 MHz");
    // Builds the expected last line from the tip: "OVERALL, geometric mean of CPU, DISK, VIDEO:
    // 558", then the rest of the ratio, on one line instead of three.
    QVERIFY(surface.accessibleDescription().endsWith(
        "\n" + QString(overallTip).replace("\nGeometric", ", geometric").replace('\n', ": ")));
}

void TestResults::relativeGraphTextsStayClear_data()
{
    QTest::addColumn<QSize>("size"); // empty: the start-up size
    QTest::addColumn<Scores>("current");
    QTest::addColumn<Scores>("reference");
    QTest::addColumn<Labels>("decades"); // the decade labels expected, empty: not checked

    const Scores modern{1500000, 240000, 13000};
    // The thirteen labels from a millionth to a million. They are demanded in the large window
    // alone; at the start-up size some may be left out, and the even spacing is checked instead.
    const Labels wideAll{"0.000001\u00d7", "0.00001\u00d7", "0.0001\u00d7", "0.001\u00d7",
                         "0.01\u00d7",     "0.1\u00d7",     "1\u00d7",      "10\u00d7",
                         "100\u00d7",      "1,000\u00d7",   "10,000\u00d7", "100,000\u00d7",
                         "1,000,000\u00d7"};
    for (const QSize &size : {QSize(), QSize(1920, 1080)}) {
        const bool large = !size.isEmpty();
        const char *at = large ? "1920x1080" : "start-up size";
        QTest::addRow("%s, 486 reference", at)
            << size << modern << Scores{300, 300, 300}
            << Labels{"1\u00d7", "10\u00d7", "100\u00d7", "1,000\u00d7", "10,000\u00d7"};
        QTest::addRow("%s, near machine", at) << size << modern << Scores{1450000, 250000, 60000}
                                              << Labels{"0.1\u00d7", "1\u00d7", "10\u00d7"};
        QTest::addRow("%s, reference without disk", at)
            << size << modern << Scores{1450000, 0, 60000} << Labels();
        // From a millionth to a million: thirteen decades.
        QTest::addRow("%s, 0.000001 to 1,000,000", at)
            << size << Scores{3e14, 300, 3e8} << Scores{3e8, 3e8, 3e8}
            << (large ? wideAll : Labels());
        // Two of the ratios are below 1: 0.967 and 0.00125, with 4.6 on the other side. The axis
        // therefore runs from 0.001 to 10 and most of it lies left of the red line.
        QTest::addRow("%s, reference faster", at)
            << size << Scores{1450000, 300, 60000} << modern
            << Labels{"0.001\u00d7", "0.01\u00d7", "0.1\u00d7", "1\u00d7", "10\u00d7"};
    }
}

// The multiples, dashes, decade marks and legend cross neither one another, nor the red
// line, nor the edge; the decade labels are every one that has room, or else every second,
// third, ... counted from 1×, and 1× always; each multiple stands at its bar's end.
void TestResults::relativeGraphTextsStayClear()
{
    QFETCH(QSize, size);
    QFETCH(Scores, current);
    QFETCH(Scores, reference);
    QFETCH(Labels, decades);

    FakePlatform fake;
    FakeApp app(fake);
    app.state().graphType = 4;
    if (!size.isEmpty())
        app.resize(size);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    // The static form, as this test has no Window: it needs the program's own size in half of its
    // rows.
    Window::setScores(app.results(), current, reference);
    app.results().computerName[CURRENT] = "This computer";
    app.results().computerName[REFERENCE] = "Standard 486DX 33 MHz";
    showResults(app.context());

    const DrawingSurface &surface = app.surface();
    const QList<DrawingSurface::PrintedText> &printed = surface.printedTexts();
    // The group names, drawn twice for their shadow, come last.
    const QList<DrawingSurface::PrintedText> texts = printed.mid(0, printed.size() - 8);
    const QRectF window(0, -180, 130, 180);
    // The axis runs from 20 to 120 over the decades of the multiples, 1 among them.
    double least = 1;
    double largest = 1;
    double logSum = 0;
    int common = 0;
    for (int group = 0; group < 3; ++group) {
        // The same limit as for the bars: a score of 2 or less is no result, and its ratio must
        // not stretch the axis.
        if (current[group] > 2 && reference[group] > 2) {
            const double multiple = current[group] / reference[group];
            least = std::min(least, multiple);
            largest = std::max(largest, multiple);
            logSum += std::log10(multiple);
            ++common;
        }
    }
    const double low = std::floor(std::log10(least));
    // At least one decade wide, even when each ratio is exactly 1; without that the positions
    // would be divided by zero.
    const double high = std::max(low + 1, std::ceil(std::log10(largest)));
    const double pixel = 130.0 / surface.width();
    // Where the red line stands. With decades from 0.1 to 10, low is -1 and high is 1, which puts
    // it at 20 + 100 * 1 / 2 = 70.
    const double one = 20 + 100 * -low / (high - low);
    QList<QRectF> rects;
    Labels labels;
    for (const DrawingSurface::PrintedText &p : texts) {
        const QRectF rect(p.x, -p.y, surface.textWidth(p.text, p.bold), surface.textHeight());
        QVERIFY2(window.contains(rect), qPrintable(p.text + " leaves the window"));
        // The legend's two lines stand nine units apart and may touch at small sizes.
        for (int i = rects.size() < 2 ? 2 : 0; i < rects.size(); ++i)
            QVERIFY2(!rect.intersects(rects[i]), qPrintable(p.text + " overlaps " + texts[i].text));
        // Below the legend nothing comes within a pixel of the red line.
        if (p.y < 140)
            QVERIFY2(rect.right() + pixel < one || rect.left() - pixel > one,
                     qPrintable(p.text + " touches the red line"));
        // The decade labels are recognised by their height, 22, which no other text of this graph
        // uses.
        if (p.y == 22)
            labels << p.text;
        rects << rect;
    }
    // Two legend lines, four multiples or dashes and at least three decade labels.
    QVERIFY(texts.size() >= 2 + 4 + 3);

    QVERIFY2(labels.contains("1\u00d7"), qPrintable(labels.join(' ')));
    if (!decades.isEmpty())
        QCOMPARE(labels, decades);
    // Left out evenly: the labelled decades step alike from 1×.
    QList<int> labelled;
    for (const QString &label : labels)
        labelled << int(std::lround(std::log10(QString(label).remove(',').chopped(1).toDouble())));
    // The distance between the first two labels is the step that the rest must keep. A single
    // label leaves nothing to measure and counts as a step of 1.
    const int step = labelled.size() > 1 ? labelled[1] - labelled[0] : 1;
    for (qsizetype i = 0; i < labelled.size(); ++i) {
        // Counting starts at 1, whose exponent is 0, so each labelled exponent must be a multiple
        // of the step.
        QVERIFY2(labelled[i] % step == 0, qPrintable(labels.join(' ')));
        if (i > 0)
            QCOMPARE(labelled[i] - labelled[i - 1], step);
    }
    // One more step at either end would leave the axis, so no label that fits the pattern is
    // missing at the ends.
    QVERIFY(labelled.first() - step < low && labelled.last() + step > high);

    // Each multiple at its own bar's end, in its row: the bars' tops are 116, 97, 72, 42.
    const double tops[4] = {116, 97, 72, 42};
    for (int group = 0; group < 4; ++group) {
        // The sum was taken with base 10 logarithms, so the mean comes back as a power of 10.
        const double multiple =
            group == 3 ? std::pow(10.0, logSum / common) : current[group] / reference[group];
        if (group < 3 && (current[group] <= 2 || reference[group] <= 2))
            continue;
        const double end = 20 + 100 * (std::log10(multiple) - low) / (high - low);
        const QString text = ratioText(multiple) + "\u00d7";
        // Searches by text and row together, since two bars could show the same multiple.
        const auto found =
            std::find_if(texts.begin(), texts.end(), [&](const DrawingSurface::PrintedText &p) {
                return p.text == text && p.y == tops[group];
            });
        QVERIFY2(found != texts.end(), qPrintable(text + " is not in its bar's row"));
        const double left = found->x;
        const double right = left + surface.textWidth(text, found->bold);
        // The number may stand outside its bar or next to the 1 line, on either side, so the
        // smallest of the four distances between its edges and the bar's two ends is what counts.
        const double nearest = std::min({std::abs(left - end), std::abs(right - end),
                                         std::abs(left - one), std::abs(right - one)});
        // A bar is at least three pixels long; the number keeps two pixels from its end.
        QVERIFY2(nearest < 6 * pixel, qPrintable(text + " stands away from its bar"));
        // The axis starts at 20, and the space to its left belongs to the group names.
        QVERIFY2(left >= 20, qPrintable(text + " stands among the names"));
    }
}

void TestResults::relativeGraphSavedAsBitmapIsTheScreen()
{
    Window w(4);
    // The screen is grabbed below, so the window has to be exposed and laid out before anything is
    // drawn.
    QVERIFY(QTest::qWaitForWindowExposed(&w.app));
    w.setScores({1500000, 240000, 13000}, {300, 300, 300});
    showResults(w.app.context());
    w.app.choose("MNU_File_BMP");

    const QImage saved =
        QImage(w.fake.hostPath("C:\\TKWBENCH.BMP"), "BMP").convertToFormat(QImage::Format_RGB32);
    // Both pictures are brought to the same format, because QImage treats pictures of different
    // formats as unequal even when they look alike.
    const QImage screen = w.app.surface().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(saved.size(), screen.size());
    QVERIFY(saved == screen);
    // Two blank pictures would also be equal; this point lies in the long CPU bar and shows that
    // there is a graph in them.
    QCOMPARE(w.app.surface().pointColour(60, 111), Blue);
}

void TestResults::otherGraphTypesDrawLegendOnly_data()
{
    // Values on both sides of the graph types 2 to 4, the next one above them included.
    QTest::addColumn<int>("graphType");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
}

void TestResults::otherGraphTypesDrawLegendOnly()
{
    QFETCH(int, graphType);

    Window w(graphType);
    w.setScores({300, 250, 250}, {300, 250, 250});
    showResults(w.app.context());

    const QList<DrawingSurface::PrintedText> &printed = w.app.surface().printedTexts();
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed[0].text, QString("None"));
    QCOMPARE(printed[1].text, QString("None"));
    // One point from the vertical CPU bar and one from the horizontal CPU bar; neither may be
    // drawn.
    QCOMPARE(w.at(15.5, 60), Background);
    QCOMPARE(w.at(60, 116), Background);
    // The scores are still normalised and the results still count as shown, although there is no
    // graph.
    QCOMPARE(w.app.results().total[CURRENT], 266.0);
    QCOMPARE(w.app.state().resultsOnScreen, 1);
}

void TestResults::showResultsSetsTheWindowUp()
{
    Window w;
    // Replaces the colour set by Window with a negative one, which showing must turn into 0.
    w.app.state().screenColour = -1;
    QCOMPARE(w.app.startupPictureHidden, 0);

    showResults(w.app.context());

    QVERIFY(w.app.startupPictureHidden > 0);
    QCOMPARE(w.app.state().screenColour, qint64(0));
    QCOMPARE(w.app.surface().backColour(), palette16(0));
    QCOMPARE(w.at(65, 170), palette16(0));
    QCOMPARE(w.app.state().resultsOnScreen, 1);
    // Switched on a single time and off again by the end.
    QCOMPARE(w.fake.dialogs.hourglassOnCount, 1);
    QVERIFY(!w.fake.dialogs.hourglass);
    QCOMPARE(w.app.surface().scaleLeft(), 0.0);
    QCOMPARE(w.app.surface().scaleTop(), 180.0);
    QCOMPARE(w.app.surface().scaleWidth(), 130.0);
    // The negative height is what makes y grow upwards: the top edge is 180 and the bottom edge 0.
    QCOMPARE(w.app.surface().scaleHeight(), -180.0);
}

void TestResults::eachShowStartsFromAnErasedWindow()
{
    Window w;
    w.setScores({300, 250, 250}, {});
    w.app.results().computerName[CURRENT] = "First";
    showResults(w.app.context());
    // Confirms that the bar was there, so that its absence after the second call means something.
    QCOMPARE(w.at(15.5, 60), Blue);

    // Clears scores, name and colour together. The second call must paint over the old bar in the
    // new colour and must not keep the old legend text.
    w.setScores({}, {});
    w.app.results().computerName[CURRENT].clear();
    w.app.state().screenColour = palette16(7);
    showResults(w.app.context());

    QCOMPARE(w.at(15.5, 60), palette16(7));
    QCOMPARE(w.app.surface().printedTexts().first().text, QString("None"));
    QVERIFY(w.app.startupPictureHidden > 0);
}

void TestResults::hiddenWindowDrawsAtItsCurrentSize()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.state().graphType = 2;
    // A hidden widget takes its new size without a resize event.
    app.surface().resize(520, 360);
    // A single score fills the graph to its full height, so the point at 60 lies in the middle of
    // the CPU bar.
    app.results().cpu[CURRENT] = 300;
    showResults(app.context());

    // The picture must take the new size when drawing starts, as no event has announced it.
    QCOMPARE(app.surface().picture().size(), QSize(520, 360));
    QCOMPARE(app.surface().pointColour(15.5, 60), Blue);
}

void TestResults::boxesReachingFarOutsideAreFilled()
{
    Window w;
    DrawingSurface &surface = w.app.surface();
    surface.setBackColour(Background);
    surface.setScale(0, 180, 130, 0);
    // At about ten pixels to a unit, 3e8 units are some 3e9 pixels, more than a 32-bit integer
    // holds. The part inside the window must be filled up to its edge, in this direction and in
    // the other.
    surface.fillBox(10, 20, 3e8, 30, Red);
    surface.fillBox(-3e8, 40, 20, 50, Blue);
    // A corner that is not a number gives no box at all, so this place keeps the background.
    surface.fillBox(50, 60, std::nan(""), 70, Blue);

    QCOMPARE(w.at(11, 25), Red);
    QCOMPARE(w.at(129, 25), Red);
    QCOMPARE(w.at(1, 45), Blue);
    QCOMPARE(w.at(19, 45), Blue);
    QCOMPARE(w.at(60, 65), Background);
}

void TestResults::keptTextLayoutsDrawTheSamePixels_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<QSize>("size"); // empty: the size the program starts at
    QTest::addColumn<Scores>("reference");
    const Scores reference{1000, 1000, 1000};
    // Without a DISK score the relative graph prints a dash, a text that the other rows do not
    // have.
    const Scores noDisk{1000, 0, 1000};
    const QSize startUp;
    const QSize large(1920, 1080);
    QTest::newRow("vertical, start-up size") << 2 << startUp << reference;
    QTest::newRow("vertical, 1920x1080") << 2 << large << reference;
    QTest::newRow("horizontal, start-up size") << 3 << startUp << reference;
    QTest::newRow("horizontal, 1920x1080") << 3 << large << reference;
    QTest::newRow("relative, start-up size") << 4 << startUp << reference;
    QTest::newRow("relative, 1920x1080") << 4 << large << reference;
    QTest::newRow("relative, a dash, 1920x1080") << 4 << large << noDisk;
    // Covers the single message line that replaces the relative graph.
    QTest::newRow("relative, nothing to compare") << 4 << large << Scores{};
}

void TestResults::keptTextLayoutsDrawTheSamePixels()
{
    QFETCH(int, graphType);
    QFETCH(QSize, size);
    QFETCH(Scores, reference);
    TestRun<> run;
    run.start();
    if (!size.isEmpty())
        run.app.resize(size);
    run.app.show();
    run.app.state().graphType = graphType;
    run.app.results().computerName[CURRENT] = "This computer";
    run.app.results().computerName[REFERENCE] = "486DX-33";
    DrawingSurface &surface = run.app.surface();
    // Makes sure that the window accepted the size; otherwise the large rows would quietly repeat
    // the small ones.
    if (!size.isEmpty())
        QCOMPARE(surface.window()->size(), size);
    const auto draw = [&](bool keptLayouts) {
        // The scores are set anew for each drawing, because showing changes them: the missing DISK
        // score would come back as 2. The scale is cleared for the same reason, so the drawings
        // differ in nothing but the kept layouts.
        Window::setScores(run.app.results(), {1234567, 45678, 98765}, reference);
        run.app.results().graphScale = 0;
        surface.setKeepsTextLayouts(keptLayouts);
        showResults(run.app.context());
        // A copy of its own, so that the next drawing cannot change the picture it is compared
        // with.
        return surface.picture().copy();
    };
    // Drawn first with nothing kept, as the picture that both later drawings must match to the
    // pixel.
    const QImage shapedEachTime = draw(false);
    // Twice: the second drawing comes from the layouts the first one kept.
    QCOMPARE(draw(true), shapedEachTime);
    QCOMPARE(draw(true), shapedEachTime);
    // The legend alone has two texts, so more than that shows that texts of the graph took part in
    // the comparison.
    QVERIFY(surface.printedTexts().size() > 2);
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
