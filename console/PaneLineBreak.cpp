#include "console/PaneLineBreak.h"

namespace {

// Besides kPaneLineBreak, what QTextCursor::insertText starts a new block at.
bool isOtherBlockBreak(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator || c == u'\uFDD0' || c == u'\uFDD1';
}

// How much of a pane line the character at `at` takes: a character in two
// halves is never cut.
qsizetype widthAt(const QString &text, qsizetype at)
{
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

// Whether the text goes to the pane as it stands.
bool shownAsItStands(const QString &text, qsizetype column)
{
    for (const QChar c : text) {
        if (c == kPaneLineBreak)
            column = 0;
        else if (isOtherBlockBreak(c) || ++column > kLongestPaneLine)
            return false;
    }
    return true;
}

}

QString withPaneLinesBounded(const QString &text, qsizetype column)
{
    // The node's usual lines are short: they go on without a copy.
    if (shownAsItStands(text, column))
        return text;
    QString bounded;
    bounded.reserve(text.size() + text.size() / kLongestPaneLine + 1);
    const QStringView all(text);
    qsizetype copied = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) == kPaneLineBreak || isOtherBlockBreak(text.at(at))) {
            bounded += all.sliced(copied, at - copied);
            bounded += kPaneLineBreak;
            column = 0;
            copied = ++at;
            continue;
        }
        const qsizetype width = widthAt(text, at);
        if (column + width > kLongestPaneLine) {
            bounded += all.sliced(copied, at - copied);
            bounded += kPaneLineBreak;
            column = 0;
            copied = at;
        }
        column += width;
        at += width;
    }
    bounded += all.sliced(copied);
    return bounded;
}

QString newestPaneLines(const QString &text, qsizetype count)
{
    if (count <= 0 || text.size() < count)
        return text; // a limit it cannot reach
    qsizetype breaks = 0;
    for (qsizetype at = text.size() - 1; at >= 0; --at) {
        if (text.at(at) == kPaneLineBreak && ++breaks == count)
            return text.sliced(at + 1);
    }
    return text;
}
