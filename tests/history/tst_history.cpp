/*
 * Tests how benchmark runs are kept, judged against earlier runs, listed, charted, loaded,
 * imported and compared. runOn() and fullRun() build runs with known values, which go into a
 * SqlHistoryStore in a temporary folder or into a FakeHistoryStore in memory. The tests then read
 * them back through the store, the program's windows or the scripted commands. A store is set in
 * the fake platform before the FakeApp is built, and must outlive it. For crashes and concurrent
 * writers the executable starts itself again as a child, which main() sends to recordingChild() in
 * place of the tests.
 */
#include "app/commandline.h"
#include "app/comparerun.h"
#include "app/historyrun.h"
#include "app/scriptedrun.h"
#include "common/fakeapp.h"
#include "history/historymodel.h"
#include "history/keeping.h"
#include "history/keptload.h"
#include "history/keptrunoutput.h"
#include "history/runhistory.h"
#include "history/verdict.h"
#include "platform/charts/chartlibrary.h"
#include "platform/charts/qttrendchart.h"
#include "platform/history/sqlhistorystore.h"
#include "platform/testing/fakehistorystore.h"
#include "platform/testing/fakeplatform.h"
#include "records/benchmarkfile.h"
#include "records/computerform.h"
#include "results/showresults.h"

#include <QChart>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QScatterSeries>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
// A run of this machine (the fake's identity) at a day of January 2027.
KeptRun runOn(int day, qint64 cpu, const QString &fileSystem = QStringLiteral("ext4"),
              const QString &display = QStringLiteral("offscreen"))
{
    // The defaults ext4 and offscreen are the pair that baselineIsThisMachinesDriveAndDisplay()
    // sets in the fake's conditions; a run made with another file system or display falls outside
    // that baseline.
    KeptRun run;
    run.time = QDateTime(QDate(2027, 1, day), QTime(10, 30, 5));
    run.source = QStringLiteral("run");
    run.program = QStringLiteral("TKW-Windows-Benchmark");
    run.version = QStringLiteral("3.0");
    run.scoreVersion = QStringLiteral("1");
    run.host = QStringLiteral("testhost");
    run.machineId = QStringLiteral("0123456789abcdef0123456789abcdef");
    run.cpuModel = QStringLiteral("Intel 486DX-33");
    run.logicalCores = 1;
    run.memoryTotal = 8 << 20;
    run.kernel = QStringLiteral("linux 6.1.0");
    run.distribution = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    run.qtVersion = QStringLiteral("6.4.2");
    run.displayPlatform = display;
    run.videoDriver = QStringLiteral("vga");
    run.driveLetter = QStringLiteral("C:");
    run.driveHostPath = QStringLiteral("/tmp/c");
    run.driveFileSystem = fileSystem;
    run.repeat = QStringLiteral("1");
    KeptTest test;
    test.test = QStringLiteral("cpu");
    // With a single score, the list, the median and the count have to agree: {cpu}, cpu and 1.
    test.runs = {cpu};
    test.median = cpu;
    test.count = 1;
    run.tests << test;
    run.conditions = QStringLiteral("{\"loadAverage\":0.05}");
    run.computerName = QStringLiteral("This computer");
    // Fields 2 to 14 give 13 entries, so field n stands at index n - 2. Field 7 is empty, at index
    // 5, which makes every comparison of the information cover an empty line that must not be
    // dropped or shift the others.
    for (int field = 2; field <= 14; ++field)
        run.information << (field == 7 ? QString() : QStringLiteral("field %1").arg(field));
    run.notes = QStringLiteral("This computer");
    return run;
}

// Everything: three tests, repeats, warnings, a total, nulls where they may be.
KeptRun fullRun()
{
    // Starts from the run of the 3rd and replaces its tests, so machine, drive and information are
    // those of runOn().
    KeptRun run = runOn(3, 2210000);
    run.tests.clear();
    run.repeat = QStringLiteral("auto");
    // The entries are filled by position, so the order of the members of KeptTest matters here.
    // CPU has a value in each member, DISK has no warnings, and VIDEO leaves both optional members
    // without a value; together they cover set and unset members in one run.
    run.tests << KeptTest{QStringLiteral("cpu"),
                          {2200000, 2210000, 2230000},
                          2210000,
                          1.1,
                          3,
                          true,
                          {QStringLiteral("Other programs used 12 % of a processor")},
                          QStringLiteral("lower"),
                          3200000,
                          10}
              << KeptTest{QStringLiteral("disk"),  {900, 950}, 900, 5.5, 2, false, {},
                          QStringLiteral("usual"), 910,        7}
              << KeptTest{
                     QStringLiteral("video"),   {4100}, 4100, std::nullopt, 1, std::nullopt, {},
                     QStringLiteral("unknown"), 0,      3};
    // Integer division: 2215000 / 3 gives 738333, and the rest is dropped.
    run.total = (2210000 + 900 + 4100) / 3;
    run.driveMemoryBacked = false;
    run.computerName = QStringLiteral("Lab 486, \"blue\"");
    // The first line repeats computerName. benchmarkFileBytes() is handed the notes but not the
    // name, so a benchmark file can give the name back only through this line.
    run.notes = QStringLiteral("Lab 486, \"blue\"\r\nUnder the desk");
    return run;
}

QStringList testsOfRuns(const QString &path)
{
    // Looks into the database with its own connection, not through the store under test. Each run
    // becomes "id:number of tests", so a whole fullRun() recorded first reads "1:3". A database
    // that cannot be opened gives an empty list.
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // The LEFT JOIN keeps a run without tests in the result, and COUNT(t.test) skips its
            // NULL, so such a run reads "2:0" and a half-written recording is visible.
            query.exec("SELECT r.id, COUNT(t.test) FROM runs r LEFT JOIN run_tests t ON "
                       "t.run_id = r.id GROUP BY r.id ORDER BY r.id");
            while (query.next())
                rows << query.value(0).toString() + ':' + query.value(1).toString();
            // The opposite case, tests whose run is not there. The join above starts from runs and
            // cannot show them, so they add a row of their own that makes a comparison fail.
            query.exec("SELECT COUNT(*) FROM run_tests WHERE run_id NOT IN (SELECT id FROM runs)");
            if (query.next() && query.value(0).toInt() > 0)
                rows << "orphan tests";
        }
    }
    // The braces above end the life of the query and the connection object first; Qt warns that a
    // connection is still in use if it is removed while one of them exists.
    QSqlDatabase::removeDatabase("inspect");
    return rows;
}

QString integrity(const QString &path)
{
    // Stays empty when the database cannot be opened or queried, so a comparison with "ok",
    // SQLite's answer for a sound database, fails in that case too.
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        if (query.exec("PRAGMA integrity_check") && query.next())
            result = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase("integrity");
    return result;
}

