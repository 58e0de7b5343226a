/*
 * Turns small kernel text files below a root directory into optional values, so that whatever is
 * absent or unreadable ends up empty instead of as a made-up zero. One call of
 * ConditionReader::read gathers a whole RunConditions, handing the harder questions to the private
 * readers. The processor counters take another path: cpuTimes gives one reading of running totals,
 * a caller subtracts two of them, and the two percentage functions work on the difference. The
 * reader keeps no state but the root, so its calls may come in any order.
 */
#include "runconditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace {
std::optional<QString> nonEmpty(const QByteArray &text)
{
    const QString value = QString::fromUtf8(text).trimmed();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

std::optional<double> number(const QByteArray &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// cpufreq counts in kHz: 2400000 becomes 2400 MHz, and an empty value stays empty.
std::optional<double> kiloToMega(std::optional<double> kHz)
{
    return kHz ? std::optional<double>(*kHz / 1000) : std::nullopt;
}

// Mount points write blanks, tabs and backslashes as octal escapes.
QString mountPath(QByteArray field)
{
    // The backslash has to come last. A directory really named "\040" is written "\134040";
    // decoding "\134" first would leave "\040", which the next step would turn into a blank.
    field.replace("\\040", " ")
        .replace("\\011", "\t")
        .replace("\\012", "\n")
        .replace("\\134", "\\");
    return QFile::decodeName(field);
}

// A zram device carries an ordinary file system such as ext4, so the type alone would not show it;
// the source has to be looked at too.
bool isMemoryBacked(const QString &type, const QString &device)
{
    return type == QLatin1String("tmpfs") || type == QLatin1String("ramfs") ||
           device.startsWith(QLatin1String("/dev/zram"));
}
} // namespace

// total sums the ticks of all processors, so dividing by their number gives the length of the
// interval. With 4 processors, total 800, busy 300 and own 100, others used 200 of 200 ticks: 100
// percent. Several busy processors give more than 100. The system's and the process's counters
// come from separate files read one after the other, so a small negative difference is possible
// and is cut to 0.
std::optional<double> otherProcessesPercent(const CpuTimes &used)
{
    if (!used.known() || used.total <= 0)
        return std::nullopt;
    const double perProcessor = double(used.total) / used.processors;
    return std::max(0.0, 100.0 * double(used.busy - used.own) / perProcessor);
}

// Measured against all processors together, unlike otherProcessesPercent: 40 stolen ticks of 800
// are 5 percent.
std::optional<double> stealPercent(const CpuTimes &used)
{
    if (!used.known() || !used.stealReported || used.total <= 0)
        return std::nullopt;
    return std::max(0.0, 100.0 * double(used.steal) / double(used.total));
}

ConditionReader::ConditionReader(const QString &root) : m_root(root) {}

// Paths are given without a leading slash, since one is put after the root. A file that cannot be
// opened reads as empty, which the parsers turn into "not reported".
QByteArray ConditionReader::file(const QString &path) const
{
    QFile f(m_root + QLatin1Char('/') + path);
    // /proc and /sys files are small; the bound keeps a stray device from being read whole.
    return f.open(QIODevice::ReadOnly) ? f.read(1 << 20) : QByteArray();
}

RunConditions ConditionReader::read(const QString &driveHostPath, int processor,
                                    const QString &displayPlatform, const QString &display) const
{
    RunConditions conditions;
    conditions.loadAverage = number(file(QStringLiteral("proc/loadavg")).split(' ').value(0));
    const QString cpufreq = QStringLiteral("sys/devices/system/cpu/cpu%1/cpufreq/").arg(processor);
    conditions.governor = nonEmpty(file(cpufreq + QStringLiteral("scaling_governor")));
    conditions.currentFrequencyMHz =
        kiloToMega(number(file(cpufreq + QStringLiteral("scaling_cur_freq"))));
    conditions.maximumFrequencyMHz =
        kiloToMega(number(file(cpufreq + QStringLiteral("cpuinfo_max_freq"))));
    if (!conditions.currentFrequencyMHz) {
        // Without cpufreq (most virtual machines) the kernel still tells the clock it saw.
        int seen = 0;
        for (const QByteArray &line : file(QStringLiteral("proc/cpuinfo")).split('\n')) {
            // The counter moves only on "cpu MHz" lines, because the left side of && is tested
            // first; processor 2 therefore gets the third such line.
            if (line.startsWith("cpu MHz") && seen++ == processor)
                conditions.currentFrequencyMHz = number(line.mid(line.indexOf(':') + 1));
        }
    }
    conditions.powerSource = powerSource();
    conditions.virtualMachine = virtualMachine();
    conditions.displayPlatform = nonEmpty(displayPlatform.toUtf8());
    if (displayPlatform == QLatin1String("xcb"))
        conditions.displayServer = xServer(display);
    if (!driveHostPath.isEmpty())
        conditions.drive = drive(driveHostPath);
    return conditions;
}

CpuTimes ConditionReader::cpuTimes() const
{
    CpuTimes times;
    for (const QByteArray &line : file(QStringLiteral("proc/stat")).split('\n')) {
        // The blank tells the line of sums from the per-processor lines "cpu0", "cpu1", which are
        // only counted further down.
        if (line.startsWith("cpu ")) {
            // user nice system idle iowait irq softirq steal; guest time is inside user.
            // Kernels before 2.6.11 end before steal.
            const QList<QByteArray> fields = line.simplified().split(' ');
            // Field 0 is the label. Idle (4) and iowait (5) go into total only, steal (8) into
            // total and steal. "cpu 10 0 5 80 5 0 0 0" gives total 100 and busy 15. Going past 8
            // would count guest time twice.
            for (int i = 1; i <= 8 && i < fields.size(); ++i) {
                const qint64 ticks = fields.at(i).toLongLong();
                times.total += ticks;
                if (i == 8)
                    times.steal = ticks;
                else if (i != 4 && i != 5)
                    times.busy += ticks;
            }
            times.stealReported = fields.size() > 8;
        } else if (line.startsWith("cpu") && line.size() > 3 && std::isdigit(line.at(3))) {
            ++times.processors;
        }
    }
    // The name in brackets may hold blanks; the fields after it are fixed.
    const QByteArray self = file(QStringLiteral("proc/self/stat"));
    // The name may itself contain a closing bracket, hence the last one. Skipping it and the blank
    // makes the state index 0, so user and system ticks, fields 14 and 15 of the whole line, are
    // at 11 and 12.
    const QList<QByteArray> fields = self.mid(self.lastIndexOf(')') + 2).split(' ');
    // The default value has no processors, so known() is false and the percentages stay empty.
    if (times.total <= 0 || fields.size() < 13)
        return {};
    times.own = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return times;
}

DriveConditions ConditionReader::drive(const QString &hostPath) const
{
    // mountinfo: ID parent major:minor root mount-point options... - type source options
    const QString canonical = QFileInfo(hostPath).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned path still allows the
    // mount to be found by its prefix.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(hostPath) : canonical;
    DriveConditions drive;
    qsizetype longest = -1;
    for (const QByteArray &line : file(QStringLiteral("proc/self/mountinfo")).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QString point = mountPath(fields.at(4));
        // The added slash keeps "/home" from claiming "/homework/x". The root is tested on its own
        // because "/" plus a slash would match no clean path.
        const bool contains = point == QLatin1String("/") || path == point ||
                              path.startsWith(point + QLatin1Char('/'));
        // The last of equal mount points is the one on top.
        if (contains && point.size() >= longest) {
            longest = point.size();
            drive.fileSystemType = QString::fromUtf8(fields.at(dash + 1));
            drive.device = mountPath(fields.at(dash + 2));
        }
    }
    // Type and device are set together above, so a present type means that the device can be
    // dereferenced too.
    if (drive.fileSystemType)
        drive.memoryBacked = isMemoryBacked(*drive.fileSystemType, *drive.device);
    return drive;
}

// One supply that is online settles the answer as mains, whatever a battery says. Otherwise
// "battery" needs a battery and a sign that it is in use: it is discharging, or an external supply
// reports being offline. A battery that is merely "Full", or no supply at all, leaves the answer
// empty.
std::optional<QString> ConditionReader::powerSource() const
{
    const QString supplies = QStringLiteral("sys/class/power_supply/");
    bool battery = false;
    bool discharging = false;
    bool mainsOffline = false;
    for (const QString &name :
         QDir(m_root + QLatin1Char('/') + supplies).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = supplies + name + QLatin1Char('/');
        const QByteArray type = file(dir + QStringLiteral("type")).trimmed();
        if (type == "Battery") {
            battery = true;
            discharging |= file(dir + QStringLiteral("status")).trimmed() == "Discharging";
        } else if (type == "Mains" || type == "USB") {
            const QByteArray online = file(dir + QStringLiteral("online")).trimmed();
            if (online == "1")
                return QStringLiteral("mains");
            mainsOffline |= online == "0";
        }
    }
    if (battery && (discharging || mainsOffline))
        return QStringLiteral("battery");
    return std::nullopt;
}

// The firmware's names or a hypervisor entry can only prove a guest. "No" comes solely from a
// flags line lacking the hypervisor word; without such a line the answer stays empty.
std::optional<bool> ConditionReader::virtualMachine() const
{
    static const QRegularExpression vendors(
        QStringLiteral("QEMU|KVM|VMware|VirtualBox|innotek|Xen|Bochs|BHYVE|Parallels|"
                       "Amazon EC2|Google Compute Engine|OpenStack|Virtual Machine"));
    const QString dmi = QString::fromUtf8(file(QStringLiteral("sys/class/dmi/id/sys_vendor")) +
                                          file(QStringLiteral("sys/class/dmi/id/product_name")));
    if (vendors.match(dmi).hasMatch() || !file(QStringLiteral("sys/hypervisor/type")).isEmpty())
        return true;
    // x86 kernels mark every guest's processors; other processors have no such flag.
    for (const QByteArray &line : file(QStringLiteral("proc/cpuinfo")).split('\n')) {
        if (line.startsWith("flags"))
            return line.split(':').value(1).simplified().split(' ').contains("hypervisor");
    }
    return std::nullopt;
}

std::optional<QString> ConditionReader::xServer(const QString &display) const
{
    static const QRegularExpression local(QStringLiteral("^(unix)?:(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch match = local.match(display);
    if (!match.hasMatch())
        return std::nullopt; // remote or unknown displays are not this machine's processes
    // The screen number is dropped, since servers are started with the display alone: "unix:1.0"
    // looks for the argument ":1".
    const QByteArray wanted = ':' + match.captured(2).toLatin1();
    static const QStringList servers{QStringLiteral("Xvfb"), QStringLiteral("Xorg"),
                                     QStringLiteral("X"),    QStringLiteral("Xwayland"),
                                     QStringLiteral("Xvnc"), QStringLiteral("Xephyr"),
                                     QStringLiteral("Xnest")};
    static const QRegularExpression anyDisplay(QStringLiteral("^:\\d+$"));
    for (const QString &pid :
         QDir(m_root + QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        // Arguments in cmdline are separated by zero bytes. Kernel threads have an empty one, so
        // their program name is empty and they are passed over.
        const QList<QByteArray> argv =
            file(QStringLiteral("proc/") + pid + QStringLiteral("/cmdline")).split('\0');
        const QString program = QFileInfo(QFile::decodeName(argv.value(0))).fileName();
        if (!servers.contains(program))
            continue;
        // For display :0, "Xorg :1" names another display and is skipped, while "Xorg vt7" names
        // none and is accepted.
        bool named = false;
        bool matches = false;
        for (const QByteArray &argument : argv.mid(1)) {
            named |= anyDisplay.match(QString::fromLatin1(argument)).hasMatch();
            matches |= argument == wanted;
        }
        // A server started without a display number takes :0.
        if (matches || (!named && wanted == ":0"))
            return program == QLatin1String("X") ? QStringLiteral("Xorg") : program;
    }
    return std::nullopt;
}
