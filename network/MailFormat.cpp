#include "network/MailFormat.h"

#include "network/EmailMessage.h"

#include <QDateTime>
#include <QRegularExpression>

#include <utility>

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

// SMTP carries lines of at most 998 bytes before their CR LF.
constexpr qsizetype kLongestWireLine = 998;
// Quoted-printable keeps its lines within 76 characters, the soft break's "=" included.
constexpr qsizetype kLongestEncodedLine = 76;

QList<QByteArray> bodyLines(const QString &body)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QList<QByteArray> lines;
    for (const QString &line : body.split(lineBreak))
        lines << line.toUtf8();
    return lines;
}

// Neither 7bit nor 8bit bodies may carry NUL, and control characters but TAB
// are not for a plain-text body's line either.
bool holdsControls(const QByteArray &line)
{
    for (const char c : line)
        if ((uchar(c) < ' ' && c != '\t') || c == 0x7F)
            return true;
    return false;
}

// The body goes as it stands when SMTP and the server can carry it: lines
// within the limit, no control characters, and bytes beyond 7 bits only to a
// server that takes them.
bool needsEncoding(const QList<QByteArray> &lines, bool serverTakes8Bit)
{
    for (const QByteArray &line : lines)
        if (line.size() > kLongestWireLine || holdsControls(line) || (!serverTakes8Bit && isEightBit(line)))
            return true;
    return false;
}

// One line in quoted-printable: printable ASCII but "=" as it is, blanks as
// they are but at the line's end, every other byte as "=" and two hex digits,
// and soft breaks ("=" at a line's end) to keep the lines short.
QList<QByteArray> quotedPrintable(const QByteArray &line)
{
    QList<QByteArray> encodedLines;
    QByteArray encodedLine;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar byte = uchar(line.at(i));
        const bool blank = byte == ' ' || byte == '\t';
        const bool asItIs = (byte > ' ' && byte < 0x7F && byte != '=') || (blank && i + 1 < line.size());
        const QByteArray encoded = asItIs ? QByteArray(1, char(byte))
                                          : '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        if (encodedLine.size() + encoded.size() > kLongestEncodedLine - 1) {
            encodedLines << encodedLine + '=';
            encodedLine.clear();
        }
        encodedLine += encoded;
    }
    encodedLines << encodedLine;
    return encodedLines;
}

QByteArray dotStuffed(const QList<QByteArray> &lines)
{
    QByteArray data;
    for (const QByteArray &line : lines) {
        if (line.startsWith('.'))
            data += '.';
        data += line + kCrLf;
    }
    return data;
}

}

QString wireAddress(const QString &address)
{
    return QString(address).remove(controlRuns());
}

QStringList addressesBeyondAscii(const EmailMessage &message)
{
    QStringList found;
    for (const QString &address : QStringList{message.fromAddress} + message.recipients) {
        const QString onWire = wireAddress(address);
        if (isEightBit(onWire.toUtf8()))
            found << onWire;
    }
    return found;
}

MailData mailData(const EmailMessage &message, const QDateTime &date, bool serverTakes8Bit)
{
    QStringList to;
    for (const QString &recipient : message.recipients)
        to << wireAddress(recipient);
    QList<QByteArray> lines = bodyLines(message.bodyPlainText);
    const bool encoded = needsEncoding(lines, serverTakes8Bit);
    if (encoded) {
        QList<QByteArray> encodedLines;
        for (const QByteArray &line : std::as_const(lines))
            encodedLines << quotedPrintable(line);
        lines = encodedLines;
    }
    const QByteArray body = dotStuffed(lines);
    const bool eightBitBody = isEightBit(body);
    const QByteArray transferEncoding = encoded ? "quoted-printable" : eightBitBody ? "8bit" : "7bit";

    QByteArray data;
    data += headerLine(QStringLiteral("Date"), date.toString(Qt::RFC2822Date));
    data += "From: " + wireAddress(message.fromAddress).toUtf8() + kCrLf;
    data += "To: " + to.join(QStringLiteral(", ")).toUtf8() + kCrLf;
    data += headerLine(QStringLiteral("Subject"), message.subject);
    for (const auto &[name, value] : message.headers)
        data += headerLine(name, value);
    data += "MIME-Version: 1.0" + kCrLf;
    data += "Content-Type: text/plain; charset=utf-8" + kCrLf;
    data += "Content-Transfer-Encoding: " + transferEncoding + kCrLf;
    data += kCrLf;
    data += body;
    data += "." + kCrLf;
    return {data, eightBitBody};
}

bool isEightBit(const QByteArray &text)
{
    for (const char c : text)
        if (uchar(c) >= 0x80)
            return true;
    return false;
}