// The child of the killing and two-writer tests: records count runs of three tests, and
// at kill (a step of the recording) ends itself with SIGKILL.
int recordingChild(const QString &path, const QString &kill, int count)
{
    SqlHistoryStore store(path, path + ".ini");
    // The store calls this hook with the name of each step it reaches. SIGKILL cannot be caught,
    // so no destructor, rollback or flush of this process runs, and the database stays exactly as
    // it was at that step. An empty kill names no step, and the child then records all its runs.
    store.setStepHook([&](const char *step) {
        if (kill == QLatin1String(step))
            std::raise(SIGKILL);
    });
    for (int i = 0; i < count; ++i) {
        KeptRun run = fullRun();
        run.time = QDateTime::currentDateTime();
        QString error;
        // An id of 0 means that the run was not recorded. The reason goes to the standard error
        // and the exit code becomes 1, which is how twoWritersBothLand() learns what went wrong in
        // a child.
        if (store.record(run, error) == 0) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

QProcess *startChild(const QString &path, const QString &kill, int count)
{
    // Has no parent, so the caller owns it; the tests put it in a unique_ptr. The function returns
    // without waiting, which lets two children run at once. The kill argument is passed even when
    // it is empty, because main() recognises a child by its exact number of arguments.
    auto *child = new QProcess;
    child->start(QCoreApplication::applicationFilePath(),
                 {"--record-child", path, kill, QString::number(count)});
    return child;
}
} // namespace

// Each test makes its own stores, fakes and temporary folder, so the tests do not build on one
// another. The one thing set for the whole process is the maker of the trend chart, which the
// chart test puts back itself. A slot ending in _data supplies the rows of the test it is named
// after.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void verdictSaysWhetherAScoreIsUsual_data();
    void verdictSaysWhetherAScoreIsUsual();
    void baselineIsThisMachinesDriveAndDisplay_data();
    void baselineIsThisMachinesDriveAndDisplay();
    void keptRunReadsBackAsItWasKept();
    void keptRunLoadsAsTheSameBenchmarkFile_data();
    void keptRunLoadsAsTheSameBenchmarkFile();
    void killedRecordingLeavesNoPartialRun_data();
    void killedRecordingLeavesNoPartialRun();
    void twoWritersBothLand();
    void damagedHistoryIsMovedAside_data();
    void damagedHistoryIsMovedAside();
    void newerHistoryIsReadButNotWritten();
    void failureToRecordIsSaidOnceAndTheRunStands();
    void readingMakesNoHistory();
    void aRunOfTheMenuIsKeptWithItsVerdict();
    void continuousTestIsKeptOnceStopped();
    void keepChoiceTurnsRecordingOff();
    void windowListsSortsAndFilters();
    void windowLoadsDeletesAndExports();
    void trendChartHasAPointPerScoreHollowForWarnings();
    void withoutTheChartModuleTheListIsShown();
    void jsonOfAKeptRunHasTheRunsKeys();
    void historyCommandLine_data();
    void historyCommandLine();
    void scriptedRunIsKeptUnlessNoHistory();
    void scriptedRunSaysALowerScore();
    void importKeepsFilesAndRefusesBadOnes();
    void historyListsAsTextJsonAndCsv();
    void keptRunsCompareByTheirIds();
};

void TestHistory::verdictSaysWhetherAScoreIsUsual_data()
{
    QTest::addColumn<QList<qint64>>("baseline");
    QTest::addColumn<qint64>("score");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("text");

    // Sorted, the fifth and sixth values are both 2210000, which is the median the texts below
    // name. 1525000 is 31.0 % below it, 2650000 is 19.9 % above and shown as 20 %, and 2143000 is
    // 3.0 % below.
    const QList<qint64> ten{2200000, 2210000, 2205000, 2215000, 2190000,
                            2220000, 2210000, 2200000, 2230000, 2212000};
    // Four earlier runs are too few for a verdict, even for a score at a third of the usual one;
    // with five the same kind of list is judged.
    QTest::newRow("4 runs: unknown")
        << QList<qint64>{300, 301, 299, 300} << qint64(100) << "unknown"
        << "";
    QTest::newRow("5 runs, within")
        << QList<qint64>{300, 301, 299, 300, 302} << qint64(303) << "usual"
        << "";
    // The median of the five is 300, and 100 less than that is 33.3 %, rounded to 33.
    QTest::newRow("5 runs, far below")
        << QList<qint64>{300, 301, 299, 300, 302} << qint64(200) << "lower"
        << "33 % below this machine's usual 300 (5 runs)";
    QTest::newRow("10 runs, 31 % below") << ten << qint64(1525000) << "lower"
                                         << "31 % below this machine's usual 2,210,000 (10 runs)";
    QTest::newRow("10 runs, higher") << ten << qint64(2650000) << "higher"
                                     << "20 % above this machine's usual 2,210,000 (10 runs)";
    // Outside the fences of a tight history, but within 5 % of its middle.
    QTest::newRow("tight history, 3 % below") << ten << qint64(2143000) << "usual"
                                              << "";
    // A history that scatters by half: 30 % is within twice its spread.
    QTest::newRow("spread-wide history")
        << QList<qint64>{1000, 1500, 2000, 2500, 3000, 1200, 2800, 1800, 2200, 1600} << qint64(1260)
        << "usual"
        << "";
    // The first ten entries count, so the newest run has to come first in the list. Their median
    // is 300, and 900 is 200 % above it. With all thirteen the median would be 301 and the text
    // would say 199 %.
    QTest::newRow("only the last 10 count")
        << QList<qint64>{300, 301, 299, 300, 302, 300, 301, 299, 300, 302, 900, 900, 900}
        << qint64(900) << "higher"
        << "200 % above this machine's usual 300 (10 runs)";
}

void TestHistory::verdictSaysWhetherAScoreIsUsual()
{
    QFETCH(QList<qint64>, baseline);
    QFETCH(qint64, score);
    QFETCH(QString, verdict);
    QFETCH(QString, text);
    const Verdict judged = usualVerdict(score, baseline);
    QCOMPARE(verdictName(judged.kind), verdict);
    // The text is filled in for "lower" and "higher" only; a usual or unknown score gives an empty
    // one.
    QCOMPARE(departureText(judged), text);
    // The count stops at ten: thirteen earlier runs give 10, while four give 4 even though the
    // verdict is unknown.
    QCOMPARE(judged.baselineCount, int(qMin(baseline.size(), qsizetype(10))));
}

void TestHistory::baselineIsThisMachinesDriveAndDisplay_data()
{
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("same drive and display") << "ext4"
                                            << "offscreen"
                                            << "lower";
    QTest::newRow("another drive file system") << "tmpfs"
                                               << "offscreen"
                                               << "unknown";
    QTest::newRow("another display platform") << "ext4"
                                              << "xcb"
                                              << "unknown";
}

