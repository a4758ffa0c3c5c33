#include "platform/DispatcherAddress.h"
#include "platform/SsipClient.h"
#include "platform/SsipReader.h"
#include "support/LoopbackPorts.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <csignal>
#include <functional>

using platform::DispatcherAddress;
using platform::SsipClient;
using platform::SsipReader;

namespace {

// The messages read, one a line: "code data,data text", then "broken" if the
// stream broke.
QString readAll(const QList<QByteArray> &chunks)
{
    SsipReader reader;
    QStringList read;
    bool whole = true;
    for (const QByteArray &chunk : chunks) {
        whole = reader.read(chunk);
        while (reader.hasMessage()) {
            const SsipReader::Message message = reader.takeMessage();
            read << QStringLiteral("%1 %2 %3")
                        .arg(message.code)
                        .arg(QString::fromLatin1(message.data.join(',')), QString::fromLatin1(message.text));
        }
        if (!whole)
            break;
    }
    if (!whole)
        read << QStringLiteral("broken");
    return read.join(QLatin1Char('\n'));
}

// What a daemon of the test's sends back to one command: bytes, or nothing,
// at once or a while later; then, in a read of their own 100 ms on, any bytes
// that follow; and whether it closes the connection 50 ms after the last.
struct Answer
{
    Answer(const char *bytes = "")
        : bytes(bytes)
    {
    }
    Answer(QByteArray bytes)
        : bytes(std::move(bytes))
    {
    }

    QByteArray bytes;
    int afterMs = 0;
    QByteArray followUp;
    bool hangUp = false;
};

Answer later(QByteArray bytes, int afterMs)
{
    Answer answer(std::move(bytes));
    answer.afterMs = afterMs;
    return answer;
}

Answer followedBy(QByteArray bytes, QByteArray followUp)
{
    Answer answer(std::move(bytes));
    answer.followUp = std::move(followUp);
    return answer;
}

Answer thenHangingUp(QByteArray bytes)
{
    Answer answer(std::move(bytes));
    answer.hangUp = true;
    return answer;
}

// How a daemon of the test's answers each command. A message's text comes as
// one "DATA <lines>" command.
using Answers = std::function<Answer(const QByteArray &command)>;

// Answers as speech-dispatcher does, for a client's first message: numbered
// 1, begun and ended at once.
QByteArray asADaemonDoes(const QByteArray &command)
{
    if (command.startsWith("SET SELF CLIENT_NAME"))
        return "208 OK CLIENT NAME SET\r\n";
    if (command == "SET SELF PRIORITY MESSAGE")
        return "202 OK PRIORITY SET\r\n";
    if (command.startsWith("SET SELF NOTIFICATION"))
        return "220 OK NOTIFICATION SET\r\n";
    if (command == "SPEAK")
        return "230 OK RECEIVING DATA\r\n";
    if (command.startsWith("DATA"))
        return "225-1\r\n225 OK MESSAGE QUEUED\r\n701-1\r\n701-7\r\n701 BEGIN\r\n702-1\r\n702-7\r\n702 END\r\n";
    if (command == "CANCEL SELF")
        return "213 OK CANCELED\r\n";
    return {};
}

// Asks asADaemonDoes, but answers `command` (the first command that starts
// with it) with `instead`.
Answers butAnswering(const QByteArray &command, const Answer &instead)
{
    return [command, instead, done = false](const QByteArray &received) mutable {
        if (!done && received.startsWith(command)) {
            done = true;
            return instead;
        }
        return Answer(asADaemonDoes(received));
    };
}

// A daemon of the test's own at a loopback address, Unix or TCP, that reads
// the client's lines and sends what its answers say.
class ScriptedDaemon : public QObject
{
public:
    explicit ScriptedDaemon(Answers answers)
        : m_answers(std::move(answers))
    {
        connect(&m_local, &QLocalServer::newConnection, this, [this] { take(m_local.nextPendingConnection()); });
        connect(&m_network, &QTcpServer::newConnection, this, [this] { take(m_network.nextPendingConnection()); });
    }

    std::optional<DispatcherAddress> listen(bool overTcp)
    {
        if (overTcp) {
            if (!listenOnLoopback(m_network))
                return std::nullopt;
            return DispatcherAddress::fromText(QStringLiteral("inet_socket:127.0.0.1:%1").arg(m_network.serverPort()));
        }
        const QString path = m_folder.filePath(QStringLiteral("speechd.sock"));
        if (!m_local.listen(path))
            return std::nullopt;
        return DispatcherAddress::fromText(QStringLiteral("unix_socket:") + path);
    }

