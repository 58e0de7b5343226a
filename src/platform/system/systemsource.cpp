/*
 * Answers questions about a Linux machine from /proc, /sys, /etc and Qt, some of them packed into
 * the numbers and driver names of old Windows calls. The helpers at the top each parse one source,
 * and the LinuxSystemSource methods combine them; run conditions and processor times are passed on
 * to ConditionReader. System files are read afresh on each call, and one that cannot be read
 * counts as empty or zero. Questions to Qt's screens, input devices and platform are asked only
 * while an application object exists, and otherwise fall back to empty values.
 */
#include "systemsource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QInputDevice>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QVersionNumber>
#include <QWidget>

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

QByteArray readSystemFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Absent files and text that is no decimal number both give 0, so callers cannot tell them from a
// real 0.
qint64 readNumberFile(const QString &path)
{
    return readSystemFile(path).trimmed().toLongLong();
}

// /proc/meminfo in bytes by field name.
QHash<QByteArray, qint64> memoryInfo()
{
    QHash<QByteArray, qint64> fields;
    for (const QByteArray &line : readSystemFile(QStringLiteral("/proc/meminfo")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The kernel gives sizes in kB: "MemTotal: 16384 kB" is stored as 16777216. Only the
        // number before the unit is parsed.
        if (colon > 0)
            fields.insert(line.left(colon),
                          line.mid(colon + 1).simplified().split(' ').value(0).toLongLong() * 1024);
    }
    return fields;
}

qint64 availableMemory(const QHash<QByteArray, qint64> &fields)
{
    // Kernels before 3.14 have no MemAvailable.
    return fields.value("MemAvailable", fields.value("MemFree"));
}

// Rounds down: 3 of 8 is 37. An unknown whole of 0 gives 0 instead of a division by zero, and the
// clamp holds a part that is negative or larger than the whole within 0 to 100.
int percentage(qint64 part, qint64 whole)
{
    return whole > 0 ? int(std::clamp(part * 100 / whole, qint64(0), qint64(100))) : 0;
}

bool hasFloatingPointUnit()
{
    for (const QByteArray &line : readSystemFile(QStringLiteral("/proc/cpuinfo")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed();
        const QList<QByteArray> words = line.mid(colon + 1).simplified().split(' ');
        // x86 lists its features under "flags", ARM under "Features"; the prefix test also takes
        // versions such as "vfpv3".
        if (name == "flags" || name == "Features") {
            for (const QByteArray &word : words) {
                if (word == "fpu" || word == "fp" || word.startsWith("vfp"))
                    return true;
            }
        } else if (name == "isa") {
            // rv64imafdc: the letters after the base name are the extensions.
            const QByteArray base = words.value(0).split('_').value(0);
            // The four characters skipped are the base, "rv64" or "rv32". Cutting at the
            // underscore beforehand matters: in "rv64imac_zifencei" the f of the long extension
            // name would otherwise pass for floating point.
            if (base.startsWith("rv") && base.mid(4).contains('f'))
                return true;
        }
    }
    return false;
}

// The kernel's input devices (mousedev gives every pointer a "mouseN" handler),
// then those the display server reports.
QString firstPointingDevice()
{
    // Each device is a block of lines ended by an empty one, with its name ahead of its handlers,
    // so the name has to be remembered until the handlers line arrives.
    QString name;
    for (const QByteArray &line :
         readSystemFile(QStringLiteral("/proc/bus/input/devices")).split('\n')) {
        if (line.startsWith("N: Name=")) {
            name = QString::fromUtf8(line.mid(8)).remove(QLatin1Char('"')).trimmed();
        } else if (line.startsWith("H: Handlers=")) {
            for (const QByteArray &handler : line.mid(12).simplified().split(' ')) {
                if (handler.startsWith("mouse") && !name.isEmpty())
                    return name;
            }
        } else if (line.isEmpty()) {
            // Forgetting the name here keeps it from being given to the next device.
            name.clear();
        }
    }
    if (qGuiApp) {
        for (const QInputDevice *device : QInputDevice::devices()) {
            if (device->type() == QInputDevice::DeviceType::Mouse ||
                device->type() == QInputDevice::DeviceType::TouchPad)
                return device->name();
        }
    }
    return QString();
}

QString linkedDriver(const QString &deviceDir)
{
    // The link ends in the driver's directory, so the last part of its target is the driver's
    // name. Without a link the target is empty, which callers take as "unknown".
    const QString target = QFileInfo(deviceDir + QStringLiteral("/device/driver")).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

// Virtual interfaces have no device in /sys; their driver answers to ethtool.
QString ethtoolDriver(const QString &interface)
{
    // The socket carries no traffic; it only gives the ioctl something to act on, and the
    // interface is chosen by the name in the request.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return QString();
    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;
    ifreq request{};
    // One byte fewer than the field holds, so that the zeroed request still ends the name with a
    // zero.
    const QByteArray name = QFile::encodeName(interface).left(IFNAMSIZ - 1);
    std::memcpy(request.ifr_name, name.constData(), size_t(name.size()));
    // The kernel writes its answer through this pointer into info, which therefore has to outlive
    // the ioctl.
    request.ifr_data = reinterpret_cast<char *>(&info);
    const bool ok = ioctl(fd, SIOCETHTOOL, &request) == 0;
    close(fd);
    return ok ? QString::fromLatin1(info.driver, qstrnlen(info.driver, sizeof info.driver))
              : QString();
}

// The first interface that is up, or else the first at all, loopback aside.
QString networkDriver()
{
    const QString root = QStringLiteral("/sys/class/net/");
    QStringList interfaces = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const qint64 loopback = 772; // ARPHRD_LOOPBACK
    interfaces.removeIf([&](const QString &interface) {
        return readNumberFile(root + interface + QStringLiteral("/type")) == loopback;
    });
    const auto isUp = [&](const QString &interface) {
        const QByteArray flags = readSystemFile(root + interface + QStringLiteral("/flags"));
        // The file holds hexadecimal text such as "0x1003"; base 0 makes the conversion accept the
        // prefix, where base 10 would yield 0 and every interface would seem down.
        return (flags.trimmed().toLongLong(nullptr, 0) & 0x1) != 0; // IFF_UP
    };
    // Being up outweighs the index: with eth0 down at index 2 and wlan0 up at index 3, wlan0 comes
    // first. Among equals the lower index wins.
    std::stable_sort(interfaces.begin(), interfaces.end(), [&](const QString &a, const QString &b) {
        if (isUp(a) != isUp(b))
            return isUp(a);
        return readNumberFile(root + a + QStringLiteral("/ifindex")) <
               readNumberFile(root + b + QStringLiteral("/ifindex"));
    });
    if (interfaces.isEmpty())
        return QString();
    const QString driver = linkedDriver(root + interfaces.first());
    return driver.isEmpty() ? ethtoolDriver(interfaces.first()) : driver;
}

QString displayDriver()
{
    QStringList cards =
        QDir(QStringLiteral("/sys/class/drm"))
            .entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // The wildcard also finds connectors such as "card0-HDMI-A-1"; only the cards themselves are
    // wanted.
    cards = cards.filter(QRegularExpression(QStringLiteral("^card\\d+$")));
    // Compared as numbers, because as text "card10" would come before "card2".
    std::sort(cards.begin(), cards.end(), [](const QString &a, const QString &b) {
        return a.mid(4).toInt() < b.mid(4).toInt();
    });
    const QString drm = cards.isEmpty()
                            ? QString()
                            : linkedDriver(QStringLiteral("/sys/class/drm/") + cards.first());
    const QString server = qGuiApp ? QGuiApplication::platformName() : QString();
    // With one part missing, the sum is simply the other part without brackets; with both it reads
    // like "i915 (xcb)".
    if (drm.isEmpty() || server.isEmpty())
        return drm + server;
    return drm + QStringLiteral(" (") + server + QLatin1Char(')');
}

QString languageName()
{
    const QLocale locale = QLocale::system();
    // The C locale means that no language was set, so none is reported.
    if (locale.language() == QLocale::C)
        return QString();
    QString name = QLocale::languageToString(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        name += QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) +
                QLatin1Char(')');
    return name;
}

// NAME="value" lines of a shell-style settings file.
QHash<QString, QString> shellSettings(const QString &path)
{
    QHash<QString, QString> settings;
    // A name must come first on the line, which leaves out comments starting with "#". The quotes
    // are optional and not captured; when a name occurs twice, the later line replaces the
    // earlier.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\w+)=\"?([^\"\\n]*)\"?\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(readSystemFile(path));
    for (auto match = line.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        settings.insert(m.captured(1), m.captured(2).trimmed());
    }
    return settings;
}

QString layoutAndModel(const QString &layout, const QString &model)
{
    // At least one is empty here, so joining them gives the other alone, or nothing.
    if (layout.isEmpty() || model.isEmpty())
        return layout + model;
    return layout + QStringLiteral(" (") + model + QLatin1Char(')');
}

// Tries the Debian settings, then the X server's configuration, then the console's key map. The
// first source that names a layout or a model wins, and sources are not mixed.
QString keyboardType()
{
    const QHash<QString, QString> debian = shellSettings(QStringLiteral("/etc/default/keyboard"));
    QString type = layoutAndModel(debian.value(QStringLiteral("XKBLAYOUT")),
                                  debian.value(QStringLiteral("XKBMODEL")));
    if (!type.isEmpty())
        return type;

    const QString xorg =
        QString::fromUtf8(readSystemFile(QStringLiteral("/etc/X11/xorg.conf.d/00-keyboard.conf")));
    // The first group decides below whether the value goes to layout or model, so the two options
    // may stand in either order.
    static const QRegularExpression option(
        QStringLiteral("Option\\s+\"Xkb(Layout|Model)\"\\s+\"([^\"]*)\""));
    QString layout, model;
    for (auto match = option.globalMatch(xorg); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        (m.captured(1) == QLatin1String("Layout") ? layout : model) = m.captured(2);
    }
    type = layoutAndModel(layout, model);
    if (!type.isEmpty())
        return type;

    return shellSettings(QStringLiteral("/etc/vconsole.conf")).value(QStringLiteral("KEYMAP"));
}

QString cpuModel()
{
    // x86 names the model; ARM and RISC-V kernels use other fields.
    for (const char *field : {"model name", "Model", "Hardware", "uarch", "cpu model"}) {
        // The field names form the outer loop, so their order counts and not that of the lines:
        // "Model" beats a "Hardware" line further up. The comparison is exact, which keeps x86's
        // numeric "model" line from being taken for a name.
        for (const QByteArray &line : readSystemFile(QStringLiteral("/proc/cpuinfo")).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed() == field)
                return QString::fromUtf8(line.mid(colon + 1)).simplified();
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

// Can return null when there is no application or no screen, so callers have to test the result.
const QScreen *screenOf(const QWidget *window)
{
    if (window && window->screen())
        return window->screen();
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

quint32 LinuxSystemSource::version() const
{
    // The windowing system is the Qt runtime the program runs on, DOS the kernel.
    const QVersionNumber qt = QLibraryInfo::version();
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // The clamp keeps each number inside its own byte. Qt has its major version lowest, the kernel
    // its major version highest: Qt 6.4 on kernel 5.15 gives 0x050F0406.
    const auto byte = [](int value) { return quint32(std::clamp(value, 0, 255)); };
    return byte(qt.majorVersion()) | byte(qt.minorVersion()) << 8 |
           byte(kernel.minorVersion()) << 16 | byte(kernel.majorVersion()) << 24;
}

int LinuxSystemSource::deviceCaps(const QWidget *window, int index) const
{
    const QScreen *screen = screenOf(window);
    // Comes before the index is looked at, so even the number of planes is 0 without a screen. An
    // index not handled below gives 0 as well.
    if (!screen)
        return 0;
    if (index == DeviceCapsPlanes)
        return 1;
    if (index == DeviceCapsBitsPixel) {
        // A 32-bit-deep screen carries an alpha channel beside 24 colour bits.
        const int depth = screen->depth();
        return depth == 32 ? 24 : depth;
    }
    return 0;
}

// The processor and mode flags are constant; only the coprocessor is looked up.
quint32 LinuxSystemSource::winFlags() const
{
    // Every processor this runs on is a 32- or 64-bit one in protected mode.
    quint32 flags = WinFlagCpu486 | WinFlagEnhanced;
    if (hasFloatingPointUnit())
        flags |= WinFlagCoprocessor;
    return flags;
}

// GDI stands for available memory against total memory; User for the free task
// slots of the kernel, the table that fills up as programs open windows and threads.
int LinuxSystemSource::freeSystemResources(int which) const
{
    // 1 selects memory; any other value falls through to the task count.
    if (which == 1) {
        const QHash<QByteArray, qint64> memory = memoryInfo();
        return percentage(availableMemory(memory), memory.value("MemTotal"));
    }
    // The fourth field looks like "2/513", running and existing tasks, and the second number is
    // used. With a limit of 32768 that leaves 98 percent. The smaller limit counts because it is
    // reached first. An unreadable count is 0 and must give 0, or the table would seem entirely
    // free.
    const QList<QByteArray> load = readSystemFile(QStringLiteral("/proc/loadavg")).split(' ');
    const qint64 tasks = load.value(3).split('/').value(1).toLongLong();
    const qint64 limit = std::min(readNumberFile(QStringLiteral("/proc/sys/kernel/pid_max")),
                                  readNumberFile(QStringLiteral("/proc/sys/kernel/threads-max")));
    return tasks > 0 ? percentage(limit - tasks, limit) : 0;
}

quint64 LinuxSystemSource::freeSpace() const
{
    // A negative value would become a huge number in the unsigned result.
    return quint64(std::max(availableMemory(memoryInfo()), qint64(0)));
}

bool LinuxSystemSource::mousePresent() const
{
    // Uses the same search as "mouse.drv" below, so both speak of the same device.
    return !firstPointingDevice().isEmpty();
}

QSize LinuxSystemSource::screenSize(const QWidget *window) const
{
    const QScreen *screen = screenOf(window);
    // Qt gives the size in device-independent pixels; 1280 x 720 at a ratio of 1.5 is 1920 x 1080
    // real ones.
    return screen ? screen->size() * screen->devicePixelRatio() : QSize();
}

// Keys are matched without regard to case, and an unknown key gives an empty text.
QString LinuxSystemSource::bootDescription(const QString &key) const
{
    const QString name = key.toLower();
    QString value;
    if (name == QLatin1String("display.drv"))
        value = displayDriver();
    else if (name == QLatin1String("mouse.drv"))
        value = firstPointingDevice();
    else if (name == QLatin1String("network.drv"))
        value = networkDriver();
    else if (name == QLatin1String("language.dll"))
        value = languageName();
    else if (name == QLatin1String("keyboard.typ"))
        value = keyboardType();
    // Device names may carry control characters (X input devices do).
    value.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return value.trimmed();
}

// The line break separates the two parts, so that moving characters from one to the other changes
// the hash. The id is trimmed because its file ends in a line break. The result is the first 128
// bits as 32 hex digits; changing any step gives every machine a new id.
QString machineHash(const QByteArray &machineIdFile, const QString &cpuModel)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(machineIdFile.trimmed());
    hash.addData("\n");
    hash.addData(cpuModel.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

MachineIdentity LinuxSystemSource::machine() const
{
    MachineIdentity identity;
    identity.host = QSysInfo::machineHostName();
    identity.cpuModel = cpuModel();
    identity.logicalCores = QThread::idealThreadCount();
    identity.memoryTotal = memoryInfo().value("MemTotal");
    identity.kernel = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    identity.distribution = QSysInfo::prettyProductName();
    identity.qtVersion = QString::fromLatin1(qVersion());
    identity.displayPlatform = qGuiApp ? QGuiApplication::platformName() : QString();
    // Goes through bootDescription instead of displayDriver, so the stored name has its control
    // characters removed as well.
    identity.videoDriver = bootDescription(QStringLiteral("display.drv"));
    QByteArray id = readSystemFile(QStringLiteral("/etc/machine-id"));
    if (id.trimmed().isEmpty())
        id = readSystemFile(QStringLiteral("/var/lib/dbus/machine-id"));
    // Needs cpuModel filled in above. Only the hash is kept in the identity, not the content of
    // the id file.
    identity.machineId = machineHash(id, identity.cpuModel);
    return identity;
}

QString LinuxSystemSource::fileSystemType(const QString &hostPath) const
{
    // mountinfo: ID parent major:minor root mount-point options... - type source options
    const QString path = QFileInfo(hostPath).canonicalFilePath();
    QString type;
    qsizetype longest = -1;
    for (const QByteArray &line :
         readSystemFile(QStringLiteral("/proc/self/mountinfo")).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // Only the type after the dash is needed here, so a line without a source still counts.
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        // Blanks and the like in mount points are written as octal escapes.
        QByteArray mount = fields.at(4);
        mount.replace("\\040", " ").replace("\\011", "\t").replace("\\134", "\\");
        const QString point = QFile::decodeName(mount);
        // The slash after the mount point makes it match whole directory names only: "/data" does
        // not contain "/database".
        const bool contains = point == QLatin1String("/") || path == point ||
                              path.startsWith(point + QLatin1Char('/'));
        // The deepest mount point holds the file. With equal ones the later line wins, as it is
        // mounted over the earlier.
        if (contains && point.size() >= longest) {
            longest = point.size();
            type = QString::fromUtf8(fields.at(dash + 1));
        }
    }
    return type;
}

RunConditions LinuxSystemSource::runConditions(const QString &driveHostPath) const
{
    const QString platform = qGuiApp ? QGuiApplication::platformName() : QString();
    // Reports on the processor this thread is running on at the moment of the call; sched_getcpu
    // returns -1 on failure, which becomes processor 0.
    return ConditionReader().read(driveHostPath, std::max(sched_getcpu(), 0), platform,
                                  qEnvironmentVariable("DISPLAY"));
}

CpuTimes LinuxSystemSource::cpuTimes() const
{
    return ConditionReader().cpuTimes();
}

// Blocks the calling thread for the whole interval.
CpuTimes LinuxSystemSource::cpuTimesOver(int milliseconds) const
{
    const CpuTimes before = cpuTimes();
    QThread::msleep(milliseconds);
    const CpuTimes after = cpuTimes();
    // If either reading failed, the result is unknown too: subtracting an empty reading would pass
    // off everything counted since the start of the system as the interval.
    return before.known() && after.known() ? after - before : CpuTimes();
}
