#include "console/TNCEmulator.h"

#include "core/Globals.h"
#include "platform/TcpSocket.h"

#include <utility>

QList<QByteArray> CrLineAssembler::take(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', start)) {
        m_unfinished += bytes.sliced(start, cr - start);
        handOnFullPieces(lines);
        lines << std::exchange(m_unfinished, {});
        start = cr + 1;
    }
    m_unfinished += bytes.sliced(start);
    handOnFullPieces(lines);
    return lines;
}

// A piece of exactly the longest length stays until the next byte shows
// whether its line ends there.
void CrLineAssembler::handOnFullPieces(QList<QByteArray> &lines)
{
    qsizetype start = 0;
    for (; m_unfinished.size() - start > kLongestLine; start += kLongestLine)
        lines << m_unfinished.sliced(start, kLongestLine);
    m_unfinished.remove(0, start);
}

TNCEmulator::TNCEmulator(const QString &portName, platform::TcpSocket *node, QObject *parent)
    : QSerialPort(portName, parent), m_node(node)
{
    connect(this, &QSerialPort::readyRead, this, &TNCEmulator::Event_DataAvailable);
    connect(this, &QSerialPort::bytesWritten, this, &TNCEmulator::backlogShrank);
    connect(this, &QSerialPort::errorOccurred, this, &TNCEmulator::lineFailed);
    if (node)
        connect(node, &platform::TcpSocket::connected, this, &TNCEmulator::discardInput);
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
    const QByteArray bytes = readAll();
    if (!m_node || !m_node->isConnected())
        return;
    for (const QByteArray &line : m_input.take(bytes))
        m_node->writeBytes(line + CRLF.toLatin1());
}

bool TNCEmulator::reopenLostLine()
{
    if (!m_lost)
        return true;
    if (!openLine())
        return false;
    m_lost = false;
    m_input.clear();
    return true;
}

// The connection has come up: input the port holds, read or not, was sent
// while no node listened.
void TNCEmulator::discardInput()
{
    if (isOpen())
        clear(Input);
    m_input.clear();
}

// A line that has gone (an adapter pulled, a hang-up) would never take the
// text waiting for it and so hold the console's reading of the node for good;
// and a port that keeps failing to read keeps reporting it, round after round
// of the event loop.
void TNCEmulator::lineFailed(QSerialPort::SerialPortError error)
{
    if ((error != ResourceError && error != WriteError && error != ReadError) || !isOpen())
        return;
    close();
    m_lost = true;
    emit lineLost();
    emit backlogShrank();
}
