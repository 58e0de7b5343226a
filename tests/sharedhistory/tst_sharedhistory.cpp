/*
 * Checks a run history that lives in two places: each program folder keeps its own runs in a local
 * file, and a PostgreSQL server named by an address gathers the runs of several machines. One real
 * server is started before the first test, and the tests that need it make databases of their own
 * on it, so their counts do not mix. Most of them record made-up runs through a shared store, then
 * compare what the store lists, what still waits locally and what the server's tables hold. Others
 * start the program itself, or start this same binary again as a writing process. Tests that stop
 * the server start it again before they go on, as later tests use the same one.
 */
#include "common/fakeapp.h"
#include "common/pgserver.h"
#include "common/programfolder.h"
#include "history/historymodel.h"
#include "history/runhistory.h"
#include "platform/history/historyserver.h"
#include "platform/history/runhistorystore.h"
#include "platform/history/sharedhistorystore.h"
#include "platform/history/sqlhistorystore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {
// A run of a lab machine, every field filled, so that what the server gives back shows
// any field it lost.
KeptRun labRun(const QString &machine, const QString &host, qint64 cpu, int minute)
{
    // The id and uid stay unset, since recording gives them. The minute must be 0 to 59, and it
    // alone sets the order of runs in a list: minute 2 is 09:02 and so newer than minute 1.
    KeptRun run;
    run.time = QDateTime(QDate(2027, 1, 4), QTime(9, minute), Qt::OffsetFromUTC, 3600);
    run.source = QStringLiteral("run");
    run.program = QStringLiteral("TKW-Windows-Benchmark");
    run.version = QStringLiteral("3.0");
    run.scoreVersion = QStringLiteral("1");
    run.host = host;
    run.machineId = machine;
    run.cpuModel = QStringLiteral("Lab CPU ") + host;
    run.logicalCores = 8;
    run.memoryTotal = 17179869184;
    run.kernel = QStringLiteral("6.1.0-18-amd64");
    run.distribution = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    run.qtVersion = QStringLiteral("6.4.2");
    run.displayPlatform = QStringLiteral("offscreen");
    run.videoDriver = QStringLiteral("VGA");
    run.driveLetter = QStringLiteral("C:");
    run.driveHostPath = QStringLiteral("/home/lab/");
    run.driveFileSystem = QStringLiteral("ext4");
    run.driveMemoryBacked = false;
    run.repeat = QStringLiteral("3");
    KeptTest test;
    test.test = QStringLiteral("cpu");
    // The cpu argument lies in the middle, so it is the true median: 2210000 gives 2209990,
    // 2210000 and 2210007. Tests tell runs apart later by this number.
    test.runs = {cpu - 10, cpu, cpu + 7};
    test.median = cpu;
    test.spread = 0.7;
    test.count = 3;
    test.warnings = {QStringLiteral("Another program used 12 % of the processor")};
    run.tests << test;
    run.conditions = QStringLiteral("{\"governor\":\"performance\"}");
    run.computerName = QStringLiteral("Bench ") + host;
    for (int field = 2; field <= 14; ++field)
        run.information << QStringLiteral("line %1 of ").arg(field) + host;
    // Accented letters, quotes and a piece of SQL: the text comes back equal only if the store
    // passes it as data and keeps its encoding.
    run.notes = QStringLiteral("Rack 3, \u00e9t\u00e9 'quoted'; DROP TABLE runs; --");
    return run;
}

// One program folder of the lab: its own history file, the server's history beside it.
struct LabMachine
{
    // The url must be a valid address, because the parsed server is used right away to build the
    // store.
    explicit LabMachine(const QString &url)
    {
        QString error;
        server = parseHistoryServer(url, error);
        Q_ASSERT(server);
        auto own = std::make_unique<SqlHistoryStore>(folder.path() + HistoryFileName,
                                                     folder.path() + HistorySettingsName);
        // The pointer is taken before the move, which leaves own empty. It lets a test look at the
        // local file apart from the server.
        local = own.get();
        store = std::make_unique<SharedHistoryStore>(std::move(own), *server,
                                                     folder.path() + HistorySettingsName);
    }
    // Asks the local store directly. The ids are local ones: they compare equal to what record()
    // returned while the server could not be reached.
    QList<qint64> waiting()
    {
        QString error;
        return local->waitingToShare(error);
    }

    // Declared first so that it is destroyed last: the stores close their files before the folder
    // is removed.
    QTemporaryDir folder;
    std::optional<HistoryServer> server;
    // Not owned here. It points into what store owns, so it is valid only as long as store is.
    SqlHistoryStore *local = nullptr;
    std::unique_ptr<SharedHistoryStore> store;
};

// What the program says on stderr, without what Qt says about the session.
QStringList programLines(const QByteArray &err)
{
    QStringList lines;
    // Keeps the order of the lines. The prefix marks the program's own messages, so a Qt warning
    // about the session does not upset a count of lines.
    for (const QString &line : QString::fromUtf8(err).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("tkwbench:")))
            lines << line;
    }
    return lines;
}

