/*
 * Keeps benchmark runs in an SQL database, an SQLite file or a PostgreSQL database, through a
 * named Qt connection that belongs to the object. Calls that touch the database start with open(),
 * which connects on first use, refuses or moves aside a database that is not this program's, and
 * brings the schema up to date before a query names its columns. Recording, removing and migrating
 * go through beginWrite(), which makes writers queue, and end in one commit or a rollback. m_open,
 * m_version and m_readOnly carry what open() found to later calls. An open() that returns false
 * with an empty error means there is no history to use, not a failure, and the readers then give
 * empty results.
 */
#include "sqlhistorystore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <algorithm>

namespace {
// Each step runs once, in order, in the transaction that moves the version to its number.
// Plain SQL only: the same steps make the history under any driver.
const QList<QStringList> Migrations = {
    // 1: the runs and their tests.
    {QStringLiteral("CREATE TABLE runs ("
                    "id BIGINT NOT NULL PRIMARY KEY,"
                    "recorded_at VARCHAR(40) NOT NULL,"
                    "recorded_utc BIGINT NOT NULL,"
                    "source VARCHAR(16) NOT NULL,"
                    "program TEXT NOT NULL,"
                    "version TEXT NOT NULL,"
                    "score_version TEXT NOT NULL,"
                    "host TEXT NOT NULL,"
                    "machine_id VARCHAR(64) NOT NULL,"
                    "cpu_model TEXT NOT NULL,"
                    "logical_cores INTEGER NOT NULL,"
                    "memory_total BIGINT NOT NULL,"
                    "kernel TEXT NOT NULL,"
                    "distribution TEXT NOT NULL,"
                    "qt_version TEXT NOT NULL,"
                    "display_platform TEXT NOT NULL,"
                    "video_driver TEXT NOT NULL,"
                    "drive_letter TEXT NOT NULL,"
                    "drive_host_path TEXT NOT NULL,"
                    "drive_file_system TEXT NOT NULL,"
                    "drive_memory_backed INTEGER,"
                    "repeat_text TEXT NOT NULL,"
                    "warmup_runs INTEGER NOT NULL,"
                    "total BIGINT,"
                    "conditions TEXT NOT NULL,"
                    "computer_name TEXT NOT NULL,"
                    "information TEXT NOT NULL,"
                    "notes TEXT NOT NULL)"),
     QStringLiteral("CREATE TABLE run_tests ("
                    "run_id BIGINT NOT NULL,"
                    "test VARCHAR(8) NOT NULL,"
                    "scores TEXT NOT NULL,"
                    "median BIGINT NOT NULL,"
                    "spread DOUBLE PRECISION,"
                    "run_count INTEGER NOT NULL,"
                    "settled INTEGER,"
                    "warnings TEXT NOT NULL,"
                    "verdict VARCHAR(8) NOT NULL,"
                    "baseline_median BIGINT NOT NULL,"
                    "baseline_count INTEGER NOT NULL,"
                    "PRIMARY KEY (run_id, test))")},
    // 2: the verdict's look-up and the list's order without a scan of every run.
    {QStringLiteral("CREATE INDEX runs_by_machine ON runs (machine_id, recorded_utc)"),
     QStringLiteral("CREATE INDEX runs_by_time ON runs (recorded_utc)")},
    // 3: a name given each run once, the same in every history that keeps it, so a run
    // sent to a shared history twice is kept there once; and the mark of a run recorded
    // here that waits to be sent.
    {QStringLiteral("ALTER TABLE runs ADD COLUMN run_uid VARCHAR(40)"),
     QStringLiteral("ALTER TABLE runs ADD COLUMN share_pending INTEGER"),
     QStringLiteral("CREATE UNIQUE INDEX runs_by_uid ON runs (run_uid)")},
};
// migrate() uses the version as an index into Migrations, so a new step needs a new list at the
// end and a higher SchemaVersion together. The earlier lists stay as they are, because histories
// that have passed them do not run them again.
static_assert(SqlHistoryStore::SchemaVersion == 3);

// The result is never empty, which matters because callers take an empty error text to mean that
// nothing failed.
QString sqlError(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

// An unknown value becomes a NULL that still carries its type, so it stays apart from a known
// false: true is stored as 1, false as 0.
QVariant orNull(const std::optional<bool> &value)
{
    return value ? QVariant(int(*value)) : QVariant(QMetaType(QMetaType::Int));
}

QVariant orNull(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// A run without a total is stored as NULL, so it is not mistaken for a total of 0.
QVariant orNull(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

// Reads back what orNull() stored: NULL gives no value, 0 gives false and another number gives
// true.
std::optional<bool> boolOf(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<bool>(value.toInt() != 0);
}

// A text not known is an empty text; the drivers bind a null QString as NULL.
QVariant notNull(const QVariant &value)
{
    // The type is tested first so that the typed number NULLs from orNull() pass through
    // unchanged. Only a null text is replaced, as the text columns of the first migration are NOT
    // NULL.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

// Scores are kept as one text, so 812 and 790 become "812 790". An empty list gives a text that is
// empty but not null, since record() binds it without notNull() and the column refuses NULL.
QString scoresText(const QList<qint64> &scores)
{
    QStringList words;
    for (qint64 score : scores)
        words << QString::number(score);
    return words.isEmpty() ? QStringLiteral("") : words.join(QLatin1Char(' '));
}

// Skipping empty parts makes an empty text give an empty list instead of a single 0. A word that
// is no number is read as 0.
QList<qint64> scoresOf(const QString &text)
{
    QList<qint64> scores;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        scores << word.toLongLong();
    return scores;
}

// JSON keeps lines apart even when they hold spaces, quotes or line breaks. An empty list becomes
// "[]", the two characters that linesOf() counts on.
QString linesText(const QStringList &lines)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(lines)).toJson(QJsonDocument::Compact));
}

QStringList linesOf(const QString &text)
{
    // Most tests have no warnings: no parse for them.
    if (text.size() <= 2)
        return {};
    // The shortest array that holds a line is [""], four characters, so the size test above loses
    // nothing. A text that is not a JSON array gives an empty list.
    QStringList lines;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        lines << value.toString();
    return lines;
}

// The kept time from its milliseconds and the offset its text ends with ("+01:00", "Z"):
// parsing 10,000 texts whole was most of reading the list.
QDateTime timeOf(const QString &iso, qint64 msecs)
{
    int offset = 0;
    // Looks for a sign six characters from the end and a colon three from the end.
    // "2024-05-01T12:00:00+01:00" has both and gives 3600 seconds; the same time ending in "Z" has
    // a digit where the sign would be and stays at offset 0. An ending of "-05:30" gives 19800,
    // then -19800.
    if (iso.size() >= 6 && (iso.at(iso.size() - 6) == u'+' || iso.at(iso.size() - 6) == u'-') &&
        iso.at(iso.size() - 3) == u':') {
        offset = iso.mid(iso.size() - 5, 2).toInt() * 3600 + iso.right(2).toInt() * 60;
        if (iso.at(iso.size() - 6) == u'-')
            offset = -offset;
    }
    // The milliseconds alone fix the moment; the offset only decides which clock time is shown for
    // it.
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset);
}

// In the order the tests are named everywhere: CPU, DISK, VIDEO.
void sortTests(KeptRun &run)
{
    // A test name that is not in the list has index -1 and so sorts before the known ones. Several
    // such names compare as equal, and std::sort promises no order among them.
    std::sort(run.tests.begin(), run.tests.end(), [](const KeptTest &a, const KeptTest &b) {
        static const QStringList order{QStringLiteral("cpu"), QStringLiteral("disk"),
                                       QStringLiteral("video")};
        return order.indexOf(a.test) < order.indexOf(b.test);
    });
}

// A local QDateTime is written by Qt::ISODate without an offset, which timeOf() would read as UTC.
// Converting it to a fixed offset first puts the offset in the text. Milliseconds are dropped here
// and kept by recorded_utc.
QString isoTime(const QDateTime &time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}
} // namespace

