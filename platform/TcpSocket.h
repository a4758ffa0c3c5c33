#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>

namespace platform {

// A TCP client socket whose events (connected, data available, error, send
// complete) are always delivered from the event loop, never from inside one of
// its own calls, so that each handler runs to its end before the next starts.
class TcpSocket : public QObject
{
    Q_OBJECT
public:
    // What lastErrorCode() reports in the error event.
    enum ErrorCode : int {
        NoError = 0,
        NetworkProblem = 100,    // the network failed, or the system would not give us a socket
        ConnectionDropped = 102, // the peer closed the connection
        NameNotFound = 103,      // the host name did not resolve
        InvalidState = 106,      // an operation the socket's state does not allow, such as
                                 // writing without a connection
        InvalidPort = 107,       // a port outside 0..65535
        // Every other QAbstractSocket::SocketError e reports 200 + e: a refused
        // connection 200, a socket time-out 205, an address in use 208, an
        // unsupported operation 210. An error Qt cannot name reports 199.
        OtherErrorBase = 200,
        ConnectionRefused = OtherErrorBase + QAbstractSocket::ConnectionRefusedError,
    };

    explicit TcpSocket(QObject *parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    int port() const { return m_port; }
    void setPort(int port) { m_port = port; }

    // Starts connecting to address() on port(); the outcome comes as the connected
    // or the error event. An earlier connection or attempt is dropped first, and
    // with it any of its events not yet delivered.
    void connect();
    // Sends what was written and closes, or abandons a connection still being
    // made; events not yet delivered are dropped.
    void close();
    bool isConnected() const;

    // Sends the text as UTF-8; send complete follows once everything written has
    // gone out. Without a connection nothing is sent, the error event follows
    // with InvalidState, and the result is false.
    bool write(const QString &text);
    // The same for bytes that go as they are.
    bool writeBytes(const QByteArray &bytes);

    // Every byte received and not yet read.
    QByteArray readAll() { return m_socket.readAll(); }

    // Holds at most `bytes` unread bytes in memory (0: no limit); the rest waits
    // with the peer through TCP flow control until they are read or the cap is lifted.
    void setReadCap(qint64 bytes) { m_socket.setReadBufferSize(bytes); }

    int lastErrorCode() const { return m_lastErrorCode; }

signals:
    void connected();
    void dataAvailable();
    void error(); // read lastErrorCode()
    void sendComplete(bool cancelledByUser);

private:
    static int codeFor(QAbstractSocket::SocketError error);
    void post(std::function<void()> event);
    void postError(int code);
    void dropPendingEvents() { ++m_generation; }

    QTcpSocket m_socket;
    QString m_address;
    int m_port = 0;
    int m_lastErrorCode = NoError;
    quint64 m_generation = 0;
};

}
