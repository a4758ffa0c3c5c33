#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

class Playback;

// A short sound read from an AIFF file, held as PCM in memory.
class Sound
{
public:
    // Nothing when the file is missing or is not an AIFF sound we can read.
    static std::shared_ptr<Sound> fromAiffFile(const QString &path);

    Sound(QString name, QAudioFormat format, QByteArray pcm);

    const QString &name() const { return m_name; }
    const QAudioFormat &format() const { return m_format; }
    const QByteArray &pcm() const { return m_pcm; }

    // Plays once on the default output, without waiting. Nothing when that
    // output cannot play it.
    Playback *playOnSpeakers() const;

private:
    QString m_name;
    QAudioFormat m_format;
    QByteArray m_pcm;
};

}