void TestHistory::baselineIsThisMachinesDriveAndDisplay()
{
    QFETCH(QString, fileSystem);
    QFETCH(QString, display);
    QFETCH(QString, verdict);
    QTemporaryDir dir;
    SqlHistoryStore store(dir.filePath("TKWHIST.DB"), dir.filePath("TKWHIST.INI"));
    QString error;
    // Six runs are enough for a verdict, so "unknown" in the other two rows can only come from the
    // drive or the display not matching.
    for (int day = 1; day <= 6; ++day)
        QVERIFY(store.record(runOn(day, 3000 + day, fileSystem, display), error) > 0);
    // Runs of another machine and an imported file never count.
    KeptRun other = runOn(7, 100);
    // Differs from this machine's runs in the machine alone, as drive and display are the
    // defaults. If these six counted, the last ten runs would have a median of 100 and the score
    // of 1500 would be judged higher, not lower.
    other.machineId = "another";
    for (int i = 0; i < 6; ++i)
        QVERIFY(store.record(other, error) > 0);

    FakePlatform fake;
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    fake.system.conditions.displayPlatform = "offscreen";
    fake.system.conditions.drive.fileSystemType = "ext4";
    // The score of 1500 is about half of the median 3003.5 of the runs 3001 to 3006. With the last
    // argument false the run is judged but gets no id, as the last check shows.
    const KeepOutcome outcome = keepRun(app.context(), fake.system.conditions,
                                        {{CpuGroup, {1500}, {}, {}, {}}}, "1", false);
    QCOMPARE(verdictName(outcome.verdicts.first().second.kind), verdict);
    // The results carry a text for the screen only where the score departs from the usual; the two
    // unknown rows must leave it empty.
    QCOMPARE(app.results().currentDeparture[CpuGroup].isEmpty(), verdict != "lower");
    QCOMPARE(outcome.id, qint64(0));
}

void TestHistory::keptRunReadsBackAsItWasKept()
{
    QTemporaryDir dir;
    SqlHistoryStore store(dir.filePath("TKWHIST.DB"), dir.filePath("TKWHIST.INI"));
    QString error;
    const KeptRun run = fullRun();
    const qint64 id = store.record(run, error);
    QVERIFY2(id > 0, qPrintable(error));
    KeptRun expected = run;
    // The id and the uid come from the store, so they are copied into the expected run; everything
    // else has to come back unchanged for the comparison of the whole run.
    expected.id = id;
    const std::optional<KeptRun> back = store.run(id, error);
    QVERIFY(back);
    // A run kept the first time is given its name, the same in every history it goes to.
    QVERIFY(!back->uid.isEmpty());
    expected.uid = back->uid;
    // Two QDateTime values are equal when they mean the same moment, whatever their offsets. The
    // offset is therefore compared by itself, or a time that came back in UTC would pass.
    QCOMPARE(back->time.offsetFromUtc(), run.time.offsetFromUtc());
    QVERIFY(*back == expected);
    // The list's summary has the scores but not the details.
    const QList<KeptRun> listed = store.runs(false, error);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().tests.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const KeptTest &shown = listed.first().tests.at(i);
        const KeptTest &kept = expected.tests.at(i);
        QCOMPARE(shown.test, kept.test);
        QCOMPARE(shown.median, kept.median);
        QCOMPARE(shown.count, kept.count);
        QCOMPARE(shown.warnings, kept.warnings);
    }
    QCOMPARE(listed.first().machineId, expected.machineId);
    QCOMPARE(listed.first().total, expected.total);
    // The false given to runs() asks for the summary. A caller that needs the information has to
    // fetch the run by its id or ask for the details.
    QVERIFY(listed.first().information.isEmpty());
    QCOMPARE(store.schemaVersion(), SqlHistoryStore::SchemaVersion);

    // A machine that reports nothing: its texts are empty, not missing.
    KeptRun bare;
    bare.time = run.time;
    bare.tests << KeptTest{};
    const qint64 bareId = store.record(bare, error);
    QVERIFY2(bareId > 0, qPrintable(error));
    bare.id = bareId;
    const std::optional<KeptRun> bareBack = store.run(bareId, error);
    QVERIFY(bareBack);
    bare.uid = bareBack->uid;
    // An empty optional is unequal to a plain value, so this also fails when nothing was read.
    QVERIFY(bareBack == bare);
}

void TestHistory::keptRunLoadsAsTheSameBenchmarkFile_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("current") << int(CURRENT);
    QTest::newRow("reference") << int(REFERENCE);
}

// A kept run and a benchmark file of the same scores, information and notes load alike:
// scores, name, form fields, notes and flags.
void TestHistory::keptRunLoadsAsTheSameBenchmarkFile()
{
    QFETCH(int, set);
    const ResultSet target = ResultSet(set);
    // Both ways of loading use this one store, but each call of the lambda below builds its own
    // platform and program, so flags set by the first load cannot hide a fault in the second.
    FakeHistoryStore store;
    QString error;
    const qint64 id = store.record(fullRun(), error);

    const auto loaded = [&](bool fromHistory) {
        // Declared before the program, so it is destroyed after it; the program refers to this
        // platform until its end.
        auto fake = std::make_unique<FakePlatform>();
        fake->platform().history = &store;
        auto app = std::make_unique<FakeApp>(*fake);
        app->startUp();
        const KeptRun run = fullRun();
        // These are the medians of fullRun(), as a benchmark file is given one score for each
        // test.
        const double scores[3] = {2210000, 900, 4100};
        if (fromHistory) {
            loadKeptRun(app->context(), id, target);
        } else {
            fake->writeHostFile("C:\\TKW\\LAB.TKW", benchmarkFileBytes(scores, run.information,
                                                                       run.driveLetter, run.notes));
            // loadBenchmarkFile() is not told the target. The title of the file dialog is what
            // differs between the two rows, so it has to be set before the call.
            app->context().windows.fileDialog().setTitle(
                target == CURRENT ? "Load Benchmark file" : "Load Reference computer");
            loadBenchmarkFile(app->context(), "LAB.TKW");
            showResults(app->context());
        }
        const BenchResults &r = app->results();
        // The values are joined in one list of texts, so a failed comparison names the first index
        // that differs.
        QStringList seen{QString::number(r.cpu[target]),
                         QString::number(r.disk[target]),
                         QString::number(r.video[target]),
                         r.computerName[target],
                         app->state().computerNotes,
                         QString::number(app->state().currentFromFile),
                         QString::number(app->state().noteEntered),
                         QString::number(app->state().resultsOnScreen)};
        for (int field = 2; field <= 14; ++field)
            seen << app->computerForm(target).info(field);
        return seen;
    };
    const QStringList fromFile = loaded(false);
    QCOMPARE(loaded(true), fromFile);
    // Two loads that both did nothing would also be alike; the name at index 3 proves that
    // something was loaded.
    QCOMPARE(fromFile.at(3), QString("Lab 486, \"blue\""));
}

void TestHistory::killedRecordingLeavesNoPartialRun_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("runs");
    // The three steps before the commit must leave run 1 alone. "1:3" is the run recorded by this
    // process, with its three tests.
    QTest::newRow("before the transaction") << "begin" << QStringList{"1:3"};
    QTest::newRow("after the run's row") << "run" << QStringList{"1:3"};
    QTest::newRow("after the tests' rows") << "tests" << QStringList{"1:3"};
    // Once committed, the run has to survive the kill, with all its tests: the child's run is
    // number 2.
    QTest::newRow("after the commit") << "committed" << QStringList{"1:3", "2:3"};
}

