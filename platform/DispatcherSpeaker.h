#pragma once

#include "platform/Speaker.h"

#include <QDeadlineTimer>

class QThread;

namespace platform {

class DispatcherConnection;

// Speaks through the desktop's speech-dispatcher, on a daemon that already
// runs: it never starts one. Every call into the daemon waits for its answer,
// as long as the daemon likes, so all of them, the look for the daemon and
// the close included, run on a thread of their own and none holds the event
// loop. A text ends once, when the daemon reports it spoken; a text the daemon
// does not take is given back; a text stopped is cut off and never ends. A
// connection on which a call fails is closed, and the daemon counts as gone
// until a later look finds it.
class DispatcherSpeaker final : public Speaker
{
    Q_OBJECT
public:
    // How often a text may look again for a daemon that is not connected.
    static constexpr int kLookPeriodMs = 10000;

    // Starts looking for the daemon.
    explicit DispatcherSpeaker(QObject *parent = nullptr);
    ~DispatcherSpeaker() override;

    // Looks for the daemon now, unless it is connected. Asked while a look is
    // under way, looks once more after it, should that one find none: one look
    // at a time, and one that hangs is waited on, never doubled.
    void look();
    // Looks when kLookPeriodMs have passed since the last look began.
    void lookWhenDue();

    // Whether a text said now would be spoken at once: the daemon is
    // connected, has answered everything asked of it and speaks nothing of ours.
    bool isAnswering() const;

    void say(const QString &text) override;
    void stop();

signals:
    // The daemon did not take the text said last; here it is, for another voice.
    void refused(const QString &text);

private:
    // Whether a report on text `number` is for the text in progress, which it ends.
    bool endsText(quint64 number);

    DispatcherConnection *m_connection; // lives on m_thread, which ends it
    QThread *m_thread;
    bool m_connected = false;
    bool m_looking = false;
    bool m_lookAgain = false; // asked while m_looking
    QDeadlineTimer m_nextLook; // expired: a text may look
    int m_unanswered = 0; // says and cancels the daemon has yet to answer
    quint64 m_textNumber = 0; // of the text said last
    bool m_textInProgress = false;
    QString m_text; // said last
};

}
