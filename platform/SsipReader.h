#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <deque>

namespace platform {

// Reads what a speech-dispatcher daemon sends in its protocol (SSIP) from a
// stream that may split or join its lines at any byte. A message is one or
// more lines "NNN-data" and a last line "NNN text", all with one code: a reply
// to a request, or an event (7xx) that may come between a request and its
// reply. A line or a message beyond the bounds breaks the stream as a
// malformed line does, so that whatever a peer sends, the reader holds at
// most a few KiB.
class SsipReader
{
public:
    // Bytes before a line's line feed.
    static constexpr qsizetype kLongestLine = 1024;
    static constexpr int kMostLines = 8;

    struct Message
    {
        int code = 0;
        QByteArrayList data; // of the "NNN-" lines
        QByteArray text; // of the last line

        bool isEvent() const { return code / 100 == 7; }
    };

    // Reads on; false, for good, once the stream has broken the protocol or a bound.
    bool read(QByteArrayView bytes);

    bool hasMessage() const { return !m_messages.empty(); }
    Message takeMessage();

private:
    bool takeLine(QByteArrayView line);

    QByteArray m_line; // begun, not yet ended
    Message m_message; // the lines read of a message not yet ended
    std::deque<Message> m_messages;
    bool m_broken = false;
};

}