void TestHistory::killedRecordingLeavesNoPartialRun()
{
    QFETCH(QString, step);
    QFETCH(QStringList, runs);
    QTemporaryDir dir;
    const QString path = dir.filePath("TKWHIST.DB");
    {
        // The braces close this store before the child opens the same database.
        SqlHistoryStore first(path, path + ".ini");
        QString error;
        QVERIFY(first.record(fullRun(), error) > 0);
    }
    std::unique_ptr<QProcess> child(startChild(path, step, 1));
    QVERIFY(child->waitForFinished(30000));
    // A child ended by a signal counts as crashed. A normal exit would mean that the named step
    // was not reached and the row tested nothing.
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    QCOMPARE(testsOfRuns(path), runs);
    QCOMPARE(integrity(path), QString("ok"));
    // And the history goes on.
    SqlHistoryStore after(path, path + ".ini");
    QString error;
    // The killed process must leave neither a lock nor a broken journal that stops the next
    // recording.
    QVERIFY2(after.record(fullRun(), error) > 0, qPrintable(error));
}

void TestHistory::twoWritersBothLand()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TKWHIST.DB");
    // Both start on no history: both make it, and neither loses a run.
    std::unique_ptr<QProcess> one(startChild(path, "", 25));
    // The empty step means that neither child kills itself; each records 25 runs while the other
    // is writing.
    std::unique_ptr<QProcess> two(startChild(path, "", 25));
    QVERIFY(one->waitForFinished(60000));
    QVERIFY(two->waitForFinished(60000));
    QVERIFY2(one->exitCode() == 0, one->readAllStandardError().constData());
    QVERIFY2(two->exitCode() == 0, two->readAllStandardError().constData());
    const QStringList runs = testsOfRuns(path);
    QCOMPARE(runs.size(), 50);
    // Each of the 50 rows has to end in three tests. A recording that mixed with the other
    // writer's would change a count or add the row "orphan tests", which would make 51.
    QCOMPARE(runs.filter(":3").size(), 50);
    QCOMPARE(integrity(path), QString("ok"));
}

void TestHistory::damagedHistoryIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no database") << "garbage";
    QTest::newRow("a database of another program") << "foreign";
}

void TestHistory::damagedHistoryIsMovedAside()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("TKWHIST.DB");
    if (kind == "garbage") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Has no SQLite header, so it cannot be opened as a database at all.
        file.write(QByteArray(8192, 'x'));
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // A valid database that lacks the tables of the history, so opening it works and only
            // a look at its contents can tell that it is not ours.
            QSqlQuery(db).exec("CREATE TABLE photos (name TEXT)");
            QSqlQuery(db).exec("INSERT INTO photos VALUES ('cat')");
        }
        QSqlDatabase::removeDatabase("foreign");
    }
    // Read before the store touches the path, to prove below that moving the damaged file aside
    // leaves its bytes as they were.
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    SqlHistoryStore store(path, path + ".ini");
    QString error;
    QVERIFY2(store.record(fullRun(), error) > 0, qPrintable(error));
    const QString notice = store.takeNotice();
    QVERIFY2(notice.contains("moved aside as TKWHIST.DB.corrupt-"), qPrintable(notice));
    // The notice is handed out once: taking it clears it, so the user is not told twice.
    QVERIFY(store.takeNotice().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({"TKWHIST.DB.corrupt-*"});
    QCOMPARE(aside.size(), 1);
    // A full match of the name: eight digits for the day, six for the time, and nothing after
    // them, as in TKWHIST.DB.corrupt-20270103-103005.
    QVERIFY(QRegularExpression("^TKWHIST\\.DB\\.corrupt-\\d{8}-\\d{6}$")
                .match(aside.first())
                .hasMatch());
    QFile moved(dir.filePath(aside.first()));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), before);
    // A new history stands in the old place and starts at id 1, with the run whose recording found
    // the damage.
    QCOMPARE(testsOfRuns(path), QStringList{"1:3"});
}

void TestHistory::newerHistoryIsReadButNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TKWHIST.DB");
    {
        SqlHistoryStore older(path, path + ".ini");
        QString error;
        QVERIFY(older.record(fullRun(), error) > 0);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery(db).exec("UPDATE tkw_schema SET version = 99");
        // Brings changes still waiting in a write-ahead log into the database file itself.
        // Otherwise a later checkpoint could change the file, and the digests would differ
        // although nothing was recorded.
        QSqlQuery(db).exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QSqlDatabase::removeDatabase("newer");
    const auto digest = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = digest();

    SqlHistoryStore store(path, path + ".ini");
    QString error;
    // Reading still works with a version above our own, and leaves a notice to say so.
    QCOMPARE(store.runs(true, error).size(), 1);
    QVERIFY(store.takeNotice().contains("newer version"));
    // Writing is refused: record() gives 0 with a reason, remove() gives false, and the digest at
    // the end shows that not a byte of the file has changed.
    QCOMPARE(store.record(fullRun(), error), qint64(0));
    QVERIFY(error.contains("newer version"));
    QVERIFY(!store.remove({1}, error));
    QCOMPARE(store.schemaVersion(), 99);
    QCOMPARE(digest(), before);
}

