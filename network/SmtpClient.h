#pragma once

#include "network/EmailMessage.h"
#include "network/MailFormat.h"
#include "platform/TcpSocket.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// Sends one e-mail over SMTP: greeting, EHLO (HELO when the server does not
// know it), MAIL FROM, RCPT TO for each recipient, DATA and QUIT, one step per
// server reply, driven by the socket's events. Plain SMTP: no authentication,
// no encryption. Its events are delivered from the event loop, never from
// inside sendMail().
class SmtpClient : public QObject
{
    Q_OBJECT
public:
    explicit SmtpClient(QObject *parent = nullptr);

    QString address() const { return m_socket.address(); }
    void setAddress(const QString &address) { m_socket.setAddress(address); }
    int port() const { return m_socket.port(); }
    void setPort(int port) { m_socket.setPort(port); }

    // Connects to address() on port() and sends the message; the events tell
    // how it goes. A dialogue still under way is dropped first.
    void sendMail(const EmailMessage &message);
    const EmailMessage &message() const { return m_message; }

    // What the error event reports, numbered as platform::TcpSocket numbers it.
    // The server closing the connection is ConnectionDropped (102); servers do
    // that after QUIT, so every dialogue that got connected ends with it.
    int lastErrorCode() const { return m_lastErrorCode; }

signals:
    // The server's 220 greeting, without its reply code.
    void connectionEstablished(const QString &greeting);
    void mailSent();
    // The server refused a step, or sent a reply too long to be one, or cannot
    // take an address of the message; the client says QUIT and sends nothing more.
    void serverError(int code, const QString &text, const EmailMessage &message);
    void error(); // read lastErrorCode()

private:
    enum class Step { Idle, Greeting, Ehlo, Helo, MailFrom, RcptTo, Data, Content, Quit };

    void readReplies();
    void takeReplyLine(QByteArray line);
    void replyTooLong();
    void handleReply(int code, const QStringList &lines);
    void mailFrom();
    void nextRecipientOrData();
    void refused(int code, const QStringList &lines);
    void command(Step next, const QByteArray &line);
    void send(Step next, const QByteArray &bytes);
    void socketError();

    platform::TcpSocket m_socket;
    EmailMessage m_message;
    QDateTime m_date; // when the message was handed over
    MailData m_data;  // the message as DATA carries it, once the server's extensions are known
    Step m_step = Step::Idle;
    qsizetype m_nextRecipient = 0;
    bool m_serverTakes8Bit = false;
    bool m_serverTakesUtf8 = false; // in addresses and headers (SMTPUTF8)
    QByteArray m_partialLine;       // received, not yet ended by LF
    QList<QByteArray> m_replyLines; // the lines of a multi-line reply so far, without line ends
    qsizetype m_replySize = 0;      // the bytes of the reply so far, line ends included
    quint64 m_dialogue = 0; // counts sendMail() calls, so a new dialogue stops reading the old one's bytes
    int m_lastErrorCode = platform::TcpSocket::NoError;
};
