/*
 * Checks the system information window and the functions that feed it, using a fake platform whose
 * version word, flags, free memory and driver names are set by hand. A test fills in the fake
 * first, then builds the window or calls the query function, and compares the text that comes out;
 * the order matters because the window takes its values while it is being built. SYSTEM.INI tests
 * copy a fixture into the fake drive C. One test goes through the whole application to close and
 * reopen the window, and the last asks the real machine, where bounds replace exact values.
 */
#include "common/fakeapp.h"
#include "platform/system/systemsource.h"
#include "platform/testing/fakeplatform.h"
#include "sysinfo/frmmenus.h"
#include "sysinfo/systemquery.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Qt Test runs the private slots as tests; a slot whose name ends in _data runs before its
// namesake and supplies the rows that QFETCH reads. Slots named like the function they test hide
// it inside the class, hence the :: in front of colourCount and systemIniValue.
class TestSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void colourCount_data();
    void colourCount();
    void systemIniValue_data();
    void systemIniValue();
    void windowShowsTheMachine();
    void cpuAndModeLines_data();
    void cpuAndModeLines();
    void resourceGauges_data();
    void resourceGauges();
    void freeMemory_data();
    void freeMemory();
    void noMouse();
    void reopeningShowsTheFirstValues();
    void windowSizeAndGreyFrames();
    void thisMachineAnswers();
};

namespace {

// A label that cannot be found gives "<no name>" instead of a null dereference, so the comparison
// fails with the missing name in its message.
QString label(FrmMenus &window, const QString &name)
{
    auto *widget = window.findChild<QLabel *>(name);
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(name);
}

// An unreadable fixture gives an empty array, so comparisons with stored values fail and nothing
// crashes.
QByteArray fixtureIni()
{
    QFile fixture(TKW_TEST_DATA "/sysinfo/System.ini");
    return fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
}

// The fixture's keyboard.typ is 300 characters long.
QString longValueCut()
{
    const QByteArray ini = fixtureIni();
    // The key with its equals sign is 13 characters long, so start is the first character of the
    // value.
    const qsizetype start = ini.indexOf("keyboard.typ=") + 13;
    return QString::fromLatin1(ini.mid(start, 254));
}

} // namespace

void TestSysInfo::versions_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("dos");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The low word is Windows, low byte first: 0x03 is the major number and 0x0A the minor, giving
    // 3.10. The high word is DOS the other way round: 0x06 is the major number and 0x16, or 22,
    // the minor, giving 6.22.
    QTest::newRow("0x0A03, 0x0616") << 0x06160A03u << us << "3.10"
                                    << "6.22";
    QTest::newRow("0x0B03, 0x0500") << 0x05000B03u << us << "3.11"
                                    << "5.00";
    // A minor number of zero still prints as two digits; 0x1E is 30.
    QTest::newRow("0x0003, 0x031E") << 0x031E0003u << us << "3.00"
                                    << "3.30";
    QTest::newRow("Qt 6.4 on kernel 6.1") << 0x06010406u << us << "6.04"
                                          << "6.01";
    // The separator follows the platform's regional setting: the word of the first row now reads
    // with commas.
    QTest::newRow("regional decimal comma")
        << 0x06160A03u << QLocale(QLocale::Dutch, QLocale::Netherlands) << "3,10"
        << "6,22";
}

void TestSysInfo::versions()
{
    QFETCH(quint32, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, windows);
    QFETCH(QString, dos);
    FakePlatform fake;
    fake.system.versionValue = value;
    fake.system.regional = locale;

    QCOMPARE(windowsVersion(fake.platform()), windows);
    QCOMPARE(dosVersion(fake.platform()), dos);
}

void TestSysInfo::colourCount_data()
{
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint32>("count");

    QTest::newRow("1 plane, 8 bits") << 1 << 8 << 256;
    QTest::newRow("1 plane, 16 bits") << 1 << 16 << 65536;
    QTest::newRow("1 plane, 24 bits") << 1 << 24 << 16777216;
    // 4 planes times 2 to the power 1 makes 8; counting planes as extra bits would give 16.
    QTest::newRow("4 planes, 1 bit: planes are a factor") << 4 << 1 << 8;
    // 2 to the power 32 does not fit in a qint32, so the count stops at the largest value that
    // does.
    QTest::newRow("1 plane, 32 bits: the largest 32-bit count") << 1 << 32 << 2147483647;
}

