/*
 * Plays files through one player that is kept and reused, so a new sound cuts off the one still
 * playing.
 */
#include "systemsound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

SystemSound::SystemSound() = default;
SystemSound::~SystemSound() = default;

int SystemSound::waveOutDeviceCount() const
{
    return int(QMediaDevices::audioOutputs().size());
}

bool SystemSound::playAsync(const QString &hostPath)
{
    // Created on first use: a machine without sound never loads the media back end.
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(hostPath));
    m_player->play();
    // Tells only of an error already set when play() returns; one that arises later does not
    // change the result.
    return m_player->error() == QMediaPlayer::NoError;
}
