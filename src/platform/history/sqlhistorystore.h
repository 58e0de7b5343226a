#pragma once

#include "platform/history/historyserver.h"
#include "platform/history/historystore.h"

#include <QString>

#include <functional>
#include <optional>

class QSqlDatabase;

// In the program's directory, beside the setup file.
inline const QString HistoryFileName = QStringLiteral("/TKWHIST.DB");
inline const QString HistorySettingsName = QStringLiteral("/TKWHIST.INI");

// The history in an SQL database through Qt SQL: SQLite (QSQLITE) in one file beside
// the setup file. The schema and queries are plain SQL that other drivers run too; what
// only SQLite has (its journal and locking pragmas) is asked of SQLite only. Nothing is
// opened before the first read or record.
class SqlHistoryStore final : public HistoryStore
{
public:
    // The schema this program writes; a history of a later one is read, never written.
    static constexpr int SchemaVersion = 3;

    // path: the database file (or database name); settingsPath: the file of the keep choice.
    SqlHistoryStore(const QString &path, const QString &settingsPath,
                    const QString &driver = QStringLiteral("QSQLITE"));
    // The history on a PostgreSQL server (QPSQL), the keep choice still in settingsPath.
    SqlHistoryStore(const HistoryServer &server, const QString &settingsPath);
    ~SqlHistoryStore() override;
    SqlHistoryStore(const SqlHistoryStore &) = delete;
    SqlHistoryStore &operator=(const SqlHistoryStore &) = delete;

    bool keeping() override;
    bool setKeeping(bool keep, QString &error) override;
    qint64 record(const KeptRun &run, QString &error) override;
    QList<KeptRun> runs(bool full, QString &error) override;
    std::optional<KeptRun> run(qint64 id, QString &error) override;
    bool remove(const QList<qint64> &ids, QString &error) override;
    QList<qint64> recentMedians(const QString &machineId, const QString &test,
                                const QString &fileSystem, const QString &displayPlatform,
                                int count, QString &error) override;
    QString takeNotice() override;

    // Called with "begin", "run", "tests" and "committed" as a recording passes them,
    // for the tests that end the program at each step.
    void setStepHook(std::function<void(const char *step)> hook) { m_stepHook = std::move(hook); }
    // The schema version of the open history, 0 when none is open.
    int schemaVersion() const { return m_version; }

    // Runs recorded from now on wait to be sent to a shared history, until markShared.
    void setShareRecorded(bool share) { m_shareRecorded = share; }
    // The runs that wait, oldest first.
    QList<qint64> waitingToShare(QString &error);
    bool markShared(qint64 id, QString &error);
    // The id here of the run of that name, 0 where none.
    qint64 idOf(const QString &uid, QString &error);
    // Drops the connection, so the next use makes a new one: after a server went away.
    void closeConnection() { close(); }
    bool connected() const { return m_open; }
    QString path() const { return m_path; }

private:
    // create: make the history when there is none; else a missing one is simply empty.
    bool open(bool create, QString &error);
    bool upToDate(bool create, QString &error);
    void close();
    bool sqlite() const;
    bool beginWrite(QSqlDatabase &db, QString &error);
    bool migrate(QSqlDatabase &db, int from, QString &error);
    void moveAside(const QString &why);
    void step(const char *name) const;
    QList<KeptRun> readRuns(qint64 onlyId, bool full, QString &error);
    QList<KeptRun> readSummaries(QSqlDatabase &db, QString &error);

    QString m_path;
    QString m_settingsPath;
    QString m_driver;
    QString m_connection;
    bool m_open = false;
    bool m_readOnly = false;
    int m_version = 0;
    QString m_notice;
    std::function<void(const char *)> m_stepHook;
    std::optional<HistoryServer> m_server;
    bool m_shareRecorded = false;
};