QStringList noticesOf(const QByteArray &err)
{
    // The filter keeps lines that contain the text, so other messages of the program are left out
    // and a test can count the notices about the server alone.
    return programLines(err).filter(QStringLiteral("tkwbench: notice: The run history at"));
}

QStringList hostsOf(const QJsonArray &runs)
{
    QStringList hosts;
    for (const QJsonValue &run : runs)
        hosts << run[QLatin1String("host")].toString();
    return hosts;
}

// A writer of its own process straight to the server: count runs of machine, killed at
// the recording step kill where one is named.
int serverWriter(const QString &url, const QString &machine, const QString &kill, int count)
{
    QString error;
    const std::optional<HistoryServer> server = parseHistoryServer(url, error);
    QTemporaryDir folder;
    // Writes to the server with no shared store in front of it, so a failed write is a failure
    // here instead of a run kept for later.
    SqlHistoryStore store(*server, folder.path() + HistorySettingsName);
    // SIGKILL cannot be caught, so no destructor and no rollback runs in this process. What was
    // written up to that step is left for the server to undo.
    store.setStepHook([&](const char *step) {
        if (kill == QLatin1String(step))
            std::raise(SIGKILL);
    });
    for (int i = 0; i < count; ++i) {
        // An id of 0 means the run was not recorded. The medians count up from 1000000, and i % 60
        // keeps the minute valid for long series: run 60 gets 09:00 again, like run 0.
        if (store.record(labRun(machine, machine, 1000000 + i, i % 60), error) == 0) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

QProcess *startWriter(const QString &url, const QString &machine, const QString &kill, int count)
{
    auto *writer = new QProcess;
    // Starts this test binary again, and main() turns to serverWriter() on seeing the first
    // argument. An empty kill is still passed as an argument of its own, so the count of arguments
    // stays the same. The caller owns the returned process and waits for it.
    writer->start(QCoreApplication::applicationFilePath(),
                  {"--server-writer", url, machine, kill, QString::number(count)});
    return writer;
}

QStringList hostsOf(const QList<KeptRun> &runs)
{
    QStringList hosts;
    for (const KeptRun &run : runs)
        hosts << run.host;
    return hosts;
}
} // namespace

// A lab's history on a PostgreSQL server: the address the program takes, and the server
// itself, a real one started for these tests.
class SharedHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressIsRead_data();
    void addressIsRead();
    void badAddressIsRefusedWithoutRepeatingIt_data();
    void badAddressIsRefusedWithoutRepeatingIt();

    void twoMachinesShareOneServer();
    void runWhileServerIsGoneIsSentOnceWhenItIsBack();
    void refusingServerIsSaidOnceAndRunsStayHere_data();
    void refusingServerIsSaidOnceAndRunsStayHere();
    void passwordComesFromThePasswordFileOnly();
    void settingNamesTheServer();
    void programFoldersOfTwoMachinesShowInHistory();
    void programRunWhileServerIsStoppedIsSentOnceWhenBack();
    void addressWithPasswordEndsTheProgram();
    void writersOfManyMachinesAllLandAndAKilledOneLeavesNothing();
    void historyWindowListsEveryMachine();
    void deletedRunsGoFromServerAndThisMachine();

private:
    // A database of its own on the one server of these tests, or a skip.
    QString freshDatabase(const QString &name);
    QStringList serverRows(const QString &database, const QString &statement);

    // Stays null where the server tests are skipped, so a test must go through NEEDS_SERVER()
    // before it uses this.
    std::unique_ptr<PgServer> m_server;
    // Why the server tests cannot run here; empty when they can.
    QString m_unavailable;
};

