/*
 * Checks how ConditionReader turns a fixture tree into a RunConditions, and how two CpuTimes
 * samples become the load of other processes and the stolen time. A table of expected structs
 * drives the first test, which reads the tree a row names and compares the result field by field.
 * The second test reads the laptop at two moments, from two trees, subtracts the samples and hands
 * the difference to otherProcessesPercent and stealPercent. The expected numbers mirror the
 * fixtures under TKW_TEST_DATA, so a change on one side needs the other side changed too.
 */
#include "common/testclasses.h"
#include "platform/system/runconditions.h"

#include <QTest>

#include <cmath>

// Qt Test keeps table cells as metatype values, so addColumn and QFETCH need the struct declared
// as one, at global scope and ahead of their first use.
Q_DECLARE_METATYPE(RunConditions)

namespace {
// TKW_TEST_DATA has to be a string literal, because it is joined to the folder name at compile
// time. The slash at the end lets a tree name be appended directly.
const QString Trees = QStringLiteral(TKW_TEST_DATA "/conditions/");
} // namespace

// The conditions of a run as read from fixture /proc and /sys trees.
class TestRunConditions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with readsTheTree by the _data suffix and runs that test once per
    // row.
    void readsTheTree_data();
    void readsTheTree();
    void busyPairGivesTheOtherProcessesShare();
};

void TestRunConditions::readsTheTree_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("drivePath");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<RunConditions>("expected");

    // Processor 1 of a laptop in powersave on battery, drawing on Xvfb :95.
    RunConditions laptop{3.42,
                         QStringLiteral("powersave"),
                         800,
                         3400,
                         QStringLiteral("battery"),
                         false,
                         QStringLiteral("xcb"),
                         QStringLiteral("Xvfb"),
                         {QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), true}};
    QTest::newRow("laptop, tmpfs drive") << "laptop"
                                         << "/home/user/ram disk/tkw"
                                         << "xcb"
                                         << ":95.0" << laptop;

    RunConditions zram = laptop;
    // The path lies below the tmpfs folder of the first row, yet the deeper ext4 mount decides.
    // The drive still counts as memory-backed, since its device is a zram one.
    zram.drive = {QStringLiteral("ext4"), QStringLiteral("/dev/zram0"), true};
    zram.displayServer = QStringLiteral("Xorg");
    QTest::newRow("laptop, zram drive, Xorg :0") << "laptop"
                                                 << "/home/user/ram disk/swap/x"
                                                 << "xcb"
                                                 << ":0" << zram;

    RunConditions disk = laptop;
    disk.drive = {QStringLiteral("ext4"), QStringLiteral("/dev/nvme0n1p2"), false};
    disk.displayServer.reset(); // no X server of display :3 among the processes
    // "ram diskette" begins with the text "ram disk" but is no folder inside that mount, so a
    // plain prefix comparison would wrongly report tmpfs here.
    QTest::newRow("laptop, ext4 drive, unknown display") << "laptop"
                                                         << "/home/user/ram diskette"
                                                         << "xcb"
                                                         << ":3" << disk;

    // Copied from the row without a display server. Display :95 has Xvfb in the first row, but
    // under wayland the server must stay unset.
    RunConditions wayland = disk;
    wayland.displayPlatform = QStringLiteral("wayland");
    QTest::newRow("laptop under wayland") << "laptop"
                                          << "/home/user/docs"
                                          << "wayland"
                                          << ":95" << wayland;

    // cpufreq is missing: the current clock from /proc/cpuinfo, no governor or maximum.
    RunConditions vm;
    vm.loadAverage = 0.08;
    vm.currentFrequencyMHz = 2994.374;
    vm.powerSource = QStringLiteral("mains");
    vm.virtualMachine = true;
    vm.displayPlatform = QStringLiteral("offscreen");
    QTest::newRow("virtual machine, offscreen") << "vm"
                                                << ""
                                                << "offscreen"
                                                << "" << vm;

    // A tree that tells nothing leaves the fields at their defaults and is no error, even with a
    // display name given.
    QTest::newRow("nothing reported") << "bare"
                                      << "/tmp/x"
                                      << ""
                                      << ":0" << RunConditions();
}