// Nothing is opened yet. The object's address goes into the connection name, so two stores that
// live at the same time do not share a Qt connection.
SqlHistoryStore::SqlHistoryStore(const QString &path, const QString &settingsPath,
                                 const QString &driver)
    : m_path(path), m_settingsPath(settingsPath), m_driver(driver),
      m_connection(QStringLiteral("tkwhistory-%1").arg(quintptr(this)))
{
}

// For a server, m_path holds the database name rather than a file path. The steps that work on
// files must therefore ask sqlite() first.
SqlHistoryStore::SqlHistoryStore(const HistoryServer &server, const QString &settingsPath)
    : SqlHistoryStore(server.database, settingsPath, QStringLiteral("QPSQL"))
{
    m_server = server;
}

SqlHistoryStore::~SqlHistoryStore()
{
    // Qt keeps named connections in a global list, and a later store at the same address would get
    // the same name, so the connection must be gone with the object.
    close();
}

// Runs are kept unless the settings file says otherwise. The choice lies outside the database, so
// asking for it opens no connection.
bool SqlHistoryStore::keeping()
{
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    return settings.value(QStringLiteral("History/Keep"), true).toBool();
}

bool SqlHistoryStore::setKeeping(bool keep, QString &error)
{
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("History/Keep"), keep);
    // Writes the file now, so that status() can report a failure. Left to the destructor, the
    // write would come after the check.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    error = QStringLiteral("could not write %1").arg(m_settingsPath);
    return false;
}

