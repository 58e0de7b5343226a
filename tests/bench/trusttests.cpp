/*
 * Checks how repeated runs become one score and which warnings go with it, from the rules alone up
 * to the text a user sees. All tests but the last are table-driven: a _data slot lists rows and
 * its partner compares the result for each. The warning rules are first fed hand-made conditions,
 * then conditions worked out from two written /proc trees. The last test runs the benchmark on a
 * fake system and follows the same warnings into the stored results, the tooltips and the
 * accessible description, so a change to a warning's wording must be made in several places here.
 */
#include "benchtests.h"
#include "common/testclasses.h"

#include "bench/repeatedscore.h"
#include "bench/testruns.h"
#include "core/runwarnings.h"
#include "output/fileform.h"
#include "platform/system/runconditions.h"
#include "platform/testing/fakesystemsource.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"
#include "results/showresults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numeric>

// The test tables carry these types as columns, and QFETCH gets them back through the meta-type
// system.
Q_DECLARE_METATYPE(RepeatEnd)
Q_DECLARE_METATYPE(RunConditions)
Q_DECLARE_METATYPE(TestConditions)

using Scores = QList<qint64>;

// Whether a score can be trusted: repeated and settled scores, the warning rules and how
// they reach the bars' tooltips and the description.
class TestTrust : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: it calls the slot ending in _data first, then runs the plain
    // one once for each row. Renaming only one of a pair breaks the link, and QFETCH then finds no
    // data.
    void repeatedScoreIsAMeasuredRun_data();
    void repeatedScoreIsAMeasuredRun();
    void autoRepeatStopsOnceSettled_data();
    void autoRepeatStopsOnceSettled();
    void warningRules_data();
    void warningRules();
    void busyAndStealRulesFromProcStat_data();
    void busyAndStealRulesFromProcStat();
    void warningsJoinTheBarsTooltipAndDescription();
};

void TestTrust::repeatedScoreIsAMeasuredRun_data()
{
    // The expected spreads fit the distance between the quartiles, interpolated linearly between
    // the sorted runs, as a percentage of the score. For 900, 1000, 1100 the quartiles are 950 and
    // 1050, so 100 / 1000 gives 10 %.
    QTest::addColumn<Scores>("runs");
    QTest::addColumn<qint64>("score");
    QTest::addColumn<double>("spread");

    QTest::newRow("one run") << Scores{1234} << qint64(1234) << 0.0;
    QTest::newRow("three runs") << Scores{1100, 900, 1000} << qint64(1000) << 10.0;
    // Middle means 301, 481.5 and 301.5: none of them a run, so the lower middle counts.
    QTest::newRow("two video runs, odd mean") << Scores{304, 298} << qint64(298) << 1.0067;
    // Sorted, the runs are 400, 463, 500, 500. The quartiles are 447.25 and 500, and 52.75 / 463
    // gives 11.3931 %. The divisor is the chosen run 463, not the middle mean 481.5.
    QTest::newRow("four runs, mean with a half")
        << Scores{500, 463, 400, 500} << qint64(463) << 11.3931;
    // The outliers 100 and 900 move the spread but not the score: the quartiles are 250.75 and
    // 451.5, and 200.75 / 301 gives 66.6944 %.
    QTest::newRow("four runs, odd middle mean")
        << Scores{900, 301, 100, 302} << qint64(301) << 66.6944;
    QTest::newRow("five equal runs") << Scores{7, 7, 7, 7, 7} << qint64(7) << 0.0;
}

void TestTrust::repeatedScoreIsAMeasuredRun()
{
    QFETCH(Scores, runs);
    QFETCH(qint64, score);
    QFETCH(double, spread);

    QCOMPARE(medianScore(runs), score);
    // Guards the rule itself and not just the number: a score must be one of the runs, so an
    // average is wrong even if it comes close.
    QVERIFY(runs.contains(medianScore(runs)));
    // The table holds the spreads rounded to four decimals, so an exact comparison would fail. On
    // failure the message shows the spread that was worked out.
    QVERIFY2(std::abs(spreadPercent(runs) - spread) < 0.001,
             qPrintable(QString::number(spreadPercent(runs))));
}

