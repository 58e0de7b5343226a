/*
 * Tests the desktop program at two levels. One runs an event loop inside the test process on a
 * fake platform; the other starts the real executable as a child and judges it by exit status,
 * output and the files it leaves. The signal handlers are installed once, before the first row,
 * and the remembered signal is shared by the whole process, so the in-process test has to clear it
 * around each row. The _data methods fill tables whose columns the tests of the same name fetch by
 * name.
 */
#include "app/startup.h"
#include "bench/testruns.h"
#include "common/fakewindows.h"
#include "platform/system/termination.h"
#include "platform/ui/drawingsurface.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {
// A file that cannot be opened reads as empty, so a file missing both before and after a run
// compares as unchanged.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The environment of a program with no display of any kind.
QProcessEnvironment withoutDisplay()
{
    // QT_QPA_PLATFORM goes too: a value inherited from the tester's shell would pick the platform
    // plugin whatever the display variables say.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        environment.remove(name);
    return environment;
}

// Appends three rows to the table of the running _data method, which must already have its text
// column and then its int column. For "idle" the rows are "idle, TERM", "idle, INT" and "idle,
// HUP".
void addSignalRows(const char *state)
{
    for (const auto &[name, number] :
         {std::pair{"TERM", SIGTERM}, std::pair{"INT", SIGINT}, std::pair{"HUP", SIGHUP}})
        QTest::addRow("%s, %s", state, name) << QString::fromLatin1(state) << number;
}
} // namespace

// Qt Test calls initTestCase() first, then runs each test slot once per row of its _data slot.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalEndsTheEventLoop_data();
    void signalEndsTheEventLoop();
    void signalEndsTheRealProgram_data();
    void signalEndsTheRealProgram();
    void staleDisplay_data();
    void staleDisplay();
    void versionAndHelpTexts();
};

void TestDesktop::initTestCase()
{
    // Must come before any row raises a signal: under the default action raise() would end the
    // test process itself.
    catchTerminationSignals();
    quitOnTerminationSignals();
}

void TestDesktop::signalEndsTheEventLoop_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("signal");
    for (const char *state : {"idle", "modal dialog", "all tests", "continuous test"})
        addSignalRows(state);
}

// Each state ends with the signal's status, the test that runs stops within a second of
// the clock, and the disk test's scratch files are gone.
void TestDesktop::signalEndsTheEventLoop()
{
    QFETCH(QString, state);
    QFETCH(int, signal);
    // A failed QCOMPARE returns at once and skips the clearing at the end, so a row cannot rely on
    // the one before it.
    forgetTerminationSignal();

    FakePlatform fake;
    FakeContext c(fake);
    startUp(c.context);
    fake.clock.setStep(0.01);
    // Negative means not raised yet. The clock hook below can find its condition true many times,
    // but only the first may raise and set the time.
    double signalledAt = -1;
    const auto raiseOnce = [&] {
        if (signalledAt < 0) {
            signalledAt = fake.clock.now();
            raise(signal);
        }
    };
    bool commandReturned = false;
    if (state == "idle") {
        QTimer::singleShot(0, raiseOnce);
    } else if (state == "modal dialog") {
        QTimer::singleShot(0, [&] {
            // The inner timer is queued before exec() and fires in the dialog's nested loop, so
            // one signal has to end both that loop and the outer one.
            QDialog dialog(c.windows.owner());
            QTimer::singleShot(0, raiseOnce);
            dialog.exec();
            commandReturned = true;
        });
    } else {
        // In the disk test; of the continuous test's second cycle.
        fake.clock.setStepFunction([&](long long) {
            // The clock's step function serves as a hook into the running test, which is
            // recognised by the first text on its drawing surface.
            const QList<DrawingSurface::PrintedText> &texts =
                c.windows.testVideo().surface().printedTexts();
            if (!texts.isEmpty() && texts.first().text.startsWith(" Testing Diskdrive") &&
                (state == "all tests" || fake.dialogs.processEventsCount == 1))
                raiseOnce();
            return 0.01;
        });
        QTimer::singleShot(0, [&] {
            runTestSelection(c.context, state == "all tests" ? 0 : 6);
            commandReturned = true;
        });
    }

    // For example 143 for SIGTERM (15), 130 for SIGINT (2) and 129 for SIGHUP (1).
    QCOMPARE(QCoreApplication::exec(), 128 + signal);
    QCOMPARE(terminationSignal(), signal);
    QVERIFY(signalledAt >= 0);
    if (state != "idle")
        QVERIFY(commandReturned);
    if (state.endsWith("test")) {
        QVERIFY2(fake.clock.now() - signalledAt < 1,
                 qPrintable(QString::number(fake.clock.now() - signalledAt)));
        QCOMPARE(QDir(fake.hostPath("C:\\TKW")).entryList({"TKW&#*"}, QDir::Files), QStringList());
    }
    forgetTerminationSignal();
}

void TestDesktop::signalEndsTheRealProgram_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("signal");
    addSignalRows("window from the start");
    addSignalRows("disk test of a run");
}