    // Every line the client sent, the text of its messages included.
    QByteArrayList received;
    QPointer<QIODevice> connection; // the daemon's end

private:
    void take(QIODevice *socket)
    {
        connection = socket;
        connect(socket, &QIODevice::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().chopped(2);
                received << line;
                if (m_text) {
                    if (line != ".") {
                        m_text->append(line);
                        continue;
                    }
                    const QByteArray text = "DATA " + m_text->join('|');
                    m_text.reset();
                    answer(socket, text);
                    continue;
                }
                if (line == "SPEAK")
                    m_text = QByteArrayList();
                answer(socket, line);
            }
        });
    }

    void answer(QIODevice *socket, const QByteArray &command)
    {
        if (m_hungUp)
            return;
        const Answer answer = m_answers(command);
        m_hungUp = answer.hangUp;
        const auto send = [socket, answer] {
            socket->write(answer.bytes);
            const int followUpMs = answer.followUp.isEmpty() ? 0 : 100;
            if (followUpMs > 0)
                QTimer::singleShot(followUpMs, socket, [socket, answer] { socket->write(answer.followUp); });
            if (answer.hangUp)
                QTimer::singleShot(followUpMs + 50, socket, [socket] { socket->close(); });
        };
        if (answer.afterMs > 0)
            QTimer::singleShot(answer.afterMs, socket, send);
        else
            send();
    }

    QTemporaryDir m_folder;
    QLocalServer m_local;
    QTcpServer m_network;
    Answers m_answers;
    std::optional<QByteArrayList> m_text; // lines of a message being received
    bool m_hungUp = false;
};

// What the client reported, one word a report: "ready", "queued 1",
// "began 1", "ended 1", "closed".
class ClientLog : public QStringList
{
public:
    explicit ClientLog(SsipClient &client)
    {
        QObject::connect(&client, &SsipClient::ready, [this] { append(QStringLiteral("ready")); });
        QObject::connect(&client, &SsipClient::queued, [this](int id) { append(QStringLiteral("queued %1").arg(id)); });
        QObject::connect(&client, &SsipClient::began, [this](int id) { append(QStringLiteral("began %1").arg(id)); });
        QObject::connect(&client, &SsipClient::ended, [this](int id) { append(QStringLiteral("ended %1").arg(id)); });
        QObject::connect(&client, &SsipClient::closed, [this] { append(QStringLiteral("closed")); });
    }
};

// Sets an environment variable, or unsets it for an empty value, while it lives.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        set(value, !value.isEmpty());
    }
    ~ScopedVariable() { set(m_previous, m_wasSet); }

