#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program on a Wayland compositor: weston's headless back end, started by the suite.
// Without weston every case is skipped and says so.
class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowNamesItsDesktopEntryAndEndsOnTerm();
    void scriptedRunDrawsOnWayland();

private:
    QProcessEnvironment waylandEnvironment() const;

    QTemporaryDir m_runtime;
    QProcess m_weston;
};

void TestWayland::initTestCase()
{
    const QString weston = QStandardPaths::findExecutable("weston");
    if (weston.isEmpty())
        QSKIP("weston is not installed (scripts/tkw.sh test installs it)");
    QVERIFY(m_runtime.isValid());
    QFileSystemWatcher watcher({m_runtime.path()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    m_weston.setProcessEnvironment(environment);
    m_weston.start(weston, {"--backend=headless-backend.so", "--socket=wayland-tkw",
                            "--idle-time=0", "--no-config"});
    QVERIFY2(m_weston.waitForStarted(), qPrintable(m_weston.errorString()));
    // The socket appears once weston listens on it.
    while (!QFileInfo::exists(m_runtime.filePath("wayland-tkw")))
        QVERIFY2(changed.wait(30000), m_weston.readAllStandardError().constData());
}

void TestWayland::cleanupTestCase()
{
    if (m_weston.state() == QProcess::NotRunning)
        return;
    m_weston.terminate();
    m_weston.waitForFinished(30000);
}

QProcessEnvironment TestWayland::waylandEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    environment.insert("WAYLAND_DISPLAY", "wayland-tkw");
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}

// Natively on Wayland, without QT_QPA_PLATFORM: the main window names the desktop entry as
// its app_id, and TERM ends the program with 128 + 15 once the window is up.
void TestWayland::windowNamesItsDesktopEntryAndEndsOnTerm()
{
    QProcessEnvironment environment = waylandEnvironment();
    environment.insert("WAYLAND_DEBUG", "1");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TKW_EXECUTABLE, {});
    QVERIFY(program.waitForStarted());
    // The protocol log on stderr: the app_id, then the first picture of the window.
    program.setReadChannel(QProcess::StandardError);
    QByteArray log;
    const auto windowUp = [&log] {
        const qsizetype named = log.indexOf("set_app_id(\"io.github.tkwbench\")");
        return named >= 0 && log.indexOf(".attach(", named) >= 0;
    };
    while (!windowUp()) {
        QVERIFY2(program.waitForReadyRead(30000), log.right(2000).constData());
        log += program.readAllStandardError();
    }
    QVERIFY2(log.contains("set_app_id(\"io.github.tkwbench\")"), log.right(2000).constData());
    kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
}

// A scripted run chooses the compositor by itself and draws its video test there.
void TestWayland::scriptedRunDrawsOnWayland()
{
    QProcess run;
    run.setProcessEnvironment(waylandEnvironment());
    run.start(TKW_EXECUTABLE, {"--run", "video", "--json"});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    QCOMPARE(json["machine"]["displayPlatform"].toString(), QString("wayland"));
    QVERIFY(json["scores"]["video"]["score"].toDouble() > 2);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