void TestTrust::autoRepeatStopsOnceSettled_data()
{
    QTest::addColumn<Scores>("generated"); // repeated from the start when used up
    QTest::addColumn<int>("failAt");       // the run that fails, 0 for none
    QTest::addColumn<int>("runs");
    QTest::addColumn<RepeatEnd>("end");

    // Equal runs have no spread from the start, so this row pins the minimum of three runs before
    // a score may count as settled.
    QTest::newRow("steady: three runs") << Scores{1000} << 0 << 3 << RepeatEnd::Settled;
    // Spreads 10 % after three runs, 5 % after four, 0 % after five.
    QTest::newRow("settles at five")
        << Scores{1000, 1100, 900, 1000, 1000, 5000} << 0 << 5 << RepeatEnd::Settled;
    // The limit is inclusive: the quartiles of 970, 1000, 1030 are 985 and 1015, and 30 / 1000 is
    // exactly 3 %.
    QTest::newRow("3 % is settled") << Scores{1000, 1030, 970} << 0 << 3 << RepeatEnd::Settled;
    // Alternating scores keep the quartiles far apart. After 15 runs, eight of 1000 and seven of
    // 1200, the spread is still 20 %, and the repeating gives up there.
    QTest::newRow("never settles") << Scores{1000, 1200} << 0 << 15 << RepeatEnd::Unsettled;
    // The failed second run sets a score too, but only the first may be kept.
    QTest::newRow("second run fails") << Scores{1000} << 2 << 1 << RepeatEnd::Failed;
}

void TestTrust::autoRepeatStopsOnceSettled()
{
    QFETCH(Scores, generated);
    QFETCH(int, failAt);
    QFETCH(int, runs);
    QFETCH(RepeatEnd, end);

    int calls = 0;
    Scores measured;
    const RepeatEnd result = repeatUntilSettled(
        [&](qint64 &score) {
            // The index is taken before the counter goes up, so the first call reads element 0
            // while failAt counts calls from 1. With failAt 0 the comparison never matches and
            // every run succeeds.
            score = generated.at(calls % generated.size());
            return ++calls != failAt;
        },
        measured);
    QCOMPARE(result, end);
    QCOMPARE(measured.size(), runs);
    // Fifteen copies make even a list of one score long enough for the longest row, 15 runs;
    // first() must not be asked for more elements than there are. Raising the run limit means
    // adding copies.
    QCOMPARE(measured, (generated + generated + generated + generated + generated + generated +
                        generated + generated + generated + generated + generated + generated +
                        generated + generated + generated)
                           .first(runs));
}

