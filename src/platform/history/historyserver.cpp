/*
 * Splits the address of a PostgreSQL server into user, host, port and database, and joins those
 * parts into an address to show. The parser cuts the raw text at its separators first and decodes
 * each piece afterwards, so an escaped separator stays inside its piece. Parameters behind the
 * question mark are read after the host and port and replace them. The first fault found sets
 * error and ends the reading with no server.
 */
#include "historyserver.h"

#include <QStringList>
#include <QUrl>

namespace {
const QString PasswordRefused =
    QStringLiteral("the address carries a password; the program takes none: put it in "
                   "~/.pgpass (or the file PGPASSFILE names)");

// Percent-decoding where a bad escape is an error rather than kept as it stands.
std::optional<QString> decoded(const QString &text)
{
    // QUrl::fromPercentEncoding reports no bad escape, so every % is checked before it runs. In
    // "ab%2" the % is at 2 and the size is 4: 2 + 2 >= 4, so the escape is cut short and the text
    // is refused.
    for (qsizetype at = text.indexOf(QLatin1Char('%')); at >= 0;
         at = text.indexOf(QLatin1Char('%'), at + 1)) {
        const auto isHex = [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                   (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        };
        if (at + 2 >= text.size() || !isHex(text.at(at + 1)) || !isHex(text.at(at + 2)))
            return std::nullopt;
    }
    return QUrl::fromPercentEncoding(text.toUtf8());
}

std::optional<int> portOf(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // toInt takes a leading plus sign, which has no place in an address, so it is refused on its
    // own.
    if (!ok || port < 1 || port > 65535 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return port;
}
} // namespace

QString HistoryServer::text() const
{
    QString shown = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        shown += QString::fromUtf8(QUrl::toPercentEncoding(user)) + QLatin1Char('@');
    // Brackets keep the colons of an IPv6 address apart from the one before the port. Any other
    // host is encoded, so the folder /run/postgresql shows as %2Frun%2Fpostgresql and its slashes
    // do not end the host.
    if (host.contains(QLatin1Char(':')))
        shown += QLatin1Char('[') + host + QLatin1Char(']');
    else
        shown += QString::fromUtf8(QUrl::toPercentEncoding(host));
    // The default of -1 means no port was given, and none is shown.
    if (port > 0)
        shown += QLatin1Char(':') + QString::number(port);
    return shown + QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(database));
}

std::optional<HistoryServer> parseHistoryServer(const QString &url, QString &error)
{
    const QString form = QStringLiteral("postgresql://USER@HOST[:PORT]/DB");
    qsizetype start = -1;
    for (const QLatin1String scheme :
         {QLatin1String("postgresql://"), QLatin1String("postgres://")}) {
        if (url.startsWith(scheme, Qt::CaseInsensitive)) {
            start = scheme.size();
            break;
        }
    }
    if (start < 0) {
        error = QStringLiteral("the history database is given as %1").arg(form);
        return std::nullopt;
    }
    QString rest = url.mid(start);
    QString query;
    // The query goes first: a value such as host=/run/postgresql has slashes that the search below
    // would take for the start of the database.
    if (const qsizetype mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QString() : rest.mid(slash + 1);

    HistoryServer server;
    QString hostPort = authority;
    // The last @ ends the user part, so a password that itself holds an @ stays whole in userInfo
    // and is refused by its colon.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString userInfo = authority.left(at);
        hostPort = authority.mid(at + 1);
        // Tested on the raw text: a user name with a colon in it can still be given as %3A.
        if (userInfo.contains(QLatin1Char(':'))) {
            error = PasswordRefused;
            return std::nullopt;
        }
        const std::optional<QString> user = decoded(userInfo);
        if (!user) {
            error = QStringLiteral("the user name in the history database's address is not "
                                   "percent-encoded right");
            return std::nullopt;
        }
        server.user = *user;
    }

    QString hostText = hostPort;
    QString portText;
    // The colons inside brackets belong to the host. For "[::1]:5433" close is 4, hostText is
    // "::1", after is ":5433" and portText is "5433".
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0) {
            error = QStringLiteral("the history database's address has an unclosed [");
            return std::nullopt;
        }
        hostText = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':'))) {
            error = QStringLiteral("the history database's address has text after ]");
            return std::nullopt;
        }
        portText = after.mid(1);
        // An empty portText means no port was given. "[::1]:" announces one and leaves it out, so
        // "-" is put in its place for portOf to refuse.
        if (after.startsWith(QLatin1Char(':')) && portText.isEmpty())
            portText = QStringLiteral("-");
    } else if (const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        hostText = hostPort.left(colon);
        portText = hostPort.mid(colon + 1);
        if (portText.isEmpty())
            portText = QStringLiteral("-");
    }
    const std::optional<QString> host = decoded(hostText);
    if (!host) {
        error = QStringLiteral("the host in the history database's address is not "
                               "percent-encoded right");
        return std::nullopt;
    }
    server.host = *host;
    if (!portText.isEmpty()) {
        const std::optional<int> port = portOf(portText);
        if (!port) {
            error = QStringLiteral("the port in the history database's address is not a "
                                   "number from 1 to 65535");
            return std::nullopt;
        }
        server.port = *port;
    }

    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // Without a = equals is -1 and left(-1) gives the whole pair, so a bare "password" is
        // refused as one too. That test comes before the one on value, so a badly encoded password
        // gets the same answer.
        const QString key = pair.left(equals).toLower();
        const std::optional<QString> value = decoded(equals < 0 ? QString() : pair.mid(equals + 1));
        if (key == QLatin1String("password")) {
            error = PasswordRefused;
            return std::nullopt;
        }
        if (!value || equals < 0) {
            error = QStringLiteral("a parameter of the history database's address has no "
                                   "value");
            return std::nullopt;
        }
        if (key == QLatin1String("host")) {
            server.host = *value;
        } else if (key == QLatin1String("port")) {
            const std::optional<int> port = portOf(*value);
            if (!port) {
                error = QStringLiteral("the port in the history database's address is not a "
                                       "number from 1 to 65535");
                return std::nullopt;
            }
            server.port = *port;
        } else {
            // The name only: a value may be anything.
            error = QStringLiteral("the history database's address takes host and port "
                                   "parameters, not %1")
                        .arg(key.left(40));
            return std::nullopt;
        }
    }

    const std::optional<QString> database = decoded(path);
    // Looked at after decoding, so "a/b" and "a%2Fb" are both refused. An address with no slash
    // after the host has an empty path and ends here too.
    if (!database || database->isEmpty() || database->contains(QLatin1Char('/'))) {
        error = QStringLiteral("the history database's address names no database: %1").arg(form);
        return std::nullopt;
    }
    server.database = *database;
    return server;
}
