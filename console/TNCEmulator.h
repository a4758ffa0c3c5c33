#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSerialPort>
#include <QString>

namespace platform {
class TcpSocket;
}

// Gathers the lines that CRs end in what the serial line sends, read after
// read, each without its CR. Nothing is trimmed: an LF after a CR starts the
// next line. Only the bytes of each read are scanned, and a line never grows
// past kLongestLine: a longer one is handed on in pieces of that length, so a
// line that sends no CR cannot fill our memory.
class CrLineAssembler
{
public:
    // Commands and spots from a logging program are far shorter.
    static constexpr qsizetype kLongestLine = 1024;

    // The lines that these bytes end, or that reached the longest length.
    QList<QByteArray> take(const QByteArray &bytes);
    qsizetype unfinishedLength() const { return m_unfinished.size(); }
    void clear() { m_unfinished.clear(); }

private:
    void handOnFullPieces(QList<QByteArray> &lines);

    QByteArray m_unfinished;
};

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
    // it with CR LF, its bytes as they came, and the unfinished rest waits here
    // for its CR. Without a connection the input is dropped: what the logging
    // program sent while no node listened is no command for the node it
    // connects to next.
    void Event_DataAvailable();

    // A line closed because it failed is opened again; false when it stays
    // closed. A line that never failed is left as it is.
    bool reopenLostLine();

    // What the line has sent that has yet to go to the node.
    qint64 waitingInput() const { return bytesAvailable() + m_input.unfinishedLength(); }

signals:
    // The line took some of the text waiting for it, or a failed line dropped it all.
    void backlogShrank();
    // The line failed and its port was closed.
    void lineLost();

private:
    void discardInput();
    void lineFailed(QSerialPort::SerialPortError error);

    QPointer<platform::TcpSocket> m_node;
    CrLineAssembler m_input;
    bool m_lost = false; // closed because the line failed
};
