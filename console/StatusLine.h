#pragma once

#include <QString>

// The console's own lines about its connection, each ending with the pane's
// line break and none starting with one.
namespace StatusLine {

// For the socket's error event, by its error code (platform::TcpSocket). A
// connection refused, or a port the socket will not take, reads as a dropped
// one, whose line names the node and the port: the things to check.
QString forSocketError(int code, const QString &address, int port);
QString connectTimeout(const QString &address, int port);
QString disconnected(const QString &callsign);
// The serial bridge's port, closed because its line failed.
QString serialPortClosed(const QString &portName);

}
