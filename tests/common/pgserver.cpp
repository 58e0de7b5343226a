/*
 * Runs a private PostgreSQL cluster for tests through the server's own command line programs.
 * start() hands the temporary folder to the server's user, launches a watcher, makes the cluster
 * once and then starts it; stop() and the destructor end it. Server programs go through
 * runAsServer(), which drops root and the caller's environment, while SQL goes through psql() as
 * the test's own user. The made, running and watching flags let start() be called again after a
 * stop or a failure without repeating work already done.
 */
#include "common/pgserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace {
// Debian's server programs live outside PATH, one folder per major version.
QString binDir()
{
    // Unset and empty look the same here, so an empty variable falls back to the default folder.
    const QString forced = qEnvironmentVariable("TKW_PG_BINDIR");
    if (!forced.isEmpty())
        return forced;
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

QString bin(const QString &name)
{
    return binDir() + QLatin1Char('/') + name;
}

// The user to run the server as when this process is root: the server's own, else nobody.
QString unprivilegedUser()
{
    // The order is a preference: nobody is taken where there is no postgres account.
    for (const char *name : {"postgres", "nobody"}) {
        if (getpwnam(name))
            return QString::fromLatin1(name);
    }
    // Empty is what makes unavailable() report that root has no one to run the server as.
    return QString();
}

// A Unix socket's path is limited to about 107 bytes; a long TMPDIR would break it.
QString shortTempRoot()
{
    // With 40 characters of ASCII the socket's path is 40 + 13 for /tkwpg-XXXXXX + 15 for
    // /.s.PGSQL.54329, 68 in all and well under the limit.
    const QString temp = QDir::tempPath();
    return temp.size() <= 40 ? temp : QStringLiteral("/tmp");
}

// The client side sees no PG* variable of the caller's, so a test reaches only its server.
QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing entries inside the loop does not disturb it.
    for (const QString &key : environment.keys()) {
        if (key.startsWith(QLatin1String("PG")))
            environment.remove(key);
    }
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}
} // namespace

// The folder is made here already, but a failure shows up first in start(), which checks isValid()
// and can report it.
PgServer::PgServer() : m_dir(shortTempRoot() + QStringLiteral("/tkwpg-XXXXXX"))
{
    // Switching user needs root. For everyone else the name stays empty and runAsServer() starts
    // the program directly.
    if (geteuid() == 0)
        m_serverUser = unprivilegedUser();
}

// The server has to be down before m_dir is destroyed after this body, as that removes the folder
// with the cluster in it. An error has nowhere to go from a destructor and is dropped.
PgServer::~PgServer()
{
    QString ignored;
    if (m_running)
        stop(ignored);
}

QString PgServer::unavailable()
{
    // The first program missing is the one named in the answer, with its full path, so a wrong
    // TKW_PG_BINDIR can be seen from the message.
    for (const char *program : {"initdb", "pg_ctl", "psql"}) {
        if (!QFileInfo(bin(QString::fromLatin1(program))).isExecutable())
            return QStringLiteral("PostgreSQL 15 is not installed (no %1); install postgresql-15")
                .arg(bin(QString::fromLatin1(program)));
    }
    if (geteuid() == 0 && unprivilegedUser().isEmpty())
        return QStringLiteral("running as root with no unprivileged user to run PostgreSQL as");
    return QString();
}

QString PgServer::socketDir() const
{
    return m_dir.path();
}

QString PgServer::dataDir() const
{
    return m_dir.path() + QStringLiteral("/data");
}

QString PgServer::url(const QString &user, const QString &database) const
{
    // All four values go in with one arg() call on purpose. The encoded folder reads like
    // %2Ftmp%2Ftkwpg-ab12cd, and a chained arg() would take its %2 for a place marker.
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(user, QString::fromLatin1(QUrl::toPercentEncoding(socketDir())),
             QString::number(port()), database);
}

