#include "sharedhistorystore.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {
// The driver's text holds the server's lines, then its own words and the error's code;
// the server's lines say it.
QString reason(const QString &error)
{
    QString text = error;
    text.remove(QRegularExpression(QStringLiteral("QPSQL:[^\n]*")));
    text.remove(QRegularExpression(QStringLiteral("\\((\\w{5})?\\)")));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString words = line.simplified();
        if (!words.isEmpty() && words != QLatin1String("Unable to connect") &&
            !lines.contains(words))
            lines << words;
    }
    const QString said = lines.join(QLatin1Char(' '));
    return said.isEmpty() ? error.simplified() : said;
}
} // namespace

SharedHistoryStore::SharedHistoryStore(std::unique_ptr<SqlHistoryStore> local,
                                       const HistoryServer &server, const QString &settingsPath)
    : m_local(std::move(local)), m_address(server), m_settingsPath(settingsPath)
{
    m_local->setShareRecorded(true);
}

SharedHistoryStore::SharedHistoryStore(std::unique_ptr<SqlHistoryStore> local,
                                       const QString &addressError)
    : m_local(std::move(local))
{
    m_notices << QStringLiteral("The shared run history is not used: %1. Runs are kept on this "
                                "machine only.")
                     .arg(addressError);
}

SharedHistoryStore::~SharedHistoryStore() = default;

QString SharedHistoryStore::address() const
{
    return m_address ? m_address->text() : QString();
}

SqlHistoryStore &SharedHistoryStore::server()
{
    if (!m_server)
        m_server = std::make_unique<SqlHistoryStore>(*m_address, m_settingsPath);
    return *m_server;
}

void SharedHistoryStore::serverFailed(const QString &what, const QString &error)
{
    // A connection a server dropped stays dead; the next use makes a new one.
    server().closeConnection();
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    m_notices << what.arg(address(), reason(error));
}

template <class Work> auto SharedHistoryStore::onServer(Work work, QString &error)
{
    const bool wasConnected = server().connected();
    auto result = work(server(), error);
    if (!error.isEmpty() && wasConnected) {
        server().closeConnection();
        error.clear();
        result = work(server(), error);
    }
    m_unreachable = !error.isEmpty() && !server().connected();
    return result;
}

bool SharedHistoryStore::keeping()
{
    return m_local->keeping();
}

bool SharedHistoryStore::setKeeping(bool keep, QString &error)
{
    return m_local->setKeeping(keep, error);
}

bool SharedHistoryStore::sendWaiting()
{
    if (!m_address)
        return false;
    QString error;
    const QList<qint64> waiting = m_local->waitingToShare(error);
    for (qint64 id : waiting) {
        const std::optional<KeptRun> run = m_local->run(id, error);
        if (!run)
            break;
        // Sent, then marked: a run whose mark did not follow is sent again and found
        // there by its name, never kept twice.
        QString sendError;
        const qint64 sharedId = onServer(
            [&](SqlHistoryStore &shared, QString &failure) { return shared.record(*run, failure); },
            sendError);
        if (sharedId == 0) {
            serverFailed(QStringLiteral("The run history at %1 did not take the run (%2). It is "
                                        "kept on this machine and sent when the server takes it."),
                         sendError);
            return false;
        }
        m_sentAs.insert(id, sharedId);
        // The server takes runs again: the next time it does not is said again.
        m_failureSaid = false;
        if (!m_local->markShared(id, error))
            break;
    }
    return error.isEmpty();
}

qint64 SharedHistoryStore::record(const KeptRun &run, QString &error)
{
    const qint64 id = m_local->record(run, error);
    if (!m_address)
        return id;
    if (id == 0) {
        // Not kept here (a full disk, a read-only folder): the server may still take it.
        QString sendError;
        const qint64 sharedId = server().record(run, sendError);
        if (sharedId != 0)
            error.clear();
        else
            server().closeConnection();
        return sharedId;
    }
    sendWaiting();
    // The lists come from the server, and so does the id a sent run is known by there.
    return m_sentAs.value(id, id);
}

QList<KeptRun> SharedHistoryStore::runs(bool full, QString &error)
{
    // Where the sending found no server, reading it would only wait as long again.
    if (m_address && (sendWaiting() || !m_unreachable)) {
        QString serverError;
        const QList<KeptRun> shared = onServer(
            [&](SqlHistoryStore &history, QString &failure) { return history.runs(full, failure); },
            serverError);
        if (serverError.isEmpty()) {
            m_listedLocal = false;
            return shared;
        }
        serverFailed(QStringLiteral("The run history at %1 cannot be read (%2). This machine's "
                                    "own runs are shown."),
                     serverError);
    }
    m_listedLocal = true;
    return m_local->runs(full, error);
}

std::optional<KeptRun> SharedHistoryStore::run(qint64 id, QString &error)
{
    if (!m_address || m_listedLocal)
        return m_local->run(id, error);
    QString serverError;
    std::optional<KeptRun> found = onServer(
        [&](SqlHistoryStore &history, QString &failure) { return history.run(id, failure); },
        serverError);
    if (!serverError.isEmpty()) {
        serverFailed(QStringLiteral("The run history at %1 cannot be read (%2)."), serverError);
        error = reason(serverError);
    }
    return found;
}

bool SharedHistoryStore::remove(const QList<qint64> &ids, QString &error)
{
    if (!m_address || m_listedLocal)
        return m_local->remove(ids, error);
    QSet<QString> uids;
    for (qint64 id : ids) {
        QString ignored;
        if (const std::optional<KeptRun> run = server().run(id, ignored))
            uids << run->uid;
    }
    QString serverError;
    if (!server().remove(ids, serverError)) {
        server().closeConnection();
        error = reason(serverError);
        return false;
    }
    // This machine's copies go too, so a list read here later does not bring them back.
    QList<qint64> copies;
    for (const QString &uid : uids) {
        if (const qint64 copy = m_local->idOf(uid, error))
            copies << copy;
    }
    return copies.isEmpty() || m_local->remove(copies, error);
}

QList<qint64> SharedHistoryStore::recentMedians(const QString &machineId, const QString &test,
                                                const QString &fileSystem,
                                                const QString &displayPlatform, int count,
                                                QString &error)
{
    // Every run of this machine is kept here first.
    return m_local->recentMedians(machineId, test, fileSystem, displayPlatform, count, error);
}

QString SharedHistoryStore::takeNotice()
{
    QStringList notices;
    notices.swap(m_notices);
    const QString local = m_local->takeNotice();
    if (!local.isEmpty())
        notices.prepend(local);
    if (m_server) {
        const QString shared = m_server->takeNotice();
        if (!shared.isEmpty())
            notices << shared;
    }
    return notices.join(QLatin1Char(' '));
}
