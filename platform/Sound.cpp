#include "platform/Sound.h"

namespace platform {

std::shared_ptr<Sound> Sound::fromAiffFile(const QString &)
{
    return nullptr;
}

Sound::Sound(QString name, QAudioFormat format, QByteArray pcm)
    : m_name(std::move(name)), m_format(format), m_pcm(std::move(pcm))
{
}

void Sound::playOnSpeakers() const
{
}

}