void SharedHistoryTest::initTestCase()
{
    // A missing server or driver is a reason to skip and not to fail, so the tests of addresses
    // still run. A server that is installed but does not start fails here, and then QtTest runs
    // none of the tests.
    m_unavailable = PgServer::unavailable();
    if (m_unavailable.isEmpty() && !QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        m_unavailable = QStringLiteral("Qt's PostgreSQL driver is not installed; install "
                                       "libqt6sql6-psql");
    if (!m_unavailable.isEmpty()) {
        qWarning("%s: the shared history's server tests are skipped", qPrintable(m_unavailable));
        return;
    }
    m_server = std::make_unique<PgServer>();
    QString error;
    QVERIFY2(m_server->start(error), qPrintable(error));
}

QString SharedHistoryTest::freshDatabase(const QString &name)
{
    QString error;
    // The name goes into the statement unquoted, and PostgreSQL folds such names to lower case. It
    // must therefore be a plain lower-case word, or the address returned below would name another
    // database. A failure is only warned of, and shows in the test that uses the address.
    if (!m_server->sql(QStringLiteral("CREATE DATABASE %1").arg(name), error))
        qWarning("%s", qPrintable(error));
    return m_server->url(QStringLiteral("tkw"), name);
}

QStringList SharedHistoryTest::serverRows(const QString &database, const QString &statement)
{
    QString error;
    // Asks through the test server's own helper and not through a store, so what the store claims
    // is checked from outside. Columns of a row are joined with a bar, as in "4|4".
    const QStringList rows = m_server->query(statement, error, database);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return rows;
}

void SharedHistoryTest::addressIsRead_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::newRow("user, host, port") << "postgresql://lab@db.example:5433/bench"
                                      << "lab"
                                      << "db.example" << 5433 << "bench";
    // A port of -1 means that the address named none.
    QTest::newRow("no port: the default") << "postgresql://lab@db.example/bench"
                                          << "lab"
                                          << "db.example" << -1 << "bench";
    // Without a user the field stays empty; the login name is not filled in while parsing.
    QTest::newRow("no user: the login name") << "postgres://db.example/bench"
                                             << ""
                                             << "db.example" << -1 << "bench";
    QTest::newRow("scheme in capitals") << "PostgreSQL://lab@h/b"
                                        << "lab"
                                        << "h" << -1 << "b";
    // The brackets are dropped from the host, and the colons inside them must not be taken for the
    // start of a port.
    QTest::newRow("IPv6 with port") << "postgresql://lab@[::1]:6000/bench"
                                    << "lab"
                                    << "::1" << 6000 << "bench";
    // %2F is a slash, so the host becomes a path. It has to be encoded, since a plain slash would
    // end the host and begin the database.
    QTest::newRow("socket folder, percent-encoded") << "postgresql://lab@%2Frun%2Fpostgresql/bench"
                                                    << "lab"
                                                    << "/run/postgresql" << -1 << "bench";
    // Nothing stands between the @ and the slash, so both host and port come from the parameters,
    // with %20 decoded to a space.
    QTest::newRow("socket folder as host parameter")
        << "postgresql://lab@/bench?host=/tmp/pg%20sock&port=5500"
        << "lab"
        << "/tmp/pg sock" << 5500 << "bench";
    // The address must be split before it is decoded: decoded first, it would read lab@dept@h and
    // the end of the user would be unclear.
    QTest::newRow("encoded user and database") << "postgresql://lab%40dept@h/bench%20one"
                                               << "lab@dept"
                                               << "h" << -1 << "bench one";
}

void SharedHistoryTest::addressIsRead()
{
    QFETCH(QString, url);
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QString error;
    const std::optional<HistoryServer> server = parseHistoryServer(url, error);
    QVERIFY2(server, qPrintable(error));
    QCOMPARE(server->user, user);
    QCOMPARE(server->host, host);
    QCOMPARE(server->port, port);
    QCOMPARE(server->database, database);
    // The address shown reads back as the same server.
    QString again;
    // Both sides are optionals, so a text that no longer parses fails here too. For the user
    // lab@dept this holds only if text() encodes the @ again.
    QCOMPARE(parseHistoryServer(server->text(), again), server);
}

void SharedHistoryTest::badAddressIsRefusedWithoutRepeatingIt_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("says");
    QTest::newRow("password in the user part") << "postgresql://lab:Secret1@h/bench"
                                               << "password";
    // A colon with nothing after it still counts as giving a password.
    QTest::newRow("empty password") << "postgresql://lab:@h/bench"
                                    << "password";
    QTest::newRow("password parameter") << "postgresql://lab@h/bench?password=Secret1"
                                        << "password";
    // The name of the parameter is matched whatever its case, so capitals do not get a password
    // past the check.
    QTest::newRow("password parameter in capitals") << "postgresql://lab@h/bench?PASSWORD=Secret1"
                                                    << "password";
    QTest::newRow("another scheme") << "mysql://lab@h/bench"
                                    << "postgresql://";
    QTest::newRow("a file name") << "/srv/history.db"
                                 << "postgresql://";
    QTest::newRow("no database") << "postgresql://lab@h"
                                 << "no database";
    QTest::newRow("empty database") << "postgresql://lab@h/"
                                    << "no database";
    // The message may name the port but must not quote it, as the text in its place here is the
    // secret.
    QTest::newRow("port not a number") << "postgresql://lab@h:Secret1/bench"
                                       << "port";
    // Ports end at 65535.
    QTest::newRow("port out of range") << "postgresql://lab@h:70000/bench"
                                       << "port";
    // The refused parameter is named in the message, its value is not.
    QTest::newRow("unknown parameter") << "postgresql://lab@h/bench?sslkey=Secret1"
                                       << "sslkey";
    // The % is followed by 4 and @, and @ is no hexadecimal digit.
    QTest::newRow("broken escape") << "postgresql://lab%4@h/bench"
                                   << "percent";
}

void SharedHistoryTest::badAddressIsRefusedWithoutRepeatingIt()
{
    QFETCH(QString, url);
    QFETCH(QString, says);
    QString error;
    QVERIFY(!parseHistoryServer(url, error));
    QVERIFY2(error.contains(says), qPrintable(error));
    // Rows without the secret in their address pass this at once; it matters for those that carry
    // it in the user part, the port or a parameter.
    QVERIFY2(!error.contains(QLatin1String("Secret1")), qPrintable(error));
}

// A macro because QSKIP and QVERIFY return from the function they stand in, which must be the test
// itself. The check that the server runs makes a test fail here at once if an earlier one ended
// between stopping and starting it.
#define NEEDS_SERVER()                                                                             \
    do {                                                                                           \
        if (!m_unavailable.isEmpty())                                                              \
            QSKIP(qPrintable(m_unavailable));                                                      \
        QVERIFY(m_server && m_server->running());                                                  \
    } while (false)

