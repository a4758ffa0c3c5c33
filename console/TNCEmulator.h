#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSerialPort>
#include <QString>

namespace platform {
class TcpSocket;
}

// The lines that CRs end in what the serial line has sent so far, each
// without its CR, and how many bytes they take. Nothing is trimmed: an LF after
// a CR starts the next line. The unfinished rest after the last CR is not
// among them.
struct CrEndedLines
{
    QList<QByteArray> lines;
    qsizetype length = 0;
};

CrEndedLines crEndedLines(const QByteArray &input);

// The serial TNC bridge: a serial port at the line settings of a packet-radio
// TNC, whose lines go to the cluster node while the console is connected, and
// which takes a copy of the node's text for the logging program on the line.
class TNCEmulator : public QSerialPort
{
    Q_OBJECT
public:
    // More of the node's text than this waiting for the line holds the
    // console's reading of the node until the line has taken it.
    static constexpr qint64 kBacklogLimit = 4096;

    TNCEmulator(const QString &portName, platform::TcpSocket *node, QObject *parent);

    // Gives the port 4800 baud, 7 data bits, even parity, 1 stop bit and
    // XON/XOFF, opens it, and raises RTS and DTR.
    bool openLine();

    // Queues text for the line and returns at once; a port that is not open
    // takes nothing.
    void send(const QString &text);

    // (A closed port keeps what it had yet to send, but will never send it.)
    bool isBacklogged() const { return isOpen() && bytesToWrite() > kBacklogLimit; }

    // Input arrived: while the node is connected, every CR-ended line goes to
    // it with CR LF; the unfinished rest waits in the port for its CR.
    void Event_DataAvailable();

signals:
    // The line took some of the text waiting for it, or a failed line dropped it all.
    void backlogShrank();

private:
    void lineFailed(QSerialPort::SerialPortError error);

    QPointer<platform::TcpSocket> m_node;
};
