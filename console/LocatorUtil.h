#pragma once

#include <QString>
#include <QtGlobal>

// Maidenhead locator geometry. Stateless; any locator text is accepted and
// every call returns a value.
namespace LocatorUtil {

// "LOCATOR,latitude,longitude": the locator upper-cased and padded to six
// characters, then the point it stands for in decimal degrees, north positive
// and WEST positive. A 6-character locator gives the centre of its subsquare,
// 4 characters the centre of the square, 2 the centre of square 55 of the
// field. "N POLE" and "S POLE" give "", any other length ",0,0".
QString LocatorToLatLon(const QString &locator);

// Whether LocatorToLatLon places the locator on the globe to its square or
// finer: 4 or 6 characters, field letters A-R, square digits 0-9 and subsquare
// letters A-X, letters in either case. Any other text, the pole words among
// them, stands for no place at all and must give no distance, bearing or map.
bool isPlaceable(const QString &locator);

// Great-circle distance in whole kilometres (fraction dropped), 0 to 20004.
qint32 Distance(const QString &homeLocator, const QString &dxLocator);

// Initial great-circle bearing from home towards DX in whole degrees clockwise
// from true north (fraction dropped), 0 to 359; 0 when the points coincide.
qint32 Bearing(const QString &homeLocator, const QString &dxLocator);

}
