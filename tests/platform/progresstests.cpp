/*
 * Tests both progress reports from the receiving end. For TerminalProgress the test holds the
 * other side of a pseudo-terminal and compares the bytes that arrive; for LauncherProgress it
 * listens on a bus it started itself, and the update slot collects the signals in updates. Both
 * are driven by show() and clear() and then destroyed, because what they send or leave out at
 * their end is checked too. Signals arrive only while the event loop runs, so those checks have to
 * wait for them.
 */
#include "common/testclasses.h"
#include "platform/progress/launcherprogress.h"
#include "platform/progress/terminalprogress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

namespace {
// A pseudo-terminal of a given width: the program writes to its terminal side, the test
// reads what arrived from the other.
struct FakeTerminal
{
    // On failure terminal stays -1, which the test checks before using it.
    explicit FakeTerminal(int columns)
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling one of the test process.
        // The terminal side can be opened only after grantpt and unlockpt.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        winsize size = {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = 24;
        ::ioctl(terminal, TIOCSWINSZ, &size);
    }
    ~FakeTerminal()
    {
        if (terminal >= 0)
            ::close(terminal);
        if (master >= 0)
            ::close(master);
    }
    // Reads until nothing has come for 100 ms, so an empty answer also takes that long.
    QByteArray arrived()
    {
        QByteArray bytes;
        pollfd ready{master, POLLIN, 0};
        while (::poll(&ready, 1, 100) > 0) {
            char chunk[512];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            // Leaves the loop at end or error; poll would go on reporting a closed terminal side
            // as ready.
            if (n <= 0)
                break;
            bytes.append(chunk, n);
        }
        return bytes;
    }

    int master = -1;
    int terminal = -1;
};

// A bus of the test's own, ended with the object.
struct PrivateBus
{
    // The address stays empty when there is no daemon or it prints nothing within 10 seconds. With
    // --nofork the daemon remains this process's child, so terminate() reaches it.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            return;
        process.start(daemon, {"--session", "--nofork", "--print-address"});
        if (process.waitForReadyRead(10000))
            address = QString::fromUtf8(process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Dropped before the daemon goes, so no connection under this name outlives its bus.
        QDBusConnection::disconnectFromBus("listener");
        process.terminate();
        process.waitForFinished(5000);
    }
    QProcess process;
    QString address;
};
} // namespace

// What the progress writes outside the windows: a rewritten line on a terminal, a signal on
// the session bus for the launcher.
class TestProgress : public QObject
{
    Q_OBJECT

public slots:
    // Public, since Qt Test would take a private slot for a test. The parameters must match the
    // signal's, a string and a map of variants.
    void update(const QString &appUri, const QVariantMap &properties)
    {
        updates.append({appUri, properties});
    }

private slots:
    void terminalLineIsRewrittenAndCleared_data();
    void terminalLineIsRewrittenAndCleared();
    void launcherEntryGetsTheRunsProgress();
    void launcherWithoutBusSendsNothing();

private:
    QList<std::pair<QString, QVariantMap>> updates;
};

// A line gets one column less than the terminal has, counted in characters: at 12 columns "CPU 2/5
// · 0" fills 11, though it is 12 bytes because the dot takes two in UTF-8.
void TestProgress::terminalLineIsRewrittenAndCleared_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("wide terminal") << 80 << QByteArray("CPU 2/5 \xc2\xb7 0:14 of about 0:48");
    // Never into the last column, where a line would wrap and leave a copy behind.
    QTest::newRow("narrow terminal") << 12 << QByteArray("CPU 2/5 \xc2\xb7 0");
}

void TestProgress::terminalLineIsRewrittenAndCleared()
{
    QFETCH(int, columns);
    QFETCH(QByteArray, shown);

    FakeTerminal tty(columns);
    QVERIFY(tty.terminal >= 0);
    {
        // The inner block ends the progress while the terminal is still open, so its last bytes
        // can be read.
        TerminalProgress progress(tty.terminal);
        progress.clear(); // nothing shown yet: nothing to clear
        QCOMPARE(tty.arrived(), QByteArray());
        progress.show(0.3, QString::fromUtf8("CPU 2/5 \u00b7 0:14 of about 0:48"));
        // A carriage return and the sequence that erases to the end of the line come before the
        // text. The fraction 0.3 does not show up in the bytes.
        QCOMPARE(tty.arrived(), "\r\x1b[K" + shown);
        progress.clear();
        QCOMPARE(tty.arrived(), QByteArray("\r\x1b[K"));
        progress.show(0.6, "VIDEO 1/5");
        QCOMPARE(tty.arrived(), QByteArray("\r\x1b[KVIDEO 1/5"));
    }
    // Ended while on show, as when a signal cuts the run short: the line goes.
    QCOMPARE(tty.arrived(), QByteArray("\r\x1b[K"));
}

void TestProgress::launcherEntryGetsTheRunsProgress()
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        QSKIP("no dbus-daemon to start a bus of the test's own");
    QDBusConnection listener = QDBusConnection::connectToBus(bus.address, "listener");
    QVERIFY(listener.isConnected());
    // Empty service and path accept the signal from any sender and object.
    QVERIFY(listener.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update",
                             this, SLOT(update(QString, QVariantMap))));
    updates.clear();

    auto progress = std::make_unique<LauncherProgress>("io.github.tkwbench", bus.address);
    progress->show(0.25, "CPU 1/1");
    progress->show(0.5, "VIDEO 1/1");
    progress->clear();
    // Runs the event loop until all three have arrived. Signals from one sender keep their order,
    // so the entries match show, show and clear.
    QTRY_COMPARE(updates.size(), 3);
    for (const auto &update : updates)
        QCOMPARE(update.first, QString("application://io.github.tkwbench.desktop"));
    QCOMPARE(updates.at(0).second.value("progress").toDouble(), 0.25);
    QCOMPARE(updates.at(0).second.value("progress-visible").toBool(), true);
    QCOMPARE(updates.at(1).second.value("progress").toDouble(), 0.5);
    QCOMPARE(updates.at(2).second.value("progress-visible").toBool(), false);

    // A report that was cleared is not cleared again when the program ends.
    progress.reset();
    // Gives an unwanted fourth signal time to arrive; without the wait the count would be right in
    // any case.
    QTest::qWait(200);
    QCOMPARE(updates.size(), 3);
}

// Both variables have to change: without an address the bus library looks for a socket named bus
// in the runtime folder.
void TestProgress::launcherWithoutBusSendsNothing()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
    {
        LauncherProgress progress("io.github.tkwbench");
        progress.show(0.5, "CPU 1/1");
        progress.clear();
    }
    // Looks up the connection by name; a name that was never connected gives an object that is not
    // connected.
    QVERIFY(!QDBusConnection("tkwbench-launcher-entry").isConnected());
    // Put back for the tests that run later in the same process.
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TKW_TEST_CLASS(TestProgress)

#include "progresstests.moc"