void SharedHistoryTest::twoMachinesShareOneServer()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_two"));
    LabMachine alpha(url);
    LabMachine beta(url);
    const KeptRun alphaRun = labRun(QStringLiteral("a1a1"), QStringLiteral("alpha"), 2210000, 1);
    const KeptRun betaRun = labRun(QStringLiteral("b2b2"), QStringLiteral("beta"), 1830000, 2);
    QString error;
    QVERIFY2(alpha.store->record(alphaRun, error) > 0, qPrintable(error));
    QVERIFY2(beta.store->record(betaRun, error) > 0, qPrintable(error));
    // The notice is where trouble with sending is told, so an empty one together with empty
    // waiting lists means both runs reached the server.
    QVERIFY2(alpha.store->takeNotice().isEmpty(), "the server took both");
    QVERIFY(alpha.waiting().isEmpty());
    QVERIFY(beta.waiting().isEmpty());

    // Each machine's list is the lab's: both machines, newest first, every field kept.
    for (LabMachine *machine : {&alpha, &beta}) {
        const QList<KeptRun> runs = machine->store->runs(true, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(hostsOf(runs), (QStringList{"beta", "alpha"}));
        for (const KeptRun &shared : runs) {
            KeptRun expected = shared.host == QLatin1String("alpha") ? alphaRun : betaRun;
            // The id and uid are given on recording and cannot be known beforehand, so they are
            // copied from the answer. All other fields must equal what was recorded.
            expected.id = shared.id;
            expected.uid = shared.uid;
            QCOMPARE(shared, expected);
            // An id from the list must also open that single run, and with the same content.
            QCOMPARE(machine->store->run(shared.id, error), std::optional<KeptRun>(expected));
        }
    }
    // This machine's usual stays its own: the other's runs do not count.
    QCOMPARE(alpha.store->recentMedians("a1a1", "cpu", "ext4", "offscreen", 10, error),
             QList<qint64>{2210000});
    // The server does hold a median of 1830000 for b2b2, yet alpha's store answers with nothing:
    // medians come from its own runs.
    QCOMPARE(alpha.store->recentMedians("b2b2", "cpu", "ext4", "offscreen", 10, error),
             QList<qint64>{});
    // No test step made the tables; recording did, and it noted the version of their layout.
    QCOMPARE(serverRows("lab_two", "SELECT version FROM tkw_schema"),
             QStringList{QString::number(SqlHistoryStore::SchemaVersion)});
}

void SharedHistoryTest::runWhileServerIsGoneIsSentOnceWhenItIsBack()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_gone"));
    LabMachine alpha(url);
    QString error;
    QVERIFY2(alpha.store->record(labRun("a1a1", "alpha", 2000000, 1), error) > 0,
             qPrintable(error));
    QVERIFY(alpha.store->takeNotice().isEmpty());

    // The connection made for the first run dies with the server.
    QVERIFY2(m_server->stop(error), qPrintable(error));
    // Recording counts as done once the run is in the local file. A server that is gone therefore
    // gives valid ids and an empty error, and is told of in the notice instead.
    const qint64 second = alpha.store->record(labRun("a1a1", "alpha", 2010000, 2), error);
    const qint64 third = alpha.store->record(labRun("a1a1", "alpha", 2020000, 3), error);
    QVERIFY2(second > 0 && third > 0, qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString notice = alpha.store->takeNotice();
    // Two sendings failed, but they make one notice of a single line.
    QCOMPARE(notice.count(QLatin1Char('\n')), 0);
    QVERIFY2(notice.contains(alpha.server->text()) && notice.contains("kept on this machine"),
             qPrintable(notice));
    QCOMPARE(alpha.waiting(), (QList<qint64>{second, third}));
    // The list is this machine's own meanwhile, the runs that wait in it.
    QCOMPARE(alpha.store->runs(false, error).size(), 3);
    // The listing just above missed the server as well, but the notice was already taken and is
    // not raised again.
    QVERIFY(alpha.store->takeNotice().isEmpty());

    QVERIFY2(m_server->start(error), qPrintable(error));
    // Recording a fourth run also sends the two that waited, so the server goes from one run to
    // four.
    QVERIFY2(alpha.store->record(labRun("a1a1", "alpha", 2030000, 4), error) > 0,
             qPrintable(error));
    QVERIFY(alpha.waiting().isEmpty());
    QCOMPARE(serverRows("lab_gone", "SELECT count(*), count(DISTINCT run_uid) FROM runs"),
             QStringList{"4|4"});

    // A sending the server took but whose mark was lost here is sent again: kept once.
    {
        // Opens the local file behind the store's back, under a connection name of its own. The
        // braces end the connection and query objects before removeDatabase(), which needs them to
        // be gone.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outbox");
        db.setDatabaseName(alpha.folder.path() + HistoryFileName);
        QVERIFY(db.open());
        QSqlQuery mark(db);
        // Marks all four runs as unsent, although the server has them.
        QVERIFY(mark.exec("UPDATE runs SET share_pending = 1"));
    }
    QSqlDatabase::removeDatabase("outbox");
    QCOMPARE(alpha.waiting().size(), 4);
    QVERIFY(alpha.store->sendWaiting());
    QVERIFY(alpha.waiting().isEmpty());
    // The uid tells the server's side that a run is already there, so sending all four again adds
    // no row.
    QCOMPARE(serverRows("lab_gone", "SELECT count(*), count(DISTINCT run_uid) FROM runs"),
             QStringList{"4|4"});
    // Each run here has one test, so 4 is right; tests stored a second time would show as more
    // rows even if the runs did not double.
    QCOMPARE(serverRows("lab_gone", "SELECT count(*) FROM run_tests"), QStringList{"4"});
    const QList<KeptRun> shared = alpha.store->runs(false, error);
    QCOMPARE(shared.size(), 4);
    // Newest first: the fourth run recorded leads, and the first one comes last.
    QCOMPARE(shared.first().tests.first().median, 2030000);
    QCOMPARE(shared.last().tests.first().median, 2000000);

    // A server that restarted between two runs leaves a dead connection: it is made anew,
    // without a word.
    QVERIFY2(m_server->stop(error) && m_server->start(error), qPrintable(error));
    QVERIFY(alpha.store->record(labRun("a1a1", "alpha", 2040000, 5), error) > 0);
    QCOMPARE(alpha.store->takeNotice(), QString());
    QVERIFY(alpha.waiting().isEmpty());
    QCOMPARE(serverRows("lab_gone", "SELECT count(*) FROM runs"), QStringList{"5"});
}

