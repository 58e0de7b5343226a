/*
 * Runs the disk test on the fake drives of a Bench and checks the score it stores, the lines it
 * prints, the message boxes it raises and the files it leaves behind. A typical test seeds the
 * drive and a recognisable old score, calls diskTest and looks whether that score moved: an
 * aborted run has to leave it alone. What must happen in the middle of a run goes through the
 * clock hook, where the last printed line tells which phase is under way. The cycle is also run
 * without diskTest, over file operations that count their calls.
 */
#include "benchtests.h"
#include "common/testclasses.h"

#include "bench/disktest.h"
#include "bench/test_video.h"
#include "bench/testruns.h"
#include "common/fakewindows.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/testing/countingfileoperations.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTest>

#include <filesystem>

#include <sys/stat.h>

namespace {
using CallCounts = QMap<QString, int>;

// Reads a file straight from the host, past the fake drives. A file that cannot be opened gives
// "(missing)", so a comparison with an empty QByteArray still tells an empty file from one that is
// gone.
QByteArray hostFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The tests take last() of this list as the heading of the running phase, which needs at least one
// printed line: last() is not allowed on an empty list.
QStringList printedLines(Windows &windows)
{
    QStringList lines;
    for (const DrawingSurface::PrintedText &line : windows.testVideo().surface().printedTexts())
        lines << line.text;
    return lines;
}
} // namespace

// The disk test: its phases, its scratch file and the calls a cycle makes, other
// programs on the same drive, disk errors, read-only devices.
class TestDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void diskScoreWeighsThePhases();
    void plantedScratchNameStays_data();
    void plantedScratchNameStays();
    void usersFilesUnderScratchNamesStay_data();
    void usersFilesUnderScratchNamesStay();
    void twoDiskTestsOnOneDrive();
    void diskCycleMakesOnlyItsFileCalls_data();
    void diskCycleMakesOnlyItsFileCalls();
    void scratchFileHoldsItsLine_data();
    void scratchFileHoldsItsLine();
    void diskErrorLeavesTheScore_data();
    void diskErrorLeavesTheScore();
    void readOnlyScan_data();
    void readOnlyScan();
    void unreadableDevice();
    void diskTestNeedsNoMainWindow();
    void conditionsAreThoseOfTheScratchFolder_data();
    void conditionsAreThoseOfTheScratchFolder();
};

void TestDiskTest::diskScoreWeighsThePhases()
{
    // Rebuilds the score from the outside: the clock reads are counted per heading, turned into
    // cycles and weighed, and the result has to equal what diskTest stored.
    Bench b;
    b.app.state().testDrive = "D:";
    b.fake.writeHostFile("D:\\WORK\\KEEP.TXT", "x");
    QCOMPARE(b.fake.fs.changeDirectory("D:\\WORK"), 0);
    // Files left by a killed run, hard-linked: removed, and never written through.
    for (int n = 1; n <= 3; ++n) {
        const QString scratch = QString("D:\\WORK\\TKW&# %1").arg(n);
        b.fake.writeHostFile(scratch, QByteArray());
        // KEEP1 to KEEP3 share their data with the leftovers. Were a leftover opened and written
        // instead of unlinked, its KEEP file would no longer be empty.
        std::filesystem::create_hard_link(
            b.fake.hostPath(scratch).toStdString(),
            b.fake.hostPath(QString("D:\\KEEP%1").arg(n)).toStdString());
    }

    QMap<QString, int> readsByHeading;
    QStringList startLines;
    b.onClockRead([&] {
        const QStringList lines = printedLines(b.app);
        if (startLines.isEmpty())
            startLines = lines;
        ++readsByHeading[lines.last()];
    });
    diskTest(b.app.context());

    QCOMPARE(startLines, QStringList({" Testing Diskdrive D:...", "(Do not move Mouse)",
                                      "Read/Write 0.512kb blocks..."}));
    // Three keys, one a phase: a read before the first heading or after some other line would have
    // added a fourth.
    QCOMPARE(readsByHeading.size(), 3);
    // Each phase reads the clock at its start and once more when its time is up.
    const int small = readsByHeading.value("Read/Write 0.512kb blocks...") - 2;
    const int medium = readsByHeading.value("Read/Write 2kb blocks...") - 2;
    const int large = readsByHeading.value("Read/Write 20kb blocks...") - 2;
    QVERIFY(small > 200 && medium > 200 && large > 100);
    // A 20kb cycle counts double: 402, 402 and 202 reads would make 400 + 400 + 2 * 200 = 1200.
    QCOMPARE(b.app.results().disk[CURRENT], double(small + medium + 2 * large));

    for (int n = 1; n <= 3; ++n)
        QCOMPARE(hostFile(b.fake.hostPath(QString("D:\\KEEP%1").arg(n))), QByteArray());
    QCOMPARE(b.filesOn("D:\\WORK", "TKW&#*"), QStringList());
    QCOMPARE(b.filesOn("D:\\", "TKW&#*"), QStringList());
    // A stored score keeps the progress on the window.
    QCOMPARE(printedLines(b.app).last(), QString("Read/Write 20kb blocks..."));
}

