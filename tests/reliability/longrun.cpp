#include "reliability.h"

#include "bench/test_video.h"
#include "bench/testruns.h"
#include "common/testclasses.h"
#include "platform/ui/drawingsurface.h"

#include <QDir>
#include <QFile>
#include <QTest>

// AddressSanitizer's count of the bytes in use; absent from ordinary builds.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {
// The heap in use under AddressSanitizer (whose quarantine makes the resident size grow
// for a while), else the resident size.
qint64 memoryInUse()
{
    if (__sanitizer_get_current_allocated_bytes)
        return qint64(__sanitizer_get_current_allocated_bytes());
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QStringList openDescriptors()
{
    QStringList targets;
    const QDir fds("/proc/self/fd");
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        targets << QFile::symLinkTarget(fds.filePath(fd));
    // The listing's own descriptor points at the directory being listed.
    targets.removeAll(QFileInfo(fds.path()).canonicalFilePath());
    targets.sort();
    return targets;
}
} // namespace

// A thousand cycles of the continuous test, stopped by a key: memory stays flat, no
// descriptor is left open and no scratch file is left on the test drive.
// A long continuous run leaks neither memory nor descriptors.
class TestLongRun : public QObject
{
    Q_OBJECT

private slots:
    void longContinuousRun();
};

void TestLongRun::longContinuousRun()
{
    constexpr int Cycles = 1000;
    Machine m;
    m.start();
    m.fake.clock.setStep(0.2);
    // One warm-up cycle: windows, fonts and caches made on first use are not growth.
    m.fake.dialogs.onProcessEvents = [&m] { QTest::keyClick(&m.app.surface(), Qt::Key_Q); };
    runTestSelection(m.app.context(), 6);
    const QStringList descriptors = openDescriptors();

    int cycles = 0;
    qint64 early = -1;
    qint64 late = -1;
    m.fake.dialogs.onProcessEvents = [&] {
        ++cycles;
        if (cycles == 50)
            early = memoryInUse();
        if (cycles == Cycles) {
            late = memoryInUse();
            QTest::keyClick(&m.app.surface(), Qt::Key_Q);
        }
    };
    runTestSelection(m.app.context(), 6);

    QCOMPARE(cycles, Cycles + 1); // and the processing after the loop
    QVERIFY(early > 0);
    const qint64 growth = late - early;
    QVERIFY2(growth < 2 * 1024 * 1024, qPrintable(QString("grew by %1 bytes").arg(growth)));
    QCOMPARE(openDescriptors(), descriptors);
    QStringList scratch;
    QCOMPARE(m.fake.fs.listFiles("C:\\TKW", "TKW&#*", scratch), 0);
    QCOMPARE(scratch, QStringList());
    QCOMPARE(m.app.state().burnInActive, 0.0);
    QVERIFY(!m.app.testVideo().isVisible());
    QVERIFY(m.drawnTexts().contains("TOTAL"));
}

TKW_TEST_CLASS(TestLongRun)

#include "longrun.moc"