bool SqlHistoryStore::sqlite() const
{
    return m_driver == QLatin1String("QSQLITE");
}

// Tells the hook, where one is set, how far record() has come. "begin" comes before the write
// transaction, "run" and "tests" inside it, and "committed" after it.
void SqlHistoryStore::step(const char *name) const
{
    if (m_stepHook)
        m_stepHook(name);
}

void SqlHistoryStore::close()
{
    // A second close, or one before a connection was made, ends here and changes nothing.
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in its own block because removeDatabase() must find no handle left on
        // the connection. The false keeps the look-up from opening a closed connection just to
        // close it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    // The next open() connects again and reads the version anew.
    m_open = false;
    m_version = 0;
}

// Closes first, as the file must not be renamed while this connection holds it. The new name is
// the old one with, for example, ".corrupt-20240501-120000" added. QFile::rename() does not
// overwrite, so a name already taken counts as not moved.
void SqlHistoryStore::moveAside(const QString &why)
{
    close();
    const QString aside = m_path + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The journal files belong to the file they journal; they go with it.
    bool moved = QFile::rename(m_path, aside);
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(m_path + suffix))
            QFile::rename(m_path + suffix, aside + suffix);
    }
    // The outcome goes into m_notice, not into an error, since the caller may go on with a new
    // history. It waits there until takeNotice() is called.
    const QString name = QFileInfo(m_path).fileName();
    m_notice =
        moved
            ? QStringLiteral("The run history %1 %2; it was moved aside as %3 and a new "
                             "one is started.")
                  .arg(name, why, QFileInfo(aside).fileName())
            : QStringLiteral("The run history %1 %2 and could not be moved aside.").arg(name, why);
}

// False with a text in error is a failure. False without one means that there is nothing to use:
// no file, an empty history while create is false, or a bad file that was dealt with by
// moveAside(). The text must be empty on entry, because the steps below read it to see whether an
// earlier one failed.
bool SqlHistoryStore::open(bool create, QString &error)
{
    // Being connected is not enough: a read may have opened an empty database and left it at
    // version 0. The first record() then comes through here with create set and makes the tables.
    if (m_open)
        return upToDate(create, error);
    // SQLite makes a missing file when it is used, so a mere read turns back before connecting and
    // leaves no empty file behind.
    if (sqlite() && !create && !QFileInfo::exists(m_path))
        return false;

    // The second pass is for a file that the first pass found bad and moved aside. If it could not
    // be moved, the second pass finds it bad again and the loop ends with m_open still false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool bad = false;
        QString why;
        {
            // This handle and the query live in an inner block, so both are gone before the
            // close() calls further down remove the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(m_driver, m_connection);
            db.setDatabaseName(m_path);
            if (sqlite())
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (m_server) {
                // No password is set: the client library then takes one from ~/.pgpass or
                // PGPASSFILE, and PGSSLMODE, as it would for the server's own tools. A
                // server that does not answer, a lost network and a lock another machine
                // holds too long are given up after seconds, so the program never hangs.
                db.setHostName(m_server->host);
                db.setPort(m_server->port);
                db.setUserName(m_server->user);
                db.setConnectOptions(
                    QStringLiteral("connect_timeout=3;application_name=tkwbench;"
                                   "tcp_user_timeout=15000;options='-c statement_timeout=15000'"));
            }
            if (!db.open()) {
                error = sqlError(db.lastError());
                // Assigning an empty handle lets go of the connection, which removeDatabase()
                // needs; db itself is still in scope here.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_connection);
                return false;
            }
            QSqlQuery query(db);
            // A file that is no database fails its first read; SQLite reads the header
            // for this one and nothing else.
            if (sqlite() && !query.exec(QStringLiteral("PRAGMA schema_version"))) {
                // Only these two messages speak of the file's content and lead to moving it.
                // Another failure, such as a lock held too long, is reported and the file stays
                // where it is.
                const QSqlError failure = query.lastError();
                if (failure.text().contains(QLatin1String("not a database")) ||
                    failure.text().contains(QLatin1String("malformed"))) {
                    bad = true;
                    why = QStringLiteral("is no database");
                } else {
                    error = sqlError(failure);
                }
            }
            if (!bad && error.isEmpty()) {
                // No tables at all means a new database, version 0, which upToDate() may fill.
                // Tables without tkw_schema belong to something else, so nothing is added to them.
                const QStringList tables = db.tables();
                if (tables.isEmpty()) {
                    m_version = 0;
                } else if (!tables.contains(QLatin1String("tkw_schema"))) {
                    bad = true;
                    why = QStringLiteral("is no history of this program");
                } else if (!query.exec(QStringLiteral("SELECT version FROM tkw_schema")) ||
                           !query.next()) {
                    bad = true;
                    why = QStringLiteral("cannot be read");
                } else {
                    m_version = query.value(0).toInt();
                }
            }
            // WAL: a reader never waits for a writer, and a killed writer leaves the last
            // committed state; NORMAL is durable against a killed program. Only for a
            // history this program may write.
            if (!bad && error.isEmpty() && sqlite() && m_version <= SchemaVersion) {
                // Changing the journal waits for no busy timeout: while another program
                // makes the same new history, try again for as long as the timeout.
                for (int tries = 0;; ++tries) {
                    // The journal mode stays with the file, so on later opens this finds WAL
                    // already set.
                    if (query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
                        break;
                    // Only these two codes lead to another try; a different failure ends the loop
                    // at once. With 250 pauses of 20 ms the wait comes to 5 seconds, the same as
                    // the busy timeout of 5000 ms set above.
                    const QString code = query.lastError().nativeErrorCode();
                    if ((code != QLatin1String("5") && code != QLatin1String("6")) ||
                        tries == 250) {
                        error = sqlError(query.lastError());
                        break;
                    }
                    QThread::msleep(20);
                }
                // Unlike the journal mode, this setting belongs to the connection, so it is needed
                // after each connect.
                query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            }
        }
        // Stands outside the block above so that close() finds no handle or query left on the
        // connection.
        if (!error.isEmpty()) {
            close();
            return false;
        }
        if (bad && !sqlite()) {
            // A database on a server is not ours to move: it is said and left alone.
            error = QStringLiteral("the database %1 %2").arg(m_path, why);
            close();
            return false;
        }
        if (bad) {
            moveAside(why);
            // A read does not start a new history. It ends without an error, the notice tells of
            // the move, and the next record() makes the new file.
            if (!create)
                return false;
            continue;
        }
        m_open = true;
        break;
    }
    if (!m_open)
        return false;

    // A history at version 4 opened by a program that knows 3 can be listed, while record() and
    // remove() refuse it. Skipping upToDate() leaves its schema alone.
    m_readOnly = m_version > SchemaVersion;
    if (m_readOnly) {
        m_notice = QStringLiteral("The run history %1 is of a newer version of this program; it is "
                                  "shown but runs are not recorded in it.")
                       .arg(QFileInfo(m_path).fileName());
        return true;
    }
    return upToDate(create, error);
}