void TestTrust::warningRules_data()
{
    QTest::addColumn<RunConditions>("run");
    QTest::addColumn<TestConditions>("test");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("warnings");

    const FakeSystemSource quietSource;
    const RunConditions quiet = quietSource.conditions;
    // The base for the rows below: others use 2 % of one processor, there is no verdict on
    // settling, and one run was made on two processors. Each row changes only what it tests, so an
    // unexpected warning points at that change.
    const TestConditions calm{2.0, std::nullopt, 0, 1, 2, 0.0};

    QTest::newRow("quiet machine, CPU") << quiet << calm << int(CpuGroup) << QStringList();
    QTest::newRow("quiet machine, disk") << quiet << calm << int(DiskGroup) << QStringList();
    QTest::newRow("quiet machine, video") << quiet << calm << int(VideoGroup) << QStringList();
    // Conditions that could not be read must not lead to a warning, even for the video test with
    // its extra display rules.
    QTest::newRow("nothing known")
        << RunConditions() << TestConditions() << int(VideoGroup) << QStringList();
    QTest::newRow("a processor left free is not busy")
        << quiet << TestConditions{100.0, std::nullopt, 0, 1, 2, 0.0} << int(CpuGroup)
        << QStringList();
    QTest::newRow("busy") << quiet << TestConditions{135.2, std::nullopt, 0, 1, 2, 0.0}
                          << int(DiskGroup)
                          << QStringList{"Other programs kept every processor busy (1.4 of 2) "
                                         "during this test: compare with care"};

    RunConditions powersave = quiet;
    powersave.governor = "powersave";
    QTest::newRow("powersave")
        << powersave << calm << int(VideoGroup)
        << QStringList{
               "The processor ran in its power-saving governor \"powersave\": compare with care"};

    RunConditions battery = quiet;
    battery.powerSource = "battery";
    QTest::newRow("battery") << battery << calm << int(CpuGroup)
                             << QStringList{"The computer ran on battery: compare with care"};

    RunConditions tmpfs = quiet;
    tmpfs.drive = {"tmpfs", "tmpfs", true};
    QTest::newRow("tmpfs drive, disk test")
        << tmpfs << calm << int(DiskGroup)
        << QStringList{
               "The disk test ran on tmpfs, which is memory, not a drive: compare with care"};
    // The same drive gives no warning here, because the kind of drive matters only to the disk
    // test.
    QTest::newRow("tmpfs drive, CPU test") << tmpfs << calm << int(CpuGroup) << QStringList();
    RunConditions zram = quiet;
    // The file system is an ordinary one, so the device name has to give the memory drive away;
    // the warning then names the device and not ext4.
    zram.drive = {"ext4", "/dev/zram0", true};
    QTest::newRow("zram drive")
        << zram << calm << int(DiskGroup)
        << QStringList{"The disk test ran on /dev/zram0, which is memory, not a drive: compare "
                       "with care"};

    RunConditions offscreen = quiet;
    // The display server is cleared as well, so the platform name alone must bring the warning.
    offscreen.displayPlatform = "offscreen";
    offscreen.displayServer.reset();
    QTest::newRow("offscreen, video test")
        << offscreen << calm << int(VideoGroup)
        << QStringList{"The video test drew on the offscreen platform (memory drawing, not the "
                       "graphics path): compare with care"};
    QTest::newRow("offscreen, disk test") << offscreen << calm << int(DiskGroup) << QStringList();
    RunConditions xvfb = quiet;
    xvfb.displayServer = "Xvfb";
    QTest::newRow("Xvfb") << xvfb << calm << int(VideoGroup)
                          << QStringList{"The video test drew on a virtual X server (Xvfb), not "
                                         "the graphics path: compare with care"};

    QTest::newRow("unsettled")
        << quiet << TestConditions{2.0, false, 7.25, 15, 2, 0.0} << int(CpuGroup)
        << QStringList{"The score did not settle: its spread was 7.3 % after 15 runs, more than "
                       "3 %: compare with care"};
    QTest::newRow("settled") << quiet << TestConditions{2.0, true, 1.5, 4, 2, 0.0} << int(CpuGroup)
                             << QStringList();

    // Starts from the powersave copy, so three rules apply at once. The lists are compared in
    // order, which fixes the sequence: busy, governor, battery.
    RunConditions everything = powersave;
    everything.powerSource = "battery";
    QTest::newRow("busy on battery in powersave")
        << everything << TestConditions{150.0, std::nullopt, 0, 1, 2, 0.0} << int(CpuGroup)
        << QStringList{
               "Other programs kept every processor busy (1.5 of 2) during this test: compare "
               "with care",
               "The processor ran in its power-saving governor \"powersave\": compare with care",
               "The computer ran on battery: compare with care"};
}

void TestTrust::warningRules()
{
    QFETCH(RunConditions, run);
    QFETCH(TestConditions, test);
    QFETCH(int, group);
    QFETCH(QStringList, warnings);

    // An exact comparison: a missing, extra, reworded or reordered warning fails the row.
    QCOMPARE(testWarnings(TestGroup(group), run, test), warnings);
}

