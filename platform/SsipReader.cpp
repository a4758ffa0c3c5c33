/*
 * Splits incoming bytes into lines and keeps an unfinished line between calls. takeLine gathers
 * each complete line into a message until a last line closes it, then queues the message for
 * takeMessage. Once a line is too long or malformed, the reader stays broken, and every later read
 * returns false.
 */
#include "platform/SsipReader.h"

#include <utility>

namespace platform {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}

bool SsipReader::read(QByteArrayView bytes)
{
    while (!m_broken && !bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        // The carriage return is chopped only after the line feed is found, so a "\r" before the
        // line feed counts toward kLongestLine.
        if (m_line.size() + piece.size() > kLongestLine)
            m_broken = true;
        else
            m_line += piece;
        if (end < 0 || m_broken)
            break;
        bytes = bytes.sliced(end + 1);
        if (m_line.endsWith('\r'))
            m_line.chop(1);
        m_broken = !takeLine(m_line);
        m_line.clear();
    }
    return !m_broken;
}

SsipReader::Message SsipReader::takeMessage()
{
    // Call only while hasMessage() is true, since the queue's front is taken without a check.
    Message message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
}

bool SsipReader::takeLine(QByteArrayView line)
{
    // The code must be three digits with a nonzero first digit, so 100 to 999. A fourth character
    // of '-' continues the message and ' ' ends it: "200 OK" gives code 200, last, text "OK".
    if (line.size() < 4 || !isDigit(line[0]) || line[0] == '0' || !isDigit(line[1]) || !isDigit(line[2])
        || (line[3] != '-' && line[3] != ' '))
        return false;
    const int code = line.first(3).toInt();
    const bool isLast = line[3] == ' ';
    // No valid code is 0, so a code of 0 means no line of this message has been read yet.
    const bool isFirst = m_message.code == 0;
    if (!isFirst && code != m_message.code)
        return false;
    m_message.code = code;
    if (!isLast) {
        // At most kMostLines - 1 = 7 data lines are kept, so with its last line a message has at
        // most 8 lines.
        if (m_message.data.size() >= kMostLines - 1)
            return false;
        m_message.data.append(line.sliced(4).toByteArray());
        return true;
    }
    m_message.text = line.sliced(4).toByteArray();
    m_messages.push_back(std::exchange(m_message, Message()));
    return true;
}

}
