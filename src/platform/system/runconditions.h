#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The drive a disk test wrote to, as the mount table has it.
struct DriveConditions
{
    std::optional<QString> fileSystemType; // "ext4", "tmpfs"
    std::optional<QString> device;         // the mount's source: "/dev/sda1", "tmpfs"
    std::optional<bool> memoryBacked;      // tmpfs, ramfs or a zram device

    bool operator==(const DriveConditions &) const = default;
};

// What the machine was doing and how it was set up when a run started. Whatever the
// system does not report stays empty; nothing is guessed.
struct RunConditions
{
    std::optional<double> loadAverage; // over the last minute
    std::optional<QString> governor;   // the processor's frequency governor
    std::optional<double> currentFrequencyMHz;
    std::optional<double> maximumFrequencyMHz;
    std::optional<QString> powerSource; // "mains" or "battery"
    std::optional<bool> virtualMachine;
    std::optional<QString> displayPlatform; // the Qt platform: xcb, wayland, offscreen
    std::optional<QString> displayServer;   // the X server's program: Xvfb, Xorg, Xwayland
    DriveConditions drive;

    bool operator==(const RunConditions &) const = default;
};

// Clock ticks of all processors and of this process, as /proc/stat and /proc/self/stat
// count them; a difference of two readings tells who used the processors in between.
struct CpuTimes
{
    qint64 total = 0; // every processor's ticks, idle and stolen ones included
    qint64 busy = 0;  // of those, the ticks not idle, waiting for input or stolen
    qint64 own = 0;   // this process's user and system ticks
    int processors = 0;
    qint64 steal = 0; // the ticks the hypervisor gave to other machines
    bool stealReported = false;

    bool known() const { return processors > 0; }
    CpuTimes operator-(const CpuTimes &earlier) const
    {
        return {total - earlier.total, busy - earlier.busy,
                own - earlier.own,     processors,
                steal - earlier.steal, stealReported && earlier.stealReported};
    }
    CpuTimes &operator+=(const CpuTimes &more)
    {
        stealReported = (stealReported || total == 0) && more.stealReported;
        total += more.total;
        busy += more.busy;
        own += more.own;
        steal += more.steal;
        processors = more.processors;
        return *this;
    }
};

// The busy time of other processes within a difference of two readings, in percent of
// one processor; empty when the readings are not known or span no time.
std::optional<double> otherProcessesPercent(const CpuTimes &used);
// The share of all processors' time the hypervisor took away within a difference of two
// readings, in percent; empty where the kernel does not count stolen time.
std::optional<double> stealPercent(const CpuTimes &used);

// Reads the conditions from a /proc and /sys tree below root ("/" for this machine).
class ConditionReader
{
public:
    explicit ConditionReader(const QString &root = QStringLiteral("/"));

    // processor: whose governor and frequency count; display: $DISPLAY under xcb.
    RunConditions read(const QString &driveHostPath, int processor, const QString &displayPlatform,
                       const QString &display) const;
    CpuTimes cpuTimes() const;
    DriveConditions drive(const QString &hostPath) const;

private:
    QByteArray file(const QString &path) const;
    std::optional<QString> powerSource() const;
    std::optional<bool> virtualMachine() const;
    std::optional<QString> xServer(const QString &display) const;

    QString m_root;
};