// At version 3 there is nothing to do. Version 1 or 2 is migrated whatever create says, and
// version 0 only when create is set. False without an error stands for that last case and leaves
// the connection open.
bool SqlHistoryStore::upToDate(bool create, QString &error)
{
    if (m_readOnly || m_version >= SchemaVersion)
        return true;
    // An empty history is made by the first run kept; one of an older version is moved on
    // by a read too, as the reads name the newer columns.
    if (m_version == 0 && !create)
        return false;
    // A migration that fails also closes the connection, so the next call reads the version from
    // the database again.
    bool moved = false;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection);
        moved = migrate(db, m_version, error);
    }
    // Closed only once no handle of it is left, else Qt keeps it.
    if (!moved)
        close();
    return moved;
}

// After true, a transaction is open and the caller must end it with commit or rollback; after
// false, none is left open. What is read after this call stays valid until that end as far as
// other writers using the same lock go.
bool SqlHistoryStore::beginWrite(QSqlDatabase &db, QString &error)
{
    // SQLite: take the write lock at once, so two writers queue on the busy timeout
    // instead of one failing when its read turns into a write.
    if (sqlite()) {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            error = sqlError(begin.lastError());
            return false;
        }
        return true;
    }
    if (!db.transaction()) {
        error = sqlError(db.lastError());
        return false;
    }
    // PostgreSQL: writers of every machine queue on one lock of this program's, held to
    // the end of the transaction, so the schema is made once and run ids are not given
    // twice.
    if (m_driver == QLatin1String("QPSQL")) {
        QSqlQuery lock(db);
        if (!lock.exec(QStringLiteral("SELECT pg_advisory_xact_lock(740130)"))) {
            error = sqlError(lock.lastError());
            // Without this the transaction begun above would stay open on the connection after the
            // caller was told that it failed.
            db.rollback();
            return false;
        }
    }
    return true;
}

