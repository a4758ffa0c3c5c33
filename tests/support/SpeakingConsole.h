#pragma once

#include <QByteArray>

class QTcpServer;
class QTcpSocket;

// Connects the console, Voice on, to a node of the test's own; the node's end
// of the connection, or nullptr.
QTcpSocket *connectSpeakingConsole(QTcpServer &nodeServer);

// A spot line as a node sends it, with this DX callsign in its column.
QByteArray spotLine(const char *dxCallsign);
