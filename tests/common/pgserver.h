#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder,
// listening on a Unix socket in that folder and nowhere else, run as an unprivileged user
// (the server refuses root), and stopped when this object goes or, should the test
// process die first, by a watcher that outlives it. The server's programs are Debian's
// PostgreSQL 15 ones, or those of the folder TKW_PG_BINDIR names.
class PgServer
{
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Why no server can be had on this machine (its programs are not installed, no
    // unprivileged user to run it as); empty where one can. A start that fails after
    // that is a fault of the test or the machine, not a reason to skip.
    static QString unavailable();

    // Makes the cluster the first time (the superuser "tkw", trusted on the local socket),
    // then starts the server and waits until it answers. error gets the server's log.
    bool start(QString &error);
    // A fast stop, as a server that goes away under a client: no waiting for sessions.
    bool stop(QString &error);
    bool running() const { return m_running; }

    QString socketDir() const;
    int port() const { return 54329; }
    // The address the program takes: the socket folder as a percent-encoded host.
    QString url(const QString &user, const QString &database) const;

    // From now on role signs in with its password on the socket; the others stay trusted.
    bool requirePassword(const QString &role, QString &error);

    // Runs SQL statements through psql as user in database, stopping at the first error.
    bool sql(const QString &statements, QString &error,
             const QString &database = QStringLiteral("postgres"),
             const QString &user = QStringLiteral("tkw")) const;
    // The first column of each row of a query, as psql prints it unaligned.
    QStringList query(const QString &statement, QString &error,
                      const QString &database = QStringLiteral("postgres"),
                      const QString &user = QStringLiteral("tkw")) const;

private:
    bool runAsServer(const QString &program, const QStringList &arguments, QString &error,
                     int timeoutMs) const;
    bool psql(const QStringList &arguments, QString &output, QString &error) const;
    QString dataDir() const;
    QString logText() const;
    void startWatcher();

    QTemporaryDir m_dir;
    QString m_serverUser; // empty: this process's own user
    bool m_made = false;
    bool m_running = false;
    bool m_watching = false;
};
