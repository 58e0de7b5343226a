/*
 * Chooses which history the program works with. The local store is built in every case and is
 * either returned alone or handed to a shared store that owns it from then on.
 */
#include "runhistorystore.h"

#include "platform/history/historyserver.h"
#include "platform/history/sharedhistorystore.h"
#include "platform/history/sqlhistorystore.h"

#include <QSettings>

std::unique_ptr<HistoryStore> makeRunHistory(const QString &programDir, const QString &address)
{
    const QString settingsPath = programDir + HistorySettingsName;
    auto local = std::make_unique<SqlHistoryStore>(programDir + HistoryFileName, settingsPath);
    QString text = address;
    // The settings file is read only when no address was passed, so a passed one wins.
    if (text.isEmpty()) {
        const QSettings settings(settingsPath, QSettings::IniFormat);
        text = settings.value(HistoryDatabaseKey).toString().trimmed();
    }
    if (text.isEmpty())
        return local;
    QString error;
    const std::optional<HistoryServer> server = parseHistoryServer(text, error);
    if (!server) {
        // A bad address does not stop the history: this store keeps runs locally and holds the
        // text as a notice for the user.
        return std::make_unique<SharedHistoryStore>(
            std::move(local), QStringLiteral("the setting Database of %1 is no address of one "
                                             "(%2)")
                                  .arg(HistorySettingsName.mid(1), error));
    }
    return std::make_unique<SharedHistoryStore>(std::move(local), *server, settingsPath);
}
