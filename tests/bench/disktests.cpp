#include "benchtests.h"

#include "bench/disktest.h"
#include "bench/test_video.h"
#include "platform/drawingsurface.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <filesystem>

namespace {
QByteArray hostFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList printedLines(TKWBench &app)
{
    QStringList lines;
    for (const DrawingSurface::PrintedText &line : app.testVideo().surface().printedTexts())
        lines << line.text;
    return lines;
}
} // namespace

void TestBench::diskScoreWeighsThePhases()
{
    Bench b;
    b.app.state().testDrive = "D:";
    b.fake.writeHostFile("D:\\WORK\\KEEP.TXT", "x");
    QCOMPARE(b.fake.fs.changeDirectory("D:\\WORK"), 0);
    // A hard link to each scratch file keeps what its first cycle wrote after the delete.
    for (int n = 1; n <= 3; ++n) {
        const QString scratch = QString("D:\\WORK\\TKW&# %1").arg(n);
        b.fake.writeHostFile(scratch, QByteArray());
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
    diskTest(b.app);

    QCOMPARE(startLines, QStringList({" Testing Diskdrive D:...", "(Do not move Mouse)",
                                      "Read/Write 0.512kb blocks..."}));
    QCOMPARE(readsByHeading.size(), 3);
    // Each phase reads the clock at its start and once more when its time is up.
    const int small = readsByHeading.value("Read/Write 0.512kb blocks...") - 2;
    const int medium = readsByHeading.value("Read/Write 2kb blocks...") - 2;
    const int large = readsByHeading.value("Read/Write 20kb blocks...") - 2;
    QVERIFY(small > 200 && medium > 200 && large > 100);
    QCOMPARE(b.app.results().disk[CURRENT], double(small + medium + 2 * large));

    QCOMPARE(hostFile(b.fake.hostPath("D:\\KEEP1")), QByteArray("TKW\r\n"));
    QCOMPARE(hostFile(b.fake.hostPath("D:\\KEEP2")), QByteArray(1024, ' ') + "\r\n");
    QCOMPARE(hostFile(b.fake.hostPath("D:\\KEEP3")), QByteArray(17000, ' ') + "\r\n");
    QCOMPARE(b.filesOn("D:\\WORK", "TKW&#*"), QStringList());
    QCOMPARE(b.filesOn("D:\\", "TKW&#*"), QStringList());
    // A stored score keeps the progress on the window.
    QCOMPARE(printedLines(b.app).last(), QString("Read/Write 20kb blocks..."));
}

void TestBench::diskErrorLeavesTheScore_data()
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

void TestBench::diskErrorLeavesTheScore()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, notReady);
    QFETCH(QString, failFrom);
    QFETCH(QString, text);

    Bench b;
    b.app.state().testDrive = "D:";
    b.app.results().disk[CURRENT] = 123;
    b.fake.fs.setDriveFlags('D', readOnly, notReady);
    if (!failFrom.isEmpty()) {
        b.onClockRead([&] {
            if (printedLines(b.app).last() == failFrom)
                b.fake.fs.setDriveFlags('D', true, false);
        });
    }

    diskTest(b.app);

    QCOMPARE(b.app.results().disk[CURRENT], 123.0);
    QCOMPARE(b.fake.dialogs.beeps, 1);
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.first().text, text);
    QCOMPARE(b.fake.dialogs.boxes.first().title, QString("Disk Error"));
    QCOMPARE(b.fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
    QVERIFY(!printedLines(b.app).contains("Read/Write 20kb blocks..."));
    QCOMPARE(b.filesOn("D:\\", "TKW&#*"), QStringList());
}

void TestBench::readOnlyScan_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<double>("score");

    // 15 files, 12 root directories (10 count), 26 subdirectories: 15 / s + 10 + 13.
    QTest::newRow("2 s: 30.5 rounds to even") << 2.0 << true << 30.0;
    QTest::newRow("2.5 s count as 2") << 2.5 << true << 30.0;
    QTest::newRow("3.5 s count as 4") << 3.5 << true << 27.0;
    QTest::newRow("0.5 s count as 0: no score") << 0.5 << true << 0.0;
    QTest::newRow("writable device named as the read-only one") << 2.0 << false << 30.0;
}

void TestBench::readOnlyScan()
{
    QFETCH(double, seconds);
    QFETCH(bool, flagged);
    QFETCH(double, score);

    Bench b;
    const auto file = [&b](const QString &dir) { b.fake.writeHostFile(dir + "\\F.TXT", "f"); };
    b.fake.writeHostFile("D:\\ROOT.TXT", "not counted");
    for (int n = 1; n <= 12; ++n) {
        const QString dir = QString("D:\\A%1").arg(n, 2, 10, QChar('0'));
        if (n <= 10)
            file(dir);
        else
            QDir().mkpath(b.fake.hostPath(dir));
    }
    // Positions 1 to 3 of 13; none of 10; 1 and 2 of 3 (position 3 does not exist).
    const std::pair<const char *, int> parents[] = {{"A01", 13}, {"A02", 10}, {"A03", 3}};
    for (const auto &[parent, count] : parents) {
        for (int k = 1; k <= count; ++k)
            file(QString("D:\\%1\\S%2").arg(parent).arg(k, 2, 10, QChar('0')));
    }
    b.fake.fs.setDriveFlags('D', flagged, false);
    b.app.state().testDrive = "D:";
    b.app.state().readOnlyDrive = "D:";
    QCOMPARE(b.fake.fs.changeDrive("D:"), 0);
    b.fake.clock.setStep(seconds);

    diskTest(b.app);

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

void TestBench::unreadableDevice()
{
    Bench b;
    b.fake.fs.setDriveFlags('D', true, true);
    b.app.state().testDrive = "D:";
    b.app.state().readOnlyDrive = "D:";
    b.app.results().disk[CURRENT] = 55;

    diskTest(b.app);

    QCOMPARE(b.app.results().disk[CURRENT], 55.0);
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.first().text, QString("You must put a CDROM in your CD-DRIVE!"));
    QCOMPARE(b.fake.dialogs.boxes.first().title, QString("Test CDROM"));
    QCOMPARE(b.fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
    QCOMPARE(printedLines(b.app).first(), QString(" Testing Read-Only Device D:..."));
}
