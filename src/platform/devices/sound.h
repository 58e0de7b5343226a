#pragma once

#include <QString>

// Wave output.
class Sound
{
public:
    virtual ~Sound() = default;
    virtual int waveOutDeviceCount() const = 0;
    // Starts playing a wave file (host path) and returns at once.
    virtual bool playAsync(const QString &hostPath) = 0;
};