// A history that cannot be made (its folder is a file here, which root cannot write
// either): the run is shown and said once, not twice.
void TestHistory::failureToRecordIsSaidOnceAndTheRunStands()
{
    QTemporaryDir dir;
    // Occupies the name "folder" with a file, so no folder of that name can be made for the
    // database.
    QFile blocker(dir.filePath("folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SqlHistoryStore store(dir.filePath("folder/TKWHIST.DB"), dir.filePath("TKWHIST.INI"));
    FakePlatform fake;
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Benchselectie(2)");
    // The second run fails in the same way; it is there to show that the message does not come
    // again.
    app.choose("MNU_Benchselectie(2)");
    QVERIFY(app.results().cpu[CURRENT] > 2);
    QCOMPARE(app.state().resultsOnScreen, 1);
    // Counts the one message by its beginning, so other boxes do not disturb the test.
    int said = 0;
    for (const FakeDialogService::Box &box : fake.dialogs.boxes)
        said += box.text.startsWith("The run could not be kept in the run history") ? 1 : 0;
    QCOMPARE(said, 1);
}

void TestHistory::readingMakesNoHistory()
{
    QTemporaryDir dir;
    SqlHistoryStore store(dir.filePath("TKWHIST.DB"), dir.filePath("TKWHIST.INI"));
    QString error;
    QVERIFY(store.runs(false, error).isEmpty());
    QVERIFY(store.recentMedians("m", "cpu", "ext4", "xcb", 10, error).isEmpty());
    QVERIFY(!store.run(1, error));
    // No history yet is an ordinary state and not a failure: the reads give nothing and leave the
    // error empty.
    QVERIFY(error.isEmpty());
    // Nor does start-up, which does not even read the keep choice.
    FakePlatform fake;
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    // Covers the INI file as well as the database, since the folder must hold no files at all.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(store.schemaVersion(), 0);
}

void TestHistory::aRunOfTheMenuIsKeptWithItsVerdict()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Benchselectie(2)");
    const qint64 score = qint64(app.results().cpu[CURRENT]);
    QCOMPARE(store.stored.size(), 1);
    const KeptRun kept = store.stored.first();
    QCOMPARE(kept.tests.size(), 1);
    QCOMPARE(kept.tests.first().runs, QList<qint64>{score});
    QCOMPARE(kept.machineId, fake.system.identity.machineId);
    QCOMPARE(kept.computerName, QString("This computer"));
    // Fields 2 to 14 of the computer form.
    QCOMPARE(kept.information.size(), 13);
    QCOMPARE(kept.tests.first().verdict, QString("unknown"));

    // Ten runs far above: the next one is lower, said in the tooltip and description.
    for (int i = 0; i < 10; ++i) {
        // Copies of the kept run, one to ten minutes older, with twice the median. The list of
        // scores stays as it is, because the baseline is made from the medians.
        KeptRun high = kept;
        high.tests.first().median = score * 2;
        high.time = kept.time.addSecs(-60 * (i + 1));
        QString error;
        store.record(high, error);
    }
    app.choose("MNU_Benchselectie(2)");
    // The last ten runs hold at most one with the plain score, so their median is twice that
    // score, and the same score again is 50 % below it.
    QCOMPARE(store.stored.last().tests.first().verdict, QString("lower"));
    const QString departure = app.results().currentDeparture[CpuGroup];
    QVERIFY2(departure.startsWith("50 % below this machine's usual"), qPrintable(departure));
    QVERIFY(app.surface().accessibleDescription().contains("CPU: " + departure));
    // Searches the drawing area point by point until a tooltip has the text, so the test does not
    // depend on where exactly the bar is drawn.
    bool inTip = false;
    for (double x = 0; x <= 130 && !inTip; x += 1) {
        for (double y = 20; y <= 130 && !inTip; y += 2)
            inTip = app.surface().tipAt(x, y).contains(departure);
    }
    QVERIFY(inTip);
}

void TestHistory::continuousTestIsKeptOnceStopped()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    // Stopped in the pause of the second cycle.
    fake.dialogs.onProcessEvents = [&] {
        // Clearing the flag ends the test at its next look at it. Without this hook the continuous
        // test would go on and choose() would not return.
        if (fake.dialogs.processEventsCount == 2)
            app.state().burnInActive = 0;
    };
    app.choose("MNU_Benchselectie(6)");
    QCOMPARE(store.stored.size(), 1);
    const KeptRun &run = store.stored.first();
    // The two cycles make one kept run: its repeat is "2", and each of the three tests has two
    // scores.
    QCOMPARE(run.repeat, QString("2"));
    QCOMPARE(run.tests.size(), 3);
    for (const KeptTest &test : run.tests)
        QCOMPARE(test.runs.size(), 2);
    // The screen shows the score of the last cycle, which has to be the last one in the list too.
    QCOMPARE(run.test("cpu")->runs.last(), qint64(app.results().cpu[CURRENT]));
    QVERIFY(run.total);
}

void TestHistory::keepChoiceTurnsRecordingOff()
{
    QTemporaryDir dir;
    SqlHistoryStore store(dir.filePath("TKWHIST.DB"), dir.filePath("TKWHIST.INI"));
    QVERIFY(store.keeping());
    FakePlatform fake;
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Opties_History");
    QVERIFY(!store.keeping());
    // Another store with a different database but the same INI file gives the same answer, so the
    // choice is kept in the INI file and not in the database or in memory.
    QVERIFY(!SqlHistoryStore(dir.filePath("X.DB"), dir.filePath("TKWHIST.INI")).keeping());
    app.choose("MNU_Benchselectie(2)");
    // With keeping off, a run must not even create the database.
    QVERIFY(!QFile::exists(dir.filePath("TKWHIST.DB")));
    app.choose("MNU_Opties_History");
    app.choose("MNU_Benchselectie(2)");
    QString error;
    // Of the two runs made, only the one after keeping was turned on again is there.
    QCOMPARE(store.runs(false, error).size(), 1);
    // The setup file keeps its own four lines.
    QVERIFY(!QFile::exists(fake.hostPath("C:\\TKW\\TKWHIST.INI")));
}

namespace {
// Three runs of this machine, one with a warning, and a kept file of another computer.
void fillHistory(FakeHistoryStore &store)
{
    QString error;
    KeptRun a = runOn(1, 3000);
    KeptRun b = runOn(2, 3100);
    b.tests.first().warnings << "Other programs used 40 % of a processor";
    KeptRun c = runOn(3, 2900);
    // The only DISK score in this history, which the sorting and chart tests rely on. VIDEO has
    // none.
    c.tests << KeptTest{"disk", {800}, 800, {}, 1, {}, {}, "unknown", 0, 0};
    KeptRun file = runOn(4, 500);
    file.source = "import";
    // An imported file belongs to no machine. The window's filter then goes by the computer name,
    // as in "file:Old 386".
    file.machineId.clear();
    file.computerName = "Old 386";
    // The stores number runs in the order recorded, so these get the ids 1 to 4, with the imported
    // file last and newest.
    for (const KeptRun &run : {a, b, c, file})
        store.record(run, error);
}

QStringList column(const QAbstractItemModel &model, int column)
{
    // Reads the displayed texts in the model's present order, so given the window's proxy it shows
    // the effect of sorting and filtering.
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, column).data().toString();
    return values;
}
} // namespace

void TestHistory::windowListsSortsAndFilters()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fillHistory(store);
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_History");
    auto *window = app.findChild<RunHistory *>("RunHistory");
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QSortFilterProxyModel &listed = window->listed();
    // Newest first.
    QCOMPARE(column(listed, HistoryModel::Cpu), (QStringList{"500", "2900", "3100", "3000"}));
    QCOMPARE(column(listed, HistoryModel::Warnings), (QStringList{"0", "0", "1", "0"}));
    // Sorted as numbers: as texts, "500" would come after "3100".
    window->list().sortByColumn(HistoryModel::Cpu, Qt::AscendingOrder);
    QCOMPARE(column(listed, HistoryModel::Cpu), (QStringList{"500", "2900", "3000", "3100"}));
    window->list().sortByColumn(HistoryModel::Disk, Qt::DescendingOrder);
    QCOMPARE(column(listed, HistoryModel::Disk).first(), QString("800"));
    // Takes the machine id of the three runs from this machine; the imported file has none and
    // drops out.
    QVERIFY(window->filterMachine("0123456789abcdef0123456789abcdef"));
    QCOMPARE(listed.rowCount(), 3);
    QVERIFY(window->filterMachine("file:Old 386"));
    QCOMPARE(column(listed, HistoryModel::Computer), QStringList{"Old 386"});
    // An empty key lifts the filter.
    QVERIFY(window->filterMachine(""));
    QCOMPARE(listed.rowCount(), 4);
    // A run made while the window is open is listed at once.
    app.choose("MNU_Benchselectie(2)");
    QCOMPARE(listed.rowCount(), 5);
    // Every control has a name for a screen reader.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // A scroll area's viewport is the area's own, named with it.
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(window) &&
            !qobject_cast<QAbstractScrollArea *>(control->parentWidget()))
            QVERIFY2(
                !control->accessibleName().isEmpty(),
                qPrintable(control->metaObject()->className() + (" " + control->objectName())));
    }
}