void TestDiskTest::diskCycleMakesOnlyItsFileCalls_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<bool>("otherSpelling"); // another program makes "tkw&# N" meanwhile
    QTest::addColumn<CallCounts>("perCycle");

    // The first two phases open their file twice, once to write it and once to read it back; the
    // 20kb phase writes and deletes, so it opens and closes once.
    const CallCounts readBack{{"open", 2}, {"write", 1}, {"close", 2}, {"read", 1}, {"unlink", 1}};
    const CallCounts writeOnly{{"open", 1}, {"write", 1}, {"close", 1}, {"unlink", 1}};
    QTest::newRow("0.5 kB") << 1 << false << readBack;
    QTest::newRow("2 kB") << 2 << false << readBack;
    QTest::newRow("20 kB") << 3 << false << writeOnly;
    QTest::newRow("0.5 kB, another spelling made meanwhile") << 1 << true << readBack;
}

// A cycle is the bare file work whatever the folder holds: no listing, no status query.
void TestDiskTest::diskCycleMakesOnlyItsFileCalls()
{
    QFETCH(int, phase);
    QFETCH(bool, otherSpelling);
    QFETCH(CallCounts, perCycle);

    TempDrives drives(QStringLiteral("C"));
    for (int i = 0; i < 1000; ++i)
        QFile(drives.root('C') + QString("/entry%1.dat").arg(i)).open(QIODevice::WriteOnly);
    // Differs from the scratch name in case alone and is empty, so openScratch takes it for a
    // killed run's file and removes it; the count of entries at the end relies on that.
    const QString leftover = drives.root('C') + QString("/Tkw&# %1").arg(phase);
    QFile(leftover).open(QIODevice::WriteOnly);
    CountingFileOperations files;
    DosFileSystem fs(drives.drives(), 'C', files);
    ScratchFile scratch;
    QCOMPARE(fs.openScratch(QString("C:\\TKW&# %1").arg(phase), QByteArrayView(), scratch), 0);
    QVERIFY(!QFile::exists(leftover));
    const QString theirs = drives.root('C') + QString("/tkw&# %1").arg(phase);
    // Made after openScratch has dealt with the folder, so the cycles run beside a name that
    // differs from theirs in case alone. It has to survive them, which needs a host file system
    // that tells case apart.
    if (otherSpelling)
        QVERIFY(QFile(theirs).open(QIODevice::WriteOnly));

    // Drops the calls openScratch made, leaving those of the cycles.
    files.calls.clear();
    for (int cycle = 0; cycle < 100; ++cycle)
        QCOMPARE(diskCycle(scratch, phase), 0);

    // Scales one cycle to the hundred that ran, so two opens become 200. The maps are compared
    // whole: a kind of call that perCycle does not name would fail the test as well.
    for (auto it = perCycle.begin(); it != perCycle.end(); ++it)
        *it *= 100;
    QCOMPARE(files.calls, perCycle);
    QCOMPARE(QFile::exists(theirs), otherSpelling);
    // QDir counts "." and ".." too, hence the 2: 1002 entries, or 1003 with the other program's
    // file. The scratch file and the leftover must not be among them.
    QCOMPARE(QDir(drives.root('C')).count(), 1000u + 2 + (otherSpelling ? 1 : 0));
}

void TestDiskTest::scratchFileHoldsItsLine_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("0.5 kB") << "Read/Write 0.512kb blocks..." << 1 << QByteArray("TKW\r\n");
    QTest::newRow("2 kB") << "Read/Write 2kb blocks..." << 2 << QByteArray(1024, ' ') + "\r\n";
    QTest::newRow("20 kB") << "Read/Write 20kb blocks..." << 3 << QByteArray(17000, ' ') + "\r\n";
}

