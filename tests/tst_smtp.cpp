/*
 * Tests the SMTP client and the mailData formatter at three depths: the exact bytes mailData gives
 * for headers and body, the commands and data a FakeSmtpServer records, and a real aiosmtpd
 * process whose printed message and envelope log are parsed. EventLog turns the client's signals
 * into text lines, and since every dialogue ends in an error event, tests wait for ended() before
 * comparing. The aiosmtpd process starts once in initTestCase and its captured output keeps
 * growing, so init() clears it before each test row. readerText feeds a received message to
 * Python's email package to see header values as a reader would.
 */
#include "network/EmailMessage.h"
#include "network/MailFormat.h"
#include "network/SmtpClient.h"
#include "platform/TcpSocket.h"
#include "support/FakeSmtpServer.h"
#include "support/LoopbackPorts.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <utility>

namespace {

// The X-Mailer value message() adds; deliversToARealServer expects it back among the received
// headers.
const QString kMailer = QStringLiteral("Brevorn test");

// What follows the first occurrence of the mark.
QByteArray after(const QByteArray &data, const QByteArray &mark)
{
    // An absent mark gives an empty array; after("Date: x\r\nFrom", "\r\n") gives "From".
    const qsizetype at = data.indexOf(mark);
    return at < 0 ? QByteArray() : data.mid(at + mark.size());
}

// Builds a message with the given fields and one X-Mailer header; tests that need their own
// X-Mailer replace the headers list whole.
EmailMessage message(const QString &from, const QStringList &to, const QString &subject, const QString &body)
{
    EmailMessage message;
    message.fromAddress = from;
    message.subject = subject;
    for (const QString &recipient : to)
        message.addRecipient(recipient);
    message.appendHeader(QStringLiteral("X-Mailer"), kMailer);
    message.bodyPlainText = body;
    return message;
}

EmailMessage anAlert(const QString &body = QStringLiteral("DX de N0TEST: 14025.0 K1ABC"))
{
    return message(QStringLiteral("me@example.com"), {QStringLiteral("you@example.net")},
                   QStringLiteral("Brevorn DX Alert"), body);
}

// The text of quoted-printable lines: soft breaks joined, escapes decoded.
QStringList decodedQuotedPrintable(const QStringList &lines)
{
    // Soft breaks are removed before decoding, so an escape is read from one joined run. Each "="
    // takes the next two characters as hex: "Caf=C3=A9" becomes the UTF-8 bytes of "Café", and the
    // result is split back into lines.
    const QString softBreak = QStringLiteral("=\n");
    const QByteArray joined = lines.join(QLatin1Char('\n')).remove(softBreak).toLatin1();
    QByteArray decoded;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (joined.at(i) == '=') {
            decoded += char(joined.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            decoded += joined.at(i);
        }
    }
    return QString::fromUtf8(decoded).split(QLatin1Char('\n'));
}

// A received header field's value as a mail reader shows it: Python's e-mail
// package, which unfolds the lines and decodes the encoded words.
QString readerText(const QStringList &message, const QString &name)
{
    // The script reads the whole message from stdin, takes the header named in its first argument
    // and prints the str of its value, empty when the header is absent.
    static const QString reader = QStringLiteral(
        "import email, email.policy, sys\n"
        "message = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)\n"
        "sys.stdout.buffer.write(str(message.get(sys.argv[1], '')).encode())\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {"-c", reader, name});
    // Lines are joined with CR LF, as on the wire, and the write channel is closed so the script
    // sees the end of input.
    python.write(message.join(QStringLiteral("\r\n")).toUtf8());
    python.closeWriteChannel();
    // On a 20-second timeout or a non-zero exit the returned text starts with "(no reading:" and
    // carries Python's stderr, so a failing comparison shows the cause.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return QStringLiteral("(no reading: %1)").arg(QString::fromUtf8(python.readAllStandardError()));
    return QString::fromUtf8(python.readAllStandardOutput());
}

// What the client reported, one line per event, in order.
class EventLog
{
public:
    // Each signal adds one line: "connected " with the greeting, "sent", "server " with code and
    // text, or "error " with lastErrorCode read at emission. serverError also keeps the body of
    // the message it concerns, so a test can check which message was refused.
    explicit EventLog(SmtpClient &client)
    {
        QObject::connect(&client, &SmtpClient::connectionEstablished,
                         [this](const QString &greeting) { lines << "connected " + greeting; });
        QObject::connect(&client, &SmtpClient::mailSent, [this] { lines << "sent"; });
        QObject::connect(&client, &SmtpClient::serverError,
                         [this](int code, const QString &text, const EmailMessage &refused) {
                             lines << QStringLiteral("server %1 %2").arg(code).arg(text);
                             refusedBody = refused.bodyPlainText;
                         });
        QObject::connect(&client, &SmtpClient::error,
                         [this, &client] { lines << "error " + QString::number(client.lastErrorCode()); });
    }

    // Every dialogue ends in an error event: the server's close or a failure.
    bool ended() const { return !lines.isEmpty() && lines.last().startsWith("error"); }

    // The event lines in order; a normal delivery gives "connected ...", "sent", "error 102".
    QStringList lines;
    // Empty until a serverError arrives.
    QString refusedBody;
};

// Hands the message to the client for a server on the loopback.
void sendOnLoopback(SmtpClient &client, quint16 port, const EmailMessage &message)
{
    // Address and port are set before sendMail. Events come only from the event loop, never from
    // within sendMail, so callers wait with QTRY_ macros.
    client.setAddress(QStringLiteral("127.0.0.1"));
    client.setPort(port);
    client.sendMail(message);
}

// Debian's aiosmtpd on a free loopback port, offering SMTPUTF8 (-u). Its
// Debugging handler prints every message it receives on stdout; with -d it
// logs the envelope on stderr.
class Aiosmtpd
{
public:
    bool start()
    {
        // A port of 0 means none was found, and the start fails at once.
        m_port = freeLoopbackPort();
        if (m_port == 0)
            return false;

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Unbuffered Python output reaches the read handlers as it is printed rather than when the
        // process exits; the listening line and each printed message depend on this.
        environment.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_out += QString::fromUtf8(m_process.readAllStandardOutput()); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_err += QString::fromUtf8(m_process.readAllStandardError()); });
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {"-m", "aiosmtpd", "-n", "-d", "-u", "-l", QStringLiteral("127.0.0.1:%1").arg(m_port)});
        // Waits up to 20 seconds for the listening line on stderr or for the process to end; only
        // a process still running counts as started, so a server that failed to bind gives false.
        return QTest::qWaitFor([this] {
            return m_err.contains(QLatin1String("Server is listening"))
                || m_process.state() == QProcess::NotRunning;
        }, 20000) && m_process.state() == QProcess::Running;
    }

    ~Aiosmtpd()
    {
        // Killing and waiting keeps the server from outliving the test object.
        m_process.kill();
        m_process.waitForFinished();
    }

    quint16 port() const { return m_port; }
    QString errors() const { return m_err; }

    // Forgets what the server said so far: what follows belongs to the next dialogue.
    void mark()
    {
        m_out.clear();
        m_err.clear();
    }

    // The end marker is printed after the whole message, so its presence means message() reads it
    // complete.
    bool hasMessage() const { return m_out.contains(QLatin1String("------------ END MESSAGE ------------")); }
    // The printed message since mark(), as lines.
    QStringList message() const
    {
        // Takes the text between the MESSAGE FOLLOWS line and the end marker. It ends in a line
        // feed, so the split leaves one empty last element that removeLast drops: "a\nb\n" gives
        // "a", "b". With no message printed the section is empty, the split gives one empty
        // string, and the result is an empty list.
        QStringList lines = m_out.section(QStringLiteral("---------- MESSAGE FOLLOWS ----------\n"), 1)
                                .section(QStringLiteral("------------ END MESSAGE ------------"), 0, 0)
                                .split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }

    QStringList logged(const QString &what) const
    {
        QStringList found;
        // Matches stderr lines ending in ") what: value", the multiline option letting $ end each
        // line; logged("sender") collects envelope senders and logged("recip") each recipient, in
        // the order logged.
        const QRegularExpression line(QStringLiteral("\\) %1: (.*)$").arg(what),
                                      QRegularExpression::MultilineOption);
        for (auto match = line.globalMatch(m_err); match.hasNext();)
            found << match.next().captured(1);
        return found;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
    // Standard output since the last mark(): the printed messages.
    QString m_out;
    // Standard error since the last mark(): the listening line and the envelope log.
    QString m_err;
};

}

