/*
 * Prepares received text for the console pane so that every pane line ends in kPaneLineBreak and
 * no line grows past kLongestPaneLine. withPaneLinesBounded turns other block breaks into that CR
 * and cuts long lines, and it makes no copy when neither is needed. newestPaneLines then trims the
 * text to the last lines a limited pane keeps by counting those CRs from the end.
 */
#include "console/PaneLineBreak.h"

#include <algorithm>

namespace {

// Besides kPaneLineBreak, what QTextCursor::insertText starts a new block at.
constexpr QChar kOtherBlockBreaks[] = {QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(u'\uFDD0'),
                                       QChar(u'\uFDD1')};

bool holdsOtherBlockBreak(QStringView text)
{
    return std::any_of(std::begin(kOtherBlockBreaks), std::end(kOtherBlockBreaks),
                       [text](QChar c) { return text.contains(c); });
}

// Whether some pane line of the text would grow past kLongestPaneLine.
bool holdsOverlongLine(QStringView text, qsizetype column)
{
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(kPaneLineBreak, start);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
        // Only the first line continues the pane's current line. For example, column 250 and a
        // first line of 8 characters give 258, which is over the limit.
        if (column + lineEnd - start > kLongestPaneLine)
            return true;
        if (end < 0)
            return false;
        start = end + 1;
        column = 0;
    }
}

}

QString withPaneLinesBounded(const QString &text, qsizetype column)
{
    const bool otherBreaks = holdsOtherBlockBreak(text);
    // The node's usual lines are short: they go on without a copy.
    if (!otherBreaks && !holdsOverlongLine(text, column))
        return text;
    QString lines = text;
    if (otherBreaks) {
        for (const QChar c : kOtherBlockBreaks)
            lines.replace(c, kPaneLineBreak);
    }
    QString bounded;
    bounded.reserve(lines.size() + lines.size() / kLongestPaneLine + 1);
    qsizetype start = 0;
    while (true) {
        qsizetype end = lines.indexOf(kPaneLineBreak, start);
        if (end < 0)
            end = lines.size();
        // The first cut leaves room only for what the current line still lacks: column 250 and a
        // 10-character line cut after 6, then 4 characters follow. A column at or past the limit
        // gives room 0, so a break comes first.
        for (qsizetype room = qMax<qsizetype>(kLongestPaneLine - column, 0); end - start > room;
             room = kLongestPaneLine) {
            // Never between the two halves of a character.
            const qsizetype cut = room > 0 && lines.at(start + room - 1).isHighSurrogate() ? room - 1 : room;
            bounded += QStringView(lines).sliced(start, cut);
            bounded += kPaneLineBreak;
            start += cut;
        }
        bounded += QStringView(lines).sliced(start, end - start);
        if (end == lines.size())
            return bounded;
        bounded += kPaneLineBreak;
        start = end + 1;
        column = 0;
    }
}

QString newestPaneLines(const QString &text, qsizetype count)
{
    if (count <= 0 || text.size() < count)
        return text; // a limit it cannot reach
    qsizetype breaks = 0;
    for (qsizetype at = text.size() - 1; at >= 0; --at) {
        // Breaks are counted from the end: "a\rb\rc" with count 2 finds its second break at
        // position 1 and gives "b\rc".
        if (text.at(at) == kPaneLineBreak && ++breaks == count)
            return text.sliced(at + 1);
    }
    return text;
}