// A drive that fails to delete keeps the phase's file as its cycle wrote it.
void TestDiskTest::scratchFileHoldsItsLine()
{
    QFETCH(QString, heading);
    QFETCH(int, phase);
    QFETCH(QByteArray, line);

    Bench b;
    b.app.state().testDrive = "D:";
    b.app.results().disk[CURRENT] = 123;
    FileFaults faults;
    b.fake.files.setFaults(&faults);
    b.onClockRead([&] {
        // Deleting starts to fail at the first clock read under this heading. The phases before it
        // have deleted their files by then, so one scratch name is left, with the bytes of the
        // phase in question.
        if (printedLines(b.app).last() == heading)
            faults.deleteError = DosError::DeviceIo;
    });

    diskTest(b.app.context());

    // The fake keeps the pointer it was given, and faults is destroyed before b, so it is detached
    // here.
    b.fake.files.setFaults(nullptr);
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.first().text, QString("Diskdrive D: Device I/O error!"));
    QCOMPARE(b.app.results().disk[CURRENT], 123.0);
    QCOMPARE(b.filesOn("D:\\", "TKW&#*"), QStringList{QString("TKW&# %1").arg(phase)});
    QCOMPARE(hostFile(b.fake.hostPath(QString("D:\\TKW&# %1").arg(phase))), line);
}

void TestDiskTest::plantedScratchNameStays_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("link to a file outside") << "link";
    QTest::newRow("link to a missing file") << "dangling";
    QTest::newRow("hard link to a file outside") << "hard";
    QTest::newRow("directory") << "directory";
    QTest::newRow("FIFO") << "fifo";
}

// Whatever holds a scratch name but a killed run's file stays as it is, and nothing is
// written where it points; a killed run's file there is removed first.
void TestDiskTest::plantedScratchNameStays()
{
    QFETCH(QString, kind);

    Bench b;
    b.app.state().testDrive = "D:";
    b.app.results().disk[CURRENT] = 123;
    const std::string precious = b.fake.hostPath("C:\\PRECIOUS.TXT").toStdString();
    const std::string missing = b.fake.hostPath("C:\\MISSING.TXT").toStdString();
    // The second name is the one occupied, so the leftover under the first shows that clearing up
    // goes ahead even in a run that is then refused.
    const std::string scratch = b.fake.hostPath("D:\\TKW&# 2").toStdString();
    b.fake.writeHostFile("C:\\PRECIOUS.TXT", "precious");
    // The first two bytes of the 0.5kb line "TKW\r\n", as a kill in the middle of the write could
    // leave them, so the file passes as a leftover.
    b.fake.writeHostFile("D:\\TKW&# 1", "TK");
    // The hard link holds "precious", which is no beginning of a scratch line, so it does not pass
    // as a leftover. Making it needs both fake drives on one host file system.
    if (kind == "link")
        std::filesystem::create_symlink(precious, scratch);
    else if (kind == "dangling")
        std::filesystem::create_symlink(missing, scratch);
    else if (kind == "hard")
        std::filesystem::create_hard_link(precious, scratch);
    else if (kind == "directory")
        std::filesystem::create_directory(scratch);
    else
        QCOMPARE(::mkfifo(scratch.c_str(), 0600), 0);
    // symlink_status looks at the link and not at its target, so a dangling link counts as a link
    // here instead of as nothing.
    const auto before = std::filesystem::symlink_status(scratch).type();

    diskTest(b.app.context());

    QCOMPARE(b.fake.dialogs.boxes.isEmpty() ? QString() : b.fake.dialogs.boxes.first().text,
             QString("Diskdrive D: File already exists!"));
    QCOMPARE(hostFile(QString::fromStdString(precious)), QByteArray("precious"));
    QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(missing)));
    QCOMPARE(b.app.results().disk[CURRENT], 123.0);
    QCOMPARE(std::filesystem::symlink_status(scratch).type(), before);
    QCOMPARE(b.filesOn("D:\\", "TKW&# 1"), QStringList());
}

void TestDiskTest::usersFilesUnderScratchNamesStay_data()
{
    QTest::addColumn<QString>("leftover"); // a file a killed run left, under this name
    QTest::addColumn<QByteArray>("bytes");

    // A killed run can leave its file empty, whole or cut short, as with 700 of the 1024 spaces,
    // and the upper or lower case of the name does not matter.
    QTest::newRow("empty, the exact name") << "TKW&# 1" << QByteArray();
    QTest::newRow("the 0.5kb line, another spelling") << "tKw&# 1" << QByteArray("TKW\r\n");
    QTest::newRow("part of the 2kb line") << "TKW&# 2" << QByteArray(700, ' ');
    QTest::newRow("the whole 20kb line") << "tkW&# 3" << QByteArray(17000, ' ') + "\r\n";
}

