/*
 * Keeps one player and its output between calls, both empty until the first sound.
 */
#pragma once

#include "sound.h"

#include <memory>

class QMediaPlayer;
class QAudioOutput;

// Wave output through Qt Multimedia.
class SystemSound final : public Sound
{
public:
    SystemSound();
    ~SystemSound() override;
    int waveOutDeviceCount() const override;
    bool playAsync(const QString &hostPath) override;

private:
    // Declared before the player, so it is destroyed after the player that uses it.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
