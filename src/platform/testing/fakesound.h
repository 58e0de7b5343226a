/*
 * Notes each file it is asked to play and reports success without making a sound.
 */
#pragma once

#include "platform/devices/sound.h"

#include <QStringList>

class FakeSound final : public Sound
{
public:
    int waveOutDeviceCount() const override
    {
        ++deviceQueries;
        return devices;
    }
    bool playAsync(const QString &hostPath) override
    {
        played.append(hostPath);
        return true;
    }

    int devices = 1;
    /* Mutable because the const query counts itself. */
    mutable int deviceQueries = 0;
    QStringList played;
};
