/*
 * Builds a history database of generated runs in a temporary folder and times three uses of it:
 * keepRun, the RunHistory window and a copy of the real executable. aRun supplies the rows, while
 * bareRead and bareInsert do similar SQL work without the program's own code. The order matters:
 * the database is filled before anything reads it, and the store in this process is closed before
 * the executable starts on the same folder. The window and the executable are both set against the
 * one bareRead result.
 */
#include "perfmeasures.h"
#include "rounds.h"

#include "app/headlessapp.h"
#include "history/historycommands.h"
#include "history/keeping.h"
#include "history/runhistory.h"
#include "platform/history/sqlhistorystore.h"
#include "platform/testing/fakeplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>

namespace {
// Also fixes the time span in aRun; the measure names spell the number out as text and must be
// changed along with it.
constexpr int KeptRuns = 10000;

KeptRun aRun(int i)
{
    KeptRun run;
    // One run an hour, oldest first and all in the past: run 0 is 10,000 hours old and run 9,999
    // is one hour old.
    run.time = QDateTime::currentDateTime().addSecs(-3600LL * (KeptRuns - i));
    run.source = QStringLiteral("run");
    run.program = QStringLiteral("TKW-Windows-Benchmark");
    run.version = QStringLiteral("3.0");
    run.scoreVersion = QStringLiteral("1");
    run.host = QStringLiteral("testhost");
    run.machineId = QStringLiteral("0123456789abcdef0123456789abcdef");
    run.cpuModel = QStringLiteral("Intel 486DX-33");
    run.displayPlatform = QStringLiteral("offscreen");
    run.driveLetter = QStringLiteral("C:");
    run.driveFileSystem = QStringLiteral("ext4");
    run.repeat = QStringLiteral("1");
    run.conditions = QStringLiteral("{\"loadAverage\":0.05}");
    run.computerName = QStringLiteral("This computer");
    // Fields 2 to 14 give 13 lines.
    for (int field = 2; field <= 14; ++field)
        run.information << QStringLiteral("information line %1").arg(field);
    run.notes = QStringLiteral("This computer");
    const char *tests[] = {"cpu", "disk", "video"};
    for (int t = 0; t < 3; ++t) {
        // Scores vary without chance and stay within 3000 to 3299. For i = 100 and the video test,
        // t = 2, 700 + 26 = 726 leaves 126 after division by 300, so the score is 3126.
        const qint64 score = 3000 + (i * 7 + t * 13) % 300;
        KeptTest test;
        test.test = QLatin1String(tests[t]);
        test.runs = {score};
        test.median = score;
        test.count = 1;
        // Runs 0, 17, 34 and so on carry a warning on all three tests, which makes 589 of the
        // 10,000 runs.
        if (i % 17 == 0)
            test.warnings << QStringLiteral("Other programs used 40 % of a processor");
        run.tests << test;
    }
    run.total = 3100;
    return run;
}

// What the least a reader of the same rows does: both tables, every column, read once.
double bareRead(const QString &path)
{
    // The inner block ends the connection object before removeDatabase is called, since Qt
    // requires that no QSqlDatabase or query still uses a connection when it is removed. Opening
    // the file stays outside the clock.
    double ms = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(path);
        db.open();
        ms = 1000 * secondsOf([&] {
                 qint64 sum = 0;
                 for (const char *sql : {"SELECT * FROM runs ORDER BY recorded_utc DESC",
                                         "SELECT * FROM run_tests ORDER BY run_id, test"}) {
                     QSqlQuery query(db);
                     // Lets Qt drop rows already passed instead of caching the whole result.
                     query.setForwardOnly(true);
                     query.exec(QLatin1String(sql));
                     const int columns = query.record().count();
                     while (query.next()) {
                         // Reading each column as text makes the baseline fetch and convert the
                         // values, not merely step over the rows.
                         for (int c = 0; c < columns; ++c)
                             sum += query.value(c).toString().size();
                     }
                 }
                 Q_UNUSED(sum);
             });
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ms;
}

// A bare insert of a run's rows in one transaction.
double bareInsert(const QString &path)
{
    double ms = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(path);
        db.open();
        // Journal mode, synchronous level and table are settled before the clock starts, so only
        // the transaction is timed.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        QSqlQuery(db).exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS bare (id INTEGER, a TEXT, b TEXT)"));
        ms = 1000 * secondsOf([&] {
                 db.transaction();
                 QSqlQuery insert(db);
                 insert.prepare(QStringLiteral("INSERT INTO bare (id, a, b) VALUES (?, ?, ?)"));
                 // Four rows stand for one run: one for the run itself and one for each of its
                 // three tests.
                 for (int i = 0; i < 4; ++i) {
                     // Values bind by position, so the calls must follow the order id, a, b; after
                     // exec the next call starts again at the first placeholder.
                     insert.addBindValue(i);
                     insert.addBindValue(QStringLiteral("a run of the history"));
                     insert.addBindValue(QStringLiteral("{\"loadAverage\":0.05}"));
                     insert.exec();
                 }
                 db.commit();
             });
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ms;
}
} // namespace

