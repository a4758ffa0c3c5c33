#include "console/SpeechQueue.h"

#include "platform/Speaker.h"

namespace {

// Generous, as the watchdog cuts the text off when it moves on: time to start
// up, and more than most voices need per character.
constexpr int kStartUpMs = 3000;
int watchdogPeriodFor(const QString &text)
{
    return kStartUpMs + 150 * int(text.size());
}

}

SpeechQueue::SpeechQueue(platform::Speaker &speaker, QObject *parent)
    : QObject(parent)
    , m_speaker(&speaker)
{
    connect(m_speaker, &platform::Speaker::finished, this, &SpeechQueue::spoken);
    connect(&m_watchdog, &platform::Timer::action, this, &SpeechQueue::spoken);
    // A voice that knows how long its text sounds is given all of it.
    connect(m_speaker, &platform::Speaker::playing, this, [this](int milliseconds) {
        if (m_speaking)
            m_watchdog.setPeriod(kStartUpMs + milliseconds);
    });
}

void SpeechQueue::say(const QStringList &texts)
{
    QStringList announcement;
    for (const QString &text : texts) {
        if (!text.trimmed().isEmpty())
            announcement << text;
    }
    if (announcement.isEmpty())
        return;

    m_waiting.push_back(announcement);
    if (int(m_waiting.size()) > kMaxWaiting)
        m_waiting.pop_front();
    if (!m_speaking)
        speakNext();
}

void SpeechQueue::speakNext()
{
    if (m_current.isEmpty() && !m_waiting.empty()) {
        m_current = m_waiting.front();
        m_waiting.pop_front();
    }
    m_speaking = !m_current.isEmpty() && m_speaker;
    if (!m_speaking)
        return;

    const QString text = m_current.takeFirst();
    m_watchdog.setPeriod(watchdogPeriodFor(text));
    m_watchdog.setMode(platform::Timer::SingleShot);
    m_speaker->say(text);
}

void SpeechQueue::spoken()
{
    if (!m_speaking)
        return;
    m_watchdog.setMode(platform::Timer::Off);
    speakNext();
}