void TestSysInfo::colourCount()
{
    QFETCH(int, planes);
    QFETCH(int, bits);
    QFETCH(qint32, count);
    FakePlatform fake;
    fake.system.planes = planes;
    fake.system.bitsPixel = bits;

    QCOMPARE(::colourCount(fake.platform(), nullptr), count);
    // The fake logs the indexes asked for: planes (14) first, then bits per pixel (12), and
    // nothing else.
    QCOMPARE(fake.system.deviceCapsAsked, QList<int>({14, 12}));
}

void TestSysInfo::systemIniValue_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("stored value wins over the live one") << true << "boot.description"
                                                         << "display.drv"
                                                         << "VGA";
    QTest::newRow("section and key without regard to case") << true << "BOOT.Description"
                                                            << "DISPLAY.DRV"
                                                            << "VGA";
    QTest::newRow("first of two entries") << true << "boot"
                                          << "shell"
                                          << "progman.exe";
    QTest::newRow("quotes discarded") << true << "boot.description"
                                      << "mouse.drv"
                                      << "Microsoft, or IBM PS/2";
    // An entry that exists but is empty settles the answer: the fake has a live network.drv, and
    // it must not show through.
    QTest::newRow("empty value: unknown, not live") << true << "boot.description"
                                                    << "network.drv"
                                                    << "unknown";
    QTest::newRow("value cut to 254 characters") << true << "boot.description"
                                                 << "keyboard.typ" << longValueCut();
    QTest::newRow("missing key: unknown") << true << "386Enh"
                                          << "device"
                                          << "unknown";
    QTest::newRow("key only in another section") << true << "386Enh"
                                                 << "display.drv"
                                                 << "unknown";
    // The live source stands in when boot.description lacks the key; the same lack in 386Enh gives
    // "unknown".
    QTest::newRow("missing boot.description key: live") << true << "boot.description"
                                                        << "language.dll"
                                                        << "Nederlands";
    QTest::newRow("missing file: live") << false << "boot.description"
                                        << "display.drv"
                                        << "virtio_gpu (xcb)";
    // The live table in the test has no mouse.drv, so both sources come up empty.
    QTest::newRow("missing file, live value empty") << false << "boot.description"
                                                    << "mouse.drv"
                                                    << "unknown";
    QTest::newRow("missing file, other section") << false << "boot"
                                                 << "shell"
                                                 << "unknown";
}

void TestSysInfo::systemIniValue()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    FakePlatform fake;
    fake.system.live = {{"display.drv", "virtio_gpu (xcb)"},
                        {"network.drv", "virtio_net"},
                        {"language.dll", "Nederlands"}};
    if (fileExists)
        fake.writeHostFile("C:\\TKW\\WINDOWS\\SYSTEM.INI", fixtureIni());

    QCOMPARE(::systemIniValue(fake.platform(), section, key), expected);
}

void TestSysInfo::windowShowsTheMachine()
{
    FakePlatform fake;
    fake.writeHostFile("C:\\TKW\\WINDOWS\\SYSTEM.INI", fixtureIni());
    // The fixture has no language.dll entry, so this live name has to reach the Language line.
    fake.system.live = {{"language.dll", "English (United States)"}};
    FrmMenus window(fake.platform(), nullptr);

    QCOMPARE(window.windowTitle(), QString("SysInfo about this computer"));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 128, 0));
    QStringList frames;
    for (const QGroupBox *frame : window.findChildren<QGroupBox *>())
        frames << frame->title();
    QCOMPARE(frames, QStringList({"Processor, Memory, and System Resources", "Video",
                                  "Operating System", "General Info"}));
    QCOMPARE(label(window, "lblR(1)"), QString("GDI"));
    QCOMPARE(label(window, "lblR(2)"), QString("User"));
    QCOMPARE(window.findChild<QPushButton *>("Command1")->text(), QString("&OK"));

    // Processor, memory, resolution and colours are not set above: they come from the fake's
    // defaults, and changing those breaks this list.
    const QStringList expected = {
        "Microsoft Windows Version 3.10",
        "(Enhanced Mode)",
        "Disk Operating System 6.22",
        "CPU: 486 (with Math coprocessor)",
        "Free memory space: 12,345,678 bytes",
        "",
        "Video Driver: VGA",
        "Resolution: 640 x 480",
        "Colors: 256",
        "Mouse: Microsoft, or IBM PS/2",
        "Network: unknown",
        "Language: English (United States)",
        "Keyboard: " + longValueCut(),
    };
    // Fields 2 to 14 match entries 0 to 12. Field 7 is the empty sixth entry, whose label is
    // hidden.
    for (int field = 2; field <= 14; ++field)
        QCOMPARE(window.info(field), expected.at(field - 2));
    QVERIFY(window.findChild<QLabel *>("LblInfo(7)")->isHidden());
    QCOMPARE(window.info(1), QString());
}