void TestHistory::windowLoadsDeletesAndExports()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fillHistory(store);
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_History");
    auto *window = app.findChild<RunHistory *>("RunHistory");
    QTableView &list = window->list();
    list.selectRow(2); // the run of the 2nd, 3100 with a warning

    window->loadSelected(REFERENCE);
    QCOMPARE(app.results().cpu[REFERENCE], 3100.0);
    QCOMPARE(app.results().computerName[REFERENCE], QString("This computer"));
    // Field 5 comes from the kept information, so loading fills the form of the reference computer
    // as well as its score.
    QCOMPARE(app.referenceForm().info(5), QString("field 5"));
    QVERIFY(app.state().resultsOnScreen);

    // Cancel keeps it; OK deletes it.
    fake.dialogs.answers << MsgAnswer::Cancel;
    window->deleteSelected();
    QCOMPARE(store.stored.size(), 4);
    QCOMPARE(fake.dialogs.boxes.last().title, QString("Delete Runs"));
    // The row is selected again before the second try. No answer is queued this time, and the fake
    // dialog then lets the deletion go on.
    list.selectRow(2);
    window->deleteSelected();
    QCOMPARE(store.stored.size(), 3);
    QCOMPARE(column(window->listed(), HistoryModel::Cpu), (QStringList{"500", "2900", "3000"}));

    // Answers the question for a name. It is given without a folder and in small letters, and the
    // export is found in the program's folder under the DOS name RUNS.CSV.
    fake.dialogs.inputs << "runs.csv";
    // The export takes the runs listed, not those selected, so it has to write all three with
    // nothing selected.
    list.clearSelection();
    window->exportListed();
    QByteArray csv;
    QCOMPARE(fake.fs.readFile("C:\\TKW\\RUNS.CSV", csv, 1 << 20), 0);
    const QList<QByteArray> lines = csv.split('\n');
    QCOMPARE(lines.size(), 5); // header, three runs, the last line's end
    QVERIFY(lines.at(0).startsWith("id,time,computer,host"));
    QVERIFY(lines.at(1).contains(",Old 386,"));
}

void TestHistory::trendChartHasAPointPerScoreHollowForWarnings()
{
    // The chart library linked in, in place of the module beside the program.
    setTrendChartMaker([](QWidget *parent) -> TrendChart * { return new QtTrendChart(parent); });
    // Runs on every way out, also when a failed check returns early. Otherwise the chart would
    // stay linked in and withoutTheChartModuleTheListIsShown() would find one.
    const auto moduleAgain = qScopeGuard([] { setTrendChartMaker(nullptr); });
    FakePlatform fake;
    FakeHistoryStore store;
    fillHistory(store);
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_History");
    auto *window = app.findChild<RunHistory *>("RunHistory");
    // Leaves out the imported file, so the score of 500 does not become a fourth CPU point.
    QVERIFY(window->filterMachine("0123456789abcdef0123456789abcdef"));
    auto *chart = dynamic_cast<QtTrendChart *>(window->chart());
    QVERIFY(chart);
    QCOMPARE(chart->chart().objectName(), QString("RunHistory_TrendChart"));
    QCOMPARE(chart->widget()->objectName(), QString("RunHistory_Chart"));
    QCOMPARE(chart->widget()->accessibleName(), QString("Trend of the scores"));
    QVERIFY(chart->widget()->accessibleDescription().startsWith("3 CPU, 1 DISK and "));
    const QList<QAbstractSeries *> series = chart->chart().series();
    // Six series although these runs have no VIDEO score and a single warning, so a series may be
    // empty.
    QCOMPARE(series.size(), 6);
    // Finds a series by its object name. The cast relies on the named series being line or scatter
    // series, which both derive from QXYSeries. An unknown name gives an empty list as well.
    const auto points = [&](const char *name) {
        for (QAbstractSeries *s : series) {
            if (s->objectName() == QLatin1String(name))
                return static_cast<QXYSeries *>(s)->points();
        }
        return QList<QPointF>();
    };
    const QList<QPointF> cpu = points("RunHistory_Trend_CPU");
    QCOMPARE(cpu.size(), 3);
    QCOMPARE(cpu.at(0).y(), 3000.0); // oldest first
    QCOMPARE(cpu.at(2).y(), 2900.0);
    QCOMPARE(points("RunHistory_Trend_DISK").size(), 1);
    // The warned run, 3100, is drawn in a series of its own at the same place as its point in the
    // trend.
    QCOMPARE(points("RunHistory_Warned_CPU"), QList<QPointF>{cpu.at(1)});
    QVERIFY(points("RunHistory_Warned_DISK").isEmpty());
    QCOMPARE(chart->chart().axes(Qt::Vertical).first()->type(), QAbstractAxis::AxisTypeLogValue);
    QCOMPARE(chart->chart().axes(Qt::Horizontal).first()->type(), QAbstractAxis::AxisTypeDateTime);
    // What the window hands the chart: the same points, hollow where the run warned.
    const QList<TrendPoint> given = chart->points(0);
    QCOMPARE(given.size(), 3);
    QCOMPARE(given.at(1).score, cpu.at(1).y());
    QVERIFY(given.at(1).hollow && !given.at(0).hollow && !given.at(2).hollow);
    // Test 0 is CPU and point 1 is the second oldest run. The score is written with a thousands
    // separator, and the run's warning follows it.
    const QString tip = window->pointTip(0, 1);
    QVERIFY2(tip.contains("CPU: 3,100") && tip.contains("Other programs used 40 %"),
             qPrintable(tip));
}

void TestHistory::withoutTheChartModuleTheListIsShown()
{
    // No module beside the test executable: the window lists the runs and says why there
    // is no chart.
    FakePlatform fake;
    FakeHistoryStore store;
    fillHistory(store);
    fake.platform().history = &store;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_History");
    auto *window = app.findChild<RunHistory *>("RunHistory");
    QVERIFY(!window->chart());
    // The label carries the object name and the accessible name that the chart widget has
    // otherwise, so a search or a screen reader finds one or the other in the same place.
    auto *missing = window->findChild<QLabel *>("RunHistory_Chart");
    QVERIFY(missing);
    QCOMPARE(missing->text(), QString("The trend chart is not available."));
    QCOMPARE(missing->accessibleName(), QString("Trend of the scores"));
    QVERIFY(window->filterMachine("0123456789abcdef0123456789abcdef"));
    QVERIFY(missing->accessibleDescription().startsWith("3 CPU, 1 DISK and "));
    QVERIFY(window->listed().rowCount() > 0);
    // The text of a point comes from the window itself and has to work without a chart.
    QVERIFY(window->pointTip(0, 1).contains("CPU: 3,100"));
}

