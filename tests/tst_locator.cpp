/*
 * Table-driven tests for converting locators and for the number text that conversion relies on.
 * LocatorToLatLon returns "LOCATOR,lat,lon" with the locator upper-cased and a missing subsquare
 * filled with MM. In that text west longitude is positive and east negative. isPlaceable decides
 * which inputs may give a distance or a map, and both functions are checked on the same rows.
 * Distance and Bearing are checked in whole kilometres and degrees, including points that
 * coincide. NumberText is checked for round trips and for reading the leading number of a text.
 */
#include "console/LocatorUtil.h"
#include "console/NumberText.h"

#include <QtTest>

#include <limits>

class TestLocator : public QObject
{
    Q_OBJECT

private slots:
    void latLonText_data();
    void latLonText();
    void distanceAndBearing_data();
    void distanceAndBearing();
    void coincidingPoints_data();
    void coincidingPoints();
    void aPointAndItselfEverywhere();
    void numberTextRoundTrip_data();
    void numberTextRoundTrip();
    void leadingNumber_data();
    void leadingNumber();
};

void TestLocator::latLonText_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("placeable");
    // A square becomes the subsquare MM, its centre. IO85 gives latitude 55.5 and longitude 3,
    // meaning 3 degrees west.
    QTest::newRow("square") << "IO85" << "IO85MM,55.5,3" << true;
    QTest::newRow("lower case") << "io85" << "IO85MM,55.5,3" << true;
    QTest::newRow("east is negative") << "JO01" << "JO01MM,51.5,-1" << true;
    // Too coarse to give a distance worth posting.
    QTest::newRow("field") << "IO" << "IO55MM,55.5,9" << false;
    QTest::newRow("subsquare") << "IO85JK" << "IO85JK,55.4375,3.2083333333333335" << true;
    QTest::newRow("west") << "FN31PR" << "FN31PR,41.729166666666664,72.70833333333333" << true;
    QTest::newRow("mixed case subsquare") << "IO91wm" << "IO91WM,51.520833333333336,0.125" << true;
    QTest::newRow("north-east corner") << "RR99XX" << "RR99XX,89.97916666666667,-179.95833333333334" << true;
    QTest::newRow("south-west corner") << "AA00AA" << "AA00AA,-89.97916666666667,179.95833333333334" << true;
    // Pole words give empty text.
    QTest::newRow("north pole") << "N POLE" << "" << false;
    QTest::newRow("south pole any case") << "s PoLe" << "" << false;
    // Lengths 0, 3, 5 and 7 give ",0,0".
    QTest::newRow("3 characters") << "IO8" << ",0,0" << false;
    QTest::newRow("5 characters") << "IO85X" << ",0,0" << false;
    QTest::newRow("5 characters, half a subsquare typed") << "JO62a" << ",0,0" << false;
    QTest::newRow("7 characters") << "IO91wmX" << ",0,0" << false;
    QTest::newRow("empty") << "" << ",0,0" << false;
    // Each character keeps its place: "ß" has no one-letter upper case. Nor is
    // it a field letter.
    QTest::newRow("sharp s keeps the length") << u"\u00DF\u00DFXA"_qs << u"\u00DF\u00DFXAMM,1490.5,-2981"_qs << false;
    // The converter places any letter and sign, off the globe or beside the
    // grid; none of these may give a distance or a map.
    QTest::newRow("field letters far beyond R") << "ZZ99" << "ZZ99MM,169.5,-339" << false;
    // SS is one step past R in both letters, which gives 90.5 and -181: just off the globe, so not
    // placeable.
    QTest::newRow("field letters just beyond R") << "SS00" << "SS00MM,90.5,-181" << false;
    QTest::newRow("latitude letter beyond R") << "JS62" << "JS62MM,92.5,-13" << false;
    QTest::newRow("longitude letter below A") << "@O91" << "@O91MM,51.5,181" << false;
    // Subsquare letters past X still convert, but the result is not placeable.
    QTest::newRow("subsquare beyond X, lower case") << "JO62yz" << "JO62YZ,53.0625,-14.041666666666666" << false;
    QTest::newRow("latitude letter beyond r, lower case") << "is62" << "IS62MM,92.5,7" << false;
    QTest::newRow("sign in the square") << "IO9+" << "IO9+MM,50.5,1" << false;
    QTest::newRow("letter in the square") << "IOA5wm" << "IOA5WM,55.520833333333336,18.125" << false;
    // Upper-cases to "I", but is not the letter the node expects.
    QTest::newRow("dotless i") << u"\u0131O91"_qs << "IO91MM,51.5,1" << false;
}

// The converter and the rule for what may be posted or mapped side by side, so
// that no text the converter cannot place counts as placeable.
void TestLocator::latLonText()
{
    QFETCH(QString, locator);
    QFETCH(QString, text);
    QFETCH(bool, placeable);
    // Each row checks both the converted text and the placeable rule.
    QCOMPARE(LocatorUtil::LocatorToLatLon(locator), text);
    QCOMPARE(LocatorUtil::isPlaceable(locator), placeable);
}

