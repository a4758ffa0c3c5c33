#include "network/SmtpClient.h"

#include "network/MailFormat.h"

#include <QDateTime>
#include <QHostInfo>
#include <QRegularExpression>

#include <utility>

namespace {

// Replies are short (RFC 5321 allows 512 bytes a line); what a server sends
// beyond these bounds is read and dropped, so it cannot fill our memory.
constexpr qsizetype kMaxReplyLine = 1000;
constexpr qsizetype kMaxReplyLines = 100;

// Our name for EHLO: the host's name when it is a plain domain name.
QByteArray clientName()
{
    static const QRegularExpression domain(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString name = QHostInfo::localHostName();
    return domain.match(name).hasMatch() ? name.toLatin1() : QByteArrayLiteral("localhost");
}

QByteArray path(const QString &address)
{
    return '<' + wireAddress(address).toUtf8() + '>';
}

}

SmtpClient::SmtpClient(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &platform::TcpSocket::connected, this, [this] { m_step = Step::Greeting; });
    connect(&m_socket, &platform::TcpSocket::dataAvailable, this, &SmtpClient::readReplies);
    connect(&m_socket, &platform::TcpSocket::error, this, &SmtpClient::socketError);
}

void SmtpClient::sendMail(const EmailMessage &message)
{
    ++m_dialogue;
    m_message = message;
    m_date = QDateTime::currentDateTime();
    m_step = Step::Idle;
    m_nextRecipient = 0;
    m_serverTakes8Bit = false;
    m_partialLine.clear();
    m_replyLines.clear();
    m_socket.connect();
}

void SmtpClient::readReplies()
{
    const quint64 dialogue = m_dialogue;
    const QByteArray bytes = m_socket.readAll();
    qsizetype start = 0;
    while (start < bytes.size() && dialogue == m_dialogue) {
        const qsizetype lineFeed = bytes.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed;
        const qsizetype room = kMaxReplyLine - m_partialLine.size();
        m_partialLine += bytes.mid(start, qMin(end - start, qMax<qsizetype>(room, 0)));
        if (lineFeed < 0)
            return;
        start = lineFeed + 1;
        takeReplyLine(std::exchange(m_partialLine, {}));
    }
}

// A reply is one line "250 text", or several whose codes are followed by "-"
// up to the last one.
void SmtpClient::takeReplyLine(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    bool isNumber = false;
    const int code = line.size() >= 3 ? line.left(3).toInt(&isNumber) : 0;
    const QString text = QString::fromUtf8(isNumber ? line.mid(4) : line);
    if (m_replyLines.size() < kMaxReplyLines)
        m_replyLines << text;
    if (isNumber && line.size() > 3 && line.at(3) == '-')
        return;
    handleReply(isNumber ? code : 0, std::exchange(m_replyLines, {}));
}

void SmtpClient::handleReply(int code, const QStringList &lines)
{
    switch (m_step) {
    case Step::Greeting:
        if (code != 220)
            return refused(code, lines);
        emit connectionEstablished(lines.join(QLatin1Char(' ')));
        return command(Step::Ehlo, "EHLO " + clientName());
    case Step::Ehlo:
        if (code == 250) {
            for (const QString &extension : lines.mid(1))
                m_serverTakes8Bit |= extension.section(QLatin1Char(' '), 0, 0).toUpper() == QLatin1String("8BITMIME");
            return mailFrom();
        }
        if (code >= 500 && code < 600) // a server of the old kind
            return command(Step::Helo, "HELO " + clientName());
        return refused(code, lines);
    case Step::Helo:
        return code == 250 ? mailFrom() : refused(code, lines);
    case Step::MailFrom:
        return code == 250 ? nextRecipientOrData() : refused(code, lines);
    case Step::RcptTo:
        return code == 250 || code == 251 ? nextRecipientOrData() : refused(code, lines);
    case Step::Data:
        return code == 354 ? send(Step::Content, m_data) : refused(code, lines);
    case Step::Content:
        if (code != 250)
            return refused(code, lines);
        command(Step::Quit, "QUIT");
        emit mailSent();
        return;
    case Step::Idle:
    case Step::Quit: // the server closes the connection next
        return;
    }
}

void SmtpClient::mailFrom()
{
    // The server has said whether it takes 8 bits: that decides the body's form.
    m_data = mailData(m_message, m_date, m_serverTakes8Bit);
    QByteArray line = "MAIL FROM:" + path(m_message.fromAddress);
    if (isEightBit(m_data))
        line += " BODY=8BITMIME";
    command(Step::MailFrom, line);
}

void SmtpClient::nextRecipientOrData()
{
    if (m_nextRecipient < m_message.recipients.size())
        command(Step::RcptTo, "RCPT TO:" + path(m_message.recipients.at(m_nextRecipient++)));
    else
        command(Step::Data, "DATA");
}

void SmtpClient::refused(int code, const QStringList &lines)
{
    command(Step::Quit, "QUIT");
    emit serverError(code, lines.join(QLatin1Char(' ')), m_message);
}

void SmtpClient::command(Step next, const QByteArray &line)
{
    send(next, line + "\r\n");
}

void SmtpClient::send(Step next, const QByteArray &bytes)
{
    m_step = next;
    // A server that has just closed the connection gets nothing: its 102 is on the way.
    if (m_socket.isConnected())
        m_socket.write(QString::fromUtf8(bytes));
}

void SmtpClient::socketError()
{
    m_step = Step::Idle;
    m_lastErrorCode = m_socket.lastErrorCode();
    emit error();
}