// The run history with 10,000 kept runs: keeping one more run (its verdicts and its
// recording), the window opened and drawn on the GUI thread, and --history --json of
// the real program, each against a bare QSqlQuery of the same rows.
std::vector<Measure> measureHistory(const char *executable)
{
    std::vector<Measure> measures;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TKWHIST.DB"));
    {
        SqlHistoryStore store(path, dir.filePath(QStringLiteral("TKWHIST.INI")));
        QString error;
        // Stops at the first error, which is then printed; the measures below still run, on as
        // many rows as were kept.
        for (int i = 0; i < KeptRuns && error.isEmpty(); ++i)
            store.record(aRun(i), error);
        if (!error.isEmpty())
            std::fprintf(stderr, "tkw_perf: the history could not be made: %s\n",
                         qPrintable(error));
    }
    const double bare = bareRead(path);

    {
        FakePlatform fake;
        // Declared before the app, so the store outlives it: the platform holds only a pointer to
        // this object.
        SqlHistoryStore store(path, dir.filePath(QStringLiteral("TKWHIST.INI")));
        fake.platform().history = &store;
        // The same display platform and file system as aRun gives the kept runs.
        fake.system.conditions.displayPlatform = QStringLiteral("offscreen");
        fake.system.conditions.drive.fileSystemType = QStringLiteral("ext4");
        HeadlessApp app(fake.platform());
        QList<FinishedTest> tests{{CpuGroup, {3100}, {}, {}, {}},
                                  {VideoGroup, {3100}, {}, {}, {}},
                                  {DiskGroup, {3100}, {}, {}, {}}};
        // One keeping outside the clock, so work done only the first time stays out of the
        // samples.
        keepRun(app.context(), fake.system.conditions, tests, QStringLiteral("1"), true);
        std::vector<double> keep;
        std::vector<double> insert;
        for (int i = 0; i < 15; ++i) {
            keep.push_back(1000 * secondsOf([&] {
                               keepRun(app.context(), fake.system.conditions, tests,
                                       QStringLiteral("1"), true);
                           }));
            // Alternates with keepRun, so a slow spell of the machine touches both lists. It
            // writes to a database of its own and leaves the history's tables alone.
            insert.push_back(bareInsert(dir.filePath(QStringLiteral("BARE.DB"))));
        }
        measures.push_back({QStringLiteral("keep a run, 10,000 kept"), median(keep), median(insert),
                            "ms", 5, false, 0, false, true});

        QWidget owner;
        AppContext context = app.context();
        std::vector<double> open;
        for (int i = 0; i < 5; ++i) {
            // Building the window, loading, drawing and destroying it all fall inside the clock;
            // the store stays open across the five samples.
            open.push_back(1000 * secondsOf([&] {
                               RunHistory window(context, &owner);
                               window.reload();
                               window.show();
                               window.repaint();
                               QCoreApplication::processEvents();
                           }));
        }
        measures.push_back({QStringLiteral("history window, 10,000 runs"), median(open), bare, "ms",
                            200, false, 0, false, true});
    }

    // The real program, in a portable folder of its own that holds the history.
    QDir(dir.path()).mkpath(QStringLiteral("WINDOWS"));
    const QString program = dir.filePath(QStringLiteral("tkwbench"));
    QFile::copy(QString::fromLocal8Bit(executable), program);
    std::vector<double> list;
    for (int i = 0; i < 3; ++i) {
        list.push_back(
            1000 * secondsOf([&] {
                QProcess run;
                // Discarded by the system, so the time holds no reading of a pipe by this process.
                run.setStandardOutputFile(QProcess::nullDevice());
                run.start(program, {QStringLiteral("--history"), QStringLiteral("--json")});
                // Start, output and exit are all timed, for at most 60 seconds a sample.
                run.waitForFinished(60000);
            }));
    }
    measures.push_back({QStringLiteral("--history --json, 10,000 runs"), median(list), bare, "ms",
                        1000, false, 0, false, true});
    return measures;
}
