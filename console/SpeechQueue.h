#pragma once

#include "platform/Timer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>

namespace platform {
class Speaker;
}

// Speaks announcements one after another. A text goes to the speaker only once
// it has finished the one before, since saying a text cuts off the speech in
// progress. So that a busy node cannot leave the speech minutes behind, at most
// kMaxWaiting announcements wait: a further one drops the oldest waiting, never
// the one being spoken.
class SpeechQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxWaiting = 3;

    explicit SpeechQueue(platform::Speaker &speaker, QObject *parent = nullptr);

    // One announcement: its texts are spoken in order; blank ones are skipped.
    void say(const QStringList &texts);

    bool isSpeaking() const { return m_speaking; }
    int waitingCount() const { return int(m_waiting.size()); }

    // Moves on when the speaker does not report the end of a text in time: an
    // engine that has fallen silent.
    platform::Timer &watchdog() { return m_watchdog; }

private:
    void speakNext();
    void spoken();

    QPointer<platform::Speaker> m_speaker;
    platform::Timer m_watchdog;
    QStringList m_current; // what is left of the announcement being spoken
    std::deque<QStringList> m_waiting;
    bool m_speaking = false;
};