// The tables and the version number change in one transaction, so a failed step leaves the history
// at its old version, ready for another attempt.
bool SqlHistoryStore::migrate(QSqlDatabase &db, int from, QString &error)
{
    if (!beginWrite(db, error))
        return false;
    QSqlQuery query(db);
    // Another writer may have made or moved the history on since it was read.
    int version = 0;
    if (db.tables().contains(QLatin1String("tkw_schema"))) {
        if (!query.exec(QStringLiteral("SELECT version FROM tkw_schema")) || !query.next()) {
            error = sqlError(query.lastError());
            db.rollback();
            return false;
        }
        // A new history starts with the version row at 0, and the same loop then runs each step
        // from the first. The row must exist, as the UPDATE at the end changes rows but adds none.
        version = query.value(0).toInt();
    } else if (!query.exec(QStringLiteral("CREATE TABLE tkw_schema (version INTEGER NOT NULL)")) ||
               !query.exec(QStringLiteral("INSERT INTO tkw_schema (version) VALUES (0)"))) {
        error = sqlError(query.lastError());
        db.rollback();
        return false;
    }
    Q_UNUSED(from);
    // Step n stands at index n - 1. From version 1 the loop runs indexes 1 and 2, which are steps
    // 2 and 3; from version 3 or later it runs nothing.
    for (int next = version + 1; next <= SchemaVersion; ++next) {
        for (const QString &statement : Migrations.at(next - 1)) {
            if (!query.exec(statement)) {
                error = sqlError(query.lastError());
                db.rollback();
                return false;
            }
        }
    }
    QSqlQuery set(db);
    set.prepare(QStringLiteral("UPDATE tkw_schema SET version = ?"));
    // A newer program may have moved the history on while this one waited for the lock. Taking the
    // larger number keeps a 4 from being set back to 3, and m_readOnly below then becomes true.
    set.addBindValue(qMax(version, SchemaVersion));
    if (!set.exec() || !db.commit()) {
        // Either the update or the commit can have failed; the query's error is used if it has
        // one, otherwise the connection's.
        error = sqlError(set.lastError().isValid() ? set.lastError() : db.lastError());
        db.rollback();
        return false;
    }
    m_version = qMax(version, SchemaVersion);
    m_readOnly = m_version > SchemaVersion;
    return true;
}