// The user's own files under other spellings of the scratch names are kept whole, and
// the test ends before it writes anything; only what a killed run can leave goes.
void TestDiskTest::usersFilesUnderScratchNamesStay()
{
    QFETCH(QString, leftover);
    QFETCH(QByteArray, bytes);

    Bench b;
    b.app.state().testDrive = "D:";
    b.app.results().disk[CURRENT] = 123;
    // No spelling here equals a leftover name of the rows; otherwise writing the leftover below
    // would replace the notes. The host has to tell case apart for the files to stay separate.
    const QStringList theirs{"tkw&# 1", "tkw&# 2", "tkw&# 3", "Tkw&# 2", "TKW&# 3"};
    for (const QString &name : theirs)
        b.fake.writeHostFile("D:\\" + name, "my own notes in " + name.toUtf8() + "\r\n");
    b.fake.writeHostFile("D:\\" + leftover, bytes);

    diskTest(b.app.context());

    for (const QString &name : theirs)
        QCOMPARE(hostFile(b.fake.hostPath("D:\\" + name)),
                 "my own notes in " + name.toUtf8() + "\r\n");
    QVERIFY(!QFile::exists(b.fake.hostPath("D:\\" + leftover)));
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.first().text, QString("Diskdrive D: File already exists!"));
    QCOMPARE(b.fake.dialogs.boxes.first().title, QString("Disk Error"));
    QCOMPARE(b.app.results().disk[CURRENT], 123.0);
}

void TestDiskTest::twoDiskTestsOnOneDrive()
{
    Bench first;
    first.app.state().testDrive = "D:";
    // A second program over the same drives, started while the first one's test runs.
    FakePlatform other;
    // Both programs see the same host folders, but the second has its own dialogs and clock, so
    // its message box can be told from one of the first.
    other.fs = DosFileSystem(first.fake.drives.drives(), QLatin1Char('C'), other.files);
    FakeApp second(other);
    second.startUp();
    second.state().testDrive = "D:";
    second.results().disk[CURRENT] = 77;
    bool ran = false;
    // Runs the second test inside a clock read of the first, so the first stands in its 2kb phase,
    // holding the drive, until the second returns.
    first.onClockRead([&] {
        if (!ran && printedLines(first.app).last() == "Read/Write 2kb blocks...") {
            // Set before the nested call and not reset, as the hook fires at each read of the
            // phase and would start the second test again.
            ran = true;
            diskTest(second.context());
        }
    });

    diskTest(first.app.context());

    QVERIFY(ran);
    QCOMPARE(other.dialogs.boxes.size(), 1);
    QCOMPARE(other.dialogs.boxes.first().text, QString("Diskdrive D: is in use by another test!"));
    QCOMPARE(other.dialogs.boxes.first().title, QString("Disk Error"));
    QCOMPARE(second.results().disk[CURRENT], 77.0);
    QVERIFY(first.fake.dialogs.boxes.isEmpty());
    QVERIFY(first.app.results().disk[CURRENT] > 200);
    QCOMPARE(first.filesOn("D:\\", "TKW&#*"), QStringList());

    // Once the first test is over, the drive is free again.
    diskTest(second.context());
    QCOMPARE(other.dialogs.boxes.size(), 1);
    QVERIFY(second.results().disk[CURRENT] > 200);
}

void TestDiskTest::diskErrorLeavesTheScore_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("notReady");
    QTest::addColumn<QString>("failFrom"); // heading at which the drive turns write-protected
    QTest::addColumn<QString>("text");

    QTest::newRow("write-protected drive") << true << false << ""
                                           << "Diskdrive D: is write-protected!";
    QTest::newRow("drive not ready") << false << true << ""
                                     << "Diskdrive D: is not ready!";
    QTest::newRow("write-protected from the 2kb phase")
        << false << false << "Read/Write 2kb blocks..."
        << "Diskdrive D: is write-protected!";
}

