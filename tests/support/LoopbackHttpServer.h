#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP server on 127.0.0.1 that answers every request with one fixed reply
// and closes the connection (or misbehaves as told), noting the request lines
// it was sent.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    LoopbackHttpServer();

    void setReply(int status, const QByteArray &body);
    // Requests are noted but never answered, so they stay on their way.
    void answerNothing() { m_answer = Answer::Nothing; }
    // Requests are answered with `start` and then `repeated` over and over, for
    // as long as the client reads: by default a body that never ends.
    void answerWithoutEnd(const QByteArray &start = kEndlessBodyStart,
                          const QByteArray &repeated = QByteArray(64 * 1024, 'x'));
    // Requests are answered with these bytes, whatever they are, and the connection closed.
    void answerRaw(const QByteArray &bytes);
    // What answerRaw() may be given instead of bytes: each connection's first
    // request is redirected to a path not asked for before, with the connection
    // kept open; the next request on it is met with the connection closed.
    static inline const QByteArray kRedirectThenHangUp = QByteArrayLiteral("redirect, then hang up");

    // http://127.0.0.1:<port>
    QUrl origin() const;
    // An origin on the loopback where nothing listens: connections are refused.
    static QUrl refusingOrigin();

    QStringList requestLines; // such as "GET /path HTTP/1.1"
    int openConnections = 0;
    qint64 bytesSent = 0;

    static const QByteArray kEndlessBodyStart;

private:
    enum class Answer { Reply, Nothing, Endless, Raw, RedirectThenHangUp };

    void readRequest(QTcpSocket *client);
    void streamWithoutEnd(QTcpSocket *client);
    void redirectThenHangUp(QTcpSocket *client);

    QTcpServer m_server;
    Answer m_answer = Answer::Reply;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_start;
    QByteArray m_repeated;
};