void TestLocator::distanceAndBearing_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<int>("km");
    QTest::addColumn<int>("degrees");
    // The reverse bearing is not simply the forward one plus 180. A great circle gives 147 one way
    // and 330 the other way.
    QTest::newRow("IO85 JO01") << "IO85" << "JO01" << 517 << 147;
    QTest::newRow("JO01 IO85") << "JO01" << "IO85" << 517 << 330;
    // One square south is 111 km at a bearing of 180. One square north, in the next row, is the
    // same distance at 0.
    QTest::newRow("IO85 IO84") << "IO85" << "IO84" << 111 << 180;
    QTest::newRow("IO85 IO86") << "IO85" << "IO86" << 111 << 0;
    QTest::newRow("IO85 JO85") << "IO85" << "JO85" << 1254 << 81;
    QTest::newRow("IO85 HO85") << "IO85" << "HO85" << 1254 << 278;
    QTest::newRow("FN31PR IO91WM") << "FN31PR" << "IO91WM" << 5411 << 52;
    QTest::newRow("IO91WM FN31PR") << "IO91WM" << "FN31PR" << 5411 << 288;
    QTest::newRow("JO01 QF56") << "JO01" << "QF56" << 16873 << 62;
    // IO85X does not convert and counts as 0,0, which lies 6174 km from IO85.
    QTest::newRow("IO85 unconverted") << "IO85" << "IO85X" << 6174 << 176;
    // Nearly opposite points give 20004 km, about half the way round the globe. The bearings are
    // 90 one way and 269 back.
    QTest::newRow("AJ00 JI09 opposite") << "AJ00" << "JI09" << 20004 << 90;
    QTest::newRow("JI09 AJ00 opposite") << "JI09" << "AJ00" << 20004 << 269;
}

void TestLocator::distanceAndBearing()
{
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(int, km);
    QFETCH(int, degrees);
    QCOMPARE(LocatorUtil::Distance(home, dx), km);
    QCOMPARE(LocatorUtil::Bearing(home, dx), degrees);
}

void TestLocator::coincidingPoints_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::newRow("same square, other case") << "IO85" << "io85";
    QTest::newRow("same subsquare, other case") << "IO91WM" << "io91wm";
    QTest::newRow("southern square") << "QF56" << "qf56";
    // Both are unconverted lengths that give ",0,0", so they are the same point.
    QTest::newRow("two unconverted lengths") << "IO8" << "IO85X";
    // The pole word gives empty text and the empty locator gives ",0,0", yet they count as one
    // point.
    QTest::newRow("pole word and empty") << "N POLE" << "";
}

void TestLocator::coincidingPoints()
{
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QCOMPARE(LocatorUtil::Distance(home, dx), 0);
    QCOMPARE(LocatorUtil::Bearing(home, dx), 0);
}

// Rounding can carry the cosine just above 1 for some latitudes; a point and
// itself must still be 0 km apart with a bearing of 0.
void TestLocator::aPointAndItselfEverywhere()
{
    QStringList wrong;
    // Compares each locator with its own lower-case form and collects every one whose distance or
    // bearing is not 0.
    const auto check = [&wrong](const QString &locator) {
        const QString other = locator.toLower();
        if (LocatorUtil::Distance(locator, other) != 0 || LocatorUtil::Bearing(locator, other) != 0)
            wrong << locator;
    };
    // Covers all 324 fields and their 32,400 squares.
    for (char lon = 'A'; lon <= 'R'; ++lon) {
        for (char lat = 'A'; lat <= 'R'; ++lat) {
            check(QString::asprintf("%c%c", lon, lat));
            for (char x = '0'; x <= '9'; ++x)
                for (char y = '0'; y <= '9'; ++y)
                    check(QString::asprintf("%c%c%c%c", lon, lat, x, y));
        }
    }
    // Longitude plays no part for a point and itself: one subsquare per latitude.
    for (char lat = 'A'; lat <= 'R'; ++lat)
        for (char y = '0'; y <= '9'; ++y)
            for (char sub = 'A'; sub <= 'X'; ++sub)
                check(QString::asprintf("J%c0%cA%c", lat, y, sub));
    // At most ten failing locators are printed.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(u' ')));
}

void TestLocator::numberTextRoundTrip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("negative") << -1.0 << "-1";
    // Negative zero prints as "0", and "0" reads back as zero.
    QTest::newRow("negated zero") << -0.0 << "0";
    QTest::newRow("repeating") << 41.729166666666664 << "41.729166666666664";
    QTest::newRow("binary fraction") << 0.1 + 0.2 << "0.30000000000000004";
    // Fixed notation with no exponent at both ends of the range.
    QTest::newRow("tiny, no exponent") << 1e-20 << "0.00000000000000000001";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
}

void TestLocator::numberTextRoundTrip()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::fromNumber(value), text);
    // Reading the printed text back must give the value again.
    QCOMPARE(NumberText::toNumber(text), value);
}

void TestLocator::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("trailing blank") << "14025.0 " << 14025.0;
    QTest::newRow("trailing letters") << "7010kHz" << 7010.0;
    QTest::newRow("leading blank") << " 12" << 12.0;
    QTest::newRow("sign") << "-72.5" << -72.5;
    QTest::newRow("point first") << ".5" << 0.5;
    // Only a point counts as a decimal separator. Reading stops at the comma and gives 1.
    QTest::newRow("comma is not a point") << "1,5" << 1.0;
    QTest::newRow("zeros") << "00" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // The word "nan" is not read as a number. Like other letters it gives 0.
    QTest::newRow("not a number word") << "nan" << 0.0;
    QTest::newRow("locator letter") << "X" << 0.0;
    // 400 nines overflow a double. The result is clamped to the largest finite value, and to the
    // lowest for the negative row.
    QTest::newRow("beyond the range") << QString(400, u'9') << std::numeric_limits<double>::max();
    QTest::newRow("beyond the range, negative") << u'-' + QString(400, u'9') << std::numeric_limits<double>::lowest();
}

void TestLocator::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumberText::toNumber(text), value);
}

QTEST_GUILESS_MAIN(TestLocator)
#include "tst_locator.moc"