namespace {
// A /proc tree whose stat has n processors that spent these ticks in all: user time
// (the busy ones), idle time and stolen time (in the steal field only when reported), and
// whose self/stat gives this process own ticks.
void writeProcTree(const QString &root, int n, qint64 busy, qint64 idle, qint64 steal, qint64 own,
                   bool stealReported)
{
    // Creates proc and proc/self in one go, since opening a QFile for writing does not create
    // missing directories.
    QDir().mkpath(root + "/proc/self");
    QFile stat(root + "/proc/stat");
    QVERIFY(stat.open(QIODevice::WriteOnly));
    // One line of /proc/stat: user, nice, system, idle, iowait, irq and softirq. The totals are
    // divided by scale, 1 for the sum line and n for each processor, with fractions of a tick cut
    // off.
    const auto line = [&](const QByteArray &name, qint64 scale) {
        QByteArray text = name + ' ' + QByteArray::number(busy / scale) + " 0 0 " +
                          QByteArray::number(idle / scale) + " 0 0 0";
        // Steal is the eighth figure. Leaving it out, rather than writing 0, is what lets the
        // reader tell "not reported" from "nothing stolen".
        if (stealReported)
            text += ' ' + QByteArray::number(steal / scale) + " 0 0";
        return text + '\n';
    };
    stat.write(line("cpu ", 1));
    for (int i = 0; i < n; ++i)
        stat.write(line("cpu" + QByteArray::number(i), n));
    QFile self(root + "/proc/self/stat");
    QVERIFY(self.open(QIODevice::WriteOnly));
    // The own ticks go into utime, the 14th field; stime and the children's times stay 0. Moving a
    // figure would make the reader pick up the wrong one.
    self.write("77 (tkwbench) R 1 77 77 0 -1 0 0 0 0 0 " + QByteArray::number(own) +
               " 0 0 0 20 0 1 0 0 0 0\n");
}
} // namespace

void TestTrust::busyAndStealRulesFromProcStat_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<double>("others"); // processors' worth of other programs' demand
    QTest::addColumn<double>("steal");  // % of the time; negative: not reported
    QTest::addColumn<QStringList>("warnings");

    const QString care = ": compare with care";
    const auto busy = [&](const char *share, int n) {
        return QStringList{
            QString("Other programs kept every processor busy (%1 of %2) during this test")
                .arg(share)
                .arg(n) +
            care};
    };
    // Others demanding N or 2N processors share them with the test: each busy process,
    // the test's included, gets N / (N + 1) or N / (2N + 1) of a processor.
    QTest::newRow("N=1, half a processor") << 1 << 0.5 << 0.0 << busy("0.5", 1);
    // The rows place the limit at N - 1 processors, the point where one is left for the test:
    // exactly N - 1 gives no warning, anything above it does.
    QTest::newRow("N=1, N-1") << 1 << 0.0 << 0.0 << QStringList();
    QTest::newRow("N=1, N") << 1 << 1.0 << 0.0 << busy("0.5", 1);
    // Three processes share one processor, so the two others get 2/3 of it, printed as 0.7.
    QTest::newRow("N=1, 2N") << 1 << 2.0 << 0.0 << busy("0.7", 1);
    QTest::newRow("N=4, half a processor") << 4 << 0.5 << 0.0 << QStringList();
    QTest::newRow("N=4, N-1") << 4 << 3.0 << 0.0 << QStringList();
    QTest::newRow("N=4, N") << 4 << 4.0 << 0.0 << busy("3.2", 4);
    QTest::newRow("N=4, 2N") << 4 << 8.0 << 0.0 << busy("3.6", 4);
    QTest::newRow("N=15, half a processor") << 15 << 0.5 << 0.0 << QStringList();
    QTest::newRow("N=15, N-1") << 15 << 14.0 << 0.0 << QStringList();
    // The closest case to the limit: 16 processes get 15/16 of a processor each, so the others
    // hold 14.0625, just above 14.
    QTest::newRow("N=15, N") << 15 << 15.0 << 0.0 << busy("14.1", 15);
    QTest::newRow("N=15, 2N") << 15 << 30.0 << 0.0 << busy("14.5", 15);
    QTest::newRow("steal 1 %") << 4 << 0.5 << 1.0 << QStringList();
    QTest::newRow("steal 5 %")
        << 4 << 0.5 << 5.0
        << QStringList{"The hypervisor took 5.0 % of this machine's processor time during this "
                       "test" +
                       care};
    QTest::newRow("steal not reported") << 4 << 0.5 << -1.0 << QStringList();
    // The time the hypervisor took is no other program's: it has a warning of its own.
    QTest::newRow("N=15, 2N, steal 5 %")
        << 15 << 30.0 << 5.0
        << QStringList{"The hypervisor took 5.0 % of this machine's processor time during this "
                       "test" +
                       care};
}

