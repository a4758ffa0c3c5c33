#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            ++openConnections;
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                --openConnections;
                client->deleteLater();
            });
            connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
        }
    });
}

void LoopbackHttpServer::setReply(int status, const QByteArray &body)
{
    m_status = status;
    m_body = body;
}

QUrl LoopbackHttpServer::origin() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

QUrl LoopbackHttpServer::refusingOrigin()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void LoopbackHttpServer::readRequest(QTcpSocket *client)
{
    // A GET has no body: the request is whole once its head is.
    const QByteArray head = client->property("head").toByteArray() + client->readAll();
    client->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);
    requestLines << QString::fromLatin1(head.left(head.indexOf("\r\n")));
    if (m_answer == Answer::Nothing)
        return;
    if (m_answer == Answer::Endless)
        return streamWithoutEnd(client);
    client->write("HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n"
                  "Content-Type: text/xml\r\n"
                  "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                  "Connection: close\r\n\r\n" + m_body);
    client->disconnectFromHost();
}

// More of the body whenever the client has taken what was sent, for as long as it stays.
void LoopbackHttpServer::streamWithoutEnd(QTcpSocket *client)
{
    const QByteArray chunk(64 * 1024, 'x');
    client->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" + chunk);
    connect(client, &QTcpSocket::bytesWritten, client, [client, chunk] {
        if (client->bytesToWrite() == 0)
            client->write(chunk);
    });
}
