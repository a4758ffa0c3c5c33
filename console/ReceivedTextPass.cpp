#include "console/ReceivedTextPass.h"

#include "console/PaneLineBreak.h"

#include <utility>

namespace {
constexpr char16_t Nul = 0;
constexpr char16_t Bel = 7;
constexpr char16_t Lf = 10;
constexpr char16_t Cr = 13;
constexpr char16_t Blank = 32;
constexpr char16_t Del = 127;

// How many bytes at the end begin a UTF-8 character that is not complete yet.
qsizetype unfinishedCharacterAtEnd(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= qMin<qsizetype>(3, size); ++back) {
        const uchar byte = uchar(bytes.at(size - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its first byte stands further back
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}

ReceivedText ReceivedTextPass::run(const QByteArray &bytes)
{
    const QString text = decode(bytes);
    ReceivedText received;
    received.paneText.reserve(text.size());
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c == Bel)
            continue; // neither text nor a line end: the two halves of a break pair across it
        if (c != Cr && c != Lf) {
            received.paneText += QChar(c);
            m_breakStart = 0;
            continue;
        }
        if (m_breakStart != 0 && c != m_breakStart) {
            // The second half of a CR LF or an LF CR: its line has ended already.
            // BELs between the two halves belong to that line's end (a node may
            // beep after the CR), not to the next line, whose columns they
            // would shift; once the line has gone in an earlier read, they go.
            if (!received.lines.isEmpty()) {
                received.lines.last() += m_unfinishedLine;
                received.lines.last() += QStringView(text).sliced(lineStart, at - lineStart);
            }
            m_unfinishedLine.clear();
            lineStart = at + 1;
            m_breakStart = 0;
            continue;
        }
        received.paneText += kPaneLineBreak;
        const qsizetype lineEnd = c == Cr ? at + 1 : at; // a CR stays at the end of its line
        m_unfinishedLine += text.sliced(lineStart, lineEnd - lineStart);
        received.lines << std::exchange(m_unfinishedLine, {});
        lineStart = at + 1;
        m_breakStart = c;
    }
    m_unfinishedLine += text.sliced(lineStart);
    if (m_unfinishedLine.size() >= kLongestLine)
        received.lines << std::exchange(m_unfinishedLine, {});
    return received;
}

void ReceivedTextPass::reset()
{
    m_undecoded.clear();
    m_unfinishedLine.clear();
    m_breakStart = 0;
}

// Invalid bytes become U+FFFD and decoding goes on after them. NUL is telnet's
// padding, never text.
QString ReceivedTextPass::decode(const QByteArray &bytes)
{
    const QByteArray text = m_undecoded.isEmpty() ? bytes : m_undecoded + bytes;
    const qsizetype complete = text.size() - unfinishedCharacterAtEnd(text);
    m_undecoded = text.sliced(complete);
    return QString::fromUtf8(text.first(complete)).remove(QChar(Nul));
}

QString serialCopyOf(const QString &line)
{
    QString copy;
    copy.reserve(line.size() + 1);
    for (const QChar c : line) {
        if (c.isLowSurrogate())
            continue; // its high half stands for the whole character
        const char16_t code = c.unicode();
        if (code > Del)
            copy += QLatin1Char('?');
        else if (code == Cr || (code >= Blank && code != Del))
            copy += c;
    }
    return copy + QChar(Lf);
}
