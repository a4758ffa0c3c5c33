#include "platform/Playback.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

namespace platform {

namespace {

constexpr int kPlayOutCheckMs = 20;
// The server counts a sample played as it leaves for the device, a little
// before the speakers sound it.
constexpr int kOutputLatencyMs = 100;
// A server that stalls must not keep the sink for ever.
constexpr int kLongestPlayOutMs = 2000;

}

Playback *Playback::start(const QAudioFormat &format, const QByteArray &pcm)
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || !output.isFormatSupported(format))
        return nullptr;
    auto *playback = new Playback(new QAudioSink(output, format), pcm);
    playback->m_sink->start(&playback->m_pcm);
    if (playback->m_sink->error() != QAudio::NoError) {
        delete playback;
        return nullptr;
    }
    return playback;
}

Playback::Playback(QAudioSink *sink, const QByteArray &pcm)
    : QObject(QCoreApplication::instance())
    , m_sink(sink)
    , m_lengthUSecs(sink->format().durationForBytes(qint32(pcm.size())))
{
    m_pcm.setData(pcm);
    m_pcm.open(QIODevice::ReadOnly);
    m_playOutCheck.setInterval(kPlayOutCheckMs);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &Playback::watchState);
    connect(&m_playOutCheck, &QTimer::timeout, this, &Playback::checkPlayedOut);
}

Playback::~Playback() = default;

qint64 Playback::playedUSecs() const
{
    return m_sink->processedUSecs();
}

void Playback::stop()
{
    if (m_ended)
        return;
    m_playOutCheck.stop();
    m_sink->stop();
    end();
}

void Playback::watchState()
{
    switch (m_sink->state()) {
    case QAudio::IdleState:
        // Idle before the whole sound is handed over is the server running
        // dry while this thread was held up: the feeding goes on. After it,
        // the server holds the rest of the sound.
        if (m_pcm.atEnd() && !m_playOutCheck.isActive()) {
            m_playOutDeadline.setRemainingTime(kLongestPlayOutMs);
            m_playOutCheck.start();
        }
        break;
    case QAudio::StoppedState:
        end();
        break;
    default:
        break;
    }
}

void Playback::checkPlayedOut()
{
    if (playedUSecs() < m_lengthUSecs && !m_playOutDeadline.hasExpired())
        return;
    m_playOutCheck.stop();
    QTimer::singleShot(kOutputLatencyMs, this, &Playback::end);
}

void Playback::end()
{
    if (m_ended)
        return;
    m_ended = true;
    emit ended();
    deleteLater();
}

}
