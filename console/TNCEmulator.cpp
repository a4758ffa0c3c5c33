#include "console/TNCEmulator.h"

#include "core/Globals.h"
#include "platform/TcpSocket.h"

CrEndedLines crEndedLines(const QByteArray &input)
{
    CrEndedLines ended;
    for (qsizetype cr = input.indexOf('\r'); cr >= 0; cr = input.indexOf('\r', ended.length)) {
        ended.lines << input.sliced(ended.length, cr - ended.length);
        ended.length = cr + 1;
    }
    return ended;
}

TNCEmulator::TNCEmulator(const QString &portName, platform::TcpSocket *node, QObject *parent)
    : QSerialPort(portName, parent), m_node(node)
{
    connect(this, &QSerialPort::readyRead, this, &TNCEmulator::Event_DataAvailable);
    connect(this, &QSerialPort::bytesWritten, this, &TNCEmulator::backlogShrank);
    connect(this, &QSerialPort::errorOccurred, this, &TNCEmulator::lineFailed);
}

bool TNCEmulator::openLine()
{
    setBaudRate(Baud4800);
    setDataBits(Data7);
    setParity(EvenParity);
    setStopBits(OneStop);
    setFlowControl(SoftwareControl);
    if (!open(QIODevice::ReadWrite))
        return false;
    // A line without modem control lines (a pseudo-terminal) refuses these;
    // the bridge works without them.
    setRequestToSend(true);
    setDataTerminalReady(true);
    clearError();
    return true;
}

void TNCEmulator::send(const QString &text)
{
    if (isOpen())
        write(text.toUtf8());
}

void TNCEmulator::Event_DataAvailable()
{
    if (!m_node || !m_node->isConnected())
        return; // the input waits here for a connection
    const CrEndedLines ended = crEndedLines(peek(bytesAvailable()));
    // Seven data bits: every byte is a character of its own.
    for (const QByteArray &line : ended.lines)
        m_node->write(QString::fromLatin1(line) + CRLF);
    skip(ended.length);
}

// A line that has gone (an adapter pulled, a hang-up) would never take the
// text waiting for it and so hold the console's reading of the node for good.
void TNCEmulator::lineFailed(QSerialPort::SerialPortError error)
{
    if ((error != ResourceError && error != WriteError) || !isOpen())
        return;
    close();
    emit backlogShrank();
}
