/*
 * Loads an AIFF file into memory as PCM with its format and file name, and starts playbacks from
 * those bytes.
 */
#include "platform/Sound.h"

#include "platform/AiffReader.h"
#include "platform/Playback.h"
#include "platform/SmallFile.h"

#include <QFileInfo>

namespace platform {

std::shared_ptr<Sound> Sound::fromAiffFile(const QString &path)
{
    std::optional<PcmSound> pcm = readAiff(readSmallFile(path));
    if (!pcm)
        return nullptr;
    // Only the file name is kept, without its directory.
    return std::make_shared<Sound>(QFileInfo(path).fileName(), pcm->format, std::move(pcm->samples));
}

Sound::Sound(QString name, QAudioFormat format, QByteArray pcm)
    : m_name(std::move(name)), m_format(format), m_pcm(std::move(pcm))
{
}

Playback *Sound::playOnSpeakers() const
{
    // Each call starts its own playback, owned by the application; nullptr when the default output
    // rejects the format.
    return Playback::start(m_format, m_pcm);
}

}
