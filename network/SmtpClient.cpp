#include "network/SmtpClient.h"

#include "network/MailFormat.h"

#include <QDateTime>
#include <QHostInfo>
#include <QRegularExpression>

#include <utility>

namespace {

// Replies are short (RFC 5321 allows 512 bytes a line, and a server's list of
// extensions takes a few lines). A reply longer than this, its lines together,
// is refused like a server error, so that a server cannot fill our memory.
constexpr qsizetype kLongestReply = 4096;

// The socket holds no more than this unread, the rest waiting with the server,
// so that each read's work is small whatever the server sends.
constexpr qint64 kReadCap = 16 * 1024;

// Said in place of a server's refusal, in the mail window's one status line.
const QString kAddressBeyondAscii = QStringLiteral("Server takes ASCII addresses only: ");

// The reply code that starts a line, or 0 when none does.
int replyCode(const QByteArray &line, bool *hasCode = nullptr)
{
    bool isNumber = false;
    const int code = line.size() >= 3 ? line.left(3).toInt(&isNumber) : 0;
    if (hasCode)
        *hasCode = isNumber;
    return isNumber ? code : 0;
}

// A reply's lines without their codes.
QStringList replyTexts(const QList<QByteArray> &lines)
{
    QStringList texts;
    for (const QByteArray &line : lines) {
        bool hasCode = false;
        replyCode(line, &hasCode);
        texts << QString::fromUtf8(hasCode ? line.mid(4) : line);
    }
    return texts;
}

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
    m_socket.setReadCap(kReadCap);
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
    m_serverTakesUtf8 = false;
    m_partialLine.clear();
    m_replyLines.clear();
    m_replySize = 0;
    m_socket.connect();
}

void SmtpClient::readReplies()
{
    const quint64 dialogue = m_dialogue;
    const QByteArray bytes = m_socket.readAll();
    qsizetype start = 0;
    // After QUIT nothing the server says matters: it closes the connection next.
    while (start < bytes.size() && dialogue == m_dialogue && m_step != Step::Quit) {
        const qsizetype lineFeed = bytes.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed + 1;
        const qsizetype room = kLongestReply - m_replySize;
        if (end - start > room) {
            m_partialLine += bytes.sliced(start, room);
            return replyTooLong();
        }
        m_replySize += end - start;
        m_partialLine += bytes.sliced(start, end - start);
        start = end;
        if (lineFeed >= 0)
            takeReplyLine(std::exchange(m_partialLine, {}));
    }
}

// A reply is one line "250 text", or several whose codes are followed by "-"
// up to the last one.
void SmtpClient::takeReplyLine(QByteArray line)
{
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    m_replyLines << line;
    bool hasCode = false;
    const int code = replyCode(line, &hasCode);
    if (hasCode && line.size() > 3 && line.at(3) == '-')
        return;
    m_replySize = 0;
    handleReply(code, replyTexts(std::exchange(m_replyLines, {})));
}

// No server's honest answer is that long: it is refused like a server error,
// and the server is heard no more.
void SmtpClient::replyTooLong()
{
    QList<QByteArray> lines = std::exchange(m_replyLines, {});
    QByteArray unfinished = std::exchange(m_partialLine, {});
    if (unfinished.endsWith('\r'))
        unfinished.chop(1);
    lines << unfinished;
    m_replySize = 0;
    const quint64 dialogue = m_dialogue;
    refused(replyCode(lines.first()), replyTexts(lines));
    if (dialogue == m_dialogue) // unless the refusal's handler started another
        m_socket.close();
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
            for (const QString &extension : lines.mid(1)) {
                const QString keyword = extension.section(QLatin1Char(' '), 0, 0).toUpper();
                m_serverTakes8Bit |= keyword == QLatin1String("8BITMIME");
                m_serverTakesUtf8 |= keyword == QLatin1String("SMTPUTF8");
            }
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
        return code == 354 ? send(Step::Content, m_data.data) : refused(code, lines);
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
    const QStringList beyondAscii = addressesBeyondAscii(m_message);
    if (!beyondAscii.isEmpty() && !m_serverTakesUtf8)
        return refused(0, {kAddressBeyondAscii + beyondAscii.first()});
    // The server has said whether it takes 8 bits: that decides the body's form.
    m_data = mailData(m_message, m_date, m_serverTakes8Bit);
    QByteArray line = "MAIL FROM:" + path(m_message.fromAddress);
    if (m_data.eightBitBody)
        line += " BODY=8BITMIME";
    if (!beyondAscii.isEmpty())
        line += " SMTPUTF8";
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
        m_socket.writeBytes(bytes);
}

void SmtpClient::socketError()
{
    m_step = Step::Idle;
    m_lastErrorCode = m_socket.lastErrorCode();
    emit error();
}
