#include "systemsound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SystemSound::SystemSound() = default;
SystemSound::~SystemSound() = default;

int SystemSound::waveOutDeviceCount() const
{
    return int(QMediaDevices::audioOutputs().size());
}

bool SystemSound::playAsync(const QString &hostPath)
{
    // The effect reads the whole file on a thread of its own: a FIFO would hold that
    // thread for ever and a device fill memory, so only a regular file of a sound's size.
    constexpr qint64 MaxWaveBytes = 64 * 1024 * 1024;
    const QFileInfo file(hostPath);
    if (!file.isFile() || file.size() > MaxWaveBytes)
        return false;
    // Created on first use: a machine without sound never loads the audio back end.
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    // A new sound cuts off the one still playing. The file is loaded in the
    // background and starts playing as soon as it is read.
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(hostPath));
    m_effect->play();
    return m_effect->status() != QSoundEffect::Error;
}
