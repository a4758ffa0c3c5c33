/*
 * Plays the server side of an SMTP exchange on a loopback port for the latest client. accept sends
 * the greeting. read splits the incoming bytes into lines, records each command in commands and
 * answers it by its verb, from replies or else from usualReply. Lines between a 354 answer to DATA
 * and the lone dot line go into data. kDrop, used as the greeting or as a reply, disconnects
 * instead of answering.
 */
#include "support/FakeSmtpServer.h"

#include "support/LoopbackPorts.h"

#include <QTcpSocket>

namespace {

// Used for any verb that has no entry in replies; unknown verbs get 500.
QByteArray usualReply(const QByteArray &verb)
{
    if (verb == "EHLO")
        return "250-fake.example\r\n250-8BITMIME\r\n250 HELP";
    if (verb == "HELO")
        return "250 fake.example";
    if (verb == "MAIL" || verb == "RCPT")
        return "250 OK";
    if (verb == "DATA")
        return "354 End data with <CR><LF>.<CR><LF>";
    if (verb == ".")
        return "250 Queued";
    if (verb == "QUIT")
        return "221 Bye";
    return "500 Unknown command";
}

}

FakeSmtpServer::FakeSmtpServer()
{
    listenOnLoopback(m_server);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeSmtpServer::accept);
}

void FakeSmtpServer::accept()
{
    // Each new connection takes over m_client and the handlers.
    m_client = m_server.nextPendingConnection();
    connect(m_client, &QTcpSocket::readyRead, this, &FakeSmtpServer::read);
    connect(m_client, &QTcpSocket::disconnected, this, [this] { m_clientLeft = true; });
    if (greeting == kDrop)
        m_client->disconnectFromHost();
    else if (!greeting.isEmpty())
        m_client->write(greeting + "\r\n");
}

void FakeSmtpServer::read()
{
    m_buffer += m_client->readAll();
    qsizetype lineFeed;
    // The loop stops once the client is gone, for example after QUIT or a kDrop reply, and leaves
    // the rest of the buffer unread.
    while (m_client && m_client->state() == QAbstractSocket::ConnectedState
           && (lineFeed = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(lineFeed + 1);
        m_buffer.remove(0, lineFeed + 1);
        if (m_inData) {
            if (line == ".\r\n") {
                m_inData = false;
                reply(".");
            } else {
                data += line;
            }
            continue;
        }
        const QByteArray command = line.trimmed();
        commands << command;
        // The verb is the first word in upper case, so "mail FROM:<a@b>" answers as "MAIL".
        reply(command.split(' ').first().toUpper());
    }
}

void FakeSmtpServer::reply(const QByteArray &verb)
{
    const QByteArray answer = replies.value(verb, usualReply(verb));
    if (answer == kDrop) {
        m_client->disconnectFromHost();
        return;
    }
    m_client->write(answer + "\r\n");
    // Data mode starts only when DATA is answered with 354; a replies entry such as "554" keeps
    // the client in command mode.
    m_inData = verb == "DATA" && answer.startsWith("354");
    if (verb == "QUIT")
        m_client->disconnectFromHost();
}