// Returns the id the run has in this history, or 0 with a text in error. The run and its tests are
// written in one transaction, so a reader does not find a run with only some of its tests.
qint64 SqlHistoryStore::record(const KeptRun &run, QString &error)
{
    if (!open(true, error)) {
        // open() can fail without a text, for example when a bad file could not be moved aside. A
        // caller that gets 0 still needs a reason.
        if (error.isEmpty())
            error = QStringLiteral("the run history could not be made");
        return 0;
    }
    // Tested after open(), because opening, or the migration in it, is what sets this flag.
    if (m_readOnly) {
        error = QStringLiteral("the run history is of a newer version of this program");
        return 0;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    step("begin");
    // The lock must be held before the look-up of the uid and the choice of the id, else two
    // writers could both find the uid missing or both pick the same number.
    if (!beginWrite(db, error))
        return 0;
    // Ends the transaction after a failed statement, so nothing of the run stays, and gives back
    // the 0 that record() returns.
    const auto fail = [&](const QSqlQuery &query) {
        error = sqlError(query.lastError());
        db.rollback();
        return qint64(0);
    };
    // A run that is here already (sent again after its first sending went unconfirmed)
    // is kept once: its id is the answer.
    if (!run.uid.isEmpty()) {
        QSqlQuery known(db);
        known.setForwardOnly(true);
        known.prepare(QStringLiteral("SELECT id FROM runs WHERE run_uid = ?"));
        known.addBindValue(run.uid);
        if (!known.exec())
            return fail(known);
        if (known.next()) {
            // The stored run is left as it is, even if the one passed in differs. Nothing has been
            // written yet, so the rollback only gives up the lock.
            const qint64 id = known.value(0).toLongLong();
            known.finish();
            db.rollback();
            return id;
        }
    }
    // A run that comes with a uid keeps it, which is how a copy in another history is recognised
    // as the same run. One without gets a random uid that is stored with it.
    const QString uid =
        run.uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : run.uid;
    // Ids are given here, in the write transaction, rather than by a column type that
    // each database spells differently.
    QSqlQuery next(db);
    next.setForwardOnly(true);
    // An empty table gives 1 and a highest id of 41 gives 42. Ids are therefore above 0, which
    // leaves 0 free to mean failure here and all runs in readRuns().
    if (!next.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM runs")) || !next.next())
        return fail(next);
    const qint64 id = next.value(0).toLongLong();
    next.finish();

    QSqlQuery insert(db);
    // Values are bound by position, so the column list, the question marks and the list of values
    // below must keep the same order and length.
    insert.prepare(QStringLiteral(
        "INSERT INTO runs (id, recorded_at, recorded_utc, source, program, version, "
        "score_version, host, machine_id, cpu_model, logical_cores, memory_total, kernel, "
        "distribution, qt_version, display_platform, video_driver, drive_letter, "
        "drive_host_path, drive_file_system, drive_memory_backed, repeat_text, warmup_runs, "
        "total, conditions, computer_name, information, notes, run_uid, share_pending) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)"));
    // Each value passes through notNull(), so an unset text is stored as empty. The last one marks
    // the run as waiting to be sent, 1 if m_shareRecorded is set and NULL if not.
    for (const QVariant &value :
         {QVariant(id),
          QVariant(isoTime(run.time)),
          QVariant(run.time.toMSecsSinceEpoch()),
          QVariant(run.source),
          QVariant(run.program),
          QVariant(run.version),
          QVariant(run.scoreVersion),
          QVariant(run.host),
          QVariant(run.machineId),
          QVariant(run.cpuModel),
          QVariant(run.logicalCores),
          QVariant(run.memoryTotal),
          QVariant(run.kernel),
          QVariant(run.distribution),
          QVariant(run.qtVersion),
          QVariant(run.displayPlatform),
          QVariant(run.videoDriver),
          QVariant(run.driveLetter),
          QVariant(run.driveHostPath),
          QVariant(run.driveFileSystem),
          orNull(run.driveMemoryBacked),
          QVariant(run.repeat),
          QVariant(run.warmup),
          orNull(run.total),
          QVariant(run.conditions),
          QVariant(run.computerName),
          QVariant(linesText(run.information)),
          QVariant(run.notes),
          QVariant(uid),
          m_shareRecorded ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))})
        insert.addBindValue(notNull(value));
    if (!insert.exec())
        return fail(insert);
    step("run");

    // Prepared once and run again for each test with a fresh set of values. The key is (run_id,
    // test), so a run that names the same test twice fails here and is rolled back whole.
    QSqlQuery test(db);
    test.prepare(QStringLiteral("INSERT INTO run_tests (run_id, test, scores, median, spread, "
                                "run_count, settled, warnings, verdict, baseline_median, "
                                "baseline_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const KeptTest &kept : run.tests) {
        test.addBindValue(id);
        test.addBindValue(notNull(kept.test));
        test.addBindValue(scoresText(kept.runs));
        test.addBindValue(kept.median);
        test.addBindValue(orNull(kept.spread));
        test.addBindValue(kept.count);
        test.addBindValue(orNull(kept.settled));
        test.addBindValue(linesText(kept.warnings));
        test.addBindValue(notNull(kept.verdict));
        test.addBindValue(kept.baselineMedian);
        test.addBindValue(kept.baselineCount);
        if (!test.exec())
            return fail(test);
    }
    step("tests");
    if (!db.commit()) {
        error = sqlError(db.lastError());
        db.rollback();
        return 0;
    }
    step("committed");
    return id;
}

// An onlyId above 0 asks for that run, and another value for all of them. Runs and tests are read
// by two queries and put together by run id, which avoids repeating the many run columns for each
// test.
QList<KeptRun> SqlHistoryStore::readRuns(qint64 onlyId, bool full, QString &error)
{
    QList<KeptRun> runs;
    if (!open(false, error))
        return runs;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    const QString details = full ? QStringLiteral(", conditions, computer_name, information, notes")
                                 : QStringLiteral(", computer_name");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Values are read below by their place in this list: recorded_utc is 22, run_uid is 24 and the
    // details start at 25. A column added here shifts the numbers after it.
    const QString columns = QStringLiteral(
        "SELECT id, recorded_at, source, program, version, score_version, host, machine_id, "
        "cpu_model, logical_cores, memory_total, kernel, distribution, qt_version, "
        "display_platform, video_driver, drive_letter, drive_host_path, drive_file_system, "
        "drive_memory_backed, repeat_text, total, recorded_utc, warmup_runs, run_uid");
    if (onlyId > 0) {
        query.prepare(columns + details + QStringLiteral(" FROM runs WHERE id = ?"));
        query.addBindValue(onlyId);
    } else {
        // The id settles the order of runs recorded in the same millisecond, so the list comes out
        // the same each time.
        query.prepare(columns + details +
                      QStringLiteral(" FROM runs ORDER BY recorded_utc DESC, id DESC"));
    }
    if (!query.exec()) {
        error = sqlError(query.lastError());
        return runs;
    }
    // Maps a run's id to its place in the list, so each test row finds its run without a search.
    QHash<qint64, qsizetype> at;
    at.reserve(1024);
    if (!full && onlyId <= 0)
        return readSummaries(db, error);
    while (query.next()) {
        KeptRun run;
        run.id = query.value(0).toLongLong();
        run.time = timeOf(query.value(1).toString(), query.value(22).toLongLong());
        run.source = query.value(2).toString();
        run.program = query.value(3).toString();
        run.version = query.value(4).toString();
        run.scoreVersion = query.value(5).toString();
        run.host = query.value(6).toString();
        run.machineId = query.value(7).toString();
        run.cpuModel = query.value(8).toString();
        run.logicalCores = query.value(9).toInt();
        run.memoryTotal = query.value(10).toLongLong();
        run.kernel = query.value(11).toString();
        run.distribution = query.value(12).toString();
        run.qtVersion = query.value(13).toString();
        run.displayPlatform = query.value(14).toString();
        run.videoDriver = query.value(15).toString();
        run.driveLetter = query.value(16).toString();
        run.driveHostPath = query.value(17).toString();
        run.driveFileSystem = query.value(18).toString();
        run.driveMemoryBacked = boolOf(query.value(19));
        run.repeat = query.value(20).toString();
        // A NULL must be tested for, since toLongLong() would turn it into a total of 0.
        if (!query.value(21).isNull())
            run.total = query.value(21).toLongLong();
        run.warmup = query.value(23).toInt();
        run.uid = query.value(24).toString();
        if (full) {
            run.conditions = query.value(25).toString();
            run.computerName = query.value(26).toString();
            run.information = linesOf(query.value(27).toString());
            run.notes = query.value(28).toString();
        } else {
            run.computerName = query.value(25).toString();
        }
        // The size before the append is the place the run is about to take: 0 for the first run, 1
        // for the second.
        at.insert(run.id, runs.size());
        runs << run;
    }
    QSqlQuery tests(db);
    tests.setForwardOnly(true);
    const QString testColumns = QStringLiteral(
        "SELECT run_id, test, scores, median, spread, run_count, settled, warnings, verdict, "
        "baseline_median, baseline_count FROM run_tests");
    if (onlyId > 0) {
        tests.prepare(testColumns + QStringLiteral(" WHERE run_id = ? ORDER BY test"));
        tests.addBindValue(onlyId);
    } else {
        tests.prepare(testColumns + QStringLiteral(" ORDER BY run_id, test"));
    }
    // Gives no runs at all rather than runs that look as if they had no tests.
    if (!tests.exec()) {
        error = sqlError(tests.lastError());
        return {};
    }
    while (tests.next()) {
        // The two queries share no transaction, so another program can add a run between them. Its
        // tests then have no run in this list and are passed over.
        const auto found = at.constFind(tests.value(0).toLongLong());
        if (found == at.constEnd())
            continue;
        KeptTest kept;
        kept.test = tests.value(1).toString();
        kept.runs = scoresOf(tests.value(2).toString());
        kept.median = tests.value(3).toLongLong();
        if (!tests.value(4).isNull())
            kept.spread = tests.value(4).toDouble();
        kept.count = tests.value(5).toInt();
        kept.settled = boolOf(tests.value(6));
        kept.warnings = linesOf(tests.value(7).toString());
        kept.verdict = tests.value(8).toString();
        kept.baselineMedian = tests.value(9).toLongLong();
        kept.baselineCount = tests.value(10).toInt();
        runs[*found].tests << kept;
    }
    for (KeptRun &run : runs)
        sortTests(run);
    return runs;
}

// What a list shows of every run, and no more: reading each value is most of the time.
QList<KeptRun> SqlHistoryStore::readSummaries(QSqlDatabase &db, QString &error)
{
    QList<KeptRun> runs;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Fields that are not selected, among them the uid, the single scores and the verdict, keep
    // their defaults in these runs. A caller that needs them has to ask for full runs.
    query.prepare(QStringLiteral(
        "SELECT id, recorded_at, recorded_utc, source, host, machine_id, cpu_model, "
        "display_platform, drive_letter, drive_file_system, total, computer_name FROM runs "
        "ORDER BY recorded_utc DESC, id DESC"));
    if (!query.exec()) {
        error = sqlError(query.lastError());
        return runs;
    }
    QHash<qint64, qsizetype> at;
    at.reserve(1024);
    while (query.next()) {
        KeptRun run;
        run.id = query.value(0).toLongLong();
        run.time = timeOf(query.value(1).toString(), query.value(2).toLongLong());
        run.source = query.value(3).toString();
        run.host = query.value(4).toString();
        run.machineId = query.value(5).toString();
        run.cpuModel = query.value(6).toString();
        run.displayPlatform = query.value(7).toString();
        run.driveLetter = query.value(8).toString();
        run.driveFileSystem = query.value(9).toString();
        if (!query.value(10).isNull())
            run.total = query.value(10).toLongLong();
        run.computerName = query.value(11).toString();
        at.insert(run.id, runs.size());
        runs << run;
    }
    QSqlQuery tests(db);
    tests.setForwardOnly(true);
    tests.prepare(QStringLiteral(
        "SELECT run_id, test, median, run_count, warnings FROM run_tests ORDER BY run_id, test"));
    if (!tests.exec()) {
        error = sqlError(tests.lastError());
        return {};
    }
    while (tests.next()) {
        // As in readRuns(), a run recorded between the two queries has tests here but no entry in
        // the list.
        const auto found = at.constFind(tests.value(0).toLongLong());
        if (found == at.constEnd())
            continue;
        KeptTest kept;
        kept.test = tests.value(1).toString();
        kept.median = tests.value(2).toLongLong();
        kept.count = tests.value(3).toInt();
        kept.warnings = linesOf(tests.value(4).toString());
        runs[*found].tests << kept;
    }
    for (KeptRun &run : runs)
        sortTests(run);
    return runs;
}

QList<KeptRun> SqlHistoryStore::runs(bool full, QString &error)
{
    return readRuns(0, full, error);
}

// No value with an empty error means that the run or the history is not there; with a text in
// error, the read failed.
std::optional<KeptRun> SqlHistoryStore::run(qint64 id, QString &error)
{
    const QList<KeptRun> found = readRuns(id, true, error);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// The ids are removed together or not at all. An id that is not there deletes no rows and is no
// failure, and neither is a history that does not exist yet.
bool SqlHistoryStore::remove(const QList<qint64> &ids, QString &error)
{
    if (!open(false, error))
        return error.isEmpty();
    if (m_readOnly) {
        error = QStringLiteral("the run history is of a newer version of this program");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!beginWrite(db, error))
        return false;
    QSqlQuery tests(db);
    QSqlQuery runs(db);
    // The tables have no foreign key between them, so the tests must be deleted by hand. Rows left
    // behind could clash later: if run 42 was the highest and is removed, the next run gets id 42
    // again and its tests would meet the old keys.
    tests.prepare(QStringLiteral("DELETE FROM run_tests WHERE run_id = ?"));
    runs.prepare(QStringLiteral("DELETE FROM runs WHERE id = ?"));
    for (qint64 id : ids) {
        tests.addBindValue(id);
        runs.addBindValue(id);
        if (!tests.exec() || !runs.exec()) {
            // The run is not deleted if deleting its tests failed, so a valid error on the first
            // query is the one to report.
            error = sqlError(tests.lastError().isValid() ? tests.lastError() : runs.lastError());
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        error = sqlError(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

// Returns up to count medians, newest first, from runs whose source is "run" and which match in
// machine, file system and display platform. With count 3 and medians 100, 102, 98, 97 from oldest
// to newest, the result is 97, 98, 102.
QList<qint64> SqlHistoryStore::recentMedians(const QString &machineId, const QString &test,
                                             const QString &fileSystem,
                                             const QString &displayPlatform, int count,
                                             QString &error)
{
    QList<qint64> medians;
    if (!open(false, error))
        return medians;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT t.median FROM run_tests t JOIN runs r ON r.id = t.run_id "
        "WHERE r.machine_id = ? AND t.test = ? AND r.drive_file_system = ? AND "
        "r.display_platform = ? AND r.source = ? ORDER BY r.recorded_utc DESC, r.id DESC "
        "LIMIT ?"));
    query.addBindValue(machineId);
    query.addBindValue(test);
    query.addBindValue(fileSystem);
    query.addBindValue(displayPlatform);
    query.addBindValue(QStringLiteral("run"));
    query.addBindValue(count);
    if (!query.exec()) {
        error = sqlError(query.lastError());
        return medians;
    }
    while (query.next())
        medians << query.value(0).toLongLong();
    return medians;
}

// The swap leaves m_notice empty, so a notice is handed out once. An empty text means there is
// none.
QString SqlHistoryStore::takeNotice()
{
    QString notice;
    notice.swap(m_notice);
    return notice;
}

// Lists the runs whose mark is 1, lowest id first. A run recorded without the mark holds NULL,
// which the comparison does not match.
QList<qint64> SqlHistoryStore::waitingToShare(QString &error)
{
    QList<qint64> ids;
    if (!open(false, error))
        return ids;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM runs WHERE share_pending = ? ORDER BY id"));
    query.addBindValue(1);
    if (!query.exec()) {
        error = sqlError(query.lastError());
        return ids;
    }
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

// Takes the mark off by setting it back to NULL, the value of a run that was not marked. An id
// that is not there changes no row and still gives true. The single statement commits by itself,
// so beginWrite() is not used.
bool SqlHistoryStore::markShared(qint64 id, QString &error)
{
    if (!open(false, error))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("UPDATE runs SET share_pending = NULL WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        error = sqlError(query.lastError());
        return false;
    }
    return true;
}

// Returns 0 both when the uid is not found and when the read fails; only error tells them apart.
// The unique index on run_uid allows one match at most, and runs from before that column hold NULL
// and are not found this way.
qint64 SqlHistoryStore::idOf(const QString &uid, QString &error)
{
    if (uid.isEmpty() || !open(false, error))
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM runs WHERE run_uid = ?"));
    query.addBindValue(uid);
    if (!query.exec()) {
        error = sqlError(query.lastError());
        return 0;
    }
    return query.next() ? query.value(0).toLongLong() : 0;
}
