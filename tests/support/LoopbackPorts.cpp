/*
 * Tries ports 20000 to 32767 in turn, from a random start, wrapping round.
 */
#include "support/LoopbackPorts.h"

#include <QRandomGenerator>
#include <QTcpServer>

namespace {

constexpr int kFirstPort = 20000;
constexpr int kPortsBelowEphemeral = 32768 - kFirstPort;

}

bool listenOnLoopback(QTcpServer &server)
{
    const int start = QRandomGenerator::global()->bounded(kPortsBelowEphemeral);
    for (int tried = 0; tried < kPortsBelowEphemeral; ++tried) {
        // With start 12000 and tried 1000, (13000 % 12768) gives 232, so port 20232.
        const auto port = quint16(kFirstPort + (start + tried) % kPortsBelowEphemeral);
        if (server.listen(QHostAddress::LocalHost, port))
            return true;
    }
    return false;
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    // The probe closes on return.
    return listenOnLoopback(probe) ? probe.serverPort() : 0;
}
