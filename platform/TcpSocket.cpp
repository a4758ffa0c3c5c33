/*
 * Wraps a QTcpSocket held by value and relays each of its signals through post, which queues the
 * emission on the event loop and tags it with the current generation. connect and close raise the
 * generation, so events still queued for an earlier connection are dropped when they come due.
 * Socket errors are mapped to the class's codes, and a code is stored only when its queued event
 * runs, just before error() is emitted.
 */
#include "platform/TcpSocket.h"

#include <QMetaObject>

namespace platform {

TcpSocket::TcpSocket(QObject *parent)
    : QObject(parent)
{
    QObject::connect(&m_socket, &QTcpSocket::connected, this, [this] {
        post([this] { emit connected(); });
    });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        post([this] { emit dataAvailable(); });
    });
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, this,
                     [this](QAbstractSocket::SocketError error) { postError(codeFor(error)); });
    QObject::connect(&m_socket, &QTcpSocket::bytesWritten, this, [this] {
        // bytesWritten may arrive once for each chunk; completion is posted only when the write
        // buffer is empty. cancelledByUser is always false here.
        if (m_socket.bytesToWrite() == 0)
            post([this] { emit sendComplete(false); });
    });
}

void TcpSocket::connect()
{
    m_socket.abort();
    // The generation is raised after the abort, so any event posted during the abort carries the
    // old generation and is dropped.
    dropPendingEvents();
    if (m_port < 0 || m_port > 65535) {
        // Posted after the drop, so this error carries the new generation and is delivered.
        postError(InvalidPort);
        return;
    }
    m_socket.connectToHost(m_address, quint16(m_port));
}

void TcpSocket::close()
{
    // Qt's close waits for a connection still being made and then reports it
    // connected: abandon the attempt instead.
    const QAbstractSocket::SocketState state = m_socket.state();
    if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState)
        m_socket.abort();
    else
        m_socket.close();
    dropPendingEvents();
}

bool TcpSocket::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool TcpSocket::write(const QString &text)
{
    return writeBytes(text.toUtf8());
}

bool TcpSocket::writeBytes(const QByteArray &bytes)
{
    if (!isConnected()) {
        postError(InvalidState);
        return false;
    }
    if (bytes.isEmpty())
        post([this] { emit sendComplete(false); }); // nothing to send, so no bytesWritten
    else
        m_socket.write(bytes);
    return true;
}

int TcpSocket::codeFor(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        return ConnectionDropped;
    case QAbstractSocket::HostNotFoundError:
        return NameNotFound;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::SocketResourceError:
        return NetworkProblem;
    case QAbstractSocket::OperationError:
        return InvalidState;
    default:
        // Socket errors not listed above are offset from OtherErrorBase, so each keeps a distinct
        // code.
        return OtherErrorBase + int(error);
    }
}

// Queued, so that a handler never runs inside our caller's call; an event of a
// connection that has since been closed or replaced is not delivered.
void TcpSocket::post(std::function<void()> event)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, event = std::move(event)] {
            // The generation is captured when the event is posted and compared when it runs, so
            // one connect or close in between drops it.
            if (generation == m_generation)
                event();
        },
        Qt::QueuedConnection);
}

void TcpSocket::postError(int code)
{
    post([this, code] {
        // The code is stored at delivery, so a handler reading lastErrorCode() sees this event's
        // code even when several errors are queued.
        m_lastErrorCode = code;
        emit error();
    });
}

}