void SharedHistoryTest::refusingServerIsSaidOnceAndRunsStayHere_data()
{
    // The last column tells whether the user can read a history on that server, which decides
    // whose runs the list shows.
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("readable");
    QTest::newRow("no such database") << "lab_missing"
                                      << "tkw"
                                      << "does not exist" << false;
    QTest::newRow("no such user") << "lab_refuse"
                                  << "nobody_here"
                                  << "nobody_here" << false;
    // The same database as the row above it, reached as a role that may read but not write.
    QTest::newRow("no right to write") << "lab_refuse"
                                       << "reader"
                                       << "permission denied" << true;
    QTest::newRow("not our database") << "lab_foreign"
                                      << "tkw"
                                      << "no history of this program" << false;
}

void SharedHistoryTest::refusingServerIsSaidOnceAndRunsStayHere()
{
    NEEDS_SERVER();
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, says);
    QFETCH(bool, readable);
    QString error;
    // Two rows of the data use this database, and either may be run alone, so the first to come
    // makes it. Making it twice would fail, as a database and a role exist once per server.
    if (database == QLatin1String("lab_refuse") &&
        serverRows("postgres", "SELECT 1 FROM pg_database WHERE datname = 'lab_refuse'")
            .isEmpty()) {
        // A history made by a writer, and a role that may only read it.
        freshDatabase(database);
        LabMachine writer(m_server->url("tkw", database));
        QVERIFY2(writer.store->record(labRun("c3c3", "gamma", 900000, 5), error) > 0,
                 qPrintable(error));
        // The grant covers only tables that exist at this moment, so the writer has to record its
        // run first.
        QVERIFY2(m_server->sql("CREATE ROLE reader LOGIN; GRANT SELECT ON ALL TABLES IN SCHEMA "
                               "public TO reader",
                               error, database),
                 qPrintable(error));
    }
    if (database == QLatin1String("lab_foreign")) {
        freshDatabase(database);
        // A table of some other program. The store must take the database for a foreign one and
        // add nothing to it, which the end of this test checks.
        QVERIFY2(m_server->sql("CREATE TABLE invoices (id INTEGER)", error, database),
                 qPrintable(error));
    }

    LabMachine alpha(m_server->url(user, database));
    const qint64 first = alpha.store->record(labRun("a1a1", "alpha", 2000000, 1), error);
    const qint64 second = alpha.store->record(labRun("a1a1", "alpha", 2100000, 2), error);
    QVERIFY2(first > 0 && second > 0, qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Listing comes before the notice is taken, so three uses of a refusing server stand behind
    // the one notice checked below.
    const QList<KeptRun> listed = alpha.store->runs(false, error);
    const QString notice = alpha.store->takeNotice();
    QVERIFY2(notice.contains(says) && notice.contains("kept on this machine"), qPrintable(notice));
    QCOMPARE(notice.count(QLatin1Char('\n')), 0);
    QVERIFY(alpha.store->takeNotice().isEmpty());
    QCOMPARE(alpha.waiting(), (QList<qint64>{first, second}));
    // A server that lets the runs be read shows its own; else this machine's are shown.
    const QStringList expected = readable ? QStringList{"gamma"} : QStringList{"alpha", "alpha"};
    QCOMPARE(hostsOf(listed), expected);
    if (database == QLatin1String("lab_foreign"))
        QCOMPARE(serverRows(database, "SELECT tablename FROM pg_tables WHERE schemaname = "
                                      "'public'"),
                 QStringList{"invoices"});
}

