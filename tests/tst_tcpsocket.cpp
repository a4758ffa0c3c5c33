/*
 * Exercises platform::TcpSocket against a QTcpServer on loopback, which init builds anew before
 * every test. connectToServer drives setAddress, setPort and connect, waits for the connected
 * signal and returns the server's end. The tests write to that end or close it to provoke
 * dataAvailable, error and sendComplete. They check that errors arrive as signals on a later
 * event-loop turn, never inside the caller's connect or write, and that close discards such
 * pending signals. A read cap must leave unread bytes queued with the sender.
 */
#include "platform/TcpSocket.h"
#include "support/LoopbackPorts.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using platform::TcpSocket;

class TestTcpSocket : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void connectsReceivesAndSends();
    void peerClosingAfterItsLastWordsReports102();
    void failedConnectionsReportTheirCodes_data();
    void failedConnectionsReportTheirCodes();
    void writeWithoutConnectionReports106Later();
    void closeDropsUndeliveredEvents();
    void readCapHoldsDataInTheSocket();

private:
    // Connects `socket` to the test server and returns the server's end.
    QTcpSocket *connectToServer(TcpSocket &socket);

    // A fresh server per test, so the refused row can close it without leaving later tests with no
    // listener.
    std::unique_ptr<QTcpServer> m_server;
};

void TestTcpSocket::init()
{
    m_server = std::make_unique<QTcpServer>();
    QVERIFY(listenOnLoopback(*m_server));
}

QTcpSocket *TestTcpSocket::connectToServer(TcpSocket &socket)
{
    QSignalSpy connected(&socket, &TcpSocket::connected);
    socket.setAddress("127.0.0.1");
    socket.setPort(m_server->serverPort());
    socket.connect();
    // Either wait timing out yields nullptr, which callers turn into a failure with QVERIFY(peer)
    // rather than a crash.
    if (!connected.wait())
        return nullptr;
    // The client can see its connection before the server has queued it, so this waits up to 5000
    // ms, but only when nothing is pending yet.
    if (!m_server->hasPendingConnections() && !m_server->waitForNewConnection(5000))
        return nullptr;
    return m_server->nextPendingConnection();
}

void TestTcpSocket::connectsReceivesAndSends()
{
    TcpSocket socket;
    QSignalSpy errors(&socket, &TcpSocket::error);
    QTcpSocket *peer = connectToServer(socket);
    QVERIFY(peer);
    QVERIFY(socket.isConnected());

    QSignalSpy dataAvailable(&socket, &TcpSocket::dataAvailable);
    peer->write("login: ");
    QVERIFY(dataAvailable.wait());
    QCOMPARE(socket.readAll(), QByteArray("login: "));

    QSignalSpy sent(&socket, &TcpSocket::sendComplete);
    // É takes two bytes in UTF-8, so these five characters go out as seven bytes, the count the
    // peer waits for below.
    QVERIFY(socket.write(QString::fromUtf8("SP3É\r\n")));
    QVERIFY(sent.wait());
    // The test expects the single argument of sendComplete to be false after this successful send.
    QCOMPARE(sent.first().first().toBool(), false);
    // The bytes can reach the peer after sendComplete has fired, so the count is polled rather
    // than read once.
    QTRY_COMPARE(peer->bytesAvailable(), 7);
    QCOMPARE(peer->readAll(), QByteArray("SP3\xc3\x89\r\n"));
    QCOMPARE(errors.count(), 0);
}

void TestTcpSocket::peerClosingAfterItsLastWordsReports102()
{
    TcpSocket socket;
    QTcpSocket *peer = connectToServer(socket);
    QVERIFY(peer);
    QStringList events;
    // Both signals are logged into one list, so their order is kept and the data can be required
    // to come before the error.
    QObject::connect(&socket, &TcpSocket::dataAvailable, [&] { events << "data " + socket.readAll(); });
    QObject::connect(&socket, &TcpSocket::error,
                     [&] { events << "error " + QString::number(socket.lastErrorCode()); });

    peer->write("73 de GB7ABC\r\n");
    // The last data and the close arrive almost together, yet the socket must deliver the data
    // before it reports the error.
    peer->disconnectFromHost();

    QTRY_VERIFY(events.contains("error 102"));
    QCOMPARE(events.first(), "data 73 de GB7ABC\r\n");
    QVERIFY(!socket.isConnected());
}

