#include "common/pgserver.h"
#include "platform/history/historyserver.h"

#include <QtTest>

// A lab's history on a PostgreSQL server: the address the program takes, and the server
// itself, a real one started for these tests.
class SharedHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void addressIsRead_data();
    void addressIsRead();
    void badAddressIsRefusedWithoutRepeatingIt_data();
    void badAddressIsRefusedWithoutRepeatingIt();
};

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
    QTest::newRow("no port: the default") << "postgresql://lab@db.example/bench"
                                          << "lab"
                                          << "db.example" << -1 << "bench";
    QTest::newRow("no user: the login name") << "postgres://db.example/bench"
                                             << ""
                                             << "db.example" << -1 << "bench";
    QTest::newRow("scheme in capitals") << "PostgreSQL://lab@h/b"
                                        << "lab"
                                        << "h" << -1 << "b";
    QTest::newRow("IPv6 with port") << "postgresql://lab@[::1]:6000/bench"
                                    << "lab"
                                    << "::1" << 6000 << "bench";
    QTest::newRow("socket folder, percent-encoded") << "postgresql://lab@%2Frun%2Fpostgresql/bench"
                                                    << "lab"
                                                    << "/run/postgresql" << -1 << "bench";
    QTest::newRow("socket folder as host parameter")
        << "postgresql://lab@/bench?host=/tmp/pg%20sock&port=5500"
        << "lab"
        << "/tmp/pg sock" << 5500 << "bench";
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
    QCOMPARE(parseHistoryServer(server->text(), again), server);
}

void SharedHistoryTest::badAddressIsRefusedWithoutRepeatingIt_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("says");
    QTest::newRow("password in the user part") << "postgresql://lab:Secret1@h/bench"
                                               << "password";
    QTest::newRow("empty password") << "postgresql://lab:@h/bench"
                                    << "password";
    QTest::newRow("password parameter") << "postgresql://lab@h/bench?password=Secret1"
                                        << "password";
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
    QTest::newRow("port not a number") << "postgresql://lab@h:Secret1/bench"
                                       << "port";
    QTest::newRow("port out of range") << "postgresql://lab@h:70000/bench"
                                       << "port";
    QTest::newRow("unknown parameter") << "postgresql://lab@h/bench?sslkey=Secret1"
                                       << "sslkey";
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
    QVERIFY2(!error.contains(QLatin1String("Secret1")), qPrintable(error));
}

QTEST_GUILESS_MAIN(SharedHistoryTest)
#include "tst_sharedhistory.moc"