void SharedHistoryTest::passwordComesFromThePasswordFileOnly()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_password"));
    QString error;
    // The role becomes owner of the database so that it can make the history's tables there.
    QVERIFY2(m_server->sql("CREATE ROLE keeper LOGIN PASSWORD 'Secret1'; GRANT ALL ON DATABASE "
                           "lab_password TO keeper; ALTER DATABASE lab_password OWNER TO keeper",
                           error),
             qPrintable(error));
    QVERIFY2(m_server->requirePassword("keeper", error), qPrintable(error));
    QTemporaryDir home;
    const QString passwords = home.filePath("pgpass");
    QFile file(passwords);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The fields are host, port, database, user and password, and a star matches any value. The
    // port need not be known here.
    file.write("*:*:lab_password:keeper:Secret1\n");
    file.close();
    // The client library ignores a password file others may read.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString address = m_server->url("keeper", "lab_password");
    // Null means the variable was not set, which differs from set but empty; the end of the test
    // restores either state.
    const QByteArray before = qgetenv("PGPASSFILE");

    // Names a file that does not exist, so a password file of the person running the tests cannot
    // help the connection along.
    qputenv("PGPASSFILE", home.filePath("none").toLocal8Bit());
    {
        LabMachine alpha(address);
        QVERIFY(alpha.store->record(labRun("a1a1", "alpha", 2000000, 1), error) > 0);
        const QString notice = alpha.store->takeNotice();
        QVERIFY2(notice.contains("password"), qPrintable(notice));
        QVERIFY(!notice.contains("Secret1"));
        QCOMPARE(alpha.waiting().size(), 1);
    }
    qputenv("PGPASSFILE", passwords.toLocal8Bit());
    {
        // A new folder and a new connection, so the password is looked up afresh. The run that
        // waited in the first folder is gone with it, which is why the server ends up with one
        // row.
        LabMachine alpha(address);
        QVERIFY(alpha.store->record(labRun("a1a1", "alpha", 2000000, 1), error) > 0);
        QCOMPARE(alpha.store->takeNotice(), QString());
        QVERIFY(alpha.waiting().isEmpty());
    }
    if (before.isNull())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", before);
    QCOMPARE(serverRows("lab_password", "SELECT host FROM runs"), QStringList{"alpha"});
}

void SharedHistoryTest::settingNamesTheServer()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_setting"));
    QTemporaryDir folder;
    {
        // The braces matter: QSettings writes its file at the latest when destroyed, and
        // makeRunHistory() must find the address in it.
        QSettings settings(folder.path() + HistorySettingsName, QSettings::IniFormat);
        settings.setValue(HistoryDatabaseKey, url);
    }
    QString error;
    {
        // The second argument is the address of the command line; it is empty here, so the setting
        // decides.
        const std::unique_ptr<HistoryStore> store = makeRunHistory(folder.path(), QString());
        QVERIFY2(store->record(labRun("a1a1", "alpha", 2000000, 1), error) > 0, qPrintable(error));
        QCOMPARE(store->takeNotice(), QString());
    }
    QCOMPARE(serverRows("lab_setting", "SELECT host FROM runs"), QStringList{"alpha"});
    // The command line's address wins over the setting's.
    const QString other = freshDatabase(QStringLiteral("lab_setting_other"));
    {
        const std::unique_ptr<HistoryStore> store = makeRunHistory(folder.path(), other);
        QVERIFY(store->record(labRun("a1a1", "alpha", 2100000, 2), error) > 0);
    }
    // One run each: the run already sent to the first server does not wait any longer, and is not
    // sent to the second one too.
    QCOMPARE(serverRows("lab_setting_other", "SELECT count(*) FROM runs"), QStringList{"1"});
    QCOMPARE(serverRows("lab_setting", "SELECT count(*) FROM runs"), QStringList{"1"});
    // A setting that is no address: said once, and the runs are kept here.
    {
        QSettings settings(folder.path() + HistorySettingsName, QSettings::IniFormat);
        settings.setValue(HistoryDatabaseKey, "postgresql://lab:Secret1@h/db");
    }
    const std::unique_ptr<HistoryStore> store = makeRunHistory(folder.path(), QString());
    QVERIFY(store->record(labRun("a1a1", "alpha", 2200000, 3), error) > 0);
    const QString notice = store->takeNotice();
    QVERIFY2(notice.contains("password") && !notice.contains("Secret1"), qPrintable(notice));
    // The folder's own file has all three runs, whether they went to one server, to the other or
    // to none.
    QCOMPARE(store->runs(false, error).size(), 3);
}

