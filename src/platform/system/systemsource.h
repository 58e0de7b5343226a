#pragma once

#include "platform/system/runconditions.h"

#include <QLocale>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QWidget;

// Who and what this machine is, for records that leave the program (a scripted run's JSON).
struct MachineIdentity
{
    QString host;
    QString cpuModel;
    int logicalCores = 0;
    qint64 memoryTotal = 0; // bytes
    QString kernel;
    QString distribution;
    QString qtVersion;
    QString displayPlatform; // the Qt platform plugin: xcb, wayland, offscreen
    QString videoDriver;
    // machineHash of this machine: which runs the history counts as this machine's.
    QString machineId;
};

// A hash of the system's machine id with the processor model, so that the history can
// tell machines apart without keeping the id itself; a new processor makes a new machine.
QString machineHash(const QByteArray &machineIdFile, const QString &cpuModel);

// What the machine and the windowing system report about themselves, in the forms
// of the 16-bit windowing system's own queries.
class SystemSource
{
public:
    virtual ~SystemSource() = default;

    // GetVersion: the low word is the windowing system (low byte major, high byte
    // minor), the high word DOS (high byte major, low byte minor).
    virtual quint32 version() const = 0;
    // GetDeviceCaps of the screen window is on; 14 = planes, 12 = bits per pixel.
    virtual int deviceCaps(const QWidget *window, int index) const = 0;
    // GetWinFlags: 0x2 / 0x4 / 0x8 processor class, 0x20 enhanced mode, 0x400 coprocessor.
    virtual quint32 winFlags() const = 0;
    // GetFreeSystemResources: percentage free, 1 = GDI, 2 = User.
    virtual int freeSystemResources(int which) const = 0;
    // GetFreeSpace, in bytes.
    virtual quint64 freeSpace() const = 0;
    // GetSystemMetrics(19).
    virtual bool mousePresent() const = 0;
    // The screen window is on, in pixels.
    virtual QSize screenSize(const QWidget *window) const = 0;
    // A key of System.ini's "boot.description" as this machine has it ("display.drv",
    // "mouse.drv", "network.drv", "language.dll", "keyboard.typ"); empty when not known.
    virtual QString bootDescription(const QString &key) const = 0;
    // The user's regional settings.
    virtual QLocale locale() const = 0;
    virtual MachineIdentity machine() const = 0;
    // The type of the file system holding a host path ("ext4", "tmpfs"); empty when not known.
    virtual QString fileSystemType(const QString &hostPath) const = 0;
    // The conditions a run starts under, the drive's those of the host path given.
    virtual RunConditions runConditions(const QString &driveHostPath) const = 0;
    virtual CpuTimes cpuTimes() const = 0;
    // What the processors did over the next milliseconds: two readings that far apart.
    virtual CpuTimes cpuTimesOver(int milliseconds) const = 0;
};

enum : int { DeviceCapsBitsPixel = 12, DeviceCapsPlanes = 14 };
enum : quint32 {
    WinFlagCpu286 = 0x2,
    WinFlagCpu386 = 0x4,
    WinFlagCpu486 = 0x8,
    WinFlagEnhanced = 0x20,
    WinFlagCoprocessor = 0x400,
};

// This Linux machine: /proc, /sys, the kernel, the Qt runtime and its screens.
class LinuxSystemSource final : public SystemSource
{
public:
    quint32 version() const override;
    int deviceCaps(const QWidget *window, int index) const override;
    quint32 winFlags() const override;
    int freeSystemResources(int which) const override;
    quint64 freeSpace() const override;
    bool mousePresent() const override;
    QSize screenSize(const QWidget *window) const override;
    QString bootDescription(const QString &key) const override;
    QLocale locale() const override { return QLocale::system(); }
    MachineIdentity machine() const override;
    QString fileSystemType(const QString &hostPath) const override;
    RunConditions runConditions(const QString &driveHostPath) const override;
    CpuTimes cpuTimes() const override;
    CpuTimes cpuTimesOver(int milliseconds) const override;
};
