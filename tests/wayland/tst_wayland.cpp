#include "common/programfolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <vector>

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
    void scriptedRunsEndOnWayland();
    void keyInTheTestWindowStopsTheContinuousTest();
    void keyUnderXWaylandOnSwayStopsTheContinuousTest();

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
    // Under the sanitizers: libwayland and Qt's Wayland plugin keep allocations to the end,
    // which LeakSanitizer cannot name once the plugin is unloaded; the offscreen suites
    // check the program's own leaks.
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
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

// A scripted run chooses the compositor by itself and shows its test window there.
void TestWayland::scriptedRunDrawsOnWayland()
{
    QProcess run;
    run.setProcessEnvironment(waylandEnvironment());
    run.start(TKW_EXECUTABLE, {"--run", "cpu", "--json", "--no-history"});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    QCOMPARE(json["machine"]["displayPlatform"].toString(), QString("wayland"));
    QVERIFY(json["scores"]["cpu"]["score"].toDouble() > 2);
}

// Qt 6.4's Wayland display can wait for ever at its end for its event thread; a run that
// has written its result ends without it. Twenty runs of the video test, five at a time.
void TestWayland::scriptedRunsEndOnWayland()
{
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 5; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(waylandEnvironment());
            runs.back()->start(TKW_EXECUTABLE, {"--run", "video", "--no-history"});
        }
        for (const std::unique_ptr<QProcess> &run : runs) {
            QVERIFY2(run->waitForFinished(60000), "a run did not end");
            QCOMPARE(run->exitStatus(), QProcess::NormalExit);
            QCOMPARE(run->exitCode(), 0);
            QVERIFY(run->readAllStandardOutput().startsWith("VIDEO "));
        }
    }
}

namespace {
// The protocol log a client writes with WAYLAND_DEBUG=1, read as far as needed.
class ProtocolLog
{
public:
    explicit ProtocolLog(QProcess &client) : m_client(client)
    {
        m_client.setReadChannel(QProcess::StandardError);
    }
    // Reads on until the pattern matches after the last match; false when the client
    // stops writing first.
    bool waitFor(const QString &pattern)
    {
        const QRegularExpression expression(pattern);
        for (;;) {
            const QRegularExpressionMatch match = expression.match(m_text, m_position);
            if (match.hasMatch()) {
                m_position = match.capturedEnd();
                return true;
            }
            if (!m_client.waitForReadyRead(60000))
                return false;
            m_text += QString::fromLatin1(m_client.readAllStandardError());
        }
    }
    int count(const QString &text) const { return int(m_text.count(text)); }
    QString tail() const { return m_text.right(1500); }

private:
    QProcess &m_client;
    QString m_text;
    qsizetype m_position = 0;
};

bool runTool(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, QByteArray *out = nullptr)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return false;
    if (out)
        *out = tool.readAllStandardOutput().trimmed();
    return true;
}
} // namespace