void TestRunConditions::readsTheTree()
{
    QFETCH(QString, tree);
    QFETCH(QString, drivePath);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(RunConditions, expected);

    // The reader takes the fixture folder in place of the real root. Processor 1 is the one whose
    // clock the laptop rows expect as 800 of 3400 MHz.
    const RunConditions read = ConditionReader(Trees + tree).read(drivePath, 1, platform, display);
    QCOMPARE(read.loadAverage, expected.loadAverage);
    QCOMPARE(read.governor, expected.governor);
    QCOMPARE(read.currentFrequencyMHz, expected.currentFrequencyMHz);
    QCOMPARE(read.maximumFrequencyMHz, expected.maximumFrequencyMHz);
    QCOMPARE(read.powerSource, expected.powerSource);
    QCOMPARE(read.virtualMachine, expected.virtualMachine);
    QCOMPARE(read.displayPlatform, expected.displayPlatform);
    QCOMPARE(read.displayServer, expected.displayServer);
    QCOMPARE(read.drive.fileSystemType, expected.drive.fileSystemType);
    QCOMPARE(read.drive.device, expected.drive.device);
    QCOMPARE(read.drive.memoryBacked, expected.drive.memoryBacked);
    // The single comparisons come first so that a failure names its field. This one also catches a
    // field that operator== compares but the list above lacks.
    QVERIFY(read == expected);
}

void TestRunConditions::busyPairGivesTheOtherProcessesShare()
{
    const CpuTimes before = ConditionReader(Trees + "laptop").cpuTimes();
    const CpuTimes after = ConditionReader(Trees + "laptop-later").cpuTimes();
    // The total is summed over the processors: 9600 ticks on four of them are 2400 for one.
    QCOMPARE(before.processors, 4);
    QCOMPARE(before.total, 9600);
    QCOMPARE(before.busy, 1500);
    QCOMPARE(before.own, 150);
    // 1400 ticks over four processors, 100 of them stolen, 800 busy, 400 this program's:
    // others used 400 ticks, 1.14 of the 350 ticks one processor had; the hypervisor took
    // 7.1 % of the time, which no process of this machine used.
    const std::optional<double> other = otherProcessesPercent(after - before);
    // QVERIFY leaves the test on failure, so an empty optional is not dereferenced in the next
    // line.
    QVERIFY(other);
    QVERIFY2(std::abs(*other - 114.286) < 0.001, qPrintable(QString::number(*other)));
    // The two results have different bases: the load is measured against one processor and may
    // pass 100, the stolen time against the time of the four together, 100 of 1400 ticks.
    const std::optional<double> steal = stealPercent(after - before);
    QVERIFY(steal);
    QVERIFY2(std::abs(*steal - 7.143) < 0.001, qPrintable(QString::number(*steal)));

    // A quiet stretch: only this program ran.
    CpuTimes quiet = after - before;
    // With busy equal to own, 400 ticks each, nothing is left for others. That is a known 0,
    // distinct from the missing value below.
    quiet.busy = quiet.own;
    QCOMPARE(otherProcessesPercent(quiet), std::optional<double>(0));
    // Unknown readings stay unknown.
    QVERIFY(!ConditionReader(Trees + "bare").cpuTimes().known());
    // A missing value keeps an unreadable tree from passing for an idle machine, which would give
    // 0.
    QCOMPARE(otherProcessesPercent(ConditionReader(Trees + "bare").cpuTimes()), std::nullopt);
    QCOMPARE(stealPercent(ConditionReader(Trees + "bare").cpuTimes()), std::nullopt);
}

TKW_TEST_CLASS(TestRunConditions)

#include "runconditionstests.moc"
