#include "console/PaneLineBreak.h"

namespace {

// Whether some pane line of the text would grow past kLongestPaneLine.
bool holdsOverlongLine(QStringView text, qsizetype column)
{
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(kPaneLineBreak, start);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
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
    // The node's usual lines are short: they go on without a copy.
    if (!holdsOverlongLine(text, column))
        return text;
    QString bounded;
    bounded.reserve(text.size() + text.size() / kLongestPaneLine + 1);
    qsizetype start = 0;
    while (true) {
        qsizetype end = text.indexOf(kPaneLineBreak, start);
        if (end < 0)
            end = text.size();
        for (qsizetype room = qMax<qsizetype>(kLongestPaneLine - column, 0); end - start > room;
             room = kLongestPaneLine) {
            bounded += QStringView(text).sliced(start, room);
            bounded += kPaneLineBreak;
            start += room;
        }
        bounded += QStringView(text).sliced(start, end - start);
        if (end == text.size())
            return bounded;
        bounded += kPaneLineBreak;
        start = end + 1;
        column = 0;
    }
}
