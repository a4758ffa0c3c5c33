#include "console/LocatorUtil.h"

#include "console/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace LocatorUtil {

namespace {

// Pi to eight decimals, not the full-precision value: distances and bearings
// are defined with this constant, down to the last kilometre and degree.
constexpr double kPi = 3.14159265;
constexpr double kEarthRadiusKm = 6367.6;

int code(QChar c)
{
    return c.unicode();
}

double value(QChar c)
{
    return NumberText::toNumber(QString(c));
}

// Field n (from 1) of the text cut at ","; "" beyond the last one.
QString field(const QString &text, int n)
{
    return text.split(u',').value(n - 1);
}

// One locator as radians, longitude east positive.
struct Point
{
    double latitude;
    double longitude;
};

Point pointOf(const QString &locator)
{
    const double degree = kPi / 180;
    const QString latLon = LocatorToLatLon(locator);
    return {NumberText::toNumber(field(latLon, 2)) * degree,
            -NumberText::toNumber(field(latLon, 3)) * degree};
}

// Central angle between the two points by the spherical law of cosines.
double centralAngle(const Point &home, const Point &dx)
{
    double c = std::cos(home.longitude - dx.longitude) * std::cos(home.latitude) * std::cos(dx.latitude)
             + std::sin(home.latitude) * std::sin(dx.latitude);
    // Rounding can carry c just outside the cosine's range for a point and
    // itself or for two opposite points.
    c = std::clamp(c, -1.0, 1.0);
    // c = 0 makes the quotient infinite, and atan gives the right angle.
    double a = std::atan(std::abs(std::sqrt(1 - c * c) / c));
    if (c < 0)
        a = kPi - a;
    return a;
}

// Character by character, so the text keeps its length: QString::toUpper
// makes "SS" of one "ß".
QString upperCase(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

bool isPoleWord(const QString &locator)
{
    const QString upper = upperCase(locator);
    return upper == u"N POLE" || upper == u"S POLE";
}

// ASCII only, either case: a letter such as the dotless i upper-cases into the
// range, but the node and the stations reading the spot get the text as typed.
bool isLetterUpTo(QChar c, char16_t last)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= last) || (u >= u'a' && u <= last - u'A' + u'a');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Field letters A-R, square digits 0-9 and subsquare letters A-X span the
// globe; any other character places the locator off it or nowhere. Takes a
// locator of 4 or 6 characters.
bool isOnGrid(const QString &locator)
{
    const bool square = isLetterUpTo(locator[0], u'R') && isLetterUpTo(locator[1], u'R')
                     && isDigit(locator[2]) && isDigit(locator[3]);
    return square && (locator.size() == 4 || (isLetterUpTo(locator[4], u'X') && isLetterUpTo(locator[5], u'X')));
}

}

QString LocatorToLatLon(const QString &locator)
{
    if (isPoleWord(locator))
        return QString();
    QString upper = upperCase(locator);

    double h = 0;
    switch (locator.size()) {
    case 2:
        upper += u"55MM";
        break;
    case 4:
        upper += u"MM";
        break;
    case 6:
        h = 0.5;
        break;
    default:
        upper.clear();
    }

    double latitude = 0;
    double longitude = 0;
    if (!upper.isEmpty()) {
        longitude = double(180 - 20 * (code(upper[0]) - 65)) - 2 * value(upper[2])
                  - (code(upper[4]) - 65 + h) / 12;
        latitude = double(10 * (code(upper[1]) - 65) - 90) + value(upper[3])
                 + (code(upper[5]) - 65 + h) / 24;
    }
    return upper + u',' + NumberText::fromNumber(latitude) + u',' + NumberText::fromNumber(longitude);
}

bool isPlaceable(const QString &locator)
{
    // The pole words fail the grid too: a blank is no field letter.
    return (locator.size() == 4 || locator.size() == 6) && isOnGrid(locator);
}

qint32 Distance(const QString &homeLocator, const QString &dxLocator)
{
    return qint32(kEarthRadiusKm * centralAngle(pointOf(homeLocator), pointOf(dxLocator)));
}

qint32 Bearing(const QString &homeLocator, const QString &dxLocator)
{
    const Point home = pointOf(homeLocator);
    const Point dx = pointOf(dxLocator);
    // A point has no bearing to itself (the formula below would divide 0 by 0).
    if (home.latitude == dx.latitude && home.longitude == dx.longitude)
        return 0;

    const double a = centralAngle(home, dx);
    const double y = std::sin(dx.longitude - home.longitude) * std::cos(dx.latitude) * std::cos(home.latitude);
    const double x = std::sin(dx.latitude) - std::sin(home.latitude) * std::cos(a);
    // Texts that are no real locators can give two distinct points that the
    // formula cannot tell apart (latitudes 90 and 450): no bearing either.
    if (y == 0 && x == 0)
        return 0;
    // x = 0 makes the quotient infinite, and atan gives the right angle.
    double b = std::atan(std::abs(y / x));
    if (x < 0)
        b = kPi - b;
    if (y < 0)
        b = -b;
    if (b < 0)
        b = b + 2 * kPi;
    return qint32(b / (kPi / 180));
}

}
