/*
 * Makes a server the test listens on the console's node, through the shared address and port.
 */
#include "support/LoopbackNode.h"

#include "core/Globals.h"
#include "support/LoopbackPorts.h"

#include <QTcpServer>

bool listenAsTheNode(QTcpServer &node)
{
    if (!listenOnLoopback(node))
        return false;
    gAddress = QStringLiteral("127.0.0.1");
    gPort = node.serverPort();
    return true;
}