void TestDiskTest::diskErrorLeavesTheScore()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, notReady);
    QFETCH(QString, failFrom);
    QFETCH(QString, text);

    Bench b;
    b.app.state().testDrive = "D:";
    b.app.results().disk[CURRENT] = 123;
    b.fake.fs.setDriveFlags('D', readOnly, notReady);
    // The volume itself turns read-only in the middle of the test.
    FileFaults readOnlyVolume;
    // A create refused with PathFileAccess has to give the same "is write-protected!" text as the
    // drive flag.
    readOnlyVolume.createError = DosError::PathFileAccess;
    if (!failFrom.isEmpty()) {
        b.onClockRead([&] {
            if (printedLines(b.app).last() == failFrom)
                b.fake.files.setFaults(&readOnlyVolume);
        });
    }

    diskTest(b.app.context());

    QCOMPARE(b.app.results().disk[CURRENT], 123.0);
    QCOMPARE(b.fake.dialogs.beeps, 1);
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.first().text, text);
    QCOMPARE(b.fake.dialogs.boxes.first().title, QString("Disk Error"));
    QCOMPARE(b.fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
    QVERIFY(!printedLines(b.app).contains("Read/Write 20kb blocks..."));
    b.fake.files.setFaults(nullptr);
    QCOMPARE(b.filesOn("D:\\", "TKW&#*"), QStringList());
}

void TestDiskTest::readOnlyScan_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<double>("score");

    // 15 files, 12 root directories (10 count), 26 subdirectories: 15 / s + 10 + 13.
    QTest::newRow("2 s: 30.5 rounds to even") << 2.0 << true << 30.0;
    // The seconds are rounded to even first: 2.5 gives 2, and 15 / 2 + 23 = 30.5 is stored as 30.
    // In the next row 3.5 gives 4, and 15 / 4 + 23 = 26.75 is stored as 27.
    QTest::newRow("2.5 s count as 2") << 2.5 << true << 30.0;
    QTest::newRow("3.5 s count as 4") << 3.5 << true << 27.0;
    // 0.5 rounds to 0, by which the files cannot be divided; the score is 0 then.
    QTest::newRow("0.5 s count as 0: no score") << 0.5 << true << 0.0;
    // The name in readOnlyDrive chooses the scan, not the drive's flag.
    QTest::newRow("writable device named as the read-only one") << 2.0 << false << 30.0;
}

void TestDiskTest::readOnlyScan()
{
    QFETCH(double, seconds);
    QFETCH(bool, flagged);
    QFETCH(double, score);

    Bench b;
    const auto file = [&b](const QString &dir) { b.fake.writeHostFile(dir + "\\F.TXT", "f"); };
    b.fake.writeHostFile("D:\\ROOT.TXT", "not counted");
    // A01 to A10 hold one file apiece, 10 of the 15 that count. A11 and A12 are empty and bring
    // the root directories to 12, past the 10 that enter the score.
    for (int n = 1; n <= 12; ++n) {
        const QString dir = QString("D:\\A%1").arg(n, 2, 10, QChar('0'));
        if (n <= 10)
            file(dir);
        else
            QDir().mkpath(b.fake.hostPath(dir));
    }
    // Positions 1 to 3 of 13; none of 10; 1 and 2 of 3 (position 3 does not exist).
    const std::pair<const char *, int> parents[] = {{"A01", 13}, {"A02", 10}, {"A03", 3}};
    // 13 + 10 + 3 makes the 26 subdirectories, which enter the score by half, as 13. Their files
    // count at 3 + 0 + 2 = 5 positions, which completes the 15.
    for (const auto &[parent, count] : parents) {
        for (int k = 1; k <= count; ++k)
            file(QString("D:\\%1\\S%2").arg(parent).arg(k, 2, 10, QChar('0')));
    }
    b.fake.fs.setDriveFlags('D', flagged, false);
    b.app.state().testDrive = "D:";
    b.app.state().readOnlyDrive = "D:";
    QCOMPARE(b.fake.fs.changeDrive("D:"), 0);
    // The clock moves on by this much between two reads, so a scan timed by one read before and
    // one after takes just that long.
    b.fake.clock.setStep(seconds);

    diskTest(b.app.context());

    QCOMPARE(b.app.results().disk[CURRENT], score);
    // The hidden lists walk the device without moving the current drive.
    QCOMPARE(b.fake.fs.currentDrive(), QChar('D'));
    QVERIFY(b.fake.dialogs.boxes.isEmpty());
    const QStringList expectedLines = {" Testing Read-Only Device D:...",
                                       "This can take a minute or so.", "One moment........",
                                       "(Do not move Mouse)"};
    // A score of 0 equals the old one, which clears the window.
    QCOMPARE(printedLines(b.app), score == 0 ? QStringList() : expectedLines);
}