// The SMTP client: the message on the wire, a real server, and the failures.
class SmtpTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // One server serves every test; without it the whole test case stops here with the hint in
        // the message.
        QVERIFY2(m_server.start(), "needs Debian's python3-aiosmtpd: scripts/install-deps --tests");
    }

    // Runs before each data row as well, so hasMessage, message and logged see only that row's
    // dialogue.
    void init() { m_server.mark(); }

    // Each row gives From, the recipients, Subject and X-Mailer, and the bytes expected from From
    // through X-Mailer; the Date and MIME lines around them are fixed by formatsTheHeaders itself.
    void formatsTheHeaders_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("mailer");
        QTest::addColumn<QByteArray>("headers"); // From to the caller's header

        QTest::newRow("an alert") << "me@example.com" << QStringList{"you@example.net"} << "Brevorn DX Alert"
                                  << "Brevorn 1.0.0 N0CALL"
                                  << QByteArray("From: me@example.com\r\nTo: you@example.net\r\n"
                                                "Subject: Brevorn DX Alert\r\nX-Mailer: Brevorn 1.0.0 N0CALL\r\n");
        QTest::newRow("two recipients") << "me@example.com" << QStringList{"a@example.net", "b@example.org"} << "S"
                                        << "M"
                                        << QByteArray("From: me@example.com\r\nTo: a@example.net, b@example.org\r\n"
                                                      "Subject: S\r\nX-Mailer: M\r\n");
        // Empty values still give their header, with nothing after the colon and blank.
        QTest::newRow("empty settings") << "" << QStringList{""} << "S" << "Brevorn 1.0.0 "
                                        << QByteArray("From: \r\nTo: \r\nSubject: S\r\nX-Mailer: Brevorn 1.0.0 \r\n");
        // A run of line-break characters becomes one blank and the bell character a blank:
        // "Alert\r\nBcc: ..." turns into "Alert Bcc: ...", and "\n\n" in the mailer into one
        // blank, so no value can start a header of its own.
        QTest::newRow("line breaks in values stay on their line")
            << "me@example.com" << QStringList{"you@example.net"} << "Alert\r\nBcc: victim@example.org"
            << "Brevorn\n\nX-Evil: 1\a"
            << QByteArray("From: me@example.com\r\nTo: you@example.net\r\n"
                          "Subject: Alert Bcc: victim@example.org\r\nX-Mailer: Brevorn X-Evil: 1 \r\n");
        // In addresses line breaks are dropped outright rather than turned into blanks, leaving
        // the address text joined.
        QTest::newRow("line breaks in addresses are taken out")
            << "me@example.com\r\nRCPT TO:<evil@example.org>" << QStringList{"you@example.net\r\n"} << "S" << "M"
            << QByteArray("From: me@example.comRCPT TO:<evil@example.org>\r\nTo: you@example.net\r\n"
                          "Subject: S\r\nX-Mailer: M\r\n");
        // An address beyond ASCII is written as raw UTF-8, not as an encoded word.
        QTest::newRow("an address beyond ASCII as UTF-8, for a server that offers SMTPUTF8")
            << "jörg@example.com" << QStringList{"you@example.net"} << "S" << "M"
            << QByteArray("From: j\xc3\xb6rg@example.com\r\nTo: you@example.net\r\nSubject: S\r\nX-Mailer: M\r\n");
        // Text beyond ASCII makes the whole value one base64 encoded word in UTF-8.
        QTest::newRow("text beyond ASCII in an encoded word")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << "Brevorn 1.0.0 SM5ÅÄÖ"
            << QByteArray("From: me@example.com\r\nTo: you@example.net\r\nSubject: S\r\n"
                          "X-Mailer: =?UTF-8?B?QnJldm9ybiAxLjAuMCBTTTXDhcOEw5Y=?=\r\n");

        const QByteArray usual = "From: me@example.com\r\nTo: you@example.net\r\n";
        const QString nineLetters = QStringLiteral("abcdefghi");
        const QByteArray sevenMore = QByteArray(" abcdefghi").repeated(7) + "\r\n";
        // 22 nine-letter words joined by blanks: the first line takes "Subject: " and seven words
        // for exactly 78 characters, the next two lines seven words each with their leading blank
        // at 70, and the last word goes alone; 7+7+7+1 makes 22.
        QTest::newRow("a long subject folded before blanks, each line within 78")
            << "me@example.com" << QStringList{"you@example.net"} << QStringList(22, nineLetters).join(' ') << "M"
            << usual + "Subject: " + QByteArray("abcdefghi ").repeated(6) + "abcdefghi\r\n" + sevenMore + sevenMore
                   + " abcdefghi\r\nX-Mailer: M\r\n";
        // "To: ", the first two addresses and the comma come to 62 characters; the third with its
        // blank would make 90, past 78, so the fold goes between addresses.
        QTest::newRow("recipients folded between addresses")
            << "me@example.com" << QStringList{"first.recipient@example.net", "second.recipient@example.net",
                                               "third.recipient@example.net"}
            << "S" << "M"
            << QByteArray("From: me@example.com\r\nTo: first.recipient@example.net, second.recipient@example.net,\r\n"
                          " third.recipient@example.net\r\nSubject: S\r\nX-Mailer: M\r\n");
        // A 100-character word can't be folded, so it takes a line of its own, 101 with the
        // leading blank: past 78 but within 998.
        QTest::newRow("a word longer than 78 on a line of its own")
            << "me@example.com" << QStringList{"you@example.net"} << "see " + QString(100, 'x') + " 73" << "M"
            << usual + "Subject: see\r\n " + QByteArray(100, 'x') + "\r\n 73\r\nX-Mailer: M\r\n";
        // "X-Mailer: " and 988 characters make a line of exactly 998, sent as it is. The next
        // row's 989 go into encoded words: 39 characters in the first, whose line comes to 74,
        // then 21 lines of 45 each at 73, and a last word with the remaining 5.
        QTest::newRow("a value without a blank, its line at 998")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << QString(988, 'x')
            << usual + "Subject: S\r\nX-Mailer: " + QByteArray(988, 'x') + "\r\n";
        // "eHh4" is "xxx" in base64.
        QTest::newRow("a value without a blank, a byte past 998: encoded words, lines within 76")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << QString(989, 'x')
            << usual + "Subject: S\r\nX-Mailer: =?UTF-8?B?" + QByteArray("eHh4").repeated(13) + "?=\r\n"
                   + (" =?UTF-8?B?" + QByteArray("eHh4").repeated(15) + "?=\r\n").repeated(21)
                   + " =?UTF-8?B?eHh4eHg=?=\r\n";
        // A reader would decode the value's own encoded-word syntax, or drop its
        // leading blanks; in encoded words it shows the value as it was.
        QTest::newRow("encoded-word syntax in an encoded word")
            << "me@example.com" << QStringList{"you@example.net"} << "=?utf-8?q?hello?=" << "M"
            << usual + "Subject: =?UTF-8?B?PT91dGYtOD9xP2hlbGxvPz0=?=\r\nX-Mailer: M\r\n";
        // Any value holding encoded-word syntax, whatever its case or place, goes whole into one
        // encoded word, so a reader shows the syntax literally.
        QTest::newRow("encoded-word syntax in capitals")
            << "me@example.com" << QStringList{"you@example.net"} << "=?UTF-8?B?SGVsbG8=?=" << "M"
            << usual + "Subject: =?UTF-8?B?PT9VVEYtOD9CP1NHVnNiRzg9Pz0=?=\r\nX-Mailer: M\r\n";
        QTest::newRow("encoded-word syntax between words")
            << "me@example.com" << QStringList{"you@example.net"} << "a =?utf-8?b?SGk=?= b" << "M"
            << usual + "Subject: =?UTF-8?B?YSA9P3V0Zi04P2I/U0drPT89IGI=?=\r\nX-Mailer: M\r\n";
        QTest::newRow("encoded-word syntax within a word")
            << "me@example.com" << QStringList{"you@example.net"} << "pre=?utf-8?q?x?=post" << "M"
            << usual + "Subject: =?UTF-8?B?cHJlPT91dGYtOD9xP3g/PXBvc3Q=?=\r\nX-Mailer: M\r\n";
        QTest::newRow("encoded-word syntax in the callsign")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << "Brevorn 1.0.0 =?utf-8?q?x?="
            << usual + "Subject: S\r\nX-Mailer: =?UTF-8?B?QnJldm9ybiAxLjAuMCA9P3V0Zi04P3E/eD89?=\r\n";
        QTest::newRow("leading blanks in an encoded word")
            << "me@example.com" << QStringList{"you@example.net"} << "  lead" << "M"
            << usual + "Subject: =?UTF-8?B?ICBsZWFk?=\r\nX-Mailer: M\r\n";
        QTest::newRow("blanks alone in an encoded word")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << "   "
            << usual + "Subject: S\r\nX-Mailer: =?UTF-8?B?ICAg?=\r\n";
        // A tab stays a tab, in an encoded word so that folding deals in blanks alone.
        QTest::newRow("a tab kept, in an encoded word")
            << "me@example.com" << QStringList{"you@example.net"} << "DX\tde N0TEST" << "M"
            << usual + "Subject: =?UTF-8?B?RFgJZGUgTjBURVNU?=\r\nX-Mailer: M\r\n";
        // Without text beyond ASCII, controls or encoded-word syntax, runs of blanks and trailing
        // blanks go out unchanged and unencoded.
        QTest::newRow("runs of blanks and blanks at the end as they are")
            << "me@example.com" << QStringList{"you@example.net"} << "DX  de   N0TEST  " << "Brevorn 1.0.0  "
            << usual + "Subject: DX  de   N0TEST  \r\nX-Mailer: Brevorn 1.0.0  \r\n";
        // "PT89" is "=?=" in base64.
        QTest::newRow("a long value with encoded-word syntax, lines within 76")
            << "me@example.com" << QStringList{"you@example.net"} << QString("=?=").repeated(40) << "M"
            << usual + "Subject: =?UTF-8?B?" + QByteArray("PT89").repeated(13) + "?=\r\n =?UTF-8?B?"
                   + QByteArray("PT89").repeated(15) + "?=\r\n =?UTF-8?B?" + QByteArray("PT89").repeated(12)
                   + "?=\r\nX-Mailer: M\r\n";
        // "w6nDqcOp" is "ééé" in base64: the first line, name included, takes 19.
        QTest::newRow("a long subject beyond ASCII, every line within 76, the first included")
            << "me@example.com" << QStringList{"you@example.net"} << QString(40, QChar(0xE9)) << "M"
            << usual + "Subject: =?UTF-8?B?" + QByteArray("w6nDqcOp").repeated(6) + "w6k=?=\r\n =?UTF-8?B?"
                   + QByteArray("w6nDqcOp").repeated(7) + "?=\r\nX-Mailer: M\r\n";
    }

    void formatsTheHeaders()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, to);
        QFETCH(QString, subject);
        QFETCH(QString, mailer);
        QFETCH(QByteArray, headers);
        EmailMessage mail = message(from, to, subject, QStringLiteral("73"));
        mail.headers = {{QStringLiteral("X-Mailer"), mailer}};

        // A fixed UTC time makes the Date line comparable byte for byte.
        const QByteArray data = mailData(mail, QDateTime({2026, 3, 5}, {14, 3}, Qt::UTC), true).data;

        // The whole data must match: Date first, the row's headers, the MIME lines, a blank line,
        // then the body and the terminating dot line.
        QCOMPARE(data, "Date: 05 Mar 2026 14:03:00 +0000\r\n" + headers
                           + "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                             "Content-Transfer-Encoding: 7bit\r\n\r\n73\r\n.\r\n");
        // SMTP carries 998 bytes a line; RFC 2047 keeps a line with encoded words within 76.
        const QByteArray head = data.left(data.indexOf("\r\n\r\n"));
        // Headers are split into their physical lines. In the forty-é row the first line holds 19
        // é, 38 bytes or 52 base64 characters, and comes to 73 with "Subject: " and the word's
        // delimiters; the second holds the other 21.
        for (const QByteArray &line : QByteArray(head).replace("\r\n", "\n").split('\n')) {
            QVERIFY(line.size() <= 998);
            if (line.contains("=?UTF-8?"))
                QVERIFY2(line.size() <= 76, line.constData());
        }
    }

    void longTextBeyondASCIIIsSplitIntoEncodedWords()
    {
        // Each "Å" and "ö" is two bytes in UTF-8 and the final emoji four, so a cut at the wrong
        // byte would split a character across words.
        const QString subject = QStringLiteral("Ångström 73 ").repeated(8) + QStringLiteral("😀");
        const QByteArray data =
            mailData(message("a@b", {"c@d"}, subject, "x"), QDateTime::currentDateTime(), true).data;

        const QByteArray subjectOn = after(data, "Subject: ");
        const QByteArray field = subjectOn.left(subjectOn.indexOf("\r\nX-Mailer"));
        // The field runs to the CR LF before X-Mailer; splitting on LF leaves a CR at the end of
        // each line but the last, which trimmed() removes along with the folding blank.
        const QList<QByteArray> lines = field.split('\n');
        QVERIFY(lines.size() > 2);
        QByteArray decoded;
        for (QByteArray line : lines) {
            line = line.trimmed();
            // 75 allows for the leading folding blank that trimming took from a 76-character line.
            QVERIFY(line.size() <= 75);
            QVERIFY(line.startsWith("=?UTF-8?B?") && line.endsWith("?="));
            // mid(10) skips "=?UTF-8?B?" and chopped(2) drops "?=".
            const QByteArray word = QByteArray::fromBase64(line.mid(10).chopped(2));
            QVERIFY(QString::fromUtf8(word).toUtf8() == word); // whole characters in every word
            decoded += word;
        }
        // The decoded words joined must give the subject exactly, so folding neither adds nor
        // drops blanks.
        QCOMPARE(QString::fromUtf8(decoded), subject);
    }

    // Each row: a body, whether the server takes 8 bits, the bytes expected after the header's
    // blank line, and the expected Content-Transfer-Encoding.
    void formatsTheBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("serverTakes8Bit");
        QTest::addColumn<QByteArray>("data"); // after the blank line
        QTest::addColumn<QByteArray>("encoding");

        // A lone CR is a line break too and becomes CR LF; two in a row leave an empty line.
        QTest::newRow("the alert's CR line breaks")
            << "DX de N0TEST\r\r73 de Brevorn" << true << QByteArray("DX de N0TEST\r\n\r\n73 de Brevorn\r\n.\r\n")
            << QByteArray("7bit");
        // LF, CR LF and CR all become CR LF; the last line's own break leaves an empty line before
        // the terminating dot line.
        QTest::newRow("LF, CR LF and a last line break")
            << "a\nb\r\nc\r" << true << QByteArray("a\r\nb\r\nc\r\n\r\n.\r\n") << QByteArray("7bit");
        // A line starting with a dot gets one more: "." becomes "..", "..two" becomes "...two", ".
        // " becomes ".. ", while "end." is left alone.
        QTest::newRow("lines that start with a dot")
            << ".\r.hidden\r..two\rend.\r. " << true << QByteArray("..\r\n..hidden\r\n...two\r\nend.\r\n.. \r\n.\r\n")
            << QByteArray("7bit");
        // An empty body still ends in CR LF and the dot line.
        QTest::newRow("empty") << "" << true << QByteArray("\r\n.\r\n") << QByteArray("7bit");
        QTest::newRow("text beyond ASCII") << "Café 73" << true << QByteArray("Caf\xc3\xa9 73\r\n.\r\n")
                                           << QByteArray("8bit");
        // For a server without 8 bits, quoted-printable: é becomes =C3=A9, "=" becomes =3D, a
        // blank before a line break =20, and dot stuffing still applies to the encoded line.
        QTest::newRow("text beyond ASCII to a 7-bit server")
            << "Café = 73 \r.é" << false << QByteArray("Caf=C3=A9 =3D 73=20\r\n..=C3=A9\r\n.\r\n")
            << QByteArray("quoted-printable");
        // A tab needs no encoding, even for a 7-bit server.
        QTest::newRow("a tab as it is")
            << "DX\tK1ABC" << false << QByteArray("DX\tK1ABC\r\n.\r\n") << QByteArray("7bit");
        // Control characters force quoted-printable even when the server takes 8 bits.
        QTest::newRow("NUL and other controls, which no 7bit or 8bit body may hold")
            << QStringLiteral("a\0b\x1b[1m\tc\x7f\x07") << true << QByteArray("a=00b=1B[1m\tc=7F=07\r\n.\r\n")
            << QByteArray("quoted-printable");
        // 998 characters fit an SMTP line, so the body stays 7bit.
        QTest::newRow("the longest line SMTP carries") << QString(998, 'x') << true
                                                       << QByteArray(998, 'x') + "\r\n.\r\n" << QByteArray("7bit");
        // At 999 the line is cut into 13 lines of 75 characters, each ending in the soft break "="
        // for 76 in all, and a last one of 24; 13 times 75 plus 24 makes 999.
        QTest::newRow("a longer line, softly broken")
            << QString(999, 'x') + "\r73" << true
            << QByteArray(75, 'x').append("=\r\n").repeated(13) + QByteArray(24, 'x') + "\r\n73\r\n.\r\n"
            << QByteArray("quoted-printable");
        // 74 characters, "=C3" and the soft break's "=" would make 78, past 76, so the break comes
        // before the escapes.
        QTest::newRow("a soft break keeps an escape whole")
            << QString(74, 'x') + "é" << false << QByteArray(74, 'x') + "=\r\n=C3=A9\r\n.\r\n"
            << QByteArray("quoted-printable");
    }

    void formatsTheBody()
    {
        QFETCH(QString, body);
        QFETCH(bool, serverTakes8Bit);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, encoding);

        const QByteArray sent = mailData(anAlert(body), QDateTime::currentDateTime(), serverTakes8Bit).data;

        // Only what follows the first blank line is compared; the encoding header must be the last
        // header, directly before it.
        QCOMPARE(after(sent, "\r\n\r\n"), data);
        QVERIFY(sent.contains("\r\nContent-Transfer-Encoding: " + encoding + "\r\n\r\n"));
    }

    // Each row names what is sent and what the real server should show: the envelope sender and
    // recipients from its log, the received From, To and Subject, the body lines, the MAIL FROM
    // options it printed, and the body's encoding.
    void deliversToARealServer_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sender");        // the envelope's
        QTest::addColumn<QStringList>("recipients"); // the envelope's
        QTest::addColumn<QStringList>("headers");    // From, To and Subject as received
        QTest::addColumn<QStringList>("lines");      // the body as received
        QTest::addColumn<QString>("options");        // what MAIL FROM asked for beyond the address
        QTest::addColumn<QString>("encoding");       // the body's transfer encoding

        QTest::newRow("an alert")
            << "me@example.com" << QStringList{"you@example.net"} << "Brevorn DX Alert"
            << "DX de N0TEST:    14025.0  K1ABC\r\r73 de Brevorn" << "me@example.com"
            << QStringList{"you@example.net"}
            << QStringList{"From: me@example.com", "To: you@example.net", "Subject: Brevorn DX Alert"}
            << QStringList{"DX de N0TEST:    14025.0  K1ABC", "", "73 de Brevorn"} << "" << "7bit";
        QTest::newRow("lines that start with a dot")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << ".\r.hidden\r..two\rQUIT"
            << "me@example.com" << QStringList{"you@example.net"}
            << QStringList{"From: me@example.com", "To: you@example.net", "Subject: S"}
            << QStringList{".", ".hidden", "..two", "QUIT"} << "" << "7bit";
        QTest::newRow("two recipients")
            << "me@example.com" << QStringList{"a@example.net", "b@example.org"} << "S" << "73"
            << "me@example.com" << QStringList{"a@example.net", "b@example.org"}
            << QStringList{"From: me@example.com", "To: a@example.net, b@example.org", "Subject: S"}
            << QStringList{"73"} << "" << "7bit";
        // Line breaks are dropped from the envelope addresses too, and the Subject's CR LF becomes
        // a blank, so the server receives just these three headers.
        QTest::newRow("line breaks in settings and text add no header")
            << "me@example.com\n" << QStringList{"you@example.net\r\n"} << "Alert\r\nBcc: victim@example.org"
            << "73" << "me@example.com" << QStringList{"you@example.net"}
            << QStringList{"From: me@example.com", "To: you@example.net", "Subject: Alert Bcc: victim@example.org"}
            << QStringList{"73"} << "" << "7bit";
        // A body beyond ASCII makes MAIL FROM ask for BODY=8BITMIME, which the server prints
        // before the message.
        QTest::newRow("text beyond ASCII")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << "Café – 73"
            << "me@example.com" << QStringList{"you@example.net"}
            << QStringList{"From: me@example.com", "To: you@example.net", "Subject: S"}
            << QStringList{"Café – 73"} << "mail options: ['BODY=8BITMIME']" << "8bit";
        QTest::newRow("an address beyond ASCII, to a server that offers SMTPUTF8")
            << "jörg@example.com" << QStringList{"you@example.net"} << "S" << "73" << "jörg@example.com"
            << QStringList{"you@example.net"}
            << QStringList{"From: jörg@example.com", "To: you@example.net", "Subject: S"} << QStringList{"73"}
            << "mail options: ['SMTPUTF8']" << "7bit";
        // A 1503-character line arrives quoted-printable and, decoded, as one line again.
        QTest::newRow("a line longer than SMTP carries")
            << "me@example.com" << QStringList{"you@example.net"} << "S" << "DX " + QString(1500, 'x') + "\r73"
            << "me@example.com" << QStringList{"you@example.net"}
            << QStringList{"From: me@example.com", "To: you@example.net", "Subject: S"}
            << QStringList{"DX " + QString(1500, 'x'), "73"} << "" << "quoted-printable";
    }

    void deliversToARealServer()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, to);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, sender);
        QFETCH(QStringList, recipients);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, lines);
        QFETCH(QString, options);
        QFETCH(QString, encoding);

        SmtpClient client;
        EventLog events(client);
        sendOnLoopback(client, m_server.port(), message(from, to, subject, body));
        // sendMail must return before any signal, so every event comes from the event loop.
        QVERIFY(events.lines.isEmpty()); // nothing from inside the call
        QTRY_VERIFY(events.ended());
        QTRY_VERIFY(m_server.hasMessage());

        // Exactly three events: the greeting, "sent", and "error 102".
        QCOMPARE(events.lines.size(), 3);
        QVERIFY(events.lines.at(0).startsWith("connected ") && events.lines.at(0).contains("Python SMTP"));
        QCOMPARE(events.lines.mid(1), QStringList({"sent", "error 102"})); // the server closes after QUIT
        QCOMPARE(m_server.logged("sender"), QStringList{sender});
        QCOMPARE(m_server.logged("recip"), recipients);

        QStringList received = m_server.message();
        // When MAIL FROM carried options, the server prints them and a blank line ahead of the
        // message; both are taken off before the headers are read.
        if (!options.isEmpty()) {
            QCOMPARE(received.takeFirst(), options);
            QCOMPARE(received.takeFirst(), QString());
        }
        const qsizetype blank = received.indexOf(QString());
        QVERIFY(blank > 0);
        const QStringList receivedHeaders = received.mid(0, blank);
        QCOMPARE(receivedHeaders.size(), 9); // ours, and the server's X-Peer
        QVERIFY(receivedHeaders.at(0).startsWith("Date: "));
        // mid(6) skips "Date: "; the date must parse as RFC 2822.
        QVERIFY(QDateTime::fromString(receivedHeaders.at(0).mid(6), Qt::RFC2822Date).isValid());
        QCOMPARE(receivedHeaders.mid(1, 3), headers);
        QCOMPARE(receivedHeaders.mid(4, 4),
                 QStringList({"X-Mailer: " + kMailer, "MIME-Version: 1.0", "Content-Type: text/plain; charset=utf-8",
                              "Content-Transfer-Encoding: " + encoding}));
        QVERIFY(receivedHeaders.at(8).startsWith("X-Peer: "));
        QStringList bodyLines = received.mid(blank + 1);
        // Quoted-printable lines must keep within 76 as received; decoding then joins the soft
        // breaks so the lines compare as the text sent.
        if (encoding == "quoted-printable") {
            for (const QString &line : std::as_const(bodyLines))
                QVERIFY(line.size() <= 76);
            bodyLines = decodedQuotedPrintable(bodyLines);
        }
        QCOMPARE(bodyLines, lines);
    }

    // What a reader shows of the headers a real server received.
    void readersSeeTheHeaderValuesSent_data()
    {
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("mailer");

        const QStringList you{"you@example.net"};
        // Debian's aiosmtpd refuses a line past 998 bytes with "500 Line too long".
        QTest::newRow("a 2,000-character subject")
            << you << QStringLiteral("DX de N0TEST: 14025.0 K1ABC ").repeated(72).left(2000) << kMailer;
        // The 14-character prefix and 1486 characters without a blank make the 1,500 of the row's
        // name, so the value can't be folded at blanks.
        QTest::newRow("a 1,500-character X-Mailer, its callsign without a blank")
            << you << "Brevorn DX Alert" << "Brevorn 1.0.0 " + QStringLiteral("N0CALL").repeated(248).left(1486);
        // Each as long as RFC 5321 lets an address be: 64 + 1 + 255 bytes.
        QStringList longest;
        for (const char first : {'a', 'b', 'c', 'd'})
            longest << QString(64, QLatin1Char(first)) + "@" + QStringLiteral("sub.").repeated(62) + "example";
        // Four 320-character addresses make a To value past 1,280 characters, which must fold
        // between addresses.
        QTest::newRow("four recipients of 320 characters") << longest << "Brevorn DX Alert" << kMailer;

        QTest::newRow("encoded-word syntax") << you << "=?utf-8?q?hello?=" << kMailer;
        QTest::newRow("encoded-word syntax in capitals") << you << "=?UTF-8?B?SGVsbG8=?=" << kMailer;
        QTest::newRow("encoded-word syntax between words") << you << "a =?utf-8?b?SGk=?= b" << kMailer;
        QTest::newRow("encoded-word syntax within a word") << you << "pre=?utf-8?q?x?=post" << kMailer;
        QTest::newRow("encoded-word syntax in the callsign")
            << you << "Brevorn DX Alert" << "Brevorn 1.0.0 =?utf-8?q?x?=";
        QTest::newRow("leading blanks") << you << "  lead" << kMailer;
        QTest::newRow("a leading tab") << you << "\tlead" << kMailer;
        QTest::newRow("blanks alone") << you << "Brevorn DX Alert" << "   ";
        QTest::newRow("a tab") << you << "DX\tde N0TEST" << kMailer;
        // Runs of blanks fall across fold points here, so a reader must get each run back whole.
        QTest::newRow("runs of blanks across folds, and one at the end")
            << you << QStringLiteral("DX de  N0TEST   14025.0 ").repeated(10) << kMailer;
        QTest::newRow("an empty callsign's blank at the end") << you << "Brevorn DX Alert" << "Brevorn 1.0.0 ";
        QTest::newRow("a long subject with encoded-word syntax, leading blanks and runs of blanks")
            << you << "  " + QStringLiteral("DX de  =?utf-8?q?N0TEST?= 14025.0 ").repeated(40) << kMailer;
    }

    // Sends through the real server and reads To, Subject and X-Mailer back with Python's email
    // package; each must equal the value given, so folding and encoding lose no blank, tab or
    // character.
    void readersSeeTheHeaderValuesSent()
    {
        QFETCH(QStringList, to);
        QFETCH(QString, subject);
        QFETCH(QString, mailer);
        EmailMessage alert = message(QStringLiteral("me@example.com"), to, subject, QStringLiteral("73"));
        alert.headers = {{QStringLiteral("X-Mailer"), mailer}};

        SmtpClient client;
        EventLog events(client);
        sendOnLoopback(client, m_server.port(), alert);
        QTRY_VERIFY(events.ended());

        // The first event, the greeting, isn't compared here.
        QCOMPARE(events.lines.mid(1), QStringList({"sent", "error 102"}));
        QTRY_VERIFY(m_server.hasMessage());
        // The reader shows the recipients joined by ", ".
        QCOMPARE(readerText(m_server.message(), QStringLiteral("To")), to.join(", "));
        QCOMPARE(readerText(m_server.message(), QStringLiteral("Subject")), subject);
        QCOMPARE(readerText(m_server.message(), QStringLiteral("X-Mailer")), mailer);
    }

    // Each row sets the fake's EHLO reply, the sender and the body, and expects a MAIL FROM line
    // and a body encoding.
    void sendsTheFormattedDataOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("ehlo"); // the server's reply; empty: the usual one, with 8BITMIME
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("mailFrom");
        QTest::addColumn<QByteArray>("encoding");

        const QByteArray without8Bit = "250-fake.example\r\n250 HELP";
        const QByteArray withUtf8 = "250-fake.example\r\n250-8BITMIME\r\n250-SMTPUTF8\r\n250 HELP";
        const QString me = QStringLiteral("me@example.com");
        // One body with a dot line, each kind of line break and a character beyond ASCII.
        const QString eightBit = QStringLiteral(".\rCafé\n..\r\n");
        QTest::newRow("8 bits to a server that takes them")
            << QByteArray() << me << eightBit << QByteArray("MAIL FROM:<me@example.com> BODY=8BITMIME")
            << QByteArray("8bit");
        QTest::newRow("8 bits to a server without 8BITMIME")
            << without8Bit << me << eightBit << QByteArray("MAIL FROM:<me@example.com>")
            << QByteArray("quoted-printable");
        QTest::newRow("a 7-bit body asks for nothing")
            << QByteArray() << me << "73" << QByteArray("MAIL FROM:<me@example.com>") << QByteArray("7bit");
        QTest::newRow("an address beyond ASCII, to a server that offers SMTPUTF8")
            << withUtf8 << "jörg@example.com" << "73" << QByteArray("MAIL FROM:<j\xc3\xb6rg@example.com> SMTPUTF8")
            << QByteArray("7bit");
    }

    void sendsTheFormattedDataOnTheWire()
    {
        QFETCH(QByteArray, ehlo);
        QFETCH(QString, from);
        QFETCH(QString, body);
        QFETCH(QByteArray, mailFrom);
        QFETCH(QByteArray, encoding);
        FakeSmtpServer fake;
        if (!ehlo.isEmpty())
            fake.replies.insert("EHLO", ehlo);
        SmtpClient client;
        EventLog events(client);
        EmailMessage alert = anAlert(body);
        alert.fromAddress = from;
        sendOnLoopback(client, fake.port(), alert);
        QTRY_VERIFY(events.ended());

        QCOMPARE(events.lines.mid(1), QStringList({"sent", "error 102"}));
        // EHLO, MAIL, RCPT, DATA and QUIT for the one recipient.
        QCOMPARE(fake.commands.size(), 5);
        QVERIFY(fake.commands.at(0).startsWith("EHLO "));
        QCOMPARE(fake.commands.mid(1), QList<QByteArray>({mailFrom, "RCPT TO:<you@example.net>", "DATA", "QUIT"}));
        // The same judgement the client makes: the usual reply offers 8BITMIME, and a given reply
        // counts when it lists it.
        const bool serverTakes8Bit = ehlo.isEmpty() || ehlo.contains("8BITMIME");
        // The current time is enough because the comparison below starts after the Date line.
        const QByteArray expected = mailData(alert, QDateTime::currentDateTime(), serverTakes8Bit).data;
        QCOMPARE(after(fake.data, "\r\n"), after(expected, "\r\n").chopped(3)); // past Date, up to "."
        QVERIFY(fake.data.contains("\r\nContent-Transfer-Encoding: " + encoding + "\r\n"));
        // Raw 8 bits in a header only for an address, and only with SMTPUTF8; in
        // the body only when it says so.
        QCOMPARE(isEightBit(fake.data.left(fake.data.indexOf("\r\n\r\n"))), mailFrom.endsWith(" SMTPUTF8"));
        QCOMPARE(isEightBit(after(fake.data, "\r\n\r\n")), encoding == "8bit");
        // Every LF and every CR on the wire belongs to a CR LF pair, so no bare line break reaches
        // the server.
        QCOMPARE(fake.data.count('\n'), fake.data.count("\r\n"));
        QCOMPARE(fake.data.count('\r'), fake.data.count("\r\n"));
    }

    // Rows: a sender beyond ASCII to a server offering neither 8BITMIME nor SMTPUTF8, and a
    // recipient beyond ASCII to the usual reply, which offers 8BITMIME but not SMTPUTF8.
    void refusesAnAddressBeyondAsciiWithoutSmtpUtf8_data()
    {
        QTest::addColumn<QByteArray>("ehlo");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");

        const QString beyondAscii = QStringLiteral("Server takes ASCII addresses only: ");
        QTest::newRow("the sender, to a server without 8BITMIME either")
            << QByteArray("250-fake.example\r\n250 HELP") << "jörg@example.com" << "you@example.net"
            << beyondAscii + "jörg@example.com";
        QTest::newRow("a recipient, to a server with 8BITMIME")
            << QByteArray() << "me@example.com" << "åsa@example.net" << beyondAscii + "åsa@example.net";
    }

    // The client refuses on its own after EHLO: a serverError with code 0 and its own text, then
    // QUIT, so MAIL, RCPT and DATA never reach the server.
    void refusesAnAddressBeyondAsciiWithoutSmtpUtf8()
    {
        QFETCH(QByteArray, ehlo);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        FakeSmtpServer fake;
        if (!ehlo.isEmpty())
            fake.replies.insert("EHLO", ehlo);
        SmtpClient client;
        EventLog events(client);
        sendOnLoopback(client, fake.port(), message(from, {to}, QStringLiteral("S"), QStringLiteral("73")));
        QTRY_VERIFY(events.ended());

        QCOMPARE(events.lines.mid(1), QStringList({"server 0 " + refusal, "error 102"}));
        QCOMPARE(fake.commands.size(), 2);
        QVERIFY(fake.commands.at(0).startsWith("EHLO "));
        QCOMPARE(fake.commands.at(1), "QUIT");
    }

    // Each row sets the greeting and one verb's reply, and expects the event lines and the verbs
    // the server received.
    void reportsWhatTheServerSays_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("reply"); // to that verb
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QByteArrayList>("commands"); // the verbs the server received

        const QString connected = QStringLiteral("connected fake.example ESMTP");
        QTest::newRow("recipient refused")
            << QByteArray("220 fake.example ESMTP") << QByteArray("RCPT") << QByteArray("550 5.1.1 No such user")
            << QStringList{connected, "server 550 5.1.1 No such user", "error 102"}
            << QByteArrayList{"EHLO", "MAIL", "RCPT", "QUIT"};
        // The lines of a multi-line reply are joined with one blank after each code and its hyphen
        // or blank is dropped: "553-5.7.1 Sender rejected:" and "553 not from here" give 553 and
        // "5.7.1 Sender rejected: not from here".
        QTest::newRow("sender refused in several lines")
            << QByteArray("220 fake.example ESMTP") << QByteArray("MAIL")
            << QByteArray("553-5.7.1 Sender rejected:\r\n553 not from here")
            << QStringList{connected, "server 553 5.7.1 Sender rejected: not from here", "error 102"}
            << QByteArrayList{"EHLO", "MAIL", "QUIT"};
        QTest::newRow("DATA refused")
            << QByteArray("220 fake.example ESMTP") << QByteArray("DATA") << QByteArray("554 No valid recipients")
            << QStringList{connected, "server 554 No valid recipients", "error 102"}
            << QByteArrayList{"EHLO", "MAIL", "RCPT", "DATA", "QUIT"};
        // "." stands for the reply to the end of the message data.
        QTest::newRow("message refused")
            << QByteArray("220 fake.example ESMTP") << QByteArray(".") << QByteArray("552 Too much mail")
            << QStringList{connected, "server 552 Too much mail", "error 102"}
            << QByteArrayList{"EHLO", "MAIL", "RCPT", "DATA", "QUIT"};
        // A reply without a code is reported as code 0 with its text as it came.
        QTest::newRow("unreadable reply")
            << QByteArray("220 fake.example ESMTP") << QByteArray("RCPT") << QByteArray("what?")
            << QStringList{connected, "server 0 what?", "error 102"}
            << QByteArrayList{"EHLO", "MAIL", "RCPT", "QUIT"};
        // A refusal in the greeting gives no connected event; the client still sends QUIT.
        QTest::newRow("service refused at the greeting")
            << QByteArray("554 fake.example No service") << QByteArray() << QByteArray()
            << QStringList{"server 554 fake.example No service", "error 102"} << QByteArrayList{"QUIT"};
        // A 502 to EHLO makes the client fall back to HELO, and the delivery goes on.
        QTest::newRow("a server without EHLO is greeted with HELO")
            << QByteArray("220 fake.example ESMTP") << QByteArray("EHLO") << QByteArray("502 Not implemented")
            << QStringList{connected, "sent", "error 102"}
            << QByteArrayList{"EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT"};
        // After the fake drops the connection only the socket error follows, and no QUIT is sent.
        QTest::newRow("dropped while sending")
            << QByteArray("220 fake.example ESMTP") << QByteArray("MAIL") << FakeSmtpServer::kDrop
            << QStringList{connected, "error 102"} << QByteArrayList{"EHLO", "MAIL"};
        // Dropped before the greeting: the server hears no command and the only event is the
        // error.
        QTest::newRow("dropped before the greeting")
            << FakeSmtpServer::kDrop << QByteArray() << QByteArray() << QStringList{"error 102"} << QByteArrayList{};
    }

    void reportsWhatTheServerSays()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, events);
        QFETCH(QByteArrayList, commands);
        FakeSmtpServer fake;
        fake.greeting = greeting;
        if (!verb.isEmpty())
            fake.replies.insert(verb, reply);

        SmtpClient client;
        EventLog log(client);
        sendOnLoopback(client, fake.port(), anAlert());
        QTRY_VERIFY(log.ended());

        QCOMPARE(log.lines, events);
        QByteArrayList verbs;
        // Only the verb, the first word of each command, is compared.
        for (const QByteArray &command : std::as_const(fake.commands))
            verbs << command.split(' ').first();
        QCOMPARE(verbs, commands);
        // Where the second-to-last event is a refusal, the message it carried must be the one
        // sent.
        if (events.size() >= 2 && events.at(events.size() - 2).startsWith("server"))
            QCOMPARE(log.refusedBody, anAlert().bodyPlainText); // the message concerned
    }

    // Each row sets the greeting and EHLO reply and expects the event lines and the verbs
    // received; the rows past the bound end without an error event.
    void refusesRepliesPastTheBound_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("ehlo"); // empty: the usual one
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QByteArrayList>("commands"); // the verbs the server received

        const QString connected = QStringLiteral("connected fake.example ESMTP");
        const QByteArray greeting = "220 fake.example ESMTP";
        const QByteArrayList allOfThem{"EHLO", "MAIL", "RCPT", "DATA", "QUIT"};
        // A reply of exactly kLongestReply bytes is accepted and the delivery completes.
        QTest::newRow("the longest reply") << greeting << ehloReplyOf(kLongestReply)
                                           << QStringList{connected, "sent", "error 102"} << allOfThem;
        // One byte more: ehloReplyOf puts 4063 x's, kLongestReply − 33, in the middle line; the
        // refusal reports the lines read, joined by blanks, and only QUIT follows.
        QTest::newRow("a byte more: refused, and the server heard no more")
            << greeting << ehloReplyOf(kLongestReply + 1)
            << QStringList{connected, "server 250 fake.example " + QString(kLongestReply - 33, 'x') + " HELP"}
            << QByteArrayList{"EHLO", "QUIT"};
        // A 1 MiB line is cut at the bound: "220 " and 4092 x's make 4096 bytes, and the text
        // reported holds the x's read.
        QTest::newRow("an endless line") << "220 " + QByteArray(1 << 20, 'x') << QByteArray()
                                         << QStringList{"server 220 " + QString(kLongestReply - 4, 'x')}
                                         << QByteArrayList{"QUIT"};
        // 2^19 lines of 10 bytes: 409 whole lines fill 4090 bytes, and the six bytes left,
        // "220-mo", give the closing "mo".
        QTest::newRow("a flood of reply lines") // 10 bytes a line
            << QByteArray("220-more\r\n").repeated(1 << 19) + greeting << QByteArray()
            << QStringList{"server 220 " + QStringList(kLongestReply / 10, QStringLiteral("more")).join(' ') + " mo"}
            << QByteArrayList{"QUIT"};
    }

    void refusesRepliesPastTheBound()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, ehlo);
        QFETCH(QStringList, events);
        QFETCH(QByteArrayList, commands);
        FakeSmtpServer fake;
        fake.greeting = greeting;
        if (!ehlo.isEmpty())
            fake.replies.insert("EHLO", ehlo);
        SmtpClient client;
        EventLog log(client);
        sendOnLoopback(client, fake.port(), anAlert());
        // These dialogues can end without an error event, so the test waits for the fake to see
        // the client leave, then for the log to settle.
        QTRY_VERIFY(fake.clientLeft());

        QTRY_COMPARE(log.lines, events);
        QByteArrayList verbs;
        for (const QByteArray &command : std::as_const(fake.commands))
            verbs << command.split(' ').first();
        QCOMPARE(verbs, commands);
    }

    void reportsSocketFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("code");

        // A free loopback port with nothing listening, so the connection is refused.
        QTest::newRow("refused") << "127.0.0.1" << int(platform::TcpSocket::ConnectionRefused);
        // Names under .invalid never resolve, so the lookup fails.
        QTest::newRow("unknown host") << "no-such-mail-server.invalid" << int(platform::TcpSocket::NameNotFound);
    }

    void reportsSocketFailures()
    {
        QFETCH(QString, address);
        QFETCH(int, code);
        const quint16 port = freeLoopbackPort();
        // freeLoopbackPort gives 0 when it finds no port.
        QVERIFY(port != 0);

        SmtpClient client;
        EventLog events(client);
        client.setAddress(address);
        client.setPort(port);
        client.sendMail(anAlert());
        QTRY_VERIFY(events.ended());

        // A socket failure gives exactly one event, the error with the socket's code, and
        // lastErrorCode keeps that code.
        QCOMPARE(events.lines, QStringList{"error " + QString::number(code)});
        QCOMPARE(client.lastErrorCode(), code);
    }

private:
    // A reply is refused past this many bytes, its lines and their CR LFs together.
    static constexpr qsizetype kLongestReply = 4096;

    // An EHLO reply of this many bytes, the last CR LF included, with the usual first and last lines.
    static QByteArray ehloReplyOf(qsizetype size)
    {
        const QByteArray first = "250-fake.example\r\n";
        const QByteArray last = "250 HELP";
        // The 8 subtracted covers "250-" (4), the CR LF after the x's (2) and the final CR LF (2),
        // which the size counts but the returned bytes leave out. ehloReplyOf(4096) is 18 + 4 +
        // 4062 + 2 + 8 = 4094 bytes, 4096 with the final CR LF.
        return first + "250-" + QByteArray(size - first.size() - last.size() - 8, 'x') + "\r\n" + last;
    }

    // Started in initTestCase and killed with the test object.
    Aiosmtpd m_server;
};

// A core application without GUI is enough; the test draws nothing.
QTEST_GUILESS_MAIN(SmtpTest)
#include "tst_smtp.moc"
