#pragma once

#include "progressreport.h"

#include <QString>

#include <memory>

class QDBusConnection;

// The run's progress on the desktop's launcher entry: the com.canonical.Unity.LauncherEntry
// signal that Plasma's task manager and GNOME's docks read, for the desktop entry. Nothing
// where no session bus answers; the bus is asked once, at the first report.
class LauncherProgress final : public ProgressReport
{
public:
    // desktopEntryId without ".desktop"; busAddress: a bus of its own, as a test starts
    // one, in place of the session's.
    explicit LauncherProgress(const QString &desktopEntryId, const QString &busAddress = {});
    ~LauncherProgress() override;

    void show(double done, const QString &line) override;
    void clear() override;

private:
    bool connected();
    void send(double done, bool visible);

    QString m_appUri;
    QString m_busAddress;
    std::unique_ptr<QDBusConnection> m_bus;
    bool m_asked = false;
    bool m_shown = false;
};
