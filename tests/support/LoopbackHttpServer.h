#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP server on 127.0.0.1 that answers every request with one fixed reply
// and closes the connection, noting the request lines it was sent.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    LoopbackHttpServer();

    void setReply(int status, const QByteArray &body);
    // Requests are noted but never answered, so they stay on their way.
    void answerNothing() { m_answering = false; }

    // http://127.0.0.1:<port>
    QUrl origin() const;
    // An origin on the loopback where nothing listens: connections are refused.
    static QUrl refusingOrigin();

    QStringList requestLines; // such as "GET /path HTTP/1.1"
    int openConnections = 0;

private:
    void readRequest(QTcpSocket *client);

    QTcpServer m_server;
    bool m_answering = true;
    int m_status = 200;
    QByteArray m_body;
};
