#pragma once

#include "platform/history/historyserver.h"
#include "platform/history/historystore.h"
#include "platform/history/sqlhistorystore.h"

#include <QHash>
#include <QStringList>

#include <memory>

// A lab's history on a PostgreSQL server, with this machine's own history as its outbox:
// every run is kept here first, marked to be sent, and sent whenever the server takes it
// (a run the server has already is kept there once). The lists come from the server, with
// every machine that writes there; where it cannot be read they come from here. What only
// this machine needs (its usual scores, the keep choice) never waits on the network.
class SharedHistoryStore final : public HistoryStore
{
public:
    SharedHistoryStore(std::unique_ptr<SqlHistoryStore> local, const HistoryServer &server,
                       const QString &settingsPath);
    // A shared history that was asked for with an address that is none: runs are kept here
    // only, and why is said once.
    SharedHistoryStore(std::unique_ptr<SqlHistoryStore> local, const QString &addressError);
    ~SharedHistoryStore() override;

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

    // Sends the runs that wait; false (and said once) where the server does not take them.
    bool sendWaiting();
    QString address() const;

private:
    SqlHistoryStore &server();
    // Does work on the server; a connection made before that fails is made anew and the
    // work tried once more, as a server that restarted since leaves a dead one.
    template <class Work> auto onServer(Work work, QString &error);
    void serverFailed(const QString &what, const QString &error);

    std::unique_ptr<SqlHistoryStore> m_local;
    std::unique_ptr<SqlHistoryStore> m_server;
    std::optional<HistoryServer> m_address;
    QString m_settingsPath;
    QStringList m_notices;
    bool m_failureSaid = false;
    bool m_unreachable = false;     // the last try made no connection
    QHash<qint64, qint64> m_sentAs; // the server's ids of runs sent, by their ids here
    // Where the last list came from: the ids of a list are that history's.
    bool m_listedLocal = false;
};
