/*
 * Broadcasts a run's progress as D-Bus signals over a connection made on demand. show() has
 * connected() try the bus, with the outcome kept in m_asked and m_bus, then passes the fraction to
 * send(). clear() sends a hidden zero only while something is on show, and the destructor calls it
 * before giving up the connection.
 */
#include "launcherprogress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QVariantMap>

namespace {
const QString ConnectionName = QStringLiteral("tkwbench-launcher-entry");
const QString ObjectPath = QStringLiteral("/com/canonical/unity/launcherentry/tkwbench");
const QString Interface = QStringLiteral("com.canonical.Unity.LauncherEntry");

// The session's bus as its address or the runtime folder names it. Never the bus that
// libdbus would launch for an X display without one: where none runs, none is started.
QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR=/run/user/1000 and a bus entry in it, the result is
    // unix:path=/run/user/1000/bus; without that entry it is empty and no connection is tried.
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists())
        return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
    return QString();
}
} // namespace

LauncherProgress::LauncherProgress(const QString &desktopEntryId, const QString &busAddress)
    : m_appUri(QStringLiteral("application://") + desktopEntryId + QStringLiteral(".desktop")),
      m_busAddress(busAddress)
{
}

LauncherProgress::~LauncherProgress()
{
    clear();
    if (m_bus) {
        // The handle goes first, since Qt keeps a connection open while a QDBusConnection still
        // refers to it.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(ConnectionName);
    }
}

bool LauncherProgress::connected()
{
    if (!m_asked) {
        // Set before the attempt, so a failure is remembered too and later reports do not try
        // again.
        m_asked = true;
        const QString address = m_busAddress.isEmpty() ? sessionBusAddress() : m_busAddress;
        if (!address.isEmpty()) {
            m_bus = std::make_unique<QDBusConnection>(
                QDBusConnection::connectToBus(address, ConnectionName));
            if (!m_bus->isConnected()) {
                m_bus.reset();
                QDBusConnection::disconnectFromBus(ConnectionName);
            }
        }
    }
    return m_bus != nullptr;
}

void LauncherProgress::send(double done, bool visible)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(ObjectPath, Interface, QStringLiteral("Update"));
    // The fraction is held to 0 to 1: 1.2 goes out as 1.0.
    const QVariantMap properties{{QStringLiteral("progress"), qBound(0.0, done, 1.0)},
                                 {QStringLiteral("progress-visible"), visible}};
    signal << m_appUri << properties;
    // Queued to the bus's own thread: the run goes on at once.
    m_bus->send(signal);
}

void LauncherProgress::show(double done, const QString &)
{
    if (!connected())
        return;
    send(done, true);
    m_shown = true;
}

void LauncherProgress::clear()
{
    if (!m_shown || !m_bus)
        return;
    send(0, false);
    m_shown = false;
}
