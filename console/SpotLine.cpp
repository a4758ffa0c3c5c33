/*
 * Recognises a node's spot lines and cuts the DX callsign out of their fixed column.
 */
#include "console/SpotLine.h"

namespace SpotLine {

bool isSpot(QStringView line)
{
    return line.contains(QChar(7)) && line.contains(u"DX de");
}

QString dxCallsign(QStringView line)
{
    constexpr qsizetype first = 26; // 0-based
    constexpr qsizetype width = 12;
    // sliced needs its start inside the line, hence the size check; left takes fewer than 12
    // characters when the line ends sooner.
    QStringView callsign = line.size() > first ? line.sliced(first).left(width) : QStringView();
    while (!callsign.isEmpty() && callsign.back().isSpace())
        callsign.chop(1);
    return callsign.toString();
}

}
