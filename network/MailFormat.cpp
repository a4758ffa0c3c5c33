#include "network/MailFormat.h"

#include "network/EmailMessage.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// SMTP carries lines of at most 998 bytes before their CR LF.
constexpr qsizetype kLongestWireLine = 998;
// RFC 5322 would rather have header lines within 78 characters.
constexpr qsizetype kLongestHeaderLine = 78;
// Quoted-printable keeps its lines within 76 characters, the soft break's "="
// included, and RFC 2047 does the same for a header line that holds an encoded word.
constexpr qsizetype kLongestEncodedLine = 76;

const QByteArray kEncodedWordStart = QByteArrayLiteral("=?UTF-8?B?");
const QByteArray kEncodedWordEnd = QByteArrayLiteral("?=");

const QRegularExpression &controlRuns()
{
    static const QRegularExpression runs(QStringLiteral("[\\x00-\\x1F\\x7F]+"));
    return runs;
}

// A header value keeps its tabs, as a body line does: they break no line.
const QRegularExpression &controlRunsButTab()
{
    static const QRegularExpression runs(QStringLiteral("[\\x00-\\x08\\x0A-\\x1F\\x7F]+"));
    return runs;
}

QByteArray encodedWord(const QByteArray &utf8)
{
    return kEncodedWordStart + utf8.toBase64() + kEncodedWordEnd;
}

// How many bytes an encoded word carries after `taken` characters of its line:
// every 3 bytes make 4 in base64.
qsizetype encodedWordRoom(qsizetype taken)
{
    const qsizetype base64 = kLongestEncodedLine - taken - kEncodedWordStart.size() - kEncodedWordEnd.size();
    return std::max<qsizetype>(base64, 0) / 4 * 3;
}

// A header field whose lines start "Name: " and then the value, broken before
// blanks so that each line stays within 78 bytes where the words allow; a
// longer word keeps a line of its own. Unfolding, which takes out the CR LFs,
// gives the value back as it was.
QList<QByteArray> foldedAtBlanks(const QByteArray &start, const QByteArray &value)
{
    const QList<QByteArray> words = value.split(' ');
    QList<QByteArray> lines{start + words.first()};
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QByteArray blankAndWord = ' ' + words.at(i);
        // RFC 5322 allows no folded line of blanks alone.
        if (!words.at(i).isEmpty() && lines.last().size() + blankAndWord.size() > kLongestHeaderLine)
            lines << blankAndWord;
        else
            lines.last() += blankAndWord;
    }
    return lines;
}

// The value in encoded words split between characters, the first on the line
// that starts "Name: ", each other on a line of its own.
QList<QByteArray> inEncodedWords(const QByteArray &start, const QString &value)
{
    QList<QByteArray> lines;
    QByteArray line = start;
    QByteArray chunk;
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QByteArray character = value.mid(i, length).toUtf8();
        i += length;
        if (chunk.size() + character.size() > encodedWordRoom(line.size())) {
            // After a long name no word may fit: the first one starts the next line.
            if (!chunk.isEmpty())
                line += encodedWord(chunk);
            lines << line;
            line = " ";
            chunk.clear();
        }
        chunk += character;
    }
    lines << line + encodedWord(chunk);
    return lines;
}

bool withinWireLines(const QList<QByteArray> &lines)
{
    return std::all_of(lines.cbegin(), lines.cend(),
                       [](const QByteArray &line) { return line.size() <= kLongestWireLine; });
}

QByteArray field(const QList<QByteArray> &lines)
{
    return lines.join(kCrLf) + kCrLf;
}

// "Name: ", the name holding printable ASCII other than ":".
QByteArray fieldStart(const QString &name)
{
    QByteArray kept;
    for (const char c : name.toLatin1())
        if (c > ' ' && c < 0x7F && c != ':')
            kept += c;
    return kept + ": ";
}

// Whether a reader shows the value as it is when it goes as it is: ASCII, no
// "=?", which a reader decodes wherever it could start an encoded word, and
// no white space at the start, which a reader drops. Tabs stay out too, so
// that folding deals in blanks alone.
bool readsBackAsItIs(const QByteArray &utf8)
{
    return !isEightBit(utf8) && !utf8.contains("=?") && !utf8.contains('\t') && !utf8.startsWith(' ');
}

// A header field whose value no longer holds a line break: each run of control
// characters but TAB becomes one blank. A value that reads back as it is folds
// before blanks; any other, and one with a stretch too long for any line, goes
// in encoded words.
QByteArray headerField(const QString &name, const QString &value)
{
    const QByteArray start = fieldStart(name);
    const QString oneLine = QString(value).replace(controlRunsButTab(), QStringLiteral(" "));
    const QByteArray utf8 = oneLine.toUtf8();
    if (readsBackAsItIs(utf8)) {
        const QList<QByteArray> folded = foldedAtBlanks(start, utf8);
        if (withinWireLines(folded))
            return field(folded);
    }
    return field(inEncodedWords(start, oneLine));
}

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
    data += headerField(QStringLiteral("Date"), date.toString(Qt::RFC2822Date));
    // Addresses fold at blanks only: in encoded words they would be addresses no more.
    data += field(foldedAtBlanks("From: ", wireAddress(message.fromAddress).toUtf8()));
    data += field(foldedAtBlanks("To: ", to.join(QStringLiteral(", ")).toUtf8()));
    data += headerField(QStringLiteral("Subject"), message.subject);
    for (const auto &[name, value] : message.headers)
        data += headerField(name, value);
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
