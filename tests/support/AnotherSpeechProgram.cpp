#include "support/AnotherSpeechProgram.h"

#include <QDeadlineTimer>

namespace {

// About two minutes of speech: longer than any test that meets it waits.
const QByteArray kLongText = QByteArray("This long message comes from another program. ").repeated(50);

}

bool AnotherSpeechProgram::startReading(const QString &daemonSocketPath)
{
    m_socket.connectToServer(daemonSocketPath);
    return m_socket.waitForConnected(5000) && ask("SET SELF CLIENT_NAME test:another:reader\r\n", "208 ")
        && ask("SET SELF PRIORITY MESSAGE\r\n", "202 ")
        && ask("SET SELF NOTIFICATION ALL on\r\n", "220 ") && ask("SPEAK\r\n", "230 ")
        && ask(kLongText + "\r\n.\r\n", "225 ") && ask({}, "701 BEGIN");
}

bool AnotherSpeechProgram::isReading()
{
    m_received += m_socket.readAll();
    return m_socket.state() == QLocalSocket::ConnectedState && m_received.contains("\n701 BEGIN")
        && !m_received.contains("\n702 END") && !m_received.contains("\n703 CANCELED");
}

bool AnotherSpeechProgram::stopReading()
{
    m_socket.write("STOP SELF\r\n");
    return readUntil([this] { return !isReading(); });
}

// Writes the lines, then reads until a line, after those of the answers
// before, that begins as told.
bool AnotherSpeechProgram::ask(const QByteArray &lines, const QByteArray &lineOfTheAnswer)
{
    m_socket.write(lines);
    const QByteArray line = "\n" + lineOfTheAnswer;
    if (!readUntil([&] { return m_received.indexOf(line, m_answered) >= 0; }))
        return false;
    m_answered = m_received.indexOf(line, m_answered) + line.size();
    return true;
}

// At most 10 s.
bool AnotherSpeechProgram::readUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired() || !m_socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        m_received += m_socket.readAll();
    }
    return true;
}
