#pragma once

#include "platform/devices/sound.h"

#include <memory>

class QSoundEffect;

// Wave output through Qt Multimedia. Wave files are played by Qt's own wave
// reader, so no media decoder of the system needs to be installed.
class SystemSound final : public Sound
{
public:
    SystemSound();
    ~SystemSound() override;
    int waveOutDeviceCount() const override;
    bool playAsync(const QString &hostPath) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