void TestSysInfo::cpuAndModeLines_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QString>("mode");

    // 0x404 is 0x4 for a 386 plus 0x400 for the coprocessor. The enhanced mode bit, 0x20, is
    // absent, so the mode is standard.
    QTest::newRow("0x4 + 0x400") << 0x404u << "CPU: 386 (with Math coprocessor)"
                                 << "(Standard Mode)";
    QTest::newRow("0x8 + 0x20") << 0x28u << "CPU: 486"
                                << "(Enhanced Mode)";
    QTest::newRow("0x2") << 0x2u << "CPU: 286"
                         << "(Standard Mode)";
    // 0xE is 0x8, 0x4 and 0x2 together.
    QTest::newRow("486 wins over the other class bits") << 0xEu << "CPU: 486"
                                                        << "(Standard Mode)";
    // The label's initial text has a capital C in "Coprocessor", unlike the suffix added for
    // 0x400; the next row shows both, one after the other.
    QTest::newRow("no class bit keeps the initial text")
        << 0x20u << "CPU: 486 (with Math Coprocessor)"
        << "(Enhanced Mode)";
    QTest::newRow("no class bit, 0x400 appends")
        << 0x400u << "CPU: 486 (with Math Coprocessor) (with Math coprocessor)"
        << "(Standard Mode)";
}

void TestSysInfo::cpuAndModeLines()
{
    QFETCH(quint32, flags);
    QFETCH(QString, cpu);
    QFETCH(QString, mode);
    FakePlatform fake;
    fake.system.flags = flags;
    FrmMenus window(fake.platform(), nullptr);

    QCOMPARE(window.info(5), cpu);
    QCOMPARE(window.info(3), mode);
}

void TestSysInfo::resourceGauges_data()
{
    QTest::addColumn<int>("gdi");
    QTest::addColumn<int>("user");

    // The two values differ in all rows, so gauges that were swapped would fail.
    QTest::newRow("100 and 0") << 100 << 0;
    QTest::newRow("0 and 100") << 0 << 100;
    QTest::newRow("7 and 50") << 7 << 50;
}

void TestSysInfo::resourceGauges()
{
    QFETCH(int, gdi);
    QFETCH(int, user);
    FakePlatform fake;
    // The leading 0 is a filler that makes the index equal to the control's number: 1 for GDI, 2
    // for User.
    const int percentages[] = {0, gdi, user};
    fake.system.gdiPercent = percentages[1];
    fake.system.userPercent = percentages[2];
    FrmMenus window(fake.platform(), nullptr);

    for (int i = 1; i <= 2; ++i) {
        const auto *outline = window.findChild<QFrame *>(QString("shpFrame(%1)").arg(i));
        const auto *bar = window.findChild<QFrame *>(QString("shpBar(%1)").arg(i));
        QCOMPARE(label(window, QString("lblResInfo(%1)").arg(i)),
                 QString::number(percentages[i]) + "%");
        // Integer division rounds down: 7 percent of an outline 150 pixels wide would be 10
        // pixels, not 10.5.
        QCOMPARE(bar->width(), outline->width() * percentages[i] / 100);
        QCOMPARE(bar->x(), outline->x());
    }
}

void TestSysInfo::freeMemory_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("comma separator")
        << quint64(12345678) << us << "Free memory space: 12,345,678 bytes";
    QTest::newRow("above 4 GB") << quint64(6442450944) << us
                                << "Free memory space: 6,442,450,944 bytes";
    // This value is past the signed 32-bit limit of 2,147,483,647 but within the unsigned one, so
    // a signed conversion on the way would turn it negative. The row before is past both limits.
    QTest::newRow("above 2 GB, below 4 GB")
        << quint64(3000000000) << us << "Free memory space: 3,000,000,000 bytes";
    QTest::newRow("no group") << quint64(999) << us << "Free memory space: 999 bytes";
    QTest::newRow("regional dot separator")
        << quint64(12345678) << QLocale(QLocale::German, QLocale::Germany)
        << "Free memory space: 12.345.678 bytes";
}

void TestSysInfo::freeMemory()
{
    QFETCH(quint64, bytes);
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    FakePlatform fake;
    fake.system.freeBytes = bytes;
    fake.system.regional = locale;
    FrmMenus window(fake.platform(), nullptr);

    QCOMPARE(window.info(6), line);
}

