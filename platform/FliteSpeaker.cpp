#include "platform/FliteVoice.h"
#include "platform/Playback.h"
#include "platform/Speaker.h"

#include <QPointer>
#include <QThreadPool>

namespace platform {

namespace {

// Speaks with the voice built into the program: each text is synthesised
// whole, away from the event loop, and played through the same output as the
// sounds. A text ends once, when its playback has ended or cannot start; a
// text said over is cut off and never ends.
class FliteSpeaker final : public Speaker
{
public:
    explicit FliteSpeaker(QObject *parent)
        : Speaker(parent)
    {
        m_synthesis.setMaxThreadCount(1); // flite's calls must not overlap
    }

    void say(const QString &text) override
    {
        const quint64 number = ++m_textNumber;
        if (m_playback)
            m_playback->stop();
        m_synthesis.start([this, number, text] {
            PcmSound wave = fliteWave(text);
            QMetaObject::invokeMethod(
                this, [this, number, wave = std::move(wave)] { play(number, wave); }, Qt::QueuedConnection);
        });
    }

private:
    void play(quint64 number, const PcmSound &wave)
    {
        if (number != m_textNumber)
            return;
        m_playback = wave.samples.isEmpty() ? nullptr : Playback::start(wave.format, wave.samples);
        if (!m_playback) {
            emit finished();
            return;
        }
        connect(m_playback, &Playback::ended, this, [this, number] {
            if (number == m_textNumber)
                emit finished();
        });
    }

    quint64 m_textNumber = 0; // of the text said last
    QPointer<Playback> m_playback;
    // Last, so that it is gone, its texts synthesised, before the rest goes.
    QThreadPool m_synthesis;
};

}

Speaker *newFliteSpeaker(QObject *parent)
{
    return new FliteSpeaker(parent);
}

}