// The real program: the status is 128 + the signal, no scratch file and no output is left,
// and the setup file is as it was.
void TestDesktop::signalEndsTheRealProgram()
{
    QFETCH(QString, state);
    QFETCH(int, signal);

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    const QString setupFile = QStringLiteral(TKW_PROGRAM_DIR "/TKWBENCH.INI");
    const QByteArray setupBefore = readFile(setupFile);

    QProcess program;
    program.setProcessEnvironment(environment);
    // Set up before the program starts, so that the first file it creates is not missed.
    QFileSystemWatcher watcher({home.path()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    if (state == "window from the start") {
        // Blocked until the program lets its signals through: it gets the signal at the
        // earliest moment it can, and does not lose it.
        program.setChildProcessModifier([] {
            // This runs in the child between fork and exec. The signal mask survives exec, and a
            // blocked signal stays pending until it is unblocked.
            sigset_t blocked;
            sigemptyset(&blocked);
            for (int number : {SIGTERM, SIGINT, SIGHUP})
                sigaddset(&blocked, number);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
        });
        program.start(TKW_EXECUTABLE, {});
        QVERIFY(program.waitForStarted());
    } else {
        program.start(TKW_EXECUTABLE, {"--run", "disk", "--drive", "C:", "--no-history"});
        QVERIFY(program.waitForStarted());
        // The first scratch file in C:, the temporary home.
        QVERIFY(changed.wait(30000));
    }
    // Relies on waitForStarted() having succeeded: processId() is 0 without a running process, and
    // kill() with 0 would signal the test's own process group.
    kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(30000));

    // Tells a program that caught the signal and exited by itself from one killed by it, which
    // QProcess reports as CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    // Hidden files count as leftovers too; directories do not.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(readFile(setupFile), setupBefore);
}

void TestDesktop::staleDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");

    QTest::newRow("no X server at DISPLAY") << ":97"
                                            << "";
    QTest::newRow("no Wayland socket") << ""
                                       << "wayland-none";
    QTest::newRow("both stale") << ":97"
                                << "wayland-none";
    QTest::newRow("socket of no compositor") << ""
                                             << "stale-socket";
}

// A display that cannot be opened: the window refuses with one line, a run goes offscreen;
// neither aborts.
void TestDesktop::staleDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);

    QTemporaryDir runtime;
    QProcessEnvironment environment = withoutDisplay();
    // Wayland looks up a relative display name in this directory, so a fresh one ensures that no
    // real compositor's socket is found.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // An empty column leaves its variable unset, as withoutDisplay() has already removed it.
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    if (!waylandDisplay.isEmpty())
        environment.insert("WAYLAND_DISPLAY", waylandDisplay);
    if (waylandDisplay == "stale-socket") {
        // A socket file a compositor left behind: nobody listens on it.
        QProcess bind;
        // Closing a bound Unix socket does not remove its file, so the file outlives the Python
        // process.
        bind.start("python3", {"-c",
                               "import socket,sys; socket.socket(socket.AF_UNIX)"
                               ".bind(sys.argv[1])",
                               runtime.filePath(waylandDisplay)});
        QVERIFY(bind.waitForFinished(30000));
        // The exit code of Python is not looked at; the existing file proves that the bind worked.
        QVERIFY(QFileInfo::exists(runtime.filePath(waylandDisplay)));
    }

    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(TKW_EXECUTABLE, {});
    QVERIFY(window.waitForFinished(30000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    // Compares the whole of standard error, so an extra warning from Qt would fail the row as
    // well.
    QCOMPARE(window.readAllStandardError(),
             QByteArray("tkwbench: no display; use --run for a scripted run\n"));

    QProcess run;
    // The same environment as for the window, so the different outcome comes from the arguments
    // alone.
    run.setProcessEnvironment(environment);
    run.start(TKW_EXECUTABLE, {"--run", "cpu", "--json", "--no-history"});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(run.readAllStandardOutput().contains("\"displayPlatform\": \"offscreen\""));
}

// The GNU forms: --version with the copyright and the licence, --help ending with where to
// report problems.
void TestDesktop::versionAndHelpTexts()
{
    QProcess version;
    version.start(TKW_EXECUTABLE, {"--version"});
    QVERIFY(version.waitForFinished(30000));
    // Empty lines are kept, so the indexes are true line positions; value() gives an empty string
    // past the end, and short output fails a check instead of reading out of range.
    const QStringList lines = QString::fromUtf8(version.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.value(0), QString("tkwbench (TKW-Windows-Benchmark) 3.0"));
    QVERIFY(lines.value(1).startsWith("Copyright (C) 2026 "));
    QVERIFY(lines.value(2).startsWith("License GPLv3+: GNU GPL version 3 or later"));

    QProcess help;
    help.start(TKW_EXECUTABLE, {"--help"});
    QVERIFY(help.waitForFinished(30000));
    // Skipping empty parts drops the piece after the final newline, so last() is the last printed
    // line.
    const QStringList helpLines =
        QString::fromUtf8(help.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // With no output the index is -2, value() gives an empty string and the check fails, so last()
    // is not reached on an empty list.
    QVERIFY(helpLines.value(helpLines.size() - 2).startsWith("Report bugs to: <https://"));
    QVERIFY(helpLines.last().startsWith("TKW-Windows-Benchmark home page: <https://"));
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
