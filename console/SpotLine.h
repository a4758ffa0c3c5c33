#pragma once

#include <QString>
#include <QStringView>

// A node announces a spot with a line that holds "DX de" and rings the bell
// (BEL) once beeps are set on. Column rule: the DX callsign stands in characters
// 27 to 38, counted from 1.
namespace SpotLine {

bool isSpot(QStringView line);

// Characters 27 to 38 of the line with the white space at their end removed
// (blanks before the callsign stay); empty for a line of fewer than 27.
QString dxCallsign(QStringView line);

}
