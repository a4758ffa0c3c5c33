#include "console/ReceivedTextPass.h"

#include "console/PaneLineBreak.h"

#include <utility>

namespace {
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
    return {linesOf(text), paneTextOf(text)};
}

void ReceivedTextPass::reset()
{
    m_undecoded.clear();
    m_unfinishedLine.clear();
    m_lastWasCr = false;
}

// Invalid bytes become U+FFFD and decoding goes on after them.
QString ReceivedTextPass::decode(const QByteArray &bytes)
{
    const QByteArray text = m_undecoded.isEmpty() ? bytes : m_undecoded + bytes;
    const qsizetype complete = text.size() - unfinishedCharacterAtEnd(text);
    m_undecoded = text.sliced(complete);
    return QString::fromUtf8(text.first(complete));
}

QString ReceivedTextPass::paneTextOf(QStringView text)
{
    QString pane;
    pane.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case Bel:
            continue; // neither text nor a line end: a CR before it still pairs with an LF after
        case Cr:
            pane += kPaneLineBreak;
            break;
        case Lf:
            if (!m_lastWasCr)
                pane += kPaneLineBreak;
            break;
        default:
            pane += c;
        }
        m_lastWasCr = c == Cr;
    }
    return pane;
}

QStringList ReceivedTextPass::linesOf(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype lf = text.indexOf(Lf); lf >= 0; lf = text.indexOf(Lf, start)) {
        m_unfinishedLine += text.sliced(start, lf - start);
        lines << std::exchange(m_unfinishedLine, {});
        start = lf + 1;
    }
    m_unfinishedLine += text.sliced(start);
    if (m_unfinishedLine.size() >= kLongestLine)
        lines << std::exchange(m_unfinishedLine, {});
    return lines;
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
