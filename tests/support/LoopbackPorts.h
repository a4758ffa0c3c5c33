#pragma once

#include <QtGlobal>

class QTcpServer;

// The tests' servers listen on 127.0.0.1 below the ephemeral ports (32768
// up), which the system hands out by itself; each starts its search at random,
// so that test programs run side by side seldom reach for the same port.

// Listens on a free port there; false when none is free.
bool listenOnLoopback(QTcpServer &server);

// A port there that nothing listened on when asked, 0 when none was free.
quint16 freeLoopbackPort();
