/*
 * Helpers for tests where the console speaks. connectSpeakingConsole sets the global callsign,
 * starts the test's node listening, turns Voice on and presses Connect. It returns nullptr if
 * listening fails or no connection arrives in time.
 */
#include "support/SpeakingConsole.h"

#include "console/Talvorek.h"
#include "core/Globals.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "support/LoopbackNode.h"

#include <QTcpServer>
#include <QTest>

QTcpSocket *connectSpeakingConsole(QTcpServer &nodeServer)
{
    Talvorek *console = Talvorek::instance();
    gCallsign = QStringLiteral("N0CALL");
    if (!listenAsTheNode(nodeServer))
        return nullptr;
    console->VoiceBtn->setValue(true);
    console->ConnectBtn->click();
    if (!QTest::qWaitFor([&] { return nodeServer.hasPendingConnections(); }))
        return nullptr;
    return nodeServer.nextPendingConnection();
}

QByteArray spotLine(const char *dxCallsign)
{
    // The callsign is padded to 13 columns so the mode always starts at the same column. A longer
    // callsign is kept whole, because leftJustified does not truncate by default.
    return QByteArray("DX de N0TEST:    14025.0  ") + QByteArray(dxCallsign).leftJustified(13) + "cw\a\r\n";
}
