#include "platform/Sound.h"

#include "platform/AiffReader.h"
#include "platform/SmallFile.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaDevices>

namespace platform {

std::shared_ptr<Sound> Sound::fromAiffFile(const QString &path)
{
    std::optional<PcmSound> pcm = readAiff(readSmallFile(path));
    if (!pcm)
        return nullptr;
    return std::make_shared<Sound>(QFileInfo(path).fileName(), pcm->format, std::move(pcm->samples));
}

Sound::Sound(QString name, QAudioFormat format, QByteArray pcm)
    : m_name(std::move(name)), m_format(format), m_pcm(std::move(pcm))
{
}

void Sound::playOnSpeakers() const
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || !output.isFormatSupported(m_format))
        return;
    // The sink owns its buffer and deletes itself once the sound has run out,
    // so the caller goes on at once and nothing outlives the playing.
    auto *sink = new QAudioSink(output, m_format);
    auto *buffer = new QBuffer(sink);
    buffer->setData(m_pcm);
    buffer->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            sink->deleteLater();
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError)
        sink->deleteLater();
}

}
