#pragma once

#include "platform/history/historystore.h"

#include <QString>

#include <memory>

// The key of the settings file (HistorySettingsName) that names a shared history.
inline const QString HistoryDatabaseKey = QStringLiteral("History/Database");

// The run history of the program in programDir: its own file there, and where address
// (given on the command line, already read without fault) or else the settings file names
// a PostgreSQL server, the lab's history there with the file as its outbox. Opens nothing.
std::unique_ptr<HistoryStore> makeRunHistory(const QString &programDir, const QString &address);
