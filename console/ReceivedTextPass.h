#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one read of the node's bytes gives the console.
struct ReceivedText
{
    // The lines that ended in this read, in order, each without its line end
    // (a CR that ends it stays, and so do BELs between that CR and its LF):
    // for spot detection and the serial copy.
    QStringList lines;
    // Everything this read added, for the pane in one piece: BEL removed, every
    // CR, LF, CR LF or LF CR one kPaneLineBreak, and an unfinished line (a
    // prompt) shown at once.
    QString paneText;
};

// Turns the node's bytes, read after read, into lines and pane text. A line,
// a CR LF or LF CR pair, or a UTF-8 character split between reads is put back
// together. NUL, telnet's padding, is dropped before anything else.
class ReceivedTextPass
{
public:
    // An unfinished line is carried to the next read until it reaches this
    // length; then it is handed on as it stands, so that a node that never ends
    // a line cannot fill our memory.
    static constexpr qsizetype kLongestLine = 64 * 1024;

    ReceivedText run(const QByteArray &bytes);

    // Forgets what the last connection left unfinished.
    void reset();

private:
    QString decode(const QByteArray &bytes);

    // The start of a UTF-8 character whose other bytes have not come yet. (Qt
    // 6.4's stateful decoder drops the byte after such a start when it proves
    // invalid, so we carry it ourselves.)
    QByteArray m_undecoded;
    QString m_unfinishedLine;
    // The CR or LF that has just ended a line: the other one right after it
    // belongs to the same line end. 0 when any other character came last.
    char16_t m_breakStart = 0;
};

// The copy of a received line for the serial line, which carries 7-bit
// characters under XON/XOFF flow control: CR kept, every other control
// character (BEL, XON and XOFF among them) dropped, each character beyond
// 7 bits sent as "?" (its UTF-8 bytes, cut to 7 bits, could be XON or XOFF
// themselves), LF appended.
QString serialCopyOf(const QString &line);