void TestSysInfo::noMouse()
{
    FakePlatform fake;
    fake.system.mouse = false;
    // The live driver name is there to be ignored: an absent mouse wins over it, and the line
    // loses its "Mouse: " prefix.
    fake.system.live = {{"mouse.drv", "PS/2 Generic Mouse"}};
    FrmMenus window(fake.platform(), nullptr);

    QCOMPARE(window.info(11), QString("No mouse"));
}

// The OK button hides the window and keeps it alive; the menu then shows the same object without
// reading the machine again.
void TestSysInfo::reopeningShowsTheFirstValues()
{
    FakePlatform fake;
    fake.system.gdiPercent = 80;
    FakeApp app(fake);
    app.startUp();

    app.choose("MNU_Info_Win");
    FrmMenus &window = app.frmMenus();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    // The hourglass went on once during the opening and is off again when the menu command
    // returns.
    QCOMPARE(fake.dialogs.hourglassOnCount, 1);
    QVERIFY(!fake.dialogs.hourglass);
    QStringList first;
    for (int field = 2; field <= 14; ++field)
        first << window.info(field);

    QTest::mouseClick(window.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QVERIFY(window.isHidden());

    // These three values feed the gauge, the memory line and the processor line, so a fresh
    // reading would show in at least one of them.
    fake.system.gdiPercent = 20;
    fake.system.freeBytes = 1000;
    fake.system.flags = 0x2;
    app.choose("MNU_Info_Win");
    // Equal addresses prove that the window was reused and not rebuilt.
    QCOMPARE(&app.frmMenus(), &window);
    QVERIFY(window.isVisible());
    QCOMPARE(label(window, "lblResInfo(1)"), QString("80%"));
    for (int field = 2; field <= 14; ++field)
        QCOMPARE(window.info(field), first.at(field - 2));
}

// At 96 dpi a pixel is 1440 / 96 = 15 twips, so 4920 twips become 328 pixels and 6810 become 454.
void TestSysInfo::windowSizeAndGreyFrames()
{
    FakePlatform fake;
    FrmMenus window(fake.platform(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // 4920 x 6810 twips at 96 dpi inside the frame.
    QCOMPARE(window.size(), QSize(328, 454));
    for (QGroupBox *frame : window.findChildren<QGroupBox *>()) {
        // Child widgets and the title would cover part of the background, so they go before the
        // frame is drawn into an image.
        for (QWidget *child : frame->findChildren<QWidget *>())
            child->hide();
        frame->setTitle(QString());
        const QImage picture = frame->grab().toImage();
        // Its lines aside, the whole frame is light grey.
        int grey = 0;
        for (int y = 0; y < picture.height(); ++y) {
            // The mask drops the alpha byte, and a match adds 1 to the count.
            for (int x = 0; x < picture.width(); ++x)
                grey += (picture.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
        }
        const int pixels = picture.width() * picture.height();
        // The tenth left over is room for the frame's border lines.
        QVERIFY2(grey > pixels * 9 / 10,
                 qPrintable(frame->objectName() +
                            QStringLiteral(": %1 of %2 pixels grey").arg(grey).arg(pixels)));
    }
}

void TestSysInfo::thisMachineAnswers()
{
    const LinuxSystemSource machine;

    // The lowest and the highest byte hold the two major version numbers, and neither may be zero.
    QVERIFY(machine.version() & 0xFF);
    QVERIFY(machine.version() >> 24);
    // The mask leaves out the other flags, such as the coprocessor bit, which this test does not
    // pin down.
    QCOMPARE(machine.winFlags() & (WinFlagCpu486 | WinFlagEnhanced),
             WinFlagCpu486 | WinFlagEnhanced);
    QVERIFY(machine.freeSpace() > 0);
    for (int i = 1; i <= 2; ++i)
        QVERIFY(machine.freeSystemResources(i) >= 0 && machine.freeSystemResources(i) <= 100);
    // GDI must be above zero here, while User may be 0.
    QVERIFY(machine.freeSystemResources(1) > 0);
    QCOMPARE(machine.deviceCaps(nullptr, DeviceCapsPlanes), 1);
    // 2 to the power 30 is 1,073,741,824, which still fits in the signed 32-bit colour count.
    QVERIFY(machine.deviceCaps(nullptr, DeviceCapsBitsPixel) <= 30);
    QVERIFY(!machine.screenSize(nullptr).isEmpty());
    // A key this source has no description for gives an empty string, which systemIniValue turns
    // into "unknown".
    QCOMPARE(machine.bootDescription("shell"), QString());
}

// The macro supplies main() with an application object. The .moc file has to be included below
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
