/*
 * Builds the status lines the console writes into its pane. Each line joins a fixed text with the
 * node's address and port, a callsign or a port name, and line() adds the pane's break at the end.
 */
#include "console/StatusLine.h"

#include "console/PaneLineBreak.h"
#include "platform/TcpSocket.h"

namespace StatusLine {

namespace {

QString line(const QString &text)
{
    return text + kPaneLineBreak;
}

// Example: address "node" and port 7300 give "node Port:7300".
QString nodeAndPort(const QString &address, int port)
{
    return address + " Port:" + QString::number(port);
}

}

QString forSocketError(int code, const QString &address, int port)
{
    using platform::TcpSocket;
    // The three codes share one message because each leaves the user checking the same node
    // address and port.
    switch (code) {
    case TcpSocket::ConnectionDropped:
    case TcpSocket::ConnectionRefused:
    case TcpSocket::InvalidPort:
        return line(" *** Connection dropped by " + nodeAndPort(address, port) + " ***");
    case TcpSocket::NameNotFound:
        return line(" *** Domain not found: " + nodeAndPort(address, port) + " ***");
    case TcpSocket::NetworkProblem:
        return line(" *** NETWORK DRIVER PROBLEM ***");
    case TcpSocket::InvalidState:
        return line(" *** INVALID STATE ERROR ***");
    default:
        // Codes outside the named ones are shown by number, so an unexpected error still says
        // which one it was.
        return line("*** UNKNOWN ERROR Number " + QString::number(code) + " ***");
    }
}

QString connectTimeout(const QString &address, int port)
{
    return line(" *** Timeout trying to connect to " + nodeAndPort(address, port) + " ***");
}

QString disconnected(const QString &callsign)
{
    return line(" *** DISCONNECTED BY " + callsign + " ***");
}

QString serialPortClosed(const QString &portName)
{
    return line(" *** Serial Port " + portName + " closed ***");
}

}
