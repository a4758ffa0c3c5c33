#include "console/PaneLineBreak.h"

QString withPaneLinesBounded(QStringView text, qsizetype column)
{
    QString bounded;
    bounded.reserve(text.size() + text.size() / kLongestPaneLine + 1);
    qsizetype start = 0;
    while (true) {
        qsizetype end = text.indexOf(kPaneLineBreak, start);
        if (end < 0)
            end = text.size();
        for (qsizetype room = qMax<qsizetype>(kLongestPaneLine - column, 0); end - start > room;
             room = kLongestPaneLine) {
            bounded += text.sliced(start, room);
            bounded += kPaneLineBreak;
            start += room;
        }
        bounded += text.sliced(start, end - start);
        if (end == text.size())
            return bounded;
        bounded += kPaneLineBreak;
        start = end + 1;
        column = 0;
    }
}
