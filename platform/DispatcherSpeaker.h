#pragma once

#include "platform/Speaker.h"

class QThread;

namespace platform {

class DispatcherConnection;

// Speaks through the desktop's speech-dispatcher, on a daemon that already
// runs: it never starts one. Every call into the daemon waits for its answer,
// as long as the daemon likes, so all of them run on a thread of their own and
// none holds the event loop. A text ends once, when the daemon reports it
// spoken or refuses it; a text stopped is cut off and never ends.
class DispatcherSpeaker final : public Speaker
{
    Q_OBJECT
public:
    // Starts looking for the daemon.
    explicit DispatcherSpeaker(QObject *parent = nullptr);
    ~DispatcherSpeaker() override;

    // Whether a text said now would be spoken at once: the daemon runs, has
    // answered everything asked of it and speaks nothing of ours.
    bool isAnswering() const;

    void say(const QString &text) override;
    void stop();

private:
    void ended(quint64 number);

    QThread *m_thread;
    DispatcherConnection *m_connection; // lives on m_thread
    bool m_daemonRuns = false;
    int m_unanswered = 0; // requests the daemon has yet to answer
    quint64 m_textNumber = 0; // of the text said last
    bool m_textInProgress = false;
};

}
