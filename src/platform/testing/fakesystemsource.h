#pragma once

#include "platform/system/systemsource.h"

#include <QHash>
#include <QList>

// A machine of settable values: Windows 3.10 over DOS 6.22 on a 486 with a
// coprocessor in enhanced mode, a 640 x 480 screen of 256 colours and a mouse,
// under US regional settings.
class FakeSystemSource final : public SystemSource
{
public:
    quint32 version() const override { return versionValue; }
    int deviceCaps(const QWidget *, int index) const override
    {
        deviceCapsAsked.append(index);
        return index == DeviceCapsPlanes ? planes : index == DeviceCapsBitsPixel ? bitsPixel : 0;
    }
    quint32 winFlags() const override { return flags; }
    int freeSystemResources(int which) const override
    {
        return which == 1 ? gdiPercent : userPercent;
    }
    quint64 freeSpace() const override { return freeBytes; }
    bool mousePresent() const override { return mouse; }
    QSize screenSize(const QWidget *) const override { return screen; }
    QString bootDescription(const QString &key) const override { return live.value(key.toLower()); }
    QLocale locale() const override { return regional; }
    MachineIdentity machine() const override { return identity; }
    QString fileSystemType(const QString &) const override { return QStringLiteral("fakefs"); }
    RunConditions runConditions(const QString &driveHostPath) const override
    {
        conditionsAskedFor = driveHostPath;
        return conditions;
    }
    // Each reading adds one step to the last; a quiet machine whose own process uses
    // one of two processors unless a test sets another step.
    CpuTimes cpuTimes() const override
    {
        times += cpuStep;
        return times;
    }
    // One step, at once.
    CpuTimes cpuTimesOver(int) const override
    {
        const CpuTimes before = cpuTimes();
        return cpuTimes() - before;
    }

    quint32 versionValue = 0x06160A03;
    int planes = 1;
    int bitsPixel = 8;
    quint32 flags = WinFlagCpu486 | WinFlagEnhanced | WinFlagCoprocessor;
    int gdiPercent = 72;
    int userPercent = 64;
    quint64 freeBytes = 12345678;
    bool mouse = true;
    QSize screen{640, 480};
    // Live "boot.description" values by lower-case key.
    QHash<QString, QString> live;
    QLocale regional{QLocale::English, QLocale::UnitedStates};
    MachineIdentity identity{QStringLiteral("testhost"),
                             QStringLiteral("Intel 486DX-33"),
                             1,
                             8 << 20,
                             QStringLiteral("linux 6.1.0"),
                             QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                             QStringLiteral("6.4.2"),
                             QStringLiteral("offscreen"),
                             QStringLiteral("vga"),
                             QStringLiteral("0123456789abcdef0123456789abcdef")};
    // A quiet machine on mains power with a performance governor and an ext4 drive.
    RunConditions conditions{0.05,
                             QStringLiteral("performance"),
                             2400,
                             3600,
                             QStringLiteral("mains"),
                             false,
                             QStringLiteral("xcb"),
                             QStringLiteral("Xorg"),
                             {QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), false}};
    CpuTimes cpuStep{200, 100, 100, 2, 0, true};
    mutable CpuTimes times{0, 0, 0, 2, 0, true};
    // The host folder whose file system the last runConditions asked for.
    mutable QString conditionsAskedFor;
    // The device-caps indices in the order they were asked.
    mutable QList<int> deviceCapsAsked;
};