void SharedHistoryTest::programFoldersOfTwoMachinesShowInHistory()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_program"));
    // One machine of the lab, another identity in another folder.
    LabMachine alpha(url);
    QString error;
    QVERIFY2(alpha.store->record(labRun("a1a1", "alpha", 2210000, 1), error) > 0,
             qPrintable(error));
    // This machine, measured by the program in a folder of its own.
    ProgramFolder here;
    QByteArray out;
    QByteArray err;
    // This run measures for real, so its host name is read from the output and not known
    // beforehand.
    QCOMPARE(here.run({"--run", "cpu", "--json", "--history-db", url}, out, err), 0);
    QVERIFY2(noticesOf(err).isEmpty(), err.constData());
    const QString host = QJsonDocument::fromJson(out)[QLatin1String("host")].toString();
    QVERIFY(!host.isEmpty() && host != QLatin1String("alpha"));

    // A third folder that never ran a test lists the lab.
    ProgramFolder desk;
    QCOMPARE(desk.run({"--history", "--json", "--history-db", url}, out, err), 0);
    const QJsonArray runs = QJsonDocument::fromJson(out).array();
    QStringList hosts = hostsOf(runs);
    // Sorted because the order is not fixed: alpha's run has a set date, the other one carries the
    // time of the real measurement.
    hosts.sort();
    QStringList expected{host, "alpha"};
    expected.sort();
    QCOMPARE(hosts, expected);
    // And compares them, each kept run of the lab named as a set.
    QStringList sets{"--compare"};
    // The ids come from the list of the server, so the same address has to be given again for them
    // to be found.
    for (const QJsonValue &run : runs)
        sets << QStringLiteral("history:%1").arg(run[QLatin1String("id")].toInteger());
    QCOMPARE(desk.run(sets + QStringList{"--history-db", url}, out, err), 0);
    QVERIFY2(out.contains("Bench alpha") && out.contains("CPU"), out.constData());
    // Without the address the folder's own history is empty: the lab's runs are not here.
    QCOMPARE(desk.run({"--history", "--json"}, out, err), 0);
    QCOMPARE(QJsonDocument::fromJson(out).array().size(), 0);
    // The address as a setting of the folder does the same.
    {
        QSettings settings(desk.folder.path() + HistorySettingsName, QSettings::IniFormat);
        settings.setValue(HistoryDatabaseKey, url);
    }
    QCOMPARE(desk.run({"--history", "--json"}, out, err), 0);
    QCOMPARE(QJsonDocument::fromJson(out).array().size(), 2);
}

void SharedHistoryTest::programRunWhileServerIsStoppedIsSentOnceWhenBack()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_program_gone"));
    ProgramFolder here;
    QProcess run;
    // Started without waiting for its end, so that the server can be stopped while the program is
    // still measuring.
    here.start(run, {"--run", "cpu", "--history-db", url});
    QVERIFY(run.waitForStarted());
    // The test takes seconds; the server goes long before it ends.
    QString error;
    QVERIFY2(m_server->stop(error), qPrintable(error));
    QVERIFY(run.waitForFinished(120000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // The run is shown as ever; its sending is said once, and the exit status is the run's.
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(run.readAllStandardOutput().contains("CPU"));
    const QByteArray err = run.readAllStandardError();
    QCOMPARE(noticesOf(err).size(), 1);
    QVERIFY2(noticesOf(err).first().contains("kept on this machine"), err.constData());

    QVERIFY2(m_server->start(error), qPrintable(error));
    // The history's tables are not there, so the program had not written to the server before it
    // went away.
    QCOMPARE(serverRows("lab_program_gone", "SELECT count(*) FROM pg_tables WHERE tablename = "
                                            "'runs'"),
             QStringList{"0"});
    // The next use of the history sends it; later ones find nothing more to send.
    QByteArray out;
    QByteArray listErr;
    // The first use makes the tables and sends the waiting run. The second would show a run sent
    // twice, in the list or in the count below.
    for (int use = 0; use < 2; ++use) {
        QCOMPARE(here.run({"--history", "--json", "--history-db", url}, out, listErr), 0);
        QVERIFY2(noticesOf(listErr).isEmpty(), listErr.constData());
        QCOMPARE(QJsonDocument::fromJson(out).array().size(), 1);
    }
    QCOMPARE(serverRows("lab_program_gone", "SELECT count(*) FROM runs"), QStringList{"1"});
}

void SharedHistoryTest::addressWithPasswordEndsTheProgram()
{
    QProcess program;
    // Needs no server: the address is refused while it is read, before anything could connect to
    // the host in it. That is an exit status of 2, with nothing on standard output.
    program.start(TKW_EXECUTABLE, {"--history", "--history-db", "postgresql://lab:Secret1@h/db"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QStringList lines = programLines(program.readAllStandardError());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("password") && !lines.first().contains("Secret1"),
             qPrintable(lines.first()));
}

void SharedHistoryTest::writersOfManyMachinesAllLandAndAKilledOneLeavesNothing()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_writers"));
    // All start on a database without a history: one makes it, none loses a run.
    std::vector<std::unique_ptr<QProcess>> writers;
    // All three are started before any is waited for, so they meet while the tables are being
    // made.
    for (const char *machine : {"alpha", "beta", "gamma"})
        writers.emplace_back(startWriter(url, machine, QString(), 15));
    for (const auto &writer : writers) {
        QVERIFY(writer->waitForFinished(120000));
        QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                 writer->readAllStandardError().constData());
    }
    // Counts runs, different ids, different uids and tests. With one test per run the four numbers
    // must agree, so 3 writers of 15 runs give 45 four times; a number that differs tells what was
    // lost or doubled.
    const QString counts = "SELECT count(*), count(DISTINCT id), count(DISTINCT run_uid), "
                           "(SELECT count(*) FROM run_tests) FROM runs";
    QCOMPARE(serverRows("lab_writers", counts), QStringList{"45|45|45|45"});
    QCOMPARE(
        serverRows("lab_writers", "SELECT host, count(*) FROM runs GROUP BY host ORDER BY host"),
        (QStringList{"alpha|15", "beta|15", "gamma|15"}));

    // A writer killed inside its transaction leaves no part of its run, and no lock.
    for (const char *step : {"run", "tests"}) {
        std::unique_ptr<QProcess> killed(startWriter(url, "delta", step, 1));
        QVERIFY(killed->waitForFinished(60000));
        // A crash exit shows that the named step was really reached. Had the hook not fired, the
        // writer would have ended normally.
        QCOMPARE(killed->exitStatus(), QProcess::CrashExit);
    }
    QCOMPARE(serverRows("lab_writers", counts), QStringList{"45|45|45|45"});
    // The same machine writes again without being killed. A lock left behind would keep it from
    // finishing in time.
    std::unique_ptr<QProcess> after(startWriter(url, "delta", QString(), 1));
    QVERIFY(after->waitForFinished(60000));
    QCOMPARE(after->exitCode(), 0);
    QCOMPARE(serverRows("lab_writers", counts), QStringList{"46|46|46|46"});
}

