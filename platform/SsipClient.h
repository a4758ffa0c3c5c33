#pragma once

#include "platform/DispatcherAddress.h"
#include "platform/SsipReader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <map>
#include <vector>

class QIODevice;

namespace platform {

// One connection to a speech-dispatcher daemon in its own protocol (SSIP),
// driven by the socket's signals: no call waits and no thread is held. It
// opens with a handshake that names the client and asks to hear when each of
// its messages begins, ends or is cancelled; then it speaks messages and
// cancels them, one request at a time. The connection closes, once and for
// good, when the peer closes it or fails, misses a deadline, or sends what it
// was not asked for: a reply to no request or with another code, an event
// for no message of ours or one told twice, a malformed line or more than a
// bound. So whatever the peer does, the client holds a few KiB. A peer left
// while it may still listen is first asked to cancel the text it was sent,
// and told goodbye.
class SsipClient final : public QObject
{
    Q_OBJECT
public:
    // For connecting and the whole handshake.
    static constexpr int kHandshakeMs = 1000;
    // For each reply after it.
    static constexpr int kReplyMs = 3000;

    explicit SsipClient(QObject *parent = nullptr);
    // Says goodbye to the daemon, without waiting for it.
    ~SsipClient() override;

    void open(const DispatcherAddress &address);
    // Handshake done, and not closed.
    bool isReady() const { return m_ready && !m_closed; }
    bool isClosed() const { return m_closed; }
    // Every request has been answered.
    bool isIdle() const { return m_requests.empty(); }

    // queued() tells the message's number, then began() and ended() its fate.
    void speak(const QString &text);
    // Cancels every message of ours, spoken or waiting. One the daemon has yet
    // to number is withdrawn by leaving it: the connection closes.
    void cancel();

signals:
    void ready();
    void queued(int messageId);
    void began(int messageId);
    // Spoken to its end, or cancelled.
    void ended(int messageId);
    // Once; never from inside a call.
    void closed();

private:
    struct Request
    {
        QByteArray command;
        int success; // the reply's code
        QByteArray message; // sent once the daemon is ready to receive it
    };

    template<typename Socket>
    Socket *watch(Socket *socket);
    void send(Request request);
    void writeRequest();
    void readMessages();
    bool take(const SsipReader::Message &message);
    bool takeReply(const SsipReader::Message &reply);
    bool takeEvent(const SsipReader::Message &event);
    bool numberDue() const;
    // Leaves a peer that may still listen; close() a peer that has gone.
    void leave();
    void sayGoodbye();
    void close();

    QPointer<QIODevice> m_socket;
    SsipReader m_reader;
    QTimer m_deadline;
    std::deque<Request> m_requests; // the first written, the rest waiting
    bool m_connected = false;
    bool m_ready = false;
    bool m_closed = false;
    bool m_textUncancelled = false; // a text sent, and no cancel written since
    std::map<int, bool> m_messages; // ours that may still report: whether begun
    std::vector<SsipReader::Message> m_earlyEvents; // on a message whose number is yet to come
};

}