// Real keys through a compositor: weston's X11 back end in Xvfb, typed into with xdotool.
// Weston gives the keyboard to the test window; the key typed there ends the continuous
// test after its cycle, so the next key (F1, the help window) comes before any second
// showing of the test window.
void TestWayland::keyInTheTestWindowStopsTheContinuousTest()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xvfb.isEmpty() || xdotool.isEmpty())
        QSKIP("Xvfb or xdotool is not installed");

    QProcess x;
    x.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QVERIFY(x.waitForReadyRead(30000));
    const QString display = ":" + QString::fromLatin1(x.readAllStandardOutput()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    environment.remove("WAYLAND_DISPLAY");

    QFileSystemWatcher watcher({m_runtime.path()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    QProcess weston;
    weston.setProcessEnvironment(environment);
    weston.start(QStandardPaths::findExecutable("weston"),
                 {"--backend=x11-backend.so", "--use-pixman", "--socket=wayland-tkw-x11",
                  "--idle-time=0", "--no-config", "--width=1024", "--height=768"});
    QVERIFY(weston.waitForStarted());
    while (!QFileInfo::exists(m_runtime.filePath("wayland-tkw-x11")))
        QVERIFY(changed.wait(30000));
    QByteArray westonWindow;
    QVERIFY(
        runTool(xdotool, {"search", "--sync", "--class", "weston"}, environment, &westonWindow));
    westonWindow = westonWindow.split('\n').first();
    const auto type = [&](const QString &key) {
        return runTool(xdotool, {"key", "--window", QString::fromLatin1(westonWindow), key},
                       environment);
    };

    QProcessEnvironment client = waylandEnvironment();
    client.insert("WAYLAND_DISPLAY", "wayland-tkw-x11");
    client.insert("WAYLAND_DEBUG", "1");
    // The continuous test keeps its run: in a folder of its own, not the build's.
    ProgramFolder folder;
    QProcess program;
    folder.start(program, {}, client);
    ProtocolLog log(program);
    QVERIFY2(log.waitFor("wl_keyboard@\\d+\\.enter\\("), qPrintable(log.tail()));
    QVERIFY(runTool(xdotool, {"windowfocus", "--sync", QString::fromLatin1(westonWindow)},
                    environment));
    QVERIFY(type("alt+r"));
    QVERIFY2(log.waitFor("get_popup\\("), qPrintable(log.tail()));
    QVERIFY(type("t"));
    QVERIFY2(log.waitFor("set_title\\(\"Burn In test\"\\)"), qPrintable(log.tail()));
    QVERIFY2(log.waitFor("wl_keyboard@\\d+\\.enter\\("), qPrintable(log.tail()));
    QVERIFY(type("Return"));
    QVERIFY2(log.waitFor("set_title\\(\"Testing Speed...\"\\)"), qPrintable(log.tail()));
    // The compositor hands the test window the keyboard: the key goes there.
    QVERIFY2(log.waitFor("wl_keyboard@\\d+\\.enter\\("), qPrintable(log.tail()));
    QVERIFY(type("q"));
    QVERIFY2(log.waitFor("wl_keyboard@\\d+\\.key\\(\\d+, \\d+, 16, 1\\)"), qPrintable(log.tail()));
    // Hidden after the cycle; the keyboard goes back to the main window.
    QVERIFY2(log.waitFor("wl_keyboard@\\d+\\.leave\\("), qPrintable(log.tail()));
    QVERIFY2(log.waitFor("wl_keyboard@\\d+\\.enter\\("), qPrintable(log.tail()));
    QVERIFY(type("F1"));
    QVERIFY2(log.waitFor("set_title\\(\"Help\"\\)"), qPrintable(log.tail()));
    QCOMPARE(log.count("set_title(\"Testing Speed...\")"), 1);

    kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
    weston.terminate();
    weston.waitForFinished(30000);
    x.terminate();
    x.waitForFinished(30000);
}

// The program on XWayland under sway (wlroots), headless. Sway gives the keyboard to the
// test window when it appears; a window that refused the input focus would leave the X
// focus on no window, and the key typed then would reach nothing. Sway refuses to run as
// root, so there it runs, with everything that talks to it, as the user nobody. The keys
// come through the compositor's seat (wtype); xdotool only opens the menu and watches.
void TestWayland::keyUnderXWaylandOnSwayStopsTheContinuousTest()
{
    const QString sway = QStandardPaths::findExecutable("sway");
    const QString wtype = QStandardPaths::findExecutable("wtype");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (sway.isEmpty() || wtype.isEmpty() || xdotool.isEmpty() ||
        QStandardPaths::findExecutable("Xwayland").isEmpty())
        QSKIP("sway, wtype, xdotool or Xwayland is not installed (packages sway, wtype, "
              "xdotool, xwayland)");
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(QDir(runtime.path()).mkpath("home"));
    // The continuous test keeps its run: in a folder of its own, not the build's.
    ProgramFolder folder;
    QStringList asUser;
    if (geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (!nobody || setpriv.isEmpty())
            QSKIP("running as root without the user nobody or setpriv, which sway needs");
        for (const QString &path : {runtime.path(), runtime.filePath("home"), folder.folder.path(),
                                    folder.folder.filePath("WINDOWS")})
            QCOMPARE(chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        asUser = {setpriv, "--reuid=nobody", "--regid=" + QString::number(nobody->pw_gid),
                  "--clear-groups"};
    }
    QFile config(runtime.filePath("config"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("xwayland enable\n"
                 "exec sh -c 'echo \"$DISPLAY $WAYLAND_DISPLAY\" > " +
                 QFile::encodeName(runtime.filePath("displays.tmp")) + " && mv " +
                 QFile::encodeName(runtime.filePath("displays.tmp")) + " " +
                 QFile::encodeName(runtime.filePath("displays")) + "'\n");
    config.close();
    QVERIFY(config.setPermissions(config.permissions() | QFile::ReadOther));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SWAYSOCK"})
        environment.remove(name);
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("HOME", runtime.filePath("home"));
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    environment.insert("WLR_RENDERER", "pixman");
    const auto start = [&](QProcess &process, const QString &program, const QStringList &args) {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.folder.path());
        QStringList command = asUser;
        command << program << args;
        process.start(command.takeFirst(), command);
        return process.waitForStarted();
    };
    QProcess compositor;
    QVERIFY(start(compositor, sway, {"-c", config.fileName()}));
    QString displays;
    for (const QDeadlineTimer deadline(30000); displays.isEmpty();) {
        QFile file(runtime.filePath("displays"));
        if (file.open(QIODevice::ReadOnly))
            displays = QString::fromLocal8Bit(file.readAll()).trimmed();
        if (displays.isEmpty()) {
            QVERIFY2(!deadline.hasExpired() && compositor.state() == QProcess::Running,
                     compositor.readAllStandardError().right(2000).constData());
            QTest::qWait(50);
        }
    }
    const QStringList names = displays.split(' ');
    QCOMPARE(names.size(), 2);
    environment.insert("DISPLAY", names.at(0));
    environment.insert("WAYLAND_DISPLAY", names.at(1));
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    const auto tool = [&](const QString &program, const QStringList &args,
                          QByteArray *out = nullptr) {
        QProcess process;
        if (!start(process, program, args) || !process.waitForFinished(30000))
            return false;
        if (out)
            *out = process.readAllStandardOutput().trimmed();
        return process.exitCode() == 0;
    };
    const auto shown = [&](const QString &title) {
        return tool(xdotool, {"search", "--onlyvisible", "--name", title});
    };
    const auto waitUntil = [&](const std::function<bool()> &done) {
        for (const QDeadlineTimer deadline(60000); !done(); QTest::qWait(100)) {
            if (deadline.hasExpired())
                return false;
        }
        return true;
    };
    // A key through the seat, after the pause a fresh virtual keyboard needs to be heard.
    const auto type = [&](const QString &key) {
        return tool(wtype, {"-s", "400", "-k", key, "-s", "200"});
    };

    QProcess program;
    environment.insert("QT_QPA_PLATFORM", "xcb");
    if (!tool("test", {"-x", folder.program()}))
        QSKIP("the program cannot be run by the user nobody from where it was built");
    QVERIFY(start(program, folder.program(), {}));
    QByteArray mainWindow;
    QVERIFY(waitUntil([&] {
        return tool(xdotool, {"search", "--onlyvisible", "--name", "^TKW-Windows-Benchmark 3.0$"},
                    &mainWindow);
    }));
    mainWindow = mainWindow.split('\n').first();
    // "&Run Benchmark", the second title of the menu bar, then "Con&tinuous...".
    QVERIFY(tool(xdotool, {"mousemove", "--window", QString::fromLatin1(mainWindow), "70", "10",
                           "click", "1"}));
    QTest::qWait(500);
    QVERIFY(tool(xdotool, {"key", "t"}));
    QVERIFY(waitUntil([&] { return shown("^Burn In test$"); }));
    QVERIFY(type("Return"));
    QVERIFY(waitUntil([&] { return shown("^Testing Speed...$"); }));
    QVERIFY(type("q"));
    QVERIFY2(waitUntil([&] { return !shown("^Testing Speed...$"); }), "the test window stays");
    // Stopped, not between two cycles: the test window does not come back.
    QTest::qWait(3000);
    QVERIFY(!shown("^Testing Speed...$"));

    kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
    compositor.terminate();
    QVERIFY(compositor.waitForFinished(30000));
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