void TestHistory::jsonOfAKeptRunHasTheRunsKeys()
{
    // The keys of a run's JSON, from a scripted run on the fake machine.
    FakePlatform fake;
    FakeHistoryStore store;
    fake.platform().history = &store;
    fake.clock.setStep(0.01);
    QTemporaryDir dir;
    KeptRun run = fullRun();
    run.id = 7;
    const QJsonObject json = keptRunJson(run);
    for (const char *key : {"id", "program", "version", "timestamp", "host", "machine", "drive",
                            "repeat", "scores", "conditions", "warnings", "information", "total"})
        QVERIFY2(json.contains(key), key);
    QCOMPARE(json["scores"]["cpu"]["runs"].toArray().size(), 3);
    QCOMPARE(json["scores"]["cpu"]["history"]["verdict"].toString(), QString("lower"));
    // An unknown spread is written as null. A key left out would read as undefined, which is not
    // equal to null, so the key has to be there.
    QCOMPARE(json["scores"]["video"]["spread"], QJsonValue(QJsonValue::Null));
    // Each warning names the tests it was given for; only CPU has one in fullRun().
    QCOMPARE(json["warnings"][0]["tests"].toArray(), QJsonArray{"cpu"});
    QCOMPARE(json["repeat"].toString(), QString("auto"));
    QVERIFY(json["timestamp"].toString().startsWith("2027-01-03T10:30:05+"));
}

void TestHistory::historyCommandLine_data()
{
    // The meaning of detail depends on the mode: the error text, the files joined by '|', or the
    // form of the list. For a run it is not compared, and the test looks at noHistory instead.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Mode>("mode");
    QTest::addColumn<QString>("detail"); // the files, the output form or the error text
    using M = CommandLine::Mode;
    QTest::newRow("list") << QStringList{"--history"} << M::History << "text";
    // This row and the next put --history first and last, so the order of the options must not
    // matter.
    QTest::newRow("list as JSON") << QStringList{"--history", "--json"} << M::History << "json";
    QTest::newRow("list as CSV") << QStringList{"--csv", "--history"} << M::History << "csv";
    QTest::newRow("import") << QStringList{"--history-import", "A.TKW", "b c.tkw"}
                            << M::HistoryImport << "A.TKW|b c.tkw";
    QTest::newRow("run without history")
        << QStringList{"--run", "cpu", "--no-history"} << M::Run << "no history";
    QTest::newRow("JSON and CSV") << QStringList{"--history", "--json", "--csv"} << M::Error
                                  << "--json and --csv do not combine";
    // Without --history, --csv counts as an option of --compare, which is what the error names.
    QTest::newRow("CSV alone") << QStringList{"--csv"} << M::Error
                               << "these options need --compare";
    QTest::newRow("CSV of a run") << QStringList{"--run", "cpu", "--csv"} << M::Error
                                  << "these options need --compare";
    QTest::newRow("Markdown of the history")
        << QStringList{"--history", "--markdown"} << M::Error
        << "--history and --history-import take no other options but --json or --csv";
    QTest::newRow("no history alone")
        << QStringList{"--no-history"} << M::Error << "these options need --run";
    QTest::newRow("history of a run")
        << QStringList{"--history", "--run", "cpu"} << M::Error
        << "--history and --history-import take no other options but --json or --csv";
    QTest::newRow("import of nothing")
        << QStringList{"--history-import"} << M::Error << "--history-import needs benchmark files";
    QTest::newRow("list with a file")
        << QStringList{"--history", "A.TKW"} << M::Error << "unexpected argument: A.TKW";
}

void TestHistory::historyCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Mode, mode);
    QFETCH(QString, detail);
    const CommandLine command = parseCommandLine(arguments);
    QCOMPARE(command.mode, mode);
    // The mode was compared just before, so a wrong one has already ended the row and detail is
    // read in the sense that belongs to it.
    if (mode == CommandLine::Mode::Error)
        QCOMPARE(command.error, detail);
    else if (mode == CommandLine::Mode::HistoryImport)
        QCOMPARE(command.files.join('|'), detail);
    else if (mode == CommandLine::Mode::Run)
        QVERIFY(command.noHistory);
    else
        QCOMPARE(command.json ? "json" : command.csv ? "csv" : "text", detail);
}

void TestHistory::scriptedRunIsKeptUnlessNoHistory()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fake.platform().history = &store;
    ScriptedOutput none;
    QCOMPARE(runScripted(parseCommandLine({"--run", "cpu", "--no-history"}), fake.platform(), none),
             0);
    QVERIFY(store.stored.isEmpty());

    ScriptedOutput kept;
    // Three repeats of three tests make one kept run, not three or nine.
    QCOMPARE(runScripted(parseCommandLine({"--run", "all", "--repeat", "3", "--json"}),
                         fake.platform(), kept),
             0);
    QCOMPARE(store.stored.size(), 1);
    const KeptRun &run = store.stored.first();
    const QJsonObject json = QJsonDocument::fromJson(kept.out.toUtf8()).object();
    QCOMPARE(run.tests.size(), 3);
    QCOMPARE(run.repeat, QString("3"));
    QCOMPARE(run.test("cpu")->runs.size(), 3);
    // JSON numbers are doubles, so the total is turned back into a whole number before it is
    // compared.
    QCOMPARE(qint64(json["total"].toDouble()), *run.total);
    QCOMPARE(json["scores"]["cpu"]["history"]["verdict"].toString(), QString("unknown"));
    // What --history --json prints of it has the run's keys, and the same scores.
    QJsonObject listed = keptRunJson(run);
    QCOMPARE(listed.value("scores")["disk"]["runs"], json["scores"]["disk"]["runs"]);
    QCOMPARE(listed.value("conditions"), json["conditions"]);
    QCOMPARE(listed.value("information"), json["information"]);
    // The id is given on recording and is the one key that the output of the run itself does not
    // have. keys() returns the names sorted, so the comparison does not depend on the order of
    // writing.
    listed.remove("id");
    QCOMPARE(listed.keys(), json.keys());
    QCOMPARE(listed.value("scores")["cpu"].toObject().keys(),
             json["scores"]["cpu"].toObject().keys());
}

void TestHistory::scriptedRunSaysALowerScore()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fake.platform().history = &store;
    ScriptedOutput first;
    QCOMPARE(runScripted(parseCommandLine({"--run", "cpu"}), fake.platform(), first), 0);
    KeptRun usual = store.stored.first();
    const qint64 score = usual.tests.first().median;
    // Ten times the real score, in the median only. The copies below, each a minute older than the
    // one before, make this the usual score of the machine.
    usual.tests.first().median = score * 10;
    QString error;
    for (int i = 0; i < 10; ++i) {
        usual.time = usual.time.addSecs(-60);
        store.record(usual, error);
    }
    ScriptedOutput lower;
    QCOMPARE(runScripted(parseCommandLine({"--run", "cpu", "--json"}), fake.platform(), lower), 0);
    // One real run among the last ten does not move their median from ten times the score, and a
    // tenth of it is 90 % below. The number is written in the English manner, such as 12,340.
    const QString line = QString("tkwbench: notice: CPU is 90 % below this machine's usual %1 "
                                 "(10 runs)\n")
                             .arg(QLocale(QLocale::English).toString(score * 10));
    // The notice goes to the error output, so the JSON in the standard output can still be parsed.
    QVERIFY2(lower.err.contains(line), qPrintable(lower.err));
    const QJsonObject history = QJsonDocument::fromJson(lower.out.toUtf8())
                                    .object()
                                    .value("scores")["cpu"]["history"]
                                    .toObject();
    QCOMPARE(history["verdict"].toString(), QString("lower"));
    QCOMPARE(qint64(history["baselineMedian"].toDouble()), score * 10);
    // Eleven runs are stored by now, but no more than ten count.
    QCOMPARE(history["baselineCount"].toInt(), 10);
}

