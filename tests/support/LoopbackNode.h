#pragma once

class QTcpServer;

// Listens on the loopback (see LoopbackPorts.h) and makes `node` the node the
// console connects to; false when no port was free.
bool listenAsTheNode(QTcpServer &node);
