#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted SMTP server on the loopback, for what a real one will not stage:
// any reply to a command, a dropped connection, silence. One client at a time.
class FakeSmtpServer : public QObject
{
    Q_OBJECT
public:
    // What a reply may say instead of a reply: close the connection without one.
    static inline const QByteArray kDrop = QByteArrayLiteral("drop");

    FakeSmtpServer();

    quint16 port() const { return m_server.serverPort(); }

    // The first words; an empty greeting says nothing at all.
    QByteArray greeting = QByteArrayLiteral("220 fake.example ESMTP");
    // Replies by command verb ("EHLO", "MAIL", ...; "." for the end of the
    // data), each without its last CR LF; verbs not named here get the usual
    // positive reply, QUIT is answered and then the connection closed.
    QHash<QByteArray, QByteArray> replies;

    QList<QByteArray> commands; // every command line received, without its CR LF
    QByteArray data;            // the message data as received, up to the closing "." line
    bool hasClient() const { return m_client; }
    bool clientLeft() const { return m_clientLeft; }

private:
    void accept();
    void read();
    void reply(const QByteArray &verb);

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_buffer;
    bool m_inData = false;
    bool m_clientLeft = false;
};
