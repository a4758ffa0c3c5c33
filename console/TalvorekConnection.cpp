// The console's connection to the node: connecting, logging in, receiving,
// announcing spots, time-out and logging off.
#include "console/Talvorek.h"

#include "core/Globals.h"
#include "platform/BusyWheel.h"
#include "platform/TcpSocket.h"

void Talvorek::sendCommand(const QString &line)
{
    TelnetSocket1->write(line + CRLF);
    ChasingArrows1->show();
}

void Talvorek::ConnectBtn_Action() {}
void Talvorek::Timer1_Action() {}
void Talvorek::TelnetSocket1_SendComplete(bool) {}
void Talvorek::TelnetSocket1_Error() {}
void Talvorek::TelnetSocket1_DataAvailable() {}
void Talvorek::TelnetSocket1_Connected() {}
void Talvorek::ConnectTimer_Action() {}
void Talvorek::Timer2_Action() {}