void TestHistory::importKeepsFilesAndRefusesBadOnes()
{
    FakePlatform fake;
    QTemporaryDir dir;
    SqlHistoryStore store(dir.filePath("TKWHIST.DB"), dir.filePath("TKWHIST.INI"));
    fake.platform().history = &store;
    // The 0 for DISK stands for a test that was not run. The import keeps no DISK test for it,
    // which leaves two tests further down.
    const double scores[3] = {300, 0, 450};
    QStringList information;
    for (int field = 2; field <= 14; ++field)
        information << QString("line %1").arg(field);
    // A DOS name found in the program's folder, a host file named by its path, a bad file.
    fake.writeHostFile("C:\\TKW\\OLD386.TKW",
                       benchmarkFileBytes(scores, information, "C:", "Old 386\r\nIn the attic"));
    fake.writeHostFile("D:\\NEW.TKW", benchmarkFileBytes(scores, information, "D:", "New one"));
    fake.writeHostFile("D:\\BAD.TKW", "Some other file\r\n");
    const QString hostFile = fake.hostPath("D:\\NEW.TKW");
    const QString bad = fake.hostPath("D:\\BAD.TKW");
    {
        // The braces close the file before it is imported. Its modification time becomes the time
        // of the kept run.
        QFile file(hostFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 5, 1), QTime(8, 0)),
                                 QFileDevice::FileModificationTime));
    }

    ScriptedOutput output;
    // The bad file stands between two good ones: it makes the exit code 1, yet the file after it
    // is still imported. The error output must hold the line about the bad file and nothing else.
    QCOMPARE(runHistoryImport(parseCommandLine({"--history-import", "old386.tkw", bad, hostFile}),
                              fake.platform(), output),
             1);
    QCOMPARE(output.err,
             QString("tkwbench: %1: Error opening file: No TKW-Benchmark file.\n").arg(bad));
    QString error;
    const QList<KeptRun> runs = store.runs(true, error);
    QCOMPARE(runs.size(), 2);
    // Tells the two runs apart by name, so the test does not depend on the order in which the
    // store lists them.
    const KeptRun &old = runs.at(0).computerName == "Old 386" ? runs.at(0) : runs.at(1);
    const KeptRun &fresh = runs.at(0).computerName == "Old 386" ? runs.at(1) : runs.at(0);
    QCOMPARE(old.source, QString("import"));
    // The line end "\r\n" of the file has become a lone '\r' in the notes.
    QCOMPARE(old.notes, QString("Old 386\rIn the attic"));
    QCOMPARE(old.information, information);
    QCOMPARE(old.tests.size(), 2); // no DISK score: not measured
    QCOMPARE(old.test("video")->runs, QList<qint64>{450});
    QCOMPARE(fresh.time, QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    QCOMPARE(fresh.driveLetter, QString("D:"));
}

void TestHistory::historyListsAsTextJsonAndCsv()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fillHistory(store);
    fake.platform().history = &store;
    ScriptedOutput text, json, csv;
    QCOMPARE(runHistoryList(parseCommandLine({"--history"}), fake.platform(), text), 0);
    QCOMPARE(runHistoryList(parseCommandLine({"--history", "--json"}), fake.platform(), json), 0);
    QCOMPARE(runHistoryList(parseCommandLine({"--history", "--csv"}), fake.platform(), csv), 0);
    // One line for each run and no heading, the newest first.
    QCOMPARE(text.out.count('\n'), 4);
    QVERIFY(text.out.startsWith("    4  2027-01-04 10:30:05  Old 386  CPU 500\n"));
    QVERIFY(text.out.contains("CPU 3100  (1 warning)\n"));
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(array.size(), 4);
    QCOMPARE(array.at(0)["id"].toInt(), 4);
    // The conditions are kept as a JSON text but printed as an object, so a value inside them can
    // be reached directly.
    QCOMPARE(array.at(0)["conditions"]["loadAverage"].toDouble(), 0.05);
    QCOMPARE(array.at(1)["scores"]["disk"]["runs"], QJsonValue(QJsonArray{800}));
    // The heading and four runs, with the line end "\r\n", unlike the text list with its plain
    // '\n'.
    QCOMPARE(csv.out.count("\r\n"), 5);
}

void TestHistory::keptRunsCompareByTheirIds()
{
    FakePlatform fake;
    FakeHistoryStore store;
    fake.platform().history = &store;
    QString error;
    KeptRun base = fullRun();
    base.computerName = "Base PC";
    KeptRun faster = fullRun();
    faster.computerName = "Faster PC";
    for (KeptTest &test : faster.tests) {
        // The median is doubled together with the scores, so the faster run stays consistent
        // whichever of the two a comparison uses.
        test.median *= 2;
        for (qint64 &score : test.runs)
            score *= 2;
    }
    // The order of recording gives the ids: the base becomes history:1 and the faster run
    // history:2.
    store.record(base, error);
    store.record(faster, error);

    ScriptedOutput output;
    QCOMPARE(runCompare(parseCommandLine({"--compare", "history:1", "history:2", "--json"}),
                        fake.platform(), output),
             0);
    const QJsonDocument json = QJsonDocument::fromJson(output.out.toUtf8());
    QVERIFY2(output.out.contains("Faster PC") && output.out.contains("history:2"),
             qPrintable(output.out));
    QVERIFY(!json.isNull());

    ScriptedOutput missing;
    // No run has the id 9, so the comparison ends with 1 and names the id.
    QCOMPARE(runCompare(parseCommandLine({"--compare", "history:1", "history:9"}), fake.platform(),
                        missing),
             1);
    QVERIFY2(missing.err.contains("There is no run 9 in the run history."),
             qPrintable(missing.err));
}

int main(int argc, char *argv[])
{
    // This has to come before the tests, or a child would start the whole suite. Five arguments
    // are the program, the switch, the path, the step and the count, as startChild() passes them.
    // A child shows no windows, so a QCoreApplication is enough.
    if (argc == 5 && qstrcmp(argv[1], "--record-child") == 0) {
        QCoreApplication application(argc, argv);
        return recordingChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QString::fromLocal8Bit(argv[4]).toInt());
    }
    QApplication application(argc, argv);
    TestHistory test;
    // Returns the number of failed tests as the exit code, 0 when all have passed. A main() of our
    // own is needed because QTEST_MAIN leaves no room for the child.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_history.moc"
