/*
 * Synthesises each text on a one-thread pool and plays the wave back on this object's thread
 * through a queued call. Both say and stop raise the text number, so a wave or playback end that
 * belongs to an older text is dropped, and only the text said last can emit finished.
 */
#include "platform/FliteSpeaker.h"

#include "platform/FliteVoice.h"
#include "platform/Playback.h"

namespace platform {

FliteSpeaker::FliteSpeaker(QObject *parent)
    : Speaker(parent)
{
    m_synthesis.setMaxThreadCount(1); // flite's calls must not overlap
}

void FliteSpeaker::say(const QString &text)
{
    stop();
    const quint64 number = m_textNumber;
    m_synthesis.start([this, number, text] {
        PcmSound wave = fliteWave(text);
        QMetaObject::invokeMethod(
            this, [this, number, wave = std::move(wave)] { play(number, wave); }, Qt::QueuedConnection);
    });
}

void FliteSpeaker::stop()
{
    ++m_textNumber;
    if (m_playback)
        m_playback->stop();
}

void FliteSpeaker::play(quint64 number, const PcmSound &wave)
{
    if (number != m_textNumber)
        return;
    // An empty wave, or a playback that cannot start, ends the text at once.
    m_playback = wave.samples.isEmpty() ? nullptr : Playback::start(wave.format, wave.samples);
    if (!m_playback) {
        emit finished();
        return;
    }
    connect(m_playback, &Playback::ended, this, [this, number] {
        if (number == m_textNumber)
            emit finished();
    });
    // durationForBytes gives microseconds, so dividing by 1000 reports milliseconds.
    emit playing(int(wave.format.durationForBytes(qint32(wave.samples.size())) / 1000));
}

}