void TestTcpSocket::failedConnectionsReportTheirCodes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port"); // -1: a local port nobody listens on
    QTest::addColumn<int>("code");

    QTest::newRow("unknown host name") << "no-such-node.invalid" << 23 << int(TcpSocket::NameNotFound);
    QTest::newRow("empty address") << "" << 23 << int(TcpSocket::NameNotFound);
    QTest::newRow("refused") << "127.0.0.1" << -1 << int(TcpSocket::ConnectionRefused);
    // 70000 is above 65535, the largest TCP port number.
    QTest::newRow("port out of range") << "127.0.0.1" << 70000 << int(TcpSocket::InvalidPort);
}

void TestTcpSocket::failedConnectionsReportTheirCodes()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(int, code);
    // A row with -1 takes the server's own port and then closes the listener, so nothing accepts
    // there and the connect is refused.
    if (port == -1) {
        port = m_server->serverPort();
        m_server->close();
    }

    TcpSocket socket;
    QSignalSpy errors(&socket, &TcpSocket::error);
    socket.setAddress(address);
    socket.setPort(port);
    socket.connect();
    // No error may be emitted from within connect itself, not even for an empty address; it must
    // come on a later turn.
    QCOMPARE(errors.count(), 0);
    QVERIFY(errors.wait());
    QCOMPARE(socket.lastErrorCode(), code);
    QVERIFY(!socket.isConnected());
}

void TestTcpSocket::writeWithoutConnectionReports106Later()
{
    TcpSocket socket;
    QSignalSpy errors(&socket, &TcpSocket::error);
    QSignalSpy sent(&socket, &TcpSocket::sendComplete);

    QVERIFY(!socket.write("BYE\r\n"));
    QCOMPARE(errors.count(), 0); // not from inside the writer's call
    // lastErrorCode still reads NoError right after the failing write, and reads InvalidState only
    // once the error signal has arrived.
    QCOMPARE(socket.lastErrorCode(), int(TcpSocket::NoError));

    QVERIFY(errors.wait());
    QCOMPARE(socket.lastErrorCode(), int(TcpSocket::InvalidState));
    QCOMPARE(sent.count(), 0);
}

void TestTcpSocket::closeDropsUndeliveredEvents()
{
    TcpSocket socket;
    QSignalSpy errors(&socket, &TcpSocket::error);
    socket.write("BYE\r\n");
    // Closing before the event loop runs must discard the error the write queued; processEvents
    // gives that error its chance to fire.
    socket.close();
    QCoreApplication::processEvents();
    QCOMPARE(errors.count(), 0);

    socket.write("BYE\r\n"); // a closed socket still reports what happens after
    QVERIFY(errors.wait());
}

void TestTcpSocket::readCapHoldsDataInTheSocket()
{
    constexpr qint64 cap = 64;
    // 32 << 20 is 32 MiB.
    const QByteArray text(32 << 20, 'x'); // far beyond what the kernel's buffers hold
    TcpSocket socket;
    QTcpSocket *peer = connectToServer(socket);
    QVERIFY(peer);
    socket.setReadCap(cap);
    QSignalSpy dataAvailable(&socket, &TcpSocket::dataAvailable);

    peer->write(text);
    QVERIFY(dataAvailable.wait());
    // Turning the loop lets further reads happen, yet with the cap in place at most 64 bytes may
    // be buffered.
    for (int round = 0; round < 100; ++round) // let more arrive, if the cap let it
        QCoreApplication::processEvents();
    QByteArray received = socket.readAll();
    QVERIFY(!received.isEmpty());
    QVERIFY(received.size() <= cap);
    QVERIFY(peer->bytesToWrite() > 0); // the rest waits with the sender

    // A cap of 0 lifts the limit, since the whole 32 MiB is expected to arrive afterwards.
    socket.setReadCap(0);
    QObject::connect(&socket, &TcpSocket::dataAvailable, [&] { received += socket.readAll(); });
    QTRY_COMPARE(received.size(), text.size());
    QCOMPARE(received, text);
}

QTEST_GUILESS_MAIN(TestTcpSocket)
#include "tst_tcpsocket.moc"
