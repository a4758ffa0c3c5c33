/*
 * Serves canned HTTP on the loopback: the constructor listens and wires each accepted socket to
 * count itself open until it disconnects, add up bytes written, and feed incoming data to
 * readRequest. readRequest gathers the request head across reads, notes its first line, then acts
 * on whichever answer mode was set last, through setReply, answerNothing, answerWithoutEnd or
 * answerRaw.
 */
#include "support/LoopbackHttpServer.h"

#include "support/LoopbackPorts.h"

#include <QTcpSocket>

const QByteArray LoopbackHttpServer::kEndlessBodyStart =
    "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n";

LoopbackHttpServer::LoopbackHttpServer()
{
    listenOnLoopback(m_server);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several queued sockets, so all are taken.
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            ++openConnections;
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                --openConnections;
                client->deleteLater();
            });
            connect(client, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { bytesSent += bytes; });
            connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
        }
    });
}

void LoopbackHttpServer::setReply(int status, const QByteArray &body)
{
    m_status = status;
    m_body = body;
}

void LoopbackHttpServer::answerWithoutEnd(const QByteArray &start, const QByteArray &repeated)
{
    m_answer = Answer::Endless;
    m_start = start;
    m_repeated = repeated;
}

void LoopbackHttpServer::answerRaw(const QByteArray &bytes)
{
    // Matched by content, so any bytes equal to kRedirectThenHangUp select the redirect mode.
    m_answer = bytes == kRedirectThenHangUp ? Answer::RedirectThenHangUp : Answer::Raw;
    m_body = bytes;
}

QUrl LoopbackHttpServer::origin() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

QUrl LoopbackHttpServer::refusingOrigin()
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(freeLoopbackPort()));
}

void LoopbackHttpServer::readRequest(QTcpSocket *client)
{
    // A GET has no body: the request is whole once its head is.
    const QByteArray head = client->property("head").toByteArray() + client->readAll();
    // Kept on the socket so that a head split over several reads is joined per connection.
    client->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    // Later bytes on this connection no longer reach readRequest; only redirectThenHangUp
    // reconnects it.
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);
    // For "GET /a HTTP/1.1\r\nHost: x\r\n\r\n" this notes "GET /a HTTP/1.1".
    requestLines << QString::fromLatin1(head.left(head.indexOf("\r\n")));
    if (m_answer == Answer::Nothing)
        return;
    if (m_answer == Answer::Endless)
        return streamWithoutEnd(client);
    if (m_answer == Answer::RedirectThenHangUp)
        return redirectThenHangUp(client);
    if (m_answer == Answer::Raw) {
        client->write(m_body);
        client->disconnectFromHost();
        return;
    }
    // The reason phrase is always "Status"; setReply(404, "<x/>") sends "HTTP/1.1 404 Status" with
    // Content-Length: 4.
    client->write("HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n"
                  "Content-Type: text/xml\r\n"
                  "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                  "Connection: close\r\n\r\n" + m_body);
    client->disconnectFromHost();
}

// More whenever the client has taken what was sent, for as long as it stays.
void LoopbackHttpServer::streamWithoutEnd(QTcpSocket *client)
{
    client->write(m_start + m_repeated);
    // Tied to the socket, so it ends with it; the next chunk goes only once the last is fully
    // written, so at most one chunk waits in the buffer.
    connect(client, &QTcpSocket::bytesWritten, client, [client, repeated = m_repeated] {
        if (client->bytesToWrite() == 0)
            client->write(repeated);
    });
}

// Numbered by the requests so far, so that a request sent twice shows.
void LoopbackHttpServer::redirectThenHangUp(QTcpSocket *client)
{
    // Set on the first request, so this is the second on the same connection.
    if (client->property("redirected").toBool())
        return client->disconnectFromHost();
    client->setProperty("redirected", true);
    // Cleared so that the next request's head is not joined to the first.
    client->setProperty("head", QByteArray());
    connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
    // After one request in all, requestLines.size() is 1 and the path is /next1.
    client->write("HTTP/1.1 302 Found\r\nLocation: /next" + QByteArray::number(requestLines.size())
                  + "\r\nContent-Length: 0\r\n\r\n");
}
