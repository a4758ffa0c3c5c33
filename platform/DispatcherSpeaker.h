#pragma once

#include "platform/Speaker.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace platform {

class SsipClient;

// Speaks through the desktop's speech-dispatcher, on a daemon that already
// runs: it never starts one. Nothing waits on the daemon, which is spoken to
// through the signals of its socket. A text ends once, when the daemon has
// spoken it. A text the daemon has not begun within kBeginMs is cancelled
// there and given back, and so is one it will never begin, whether the
// connection went first or the text was stopped; a text begun and then
// stopped or lost is cut off and never ends. A daemon that answers the cancel
// was only busy, with another program's speech, and is offered the next text.
// A connection that fails or misses a deadline, the cancel's included, is
// closed, and the daemon counts as gone until a later look finds it.
class DispatcherSpeaker final : public Speaker
{
    Q_OBJECT
public:
    // How often a text may look again for a daemon that is not connected.
    static constexpr int kLookPeriodMs = 10000;
    // From saying a text to the daemon's report that it has begun: well
    // before the speech queue moves on, so that another voice can say it.
    static constexpr int kBeginMs = 2000;

    // Starts looking for the daemon.
    explicit DispatcherSpeaker(QObject *parent = nullptr);

    // Looks for the daemon now: a connected one answers again. Asked while a
    // look is under way, looks once more after it, should that one find
    // none: one look at a time.
    void look();
    // Looks when kLookPeriodMs have passed since the last look began, or
    // since a text missed the begin deadline.
    void lookWhenDue();

    // Whether a text said now would be spoken at once: the daemon is
    // connected, has answered everything asked of it, and speaks nothing of
    // ours.
    bool isAnswering() const;

    void say(const QString &text) override;
    // Stops the text in progress; returns it when the daemon never began it.
    // One the daemon has yet to number is withdrawn with the connection.
    QString stop();

signals:
    // The daemon will never begin this text, said last; here it is, for another voice.
    void refused(const QString &text);

private:
    struct Text
    {
        QString words;
        QPointer<SsipClient> client; // it was sent on
        int messageId = 0; // 0 until the daemon has numbered it
        bool begun = false;
    };

    Text takeText();
    bool isOurs(const SsipClient *client, int messageId) const;
    void passBy();
    void closed(SsipClient *client);
    void ended(SsipClient *client, int messageId);

    QPointer<SsipClient> m_client; // connected, or looking
    bool m_lookAgain = false; // asked during the look under way
    QDeadlineTimer m_nextLook; // expired: a text may look
    std::optional<Text> m_text; // said last, until it ends or is stopped
    QTimer m_beginDeadline;
};

}