void SharedHistoryTest::historyWindowListsEveryMachine()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_window"));
    LabMachine alpha(url);
    LabMachine beta(url);
    QString error;
    QVERIFY(alpha.store->record(labRun("a1a1", "alpha", 2210000, 1), error) > 0);
    QVERIFY(beta.store->record(labRun("b2b2", "beta", 1830000, 2), error) > 0);

    FakePlatform fake;
    // The platform only borrows the store. The machines are declared before the app, so they
    // outlive it.
    fake.platform().history = alpha.store.get();
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_History");
    auto *window = app.findChild<RunHistory *>("RunHistory");
    QVERIFY(window && window->isVisible());
    // The rows as the window shows them, after sorting and filtering, and not those of the model
    // underneath.
    QSortFilterProxyModel &listed = window->listed();
    QStringList computers;
    for (int row = 0; row < listed.rowCount(); ++row)
        computers << listed.index(row, HistoryModel::Computer).data().toString();
    QCOMPARE(computers, (QStringList{"beta (Bench beta)", "alpha (Bench alpha)"}));
    // Filters by the machine's id and not by the host name shown in the column.
    QVERIFY(window->filterMachine("b2b2"));
    QCOMPARE(listed.rowCount(), 1);
    QCOMPARE(listed.index(0, HistoryModel::Computer).data().toString(),
             QString("beta (Bench beta)"));
    // No message box came up, so opening and filtering raised no complaint.
    QVERIFY(fake.dialogs.boxes.isEmpty());
}

void SharedHistoryTest::deletedRunsGoFromServerAndThisMachine()
{
    NEEDS_SERVER();
    const QString url = freshDatabase(QStringLiteral("lab_delete"));
    LabMachine alpha(url);
    LabMachine beta(url);
    QString error;
    QVERIFY(alpha.store->record(labRun("a1a1", "alpha", 2210000, 1), error) > 0);
    QVERIFY(alpha.store->record(labRun("a1a1", "alpha", 2220000, 2), error) > 0);
    QVERIFY(beta.store->record(labRun("b2b2", "beta", 1830000, 3), error) > 0);
    // The ids are the server's, as listed; alpha deletes one run of its own and beta's.
    const QList<KeptRun> listed = alpha.store->runs(false, error);
    QCOMPARE(hostsOf(listed), (QStringList{"beta", "alpha", "alpha"}));
    // Positions 0 and 1 are beta's run and alpha's newer one, with a median of 2220000. Alpha's
    // run of 2210000 is left.
    QVERIFY2(alpha.store->remove({listed.at(0).id, listed.at(1).id}, error), qPrintable(error));
    QCOMPARE(hostsOf(beta.store->runs(false, error)), QStringList{"alpha"});
    // This machine's copy went with it: its own list, where the server cannot be read,
    // does not bring it back.
    QCOMPARE(hostsOf(alpha.local->runs(false, error)), QStringList{"alpha"});
    QCOMPARE(alpha.local->runs(false, error).first().tests.first().median, 2210000);
    // Beta's own file is out of alpha's reach: the run is gone from the server but stays in the
    // folder that made it.
    QCOMPARE(hostsOf(beta.local->runs(false, error)), QStringList{"beta"});
}

int main(int argc, char *argv[])
{
    // The program name and the five arguments of startWriter() make 6. This has to come before
    // QtTest sees the arguments, as it would take them for its own. A writer opens no window, so
    // the core application is enough.
    if (argc == 6 && qstrcmp(argv[1], "--server-writer") == 0) {
        QCoreApplication application(argc, argv);
        return serverWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]),
                            QString::fromLocal8Bit(argv[5]).toInt());
    }
    // The test of the history window shows widgets, which need a full QApplication.
    QApplication application(argc, argv);
    SharedHistoryTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sharedhistory.moc"
