#include "network/MailFormat.h"

#include "network/EmailMessage.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// RFC 2047 keeps an encoded word within 75 characters: 45 bytes make 60 in base64.
constexpr qsizetype kEncodedWordBytes = 45;

const QRegularExpression &controlRuns()
{
    static const QRegularExpression runs(QStringLiteral("[\\x00-\\x1F\\x7F]+"));
    return runs;
}

QByteArray encodedWord(const QByteArray &utf8)
{
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

// A header value on one line: each run of control characters becomes one blank,
// and text beyond ASCII goes in encoded words, split between characters.
QByteArray headerValue(const QString &value)
{
    const QString oneLine = QString(value).replace(controlRuns(), QStringLiteral(" "));
    const QByteArray utf8 = oneLine.toUtf8();
    if (!isEightBit(utf8))
        return utf8;
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < oneLine.size();) {
        const qsizetype length = oneLine.at(i).isHighSurrogate() && i + 1 < oneLine.size() ? 2 : 1;
        const QByteArray character = oneLine.mid(i, length).toUtf8();
        i += length;
        if (chunk.size() + character.size() > kEncodedWordBytes) {
            words << encodedWord(chunk);
            chunk.clear();
        }
        chunk += character;
    }
    words << encodedWord(chunk);
    return words.join(kCrLf + ' '); // folded: each word on a continuation line
}

// A header name holds printable ASCII other than ":".
QByteArray headerName(const QString &name)
{
    QByteArray kept;
    for (const char c : name.toLatin1())
        if (c > ' ' && c < 0x7F && c != ':')
            kept += c;
    return kept;
}

QByteArray headerLine(const QString &name, const QString &value)
{
    return headerName(name) + ": " + headerValue(value) + kCrLf;
}

QByteArray dotStuffedBody(const QString &body)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QByteArray data;
    for (const QString &line : body.split(lineBreak)) {
        if (line.startsWith(QLatin1Char('.')))
            data += '.';
        data += line.toUtf8() + kCrLf;
    }
    return data;
}

}

QString wireAddress(const QString &address)
{
    return QString(address).remove(controlRuns());
}

QByteArray mailData(const EmailMessage &message, const QDateTime &date)
{
    QStringList to;
    for (const QString &recipient : message.recipients)
        to << wireAddress(recipient);
    const QByteArray body = dotStuffedBody(message.bodyPlainText);

    QByteArray data;
    data += headerLine(QStringLiteral("Date"), date.toString(Qt::RFC2822Date));
    data += "From: " + wireAddress(message.fromAddress).toUtf8() + kCrLf;
    data += "To: " + to.join(QStringLiteral(", ")).toUtf8() + kCrLf;
    data += headerLine(QStringLiteral("Subject"), message.subject);
    for (const auto &[name, value] : message.headers)
        data += headerLine(name, value);
    data += "MIME-Version: 1.0" + kCrLf;
    data += "Content-Type: text/plain; charset=utf-8" + kCrLf;
    data += QByteArray("Content-Transfer-Encoding: ") + (isEightBit(body) ? "8bit" : "7bit") + kCrLf;
    data += kCrLf;
    data += body;
    data += "." + kCrLf;
    return data;
}

bool isEightBit(const QByteArray &text)
{
    for (const char c : text)
        if (uchar(c) >= 0x80)
            return true;
    return false;
}