QString PgServer::logText() const
{
    // No log exists until pg_ctl has started the server, so a failed initdb adds nothing here.
    QFile log(m_dir.path() + QStringLiteral("/server.log"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(log.readAll());
}

bool PgServer::runAsServer(const QString &program, const QStringList &arguments, QString &error,
                           int timeoutMs) const
{
    // env -i empties the environment, so neither PG* variables nor the caller's locale reach the
    // server; PATH is the least the programs need to find their helpers.
    QStringList command{QStringLiteral("env"), QStringLiteral("-i"),
                        QStringLiteral("PATH=/usr/bin:/bin"), QStringLiteral("LC_ALL=C"), program};
    command += arguments;
    QProcess process;
    // Both streams are merged so that the error text below holds whatever the program printed, in
    // its order.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_serverUser.isEmpty()) {
        process.start(command.takeFirst(), command);
    } else {
        // The -- ends runuser's own options; without it env's -i would be read as one of them.
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), m_serverUser, QStringLiteral("--")} +
                          command);
    }
    // This is also false when the program could not be started, which gets the same message. After
    // kill() the second wait collects the process before the QProcess goes.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        error = QStringLiteral("%1 did not finish").arg(QFileInfo(program).fileName());
        return false;
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2%3")
                    .arg(QFileInfo(program).fileName(),
                         QString::fromLocal8Bit(process.readAll()).trimmed(),
                         QStringLiteral("\n") + logText());
        return false;
    }
    return true;
}

// Calling it on a running server does nothing. Each step sets its flag only when it has succeeded,
// so a call after a failure takes up at the step that failed.
bool PgServer::start(QString &error)
{
    if (m_running)
        return true;
    if (!m_dir.isValid()) {
        error = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    if (!m_made) {
        // The temporary folder belongs to root and is closed to others, so the server's user could
        // not even enter it. The colon after the name sets that user's login group as well.
        if (!m_serverUser.isEmpty()) {
            QProcess chown;
            chown.start(QStringLiteral("chown"), {m_serverUser + QLatin1Char(':'), m_dir.path()});
            if (!chown.waitForFinished(10000) || chown.exitCode() != 0) {
                error = QStringLiteral("could not give %1 to %2").arg(m_dir.path(), m_serverUser);
                return false;
            }
        }
        startWatcher();
        if (!runAsServer(bin(QStringLiteral("initdb")),
                         {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"),
                          QStringLiteral("tkw"), QStringLiteral("--auth=trust"),
                          QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--locale=C"), QStringLiteral("--no-sync"),
                          QStringLiteral("--no-instructions")},
                         error, 120000))
            return false;
        m_made = true;
    }
    // No TCP at all; fsync off, as nothing here needs to outlive the machine.
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c fsync=off")
                                .arg(socketDir(), QString::number(port()));
    // -w with -t 60 lets pg_ctl wait a minute for the server; the 90 seconds outside are longer,
    // so pg_ctl gives up first and its own message is kept. -l names the file that logText() reads
    // back.
    if (!runAsServer(bin(QStringLiteral("pg_ctl")),
                     {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"),
                      m_dir.path() + QStringLiteral("/server.log"), QStringLiteral("-w"),
                      QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
                      QStringLiteral("start")},
                     error, 90000))
        return false;
    m_running = true;
    return true;
}

bool PgServer::stop(QString &error)
{
    if (!m_running)
        return true;
    // An immediate stop writes no checkpoint, so the next start() recovers the cluster from its
    // log. On failure m_running stays true and the destructor tries once more.
    if (!runAsServer(bin(QStringLiteral("pg_ctl")),
                     {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                      QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                     error, 60000))
        return false;
    m_running = false;
    return true;
}

// Needs a cluster that is made and a server that runs, since pg_ctl reload fails without one. It
// changes only the rule: the role and its password are the caller's to create.
bool PgServer::requirePassword(const QString &role, QString &error)
{
    QFile hba(dataDir() + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::ReadOnly)) {
        error = hba.errorString();
        return false;
    }
    // The first line that matches decides.
    const QByteArray rules = "local all " + role.toUtf8() + " scram-sha-256\n" + hba.readAll();
    hba.close();
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(rules) != rules.size()) {
        error = hba.errorString();
        return false;
    }
    // Closing flushes the new rules to disk, which has to happen before the reload makes the
    // server read them.
    hba.close();
    if (!runAsServer(bin(QStringLiteral("pg_ctl")),
                     {QStringLiteral("-D"), dataDir(), QStringLiteral("reload")}, error, 60000))
        return false;
    // The server reads its rules again when it gets to the signal: until then the role
    // still comes in without a password.
    QString refused;
    // Waits for the login to fail: sql() passes no password and -w keeps psql from asking for one.
    // 200 rounds of 50 ms make 10 seconds of sleep, plus the time psql takes.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!sql(QStringLiteral("SELECT 1"), refused, QStringLiteral("postgres"), role))
            return true;
        QThread::msleep(50);
    }
    error = QStringLiteral("the server still lets %1 in without a password").arg(role);
    return false;
}