// Two readings of /proc/stat and /proc/self/stat, a second of 1000 ticks a processor apart.
void TestTrust::busyAndStealRulesFromProcStat()
{
    QFETCH(int, processors);
    QFETCH(double, others);
    QFETCH(double, steal);
    QFETCH(QStringList, warnings);

    const double n = processors;
    const double ticks = 1000 * n;
    // A negative steal means "not reported" and counts as no stolen time.
    const double stolen = std::max(0.0, steal) / 100 * ticks;
    // The processors the hypervisor leaves are shared out fairly: the test and each other
    // busy process want one, a last part of one wants that part; what one leaves, the
    // others share.
    QList<double> wants{1};
    for (double left = others; left > 0; left -= 1)
        wants << std::min(1.0, left);
    QList<double> gets(wants.size(), 0);
    double free = n - stolen / 1000;
    // Each round offers every process an equal share of what is free, and what a satisfied one
    // leaves goes into the next round. With wants of 1, 1 and 0.2 on one processor, the first
    // round gives 0.333, 0.333 and 0.2, the second 0.0667 more to the first two, ending at 0.4,
    // 0.4 and 0.2. The 1e-9 margins keep rounding residue from causing further rounds.
    for (qsizetype open = wants.size(); open > 0 && free > 1e-9;) {
        const double share = free / open;
        open = 0;
        for (qsizetype i = 0; i < wants.size(); ++i) {
            const double more = std::min(share, wants[i] - gets[i]);
            gets[i] += more;
            free -= more;
            open += gets[i] < wants[i] - 1e-9;
        }
    }
    const double own = gets[0];
    const double otherBusy = std::accumulate(gets.begin() + 1, gets.end(), 0.0);
    QTemporaryDir dir;
    // Both readings count from a machine that has run a while.
    const qint64 ran = 6000 * processors;
    writeProcTree(dir.path() + "/before", processors, ran, ran, ran / 100, 500, steal >= 0);
    // Busy, idle and stolen ticks together grow by exactly 1000 a processor, idle taking the rest.
    // With four processors and half a processor of others, busy grows by 1500 and idle by 2500.
    writeProcTree(dir.path() + "/after", processors, ran + std::llround((own + otherBusy) * 1000),
                  ran + std::llround(ticks - (own + otherBusy) * 1000 - stolen),
                  ran / 100 + std::llround(stolen), 500 + std::llround(own * 1000), steal >= 0);
    // The later reading comes first: only the growth between the two counts, not the large
    // starting values.
    const CpuTimes used = ConditionReader(dir.path() + "/after").cpuTimes() -
                          ConditionReader(dir.path() + "/before").cpuTimes();
    QCOMPARE(used.processors, processors);
    const TestConditions test = watchedConditions(used);
    // A steal of 0 must still arrive as a known value; only the missing field leaves it empty.
    QCOMPARE(test.stealPercent.has_value(), steal >= 0);
    QCOMPARE(testWarnings(CpuGroup, FakeSystemSource().conditions, test), warnings);
}