private:
    void set(const QByteArray &value, bool isSet) const
    {
        if (isSet)
            qputenv(m_name, value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

// Qt's sockets turn SIGPIPE off at their first write in the process, and only
// then: that first write happens here, so that what a test sets afterwards
// holds.
void letQtTurnSigpipeOff()
{
    QLocalServer server;
    QTemporaryDir folder;
    QVERIFY(server.listen(folder.filePath(QStringLiteral("first-write"))));
    QLocalSocket socket;
    socket.connectToServer(server.fullServerName());
    QVERIFY(socket.waitForConnected());
    socket.write("x");
    QVERIFY(socket.waitForBytesWritten());
}

const QByteArray kEndlessLine = "701-" + QByteArray(1 << 20, '1');
const QByteArray kEndlessEvents = QByteArray("702-1\r\n702-7\r\n702 END\r\n").repeated(1 << 15);

}

class SsipTest : public QObject
{
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QString>("read");

        QTest::newRow("a reply") << QList<QByteArray>{"208 OK CLIENT NAME SET\r\n"} << "208  OK CLIENT NAME SET";
        QTest::newRow("a multi-line reply and an event joined in one read")
            << QList<QByteArray>{"225-12\r\n225 OK MESSAGE QUEUED\r\n701-12\r\n701-3\r\n701 BEGIN\r\n"}
            << "225 12 OK MESSAGE QUEUED\n701 12,3 BEGIN";
        QTest::newRow("lines ended with a bare line feed")
            << QList<QByteArray>{"213 OK CANCELED\n"} << "213  OK CANCELED";
        QTest::newRow("nothing until a line ends") << QList<QByteArray>{"208 OK"} << "";
        QTest::newRow("a line with another code in a message")
            << QList<QByteArray>{"225-12\r\n226 OK\r\n"} << "broken";
        QTest::newRow("garbage") << QList<QByteArray>{"abc def\r\n"} << "broken";
        QTest::newRow("no separator after the code") << QList<QByteArray>{"208OK\r\n"} << "broken";
        QTest::newRow("a code that starts with 0") << QList<QByteArray>{"099 OK\r\n"} << "broken";
        QTest::newRow("a code too short") << QList<QByteArray>{"20 OK\r\n"} << "broken";
        QTest::newRow("an empty line") << QList<QByteArray>{"\r\n"} << "broken";
        QTest::newRow("unknown codes read as they come, for the client to judge")
            << QList<QByteArray>{"999 WHAT\r\n"} << "999  WHAT";
        QTest::newRow("a line at the bound")
            << QList<QByteArray>{"208 " + QByteArray(SsipReader::kLongestLine - 5, 'x') + "\r\n"}
            << "208  " + QString(SsipReader::kLongestLine - 5, QLatin1Char('x'));
        QTest::newRow("a line beyond the bound, even unended")
            << QList<QByteArray>{"208 " + QByteArray(SsipReader::kLongestLine, 'x')} << "broken";
        QTest::newRow("an endless line, read after read")
            << QList<QByteArray>(1000, QByteArray(512, '7')) << "broken";
        QTest::newRow("a message of more lines than the bound")
            << QList<QByteArray>{QByteArray("701-1\r\n").repeated(SsipReader::kMostLines) + "701 BEGIN\r\n"}
            << "broken";
        QTest::newRow("nothing read after the stream broke")
            << QList<QByteArray>{"abc\r\n", "208 OK\r\n"} << "broken";
    }

    void reading()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QString, read);
        QCOMPARE(readAll(chunks), read);
    }

    // Read whole or split at any byte, the same messages come.
    void splitAtEveryByte()
    {
        const QByteArray stream = "225-12\r\n225 OK MESSAGE QUEUED\r\n701-12\r\n701-3\r\n701 BEGIN\r\n213 OK\r\n";
        const QString whole = readAll({stream});
        QCOMPARE(whole, QStringLiteral("225 12 OK MESSAGE QUEUED\n701 12,3 BEGIN\n213  OK"));
        for (int at = 1; at < stream.size(); ++at)
            QCOMPARE(readAll({stream.left(at), stream.mid(at)}), whole);
        QList<QByteArray> bytes;
        for (const char byte : stream)
            bytes << QByteArray(1, byte);
        QCOMPARE(readAll(bytes), whole);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("socketPath");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port"); // -1: cannot be read

        QTest::newRow("a Unix socket") << "unix_socket:/run/a:b.sock" << "/run/a:b.sock" << "" << 0;
        QTest::newRow("a host and port") << "inet_socket:127.0.0.1:6561" << "" << "127.0.0.1" << 6561;
        QTest::newRow("a host with the default port") << "inet_socket:localhost" << "" << "localhost" << 6560;
        QTest::newRow("a port that is no number") << "inet_socket:127.0.0.1:65x" << "" << "" << -1;
        QTest::newRow("a port out of range") << "inet_socket:127.0.0.1:65536" << "" << "" << -1;
        QTest::newRow("no host") << "inet_socket:" << "" << "" << -1;
        QTest::newRow("another method") << "pipe:/tmp/x" << "" << "" << -1;
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, socketPath);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<DispatcherAddress> address = DispatcherAddress::fromText(text);
        QCOMPARE(address.has_value(), port >= 0);
        if (!address)
            return;
        QCOMPARE(address->socketPath, socketPath);
        QCOMPARE(address->host, host);
        QCOMPARE(int(address->port), port);
    }

    void theDesktopsFolderByDefault_data()
    {
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("socketPath");

        QTest::newRow("the runtime folder") << QByteArray("/run/user/1000")
                                            << "/run/user/1000/speech-dispatcher/speechd.sock";
        QTest::newRow("the cache folder where the desktop has no runtime folder")
            << QByteArray() << "/home/op/.cache/speech-dispatcher/speechd.sock";
    }

    void theDesktopsFolderByDefault()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(QString, socketPath);
        const ScopedVariable noAddress("SPEECHD_ADDRESS", {});
        const ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", runtime);
        const ScopedVariable cacheFolder("XDG_CACHE_HOME", "/home/op/.cache");
        const std::optional<DispatcherAddress> found = DispatcherAddress::fromEnvironment();
        QVERIFY(found);
        QCOMPARE(found->socketPath, socketPath);
    }

    // USER goes into the client's name, which must stay one line that the
    // daemon takes: it refuses a name with a blank or a colon in its parts.
    void theClientNameKeepsLettersDigitsAndDashesOfTheUser_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("userPart");

        QTest::newRow("a plain name") << QByteArray("op_1-a") << QByteArray("op_1-a");
        QTest::newRow("a blank") << QByteArray("op one") << QByteArray("opone");
        QTest::newRow("a colon") << QByteArray("op:one") << QByteArray("opone");
        QTest::newRow("a line end and a command") << QByteArray("op\r\nQUIT") << QByteArray("opQUIT");
        QTest::newRow("nothing left") << QByteArray(": \r\n") << QByteArray("user");
    }

    void theClientNameKeepsLettersDigitsAndDashesOfTheUser()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, userPart);
        const ScopedVariable userName("USER", user);
        ScriptedDaemon daemon(asADaemonDoes);
        const std::optional<DispatcherAddress> address = daemon.listen(false);
        QVERIFY(address);
        SsipClient client;
        QSignalSpy ready(&client, &SsipClient::ready);
        client.open(*address);
        QVERIFY(ready.wait());
        QCOMPARE(daemon.received.mid(0, 2), (QByteArrayList{"SET SELF CLIENT_NAME " + userPart + ":brevorn:spots",
                                                             "SET SELF PRIORITY MESSAGE"}));
    }

    // What the client reports of a text it speaks, whatever the daemon answers.
    void speaking_data()
    {
        QTest::addColumn<bool>("overTcp");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("log");

        const QStringList spoken{"ready", "queued 1", "began 1", "ended 1"};
        for (const bool overTcp : {false, true}) {
            const char *over = overTcp ? " over TCP" : "";
            QTest::addRow("a daemon speaks the text%s", over) << overTcp << Answers(asADaemonDoes) << spoken;
            QTest::addRow("a daemon that closes as it takes the client's name%s", over)
                << overTcp << butAnswering("SET SELF CLIENT_NAME", thenHangingUp("208 OK CLIENT NAME SET\r\n"))
                << QStringList{"closed"};
            QTest::addRow("garbage%s", over) << overTcp << Answers([](const QByteArray &) { return Answer("abc def\r\n"); })
                                             << QStringList{"closed"};
            QTest::addRow("a silent peer%s", over) << overTcp << Answers([](const QByteArray &) { return Answer(); })
                                                   << QStringList{"closed"};
        }
        QTest::newRow("a peer that answers the client name, then falls silent")
            << false << Answers([](const QByteArray &command) {
                   return command.startsWith("SET SELF CLIENT_NAME") ? Answer("208 OK CLIENT NAME SET\r\n") : Answer();
               })
            << QStringList{"closed"};
        // Each reply within a quarter of the deadline: the whole handshake outlasts it.
        QTest::newRow("a peer that answers the handshake slowly")
            << false << Answers([](const QByteArray &command) {
                   return later(asADaemonDoes(command), SsipClient::kHandshakeMs / 4);
               })
            << QStringList{"closed"};
        QTest::newRow("events before the reply that numbers their message")
            << false
            << butAnswering("DATA", "701-1\r\n701-7\r\n701 BEGIN\r\n702-1\r\n702-7\r\n702 END\r\n"
                                    "225-1\r\n225 OK MESSAGE QUEUED\r\n")
            << spoken;
        QTest::newRow("ended by a cancel") << false
                                           << butAnswering("DATA", "225-1\r\n225 OK MESSAGE QUEUED\r\n703-1\r\n"
                                                                   "703-7\r\n703 CANCELED\r\n")
                                           << QStringList{"ready", "queued 1", "ended 1"};
        QTest::newRow("a reply with a code not asked for")
            << false << butAnswering("SPEAK", "401 ERR\r\n") << QStringList{"ready", "closed"};
        QTest::newRow("a reply that numbers no message")
            << false << butAnswering("DATA", "225-x\r\n225 OK MESSAGE QUEUED\r\n") << QStringList{"ready", "closed"};
        QTest::newRow("no reply to the text") << false << butAnswering("DATA", "") << QStringList{"ready", "closed"};
        QTest::newRow("an event for no message of ours")
            << false << butAnswering("SPEAK", "702-9\r\n702-7\r\n702 END\r\n230 OK RECEIVING DATA\r\n")
            << QStringList{"ready", "closed"};
        QTest::newRow("an event told twice")
            << false
            << butAnswering("DATA", "225-1\r\n225 OK MESSAGE QUEUED\r\n701-1\r\n701-7\r\n701 BEGIN\r\n"
                                    "701-1\r\n701-7\r\n701 BEGIN\r\n")
            << QStringList{"ready", "queued 1", "began 1", "closed"};
        QTest::newRow("an event not asked for")
            << false
            << butAnswering("DATA", "225-1\r\n225 OK MESSAGE QUEUED\r\n704-1\r\n704-7\r\n704 PAUSED\r\n")
            << QStringList{"ready", "queued 1", "closed"};
        QTest::newRow("an endless line") << false << butAnswering("DATA", kEndlessLine)
                                         << QStringList{"ready", "closed"};
        QTest::newRow("endless events that look right")
            << false << butAnswering("DATA", "225-1\r\n225 OK MESSAGE QUEUED\r\n" + kEndlessEvents)
            << QStringList{"ready", "queued 1", "ended 1", "closed"};
    }

    void speaking()
    {
        QFETCH(bool, overTcp);
        QFETCH(Answers, answers);
        QFETCH(QStringList, log);

        ScriptedDaemon daemon(answers);
        const std::optional<DispatcherAddress> address = daemon.listen(overTcp);
        QVERIFY(address);
        SsipClient client;
        ClientLog reports(client);
        client.open(*address);
        connect(&client, &SsipClient::ready, &client, [&client] { client.speak(QStringLiteral("K1ABC")); });

        // Every deadline has passed: the client has closed, or it holds on for good.
        QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("closed")) || reports.endsWith(QStringLiteral("ended 1")),
                                 SsipClient::kReplyMs + 5000);
        QTest::qWait(SsipClient::kReplyMs / 10);
        QCOMPARE(reports, log);
        QCOMPARE(client.isClosed(), log.endsWith(QStringLiteral("closed")));
    }

    // The client holds on only as long as its deadlines allow, whatever the
    // machine's speed: a silent daemon is left once they have passed.
    void deadlines()
    {
        ScriptedDaemon silent([](const QByteArray &) { return Answer(); });
        const std::optional<DispatcherAddress> address = silent.listen(false);
        QVERIFY(address);
        SsipClient client;
        QSignalSpy closed(&client, &SsipClient::closed);
        QElapsedTimer clock;
        clock.start();
        client.open(*address);
        QVERIFY(closed.wait(SsipClient::kHandshakeMs + 10000));
        QVERIFY(clock.elapsed() >= SsipClient::kHandshakeMs);

        ScriptedDaemon mute(butAnswering("CANCEL SELF", ""));
        const std::optional<DispatcherAddress> muteAddress = mute.listen(false);
        QVERIFY(muteAddress);
        SsipClient cancelling;
        QSignalSpy ready(&cancelling, &SsipClient::ready);
        QSignalSpy cancellingClosed(&cancelling, &SsipClient::closed);
        cancelling.open(*muteAddress);
        QVERIFY(ready.wait());
        cancelling.cancel();
        clock.restart();
        QVERIFY(!cancelling.isIdle());
        QVERIFY(cancellingClosed.wait(SsipClient::kReplyMs + 10000));
        QVERIFY(clock.elapsed() >= SsipClient::kReplyMs);
    }

    // A peer left while it may still listen, a daemon that was only slow, is
    // told to cancel a text of ours that it may yet speak, since another voice
    // says it, and told goodbye. A text still to be sent needs no cancel, and
    // one cancelled before the daemon has numbered it is never sent.
    void leavingCancelsATextThePeerMayYetSpeak_data()
    {
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QByteArray>("cancelOn"); // the command on whose receipt the text is cancelled
        QTest::addColumn<QByteArrayList>("lastReceived");

        const QByteArrayList cancelled{".", "CANCEL SELF", "QUIT"};
        QTest::newRow("the reply that numbers the text comes late")
            << butAnswering("DATA", later("225-1\r\n225 OK MESSAGE QUEUED\r\n", SsipClient::kReplyMs + 1000))
            << QByteArray() << cancelled;
        QTest::newRow("a reply not asked for, once the text has gone")
            << butAnswering("DATA", "401 ERR\r\n") << QByteArray() << cancelled;
        QTest::newRow("garbage once the text has been numbered")
            << butAnswering("DATA", followedBy("225-1\r\n225 OK MESSAGE QUEUED\r\n", "abc def\r\n")) << QByteArray()
            << cancelled;
        QTest::newRow("no reply to the text's command")
            << butAnswering("SPEAK", "") << QByteArray() << QByteArrayList{"SPEAK", "QUIT"};
        QTest::newRow("a reply not asked for, once the text has been spoken")
            << butAnswering("DATA", "225-1\r\n225 OK MESSAGE QUEUED\r\n701-1\r\n701-7\r\n701 BEGIN\r\n"
                                    "702-1\r\n702-7\r\n702 END\r\n213 OK CANCELED\r\n")
            << QByteArray() << QByteArrayList{".", "QUIT"};
        // The daemon would read the text, or a cancel too late to stop it
        // beginning: it is left instead, and drops what it has of the text.
        QTest::newRow("cancelled while the text's command waits for its reply")
            << Answers(asADaemonDoes) << QByteArray("SPEAK") << QByteArrayList{"SPEAK", "QUIT"};
        QTest::newRow("cancelled while the text waits for its number")
            << Answers(asADaemonDoes) << QByteArray("DATA") << cancelled;
    }

    void leavingCancelsATextThePeerMayYetSpeak()
    {
        QFETCH(Answers, answers);
        QFETCH(QByteArray, cancelOn);
        QFETCH(QByteArrayList, lastReceived);
        SsipClient client;
        ScriptedDaemon daemon([&client, answers, cancelOn](const QByteArray &command) {
            if (!cancelOn.isEmpty() && command.startsWith(cancelOn))
                client.cancel();
            return answers(command);
        });
        const std::optional<DispatcherAddress> address = daemon.listen(false);
        QVERIFY(address);
        QSignalSpy closed(&client, &SsipClient::closed);
        connect(&client, &SsipClient::ready, &client, [&client] { client.speak(QStringLiteral("K1ABC")); });
        client.open(*address);
        QVERIFY(closed.wait(SsipClient::kReplyMs + 10000));
        QTRY_VERIFY(!daemon.received.isEmpty() && daemon.received.last() == "QUIT");
        QCOMPARE(daemon.received.mid(daemon.received.size() - lastReceived.size()), lastReceived);
    }

    // A line of the text that begins with a dot goes with another before it,
    // so that it never ends the message; the daemon reads it back as written.
    void aLeadingDotIsEscaped()
    {
        ScriptedDaemon daemon(asADaemonDoes);
        const std::optional<DispatcherAddress> address = daemon.listen(false);
        QVERIFY(address);
        SsipClient client;
        QSignalSpy ended(&client, &SsipClient::ended);
        connect(&client, &SsipClient::ready, &client, [&client] { client.speak(QStringLiteral(".\n.K1ABC\r\nde.")); });
        client.open(*address);
        QVERIFY(ended.wait());
        const qsizetype speak = daemon.received.indexOf("SPEAK");
        QCOMPARE(daemon.received.mid(speak), (QByteArrayList{"SPEAK", "..", "..K1ABC", "de.", "."}));
    }

    // Going says goodbye and waits for nothing. A daemon gone before the
    // client has seen it costs the process nothing when the goodbye is
    // written to it: no SIGPIPE ends the program, even where something turned
    // it on after Qt's sockets had turned it off.
    void goingSaysGoodbye_data()
    {
        QTest::addColumn<bool>("daemonGone");
        QTest::newRow("to the daemon") << false;
        QTest::newRow("to a daemon gone unseen") << true;
    }

    void goingSaysGoodbye()
    {
        QFETCH(bool, daemonGone);
        letQtTurnSigpipeOff();
        const auto restore = qScopeGuard([previous = std::signal(SIGPIPE, SIG_DFL)] { std::signal(SIGPIPE, previous); });
        ScriptedDaemon daemon(asADaemonDoes);
        const std::optional<DispatcherAddress> address = daemon.listen(false);
        QVERIFY(address);
        auto client = std::make_unique<SsipClient>();
        QSignalSpy ready(client.get(), &SsipClient::ready);
        client->open(*address);
        QVERIFY(ready.wait());

        // Closed before the client's event loop runs again.
        if (daemonGone)
            delete daemon.connection.data();
        client.reset();
        if (!daemonGone)
            QTRY_COMPARE(daemon.received.last(), QByteArray("QUIT"));
    }
};

QTEST_MAIN(SsipTest)
#include "tst_ssip.moc"