void PgServer::startWatcher()
{
    // One watcher serves the object for its whole life, also when start() is called again after a
    // failed initdb.
    if (m_watching)
        return;
    // A test process that crashes or is killed runs no destructor; this stops its server
    // within a second of its end and takes the folder away. It watches from before the
    // cluster is made, so no moment is left in which a server could outlive the test.
    const QString script = QStringLiteral("while [ -d /proc/$0 ]; do sleep 1; done; "
                                          "\"$1\" -D \"$2\" -m immediate stop >/dev/null 2>&1; "
                                          "rm -rf \"$3\"");
    // After sh -c and the script the arguments count from $0: the test's process number, then
    // pg_ctl as $1, the data folder as $2 and the whole folder as $3.
    QStringList command{QStringLiteral("sh"),
                        QStringLiteral("-c"),
                        script,
                        QString::number(QCoreApplication::applicationPid()),
                        bin(QStringLiteral("pg_ctl")),
                        dataDir(),
                        m_dir.path()};
    // pg_ctl refuses to run as root, so the watcher runs as the server's user, who also owns the
    // folder it removes.
    if (!m_serverUser.isEmpty())
        command = QStringList{QStringLiteral("-u"), m_serverUser, QStringLiteral("--")} + command;
    const QString program =
        m_serverUser.isEmpty() ? command.takeFirst() : QStringLiteral("runuser");
    QProcess watcher;
    watcher.setProgram(program);
    watcher.setArguments(command);
    // With the test's own streams inherited, whoever reads the test's output through a pipe would
    // wait for the watcher to close it too.
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    m_watching = watcher.startDetached();
}

// Runs as this process's own user, unlike the server's programs. output is filled even when psql
// fails, error only then.
bool PgServer::psql(const QStringList &arguments, QString &output, QString &error) const
{
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment());
    process.start(bin(QStringLiteral("psql")), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        error = QStringLiteral("psql did not finish");
        return false;
    }
    output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

bool PgServer::sql(const QString &statements, QString &error, const QString &database,
                   const QString &user) const
{
    QString output;
    // -X skips the user's psqlrc, and -w turns a password prompt into a failure instead of a hang.
    // Several statements in one -c go as one transaction unless they manage their own, so an error
    // undoes the earlier ones too.
    return psql({QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-q"),
                 QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                 socketDir(), QStringLiteral("-p"), QString::number(port()), QStringLiteral("-U"),
                 user, QStringLiteral("-d"), database, QStringLiteral("-c"), statements},
                output, error);
}

// An empty list means no rows or a failure; only a failure sets error. Each entry is a whole
// output line, so several columns arrive joined by psql's separator.
QStringList PgServer::query(const QString &statement, QString &error, const QString &database,
                            const QString &user) const
{
    QString output;
    if (!psql({QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-q"),
               QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"),
               QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), socketDir(),
               QStringLiteral("-p"), QString::number(port()), QStringLiteral("-U"), user,
               QStringLiteral("-d"), database, QStringLiteral("-c"), statement},
              output, error))
        return {};
    QStringList rows = output.split(QLatin1Char('\n'));
    // The output ends in a line break, so "1\n2\n" splits into 1, 2 and an empty string, which
    // goes. Empty rows between others stay.
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}