void TestTrust::warningsJoinTheBarsTooltipAndDescription()
{
    Bench bench;
    bench.fake.system.conditions.drive = {"tmpfs", "tmpfs", true};
    // The other processes use 1.3 of the two processors, leaving the test 0.7 of one.
    bench.fake.system.cpuStep = {200, 190, 60, 2, 0, true};
    bench.app.state().graphType = 2;
    runTestSelection(bench.app.context(), 0);

    // A reference to the live results, so the changes made further down show through it too.
    const BenchResults &results = bench.app.results();
    const QString busy =
        "Other programs kept every processor busy (1.3 of 2) during this test: compare with care";
    const QString memory =
        "The disk test ran on tmpfs, which is memory, not a drive: compare with care";
    QCOMPARE(results.currentWarnings[CpuGroup], QStringList{busy});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(results.currentWarnings[DiskGroup], (QStringList{busy, memory}));
    QCOMPARE(results.currentWarnings[VideoGroup], QStringList{busy});

    DrawingSurface &surface = bench.app.context().windows.resultsSurface();
    const QString description = surface.accessibleDescription();
    QVERIFY2(description.contains("CPU: " + busy), qPrintable(description));
    QVERIFY2(description.contains("DISK: " + memory), qPrintable(description));
    QVERIFY(description.startsWith(resultsDescription(results)));

    // The bars of the current set: each tip ends with its warnings, one a line; TOTAL
    // carries every test's once, with the tests it is for.
    QCOMPARE(surface.tipAt(45, 21),
             barTip(results, DiskGroup, CURRENT) + '\n' + busy + '\n' + memory);
    QCOMPARE(surface.tipAt(15, 21), barTip(results, CpuGroup, CURRENT) + '\n' + busy);
    QCOMPARE(surface.tipAt(105, 21), barTip(results, TotalGroup, CURRENT) +
                                         "\nCPU, DISK, VIDEO: " + busy + "\nDISK: " + memory);

    // The relative graph's OVERALL bar stands for the tests both sets have: without a
    // reference disk score, CPU and VIDEO.
    BenchResults &shown = bench.app.results();
    shown.cpu[REFERENCE] = 300;
    shown.video[REFERENCE] = 300;
    shown.computerName[REFERENCE] = "Ref";
    bench.app.state().graphType = 4;
    // The reference scores and the graph type were set directly, so the graph has to be drawn
    // again before its tips are read.
    showResults(bench.app.context());
    QString overall;
    // The bar is searched for along its row in quarter steps instead of relying on a fixed place.
    // If it is not found, the text stays empty and the comparison below fails.
    for (double x = 20; x <= 120 && overall.isEmpty(); x += 0.25) {
        if (surface.tipAt(x, 37).startsWith("OVERALL"))
            overall = surface.tipAt(x, 37);
    }
    // The tmpfs warning must be absent, as it belongs to the disk test, which this bar leaves out.
    QCOMPARE(overall, overallTip(shown) + "\nCPU, VIDEO: " + busy);

    // A benchmark file loaded as the current set brings no run's warnings.
    QFile reference(TKW_TEST_DATA "/../../data/REF486.TKW");
    QVERIFY(reference.open(QIODevice::ReadOnly));
    bench.fake.writeHostFile("C:\\TKW\\OLD.TKW", reference.readAll());
    bench.app.fileForm().setWindowTitle("Load");
    QVERIFY(loadBenchmarkFile(bench.app.context(), "OLD.TKW"));
    for (const QStringList &warnings : results.currentWarnings)
        QVERIFY(warnings.isEmpty());
}

TKW_TEST_CLASS(TestTrust)

#include "trusttests.moc"