void TestDiskTest::unreadableDevice()
{
    Bench b;
    // As the named read-only device, a drive that is not ready gets the CD-ROM message here and
    // not the "is not ready!" of the read and write test.
    b.fake.fs.setDriveFlags('D', true, true);
    b.app.state().testDrive = "D:";
    b.app.state().readOnlyDrive = "D:";
    b.app.results().disk[CURRENT] = 55;

    diskTest(b.app.context());

    QCOMPARE(b.app.results().disk[CURRENT], 55.0);
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.first().text, QString("You must put a CDROM in your CD-DRIVE!"));
    QCOMPARE(b.fake.dialogs.boxes.first().title, QString("Test CDROM"));
    QCOMPARE(b.fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
    QCOMPARE(printedLines(b.app).first(), QString(" Testing Read-Only Device D:..."));
}

// The disk test needs only its context: it draws in its own test window and no main
// window is made for it.
void TestDiskTest::diskTestNeedsNoMainWindow()
{
    FakePlatform fake;
    FakeContext c(fake);
    c.state.testDrive = "D:";
    QStringList startLines;
    bool mainWindowSeen = false;
    fake.clock.setStepFunction([&](long long) {
        if (startLines.isEmpty())
            startLines = printedLines(c.windows);
        // Looked for at each clock read, so a main window that is open during part of the run is
        // noticed too.
        for (QWidget *window : QApplication::topLevelWidgets())
            mainWindowSeen = mainWindowSeen || qobject_cast<QMainWindow *>(window);
        return 0.01;
    });

    diskTest(c.context);

    QCOMPARE(startLines, QStringList({" Testing Diskdrive D:...", "(Do not move Mouse)",
                                      "Read/Write 0.512kb blocks..."}));
    QCOMPARE(printedLines(c.windows).last(), QString("Read/Write 20kb blocks..."));
    QVERIFY(c.results.disk[CURRENT] > 2);
    QVERIFY(!mainWindowSeen);
    QVERIFY(fake.dialogs.boxes.isEmpty());
    fake.fs.setDriveFlags('D', false, false);
    QStringList left;
    fake.fs.listFiles("D:\\", "TKW&#*", left);
    QCOMPARE(left, QStringList());
}

void TestDiskTest::conditionsAreThoseOfTheScratchFolder_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("folder"); // the drive's current directory, made first

    QTest::newRow("C: in the program's folder") << "C:"
                                                << "C:\\TKW";
    QTest::newRow("D: at its root") << "D:"
                                    << "D:\\";
    QTest::newRow("D: in a folder below the root") << "D:"
                                                   << "D:\\RAM\\TKW";
}

// The drive conditions a run notes are those of the folder the disk test makes its scratch
// files in, which may be a mount of its own below the drive's root.
void TestDiskTest::conditionsAreThoseOfTheScratchFolder()
{
    QFETCH(QString, drive);
    QFETCH(QString, folder);

    Bench bench;
    // A killed run's scratch file: the test removes the one in the folder it writes in.
    const QString inFolder = folder + (folder.endsWith('\\') ? "" : "\\") + "TKW&# 1";
    const QString atRoot = drive + "\\TKW&# 1";
    bench.fake.writeHostFile(atRoot, "TKW\r\n");
    // Where the folder is the root, this overwrites the file just written; "TK" is a beginning of
    // the 0.5kb line as well, so it still passes as a leftover.
    bench.fake.writeHostFile(inFolder, "TK");
    QCOMPARE(bench.fake.fs.changeDirectory(folder), 0);
    bench.app.state().testDrive = drive;
    runTestSelection(bench.app.context(), 3);

    QVERIFY(!QFile::exists(bench.fake.hostPath(inFolder)));
    QCOMPARE(QFile::exists(bench.fake.hostPath(atRoot)), inFolder != atRoot);
    // Compared as canonical paths, since the same folder may be spelled with a trailing separator
    // or through a link.
    QCOMPARE(QDir(bench.fake.system.conditionsAskedFor).canonicalPath(),
             QDir(bench.fake.hostPath(folder)).canonicalPath());
}

TKW_TEST_CLASS(TestDiskTest)

#include "disktests.moc"
