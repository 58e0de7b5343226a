#pragma once

#include <QString>

#include <optional>

// Where a lab keeps its shared history: a PostgreSQL server. Never a password: the
// client library finds one in ~/.pgpass or PGPASSFILE where the server asks for it.
struct HistoryServer
{
    QString user;     // empty: the client library's default, the login name
    QString host;     // a name, an address, or the folder of a Unix socket
    int port = -1;    // -1: the client library's default
    QString database; // never empty

    // The address as the program shows it.
    QString text() const;
    bool operator==(const HistoryServer &) const = default;
};

// Reads postgresql://[USER@]HOST[:PORT]/DB (or postgres://...), the host a name, an
// [IPv6] address or a socket folder, percent-encoded ("%2Frun%2Fpostgresql") or given
// as ?host=/run/postgresql. Empty with error set where it is no such address or where
// it carries a password; error never repeats the text, which may hold one.
std::optional<HistoryServer> parseHistoryServer(const QString &url, QString &error);
