#include "benchtests.h"
#include "common/testclasses.h"

#include "bench/repeatedscore.h"
#include "bench/testruns.h"
#include "core/runwarnings.h"
#include "output/fileform.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"

#include <QFile>
#include <QTest>

#include <cmath>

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
    void repeatedScoreIsAMeasuredRun_data();
    void repeatedScoreIsAMeasuredRun();
    void autoRepeatStopsOnceSettled_data();
    void autoRepeatStopsOnceSettled();
    void warningRules_data();
    void warningRules();
    void warningsJoinTheBarsTooltipAndDescription();
};

void TestTrust::repeatedScoreIsAMeasuredRun_data()
{
    QTest::addColumn<Scores>("runs");
    QTest::addColumn<qint64>("score");
    QTest::addColumn<double>("spread");

    QTest::newRow("one run") << Scores{1234} << qint64(1234) << 0.0;
    QTest::newRow("three runs") << Scores{1100, 900, 1000} << qint64(1000) << 10.0;
    // Middle means 301, 481.5 and 301.5: none of them a run, so the lower middle counts.
    QTest::newRow("two video runs, odd mean") << Scores{304, 298} << qint64(298) << 1.0067;
    QTest::newRow("four runs, mean with a half")
        << Scores{500, 463, 400, 500} << qint64(463) << 11.3931;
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
    QVERIFY(runs.contains(medianScore(runs)));
    QVERIFY2(std::abs(spreadPercent(runs) - spread) < 0.001,
             qPrintable(QString::number(spreadPercent(runs))));
}

void TestTrust::autoRepeatStopsOnceSettled_data()
{
    QTest::addColumn<Scores>("generated"); // repeated from the start when used up
    QTest::addColumn<int>("failAt");       // the run that fails, 0 for none
    QTest::addColumn<int>("runs");
    QTest::addColumn<RepeatEnd>("end");

    QTest::newRow("steady: three runs") << Scores{1000} << 0 << 3 << RepeatEnd::Settled;
    // Spreads 10 % after three runs, 5 % after four, 0 % after five.
    QTest::newRow("settles at five")
        << Scores{1000, 1100, 900, 1000, 1000, 5000} << 0 << 5 << RepeatEnd::Settled;
    QTest::newRow("3 % is settled") << Scores{1000, 1030, 970} << 0 << 3 << RepeatEnd::Settled;
    QTest::newRow("never settles") << Scores{1000, 1200} << 0 << 15 << RepeatEnd::Unsettled;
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
            score = generated.at(calls % generated.size());
            return ++calls != failAt;
        },
        measured);
    QCOMPARE(result, end);
    QCOMPARE(measured.size(), runs);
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
    const TestConditions calm{2.0, std::nullopt, 0, 1};

    QTest::newRow("quiet machine, CPU") << quiet << calm << int(CpuGroup) << QStringList();
    QTest::newRow("quiet machine, disk") << quiet << calm << int(DiskGroup) << QStringList();
    QTest::newRow("quiet machine, video") << quiet << calm << int(VideoGroup) << QStringList();
    QTest::newRow("nothing known")
        << RunConditions() << TestConditions() << int(VideoGroup) << QStringList();
    QTest::newRow("10 % is not busy")
        << quiet << TestConditions{10.0, std::nullopt, 0, 1} << int(CpuGroup) << QStringList();
    QTest::newRow("busy") << quiet << TestConditions{35.2, std::nullopt, 0, 1} << int(DiskGroup)
                          << QStringList{"Other programs used 35 % of a processor during this "
                                         "test: compare with care"};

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
    QTest::newRow("tmpfs drive, CPU test") << tmpfs << calm << int(CpuGroup) << QStringList();
    RunConditions zram = quiet;
    zram.drive = {"ext4", "/dev/zram0", true};
    QTest::newRow("zram drive")
        << zram << calm << int(DiskGroup)
        << QStringList{"The disk test ran on /dev/zram0, which is memory, not a drive: compare "
                       "with care"};

    RunConditions offscreen = quiet;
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
        << quiet << TestConditions{2.0, false, 7.25, 15} << int(CpuGroup)
        << QStringList{"The score did not settle: its spread was 7.3 % after 15 runs, more than "
                       "3 %: compare with care"};
    QTest::newRow("settled") << quiet << TestConditions{2.0, true, 1.5, 4} << int(CpuGroup)
                             << QStringList();

    RunConditions everything = powersave;
    everything.powerSource = "battery";
    QTest::newRow("busy on battery in powersave")
        << everything << TestConditions{50.0, std::nullopt, 0, 1} << int(CpuGroup)
        << QStringList{
               "Other programs used 50 % of a processor during this test: compare with care",
               "The processor ran in its power-saving governor \"powersave\": compare with care",
               "The computer ran on battery: compare with care"};
}

void TestTrust::warningRules()
{
    QFETCH(RunConditions, run);
    QFETCH(TestConditions, test);
    QFETCH(int, group);
    QFETCH(QStringList, warnings);

    QCOMPARE(testWarnings(TestGroup(group), run, test), warnings);
}

void TestTrust::warningsJoinTheBarsTooltipAndDescription()
{
    Bench bench;
    bench.fake.system.conditions.drive = {"tmpfs", "tmpfs", true};
    // The other processes use 70 % of one of the two processors.
    bench.fake.system.cpuStep = {200, 170, 100, 2};
    bench.app.state().graphType = 2;
    runTestSelection(bench.app.context(), 0);

    const BenchResults &results = bench.app.results();
    const QString busy =
        "Other programs used 70 % of a processor during this test: compare with care";
    const QString memory =
        "The disk test ran on tmpfs, which is memory, not a drive: compare with care";
    QCOMPARE(results.currentWarnings[CpuGroup], QStringList{busy});
    QCOMPARE(results.currentWarnings[DiskGroup], (QStringList{busy, memory}));
    QCOMPARE(results.currentWarnings[VideoGroup], QStringList{busy});

    DrawingSurface &surface = bench.app.context().windows.resultsSurface();
    const QString description = surface.accessibleDescription();
    QVERIFY2(description.contains("CPU: " + busy), qPrintable(description));
    QVERIFY2(description.contains("DISK: " + memory), qPrintable(description));
    QVERIFY(description.startsWith(resultsDescription(results)));

    // The bars of the current set: each tip ends with its warnings, one a line; TOTAL
    // carries every test's once.
    QCOMPARE(surface.tipAt(45, 21),
             barTip(results, DiskGroup, CURRENT) + '\n' + busy + '\n' + memory);
    QCOMPARE(surface.tipAt(15, 21), barTip(results, CpuGroup, CURRENT) + '\n' + busy);
    QCOMPARE(surface.tipAt(105, 21),
             barTip(results, TotalGroup, CURRENT) + '\n' + busy + '\n' + memory);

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
