/*
 * Data-driven QtTest cases for spot-entry helpers. Each "_data" slot fills a table of named rows,
 * and its partner slot fetches the columns by name and compares one helper's result with the row's
 * expectation. The cases cover when the spot button changes, how long a comment may be beside a
 * locator pair, the distance and bearing labels, the DX command line, map links built from a
 * locator, and which hot button command the node type selects. Several tests write process-wide
 * globals, so cleanup resets them after every test function and data row, keeping one test from
 * seeing another's values.
 */
#include "console/HotButtonCommand.h"
#include "console/SpotEntry.h"
#include "console/WebMap.h"
#include "core/Globals.h"

#include <QtTest>

using SpotEntry::SpotButtonChange;

// Registers the enum with Qt's meta-type system, which addColumn<SpotButtonChange> and QFETCH need
// to carry it in the test table.
Q_DECLARE_METATYPE(SpotEntry::SpotButtonChange)

class TestSpotEntry : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetGlobals(); }
    void spotRule_data();
    void spotRule();
    void commentLimit_data();
    void commentLimit();
    void labels_data();
    void labels();
    void spotCommand_data();
    void spotCommand();
    void mapUrl_data();
    void mapUrl();
    void hotButtonFollowsNodeType();
};

void TestSpotEntry::spotRule_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<SpotButtonChange>("change");
    // Both fields need at least two characters: a one-character callsign or frequency, or two
    // empty fields, disables the button.
    QTest::newRow("1-character callsign") << "K" << "14025" << SpotButtonChange::Disable;
    QTest::newRow("1-character frequency") << "K1ABC" << "7" << SpotButtonChange::Disable;
    QTest::newRow("both empty") << "" << "" << SpotButtonChange::Disable;
    QTest::newRow("2 characters each") << "K1" << "14" << SpotButtonChange::Enable;
    QTest::newRow("frequency with trailing blank") << "K1ABC" << "14025.0 " << SpotButtonChange::Enable;
    // A frequency with enough characters that is zeros, letters or negative leaves the button as
    // it is (Keep) rather than enabling it.
    QTest::newRow("frequency of zeros") << "K1ABC" << "00" << SpotButtonChange::Keep;
    QTest::newRow("frequency of letters") << "K1ABC" << "abc" << SpotButtonChange::Keep;
    QTest::newRow("negative frequency") << "K1ABC" << "-14" << SpotButtonChange::Keep;
}

void TestSpotEntry::spotRule()
{
    QFETCH(QString, callsign);
    QFETCH(QString, frequency);
    QFETCH(SpotButtonChange, change);
    QCOMPARE(SpotEntry::spotRule(callsign, frequency), change);
}

void TestSpotEntry::commentLimit_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<int>("limit");
    // " FN31PR>IO91WM 5411Km" is 21 characters.
    QTest::newRow("two subsquares") << "IO91WM" << "FN31PR" << 7;
    // " JO01>IO85 517Km" is 16 characters.
    QTest::newRow("two squares") << "IO85" << "JO01" << 12;
    // " IO85>IO85 0Km" is 14 characters, so 14 + 14 = 28, the same total as the two rows above.
    QTest::newRow("equal locators, 0 km") << "IO85" << "IO85" << 14;
    // A locator of any length other than 4 or 6, on either side, adds no suffix, so the full 28
    // characters stay free.
    QTest::newRow("3-character DX locator") << "IO85" << "IO8" << 28;
    QTest::newRow("empty DX locator") << "IO85" << "" << 28;
    QTest::newRow("short home locator") << "IO8" << "JO01" << 28;
    QTest::newRow("5-character DX locator") << "IO91wm" << "JO62a" << 28;
    QTest::newRow("5-character home locator") << "IO91w" << "FN31pr" << 28;
    QTest::newRow("overlong home locator") << "IO85IO85IO85IO85" << "JO01" << 28;
}

void TestSpotEntry::commentLimit()
{
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(int, limit);
    QCOMPARE(SpotEntry::commentLimit(home, dx), limit);
}

void TestSpotEntry::labels_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<bool>("written"); // false: the labels keep what they show
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("bearing");
    // Distances are whole kilometres and bearings whole degrees with a degree sign; the reverse
    // path in the next row gives a different bearing.
    QTest::newRow("south-east") << "IO85" << "JO01" << true << "517km" << u"147\u00B0"_qs;
    QTest::newRow("back") << "JO01" << "IO85" << true << "517km" << u"330\u00B0"_qs;
    // One Maidenhead square north is one degree of latitude, about 111 km, at bearing 0.
    QTest::newRow("due north") << "IO85" << "IO86" << true << "111km" << u"0\u00B0"_qs;
    QTest::newRow("subsquares") << "IO91wm" << "FN31pr" << true << "5411km" << u"288\u00B0"_qs;
    // Locators that match, ignoring case, show 0km and the word "Home" in place of a bearing.
    QTest::newRow("equal") << "IO85" << "IO85" << true << "0km" << "Home";
    QTest::newRow("equal but for case") << "IO91WM" << "io91wm" << true << "0km" << "Home";
    // A locator too short to read gives no value, so the labels keep their old text; this takes
    // precedence over an off-grid locator, as the last two rows show.
    QTest::newRow("3-character DX locator") << "IO85" << "IO8" << false << "" << "";
    QTest::newRow("short home locator") << "IO" << "JO01" << false << "" << "";
    // A 5-character locator, or one off the grid, gives a value with both strings empty, so the
    // labels are cleared.
    QTest::newRow("5-character DX locator: emptied") << "IO91wm" << "JO62a" << true << "" << "";
    QTest::newRow("5-character home locator: emptied") << "IO91w" << "FN31pr" << true << "" << "";
    QTest::newRow("DX locator off the grid: emptied") << "IO91wm" << "JS01" << true << "" << "";
    QTest::newRow("DX subsquare off the grid: emptied") << "IO91wm" << "IO91wz" << true << "" << "";
    QTest::newRow("home locator off the grid: emptied") << "SS00" << "JO01" << true << "" << "";
    QTest::newRow("home locator off the grid, 3-character DX locator") << "SS00" << "IO9" << false << "" << "";
    QTest::newRow("short home locator, DX locator off the grid") << "IO9" << "JS01" << false << "" << "";
}

void TestSpotEntry::labels()
{
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(bool, written);
    QFETCH(QString, distance);
    QFETCH(QString, bearing);
    const auto labels = SpotEntry::distanceBearingLabels(home, dx);
    QCOMPARE(labels.has_value(), written);
    if (labels) {
        QCOMPARE(labels->distance, distance);
        QCOMPARE(labels->bearing, bearing);
    }
}

void TestSpotEntry::spotCommand_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dxLocator");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("line");
    // The line is "DX", frequency, callsign, "dx>home", distance with "Km", then a blank and the
    // comment. The blank stays when the comment is empty, and the comment is not trimmed.
    QTest::newRow("locators and comment")
        << "IO91wm" << "FN31pr" << "CQ" << "DX 14025.0 K1ABC FN31pr>IO91wm 5411Km CQ";
    QTest::newRow("locators, no comment")
        << "IO91wm" << "FN31pr" << "" << "DX 14025.0 K1ABC FN31pr>IO91wm 5411Km ";
    QTest::newRow("equal locators") << "IO85" << "IO85" << "hi" << "DX 14025.0 K1ABC IO85>IO85 0Km hi";
    // If either locator is not 4 or 6 characters, the locator and distance part is dropped
    // completely.
    QTest::newRow("short DX locator") << "IO91wm" << "FN3" << "CQ" << "DX 14025.0 K1ABC CQ";
    QTest::newRow("short home locator") << "IO9" << "FN31pr" << "CQ" << "DX 14025.0 K1ABC CQ";
    QTest::newRow("5-character DX locator") << "IO91wm" << "JO62a" << "test" << "DX 14025.0 K1ABC test";
    QTest::newRow("5-character home locator") << "IO91w" << "FN31pr" << "CQ" << "DX 14025.0 K1ABC CQ";
    QTest::newRow("no locators, no comment") << "" << "" << "" << "DX 14025.0 K1ABC ";
    QTest::newRow("comment as typed") << "" << "" << " tnx  " << "DX 14025.0 K1ABC  tnx  ";
}

void TestSpotEntry::spotCommand()
{
    QFETCH(QString, home);
    QFETCH(QString, dxLocator);
    QFETCH(QString, comment);
    QFETCH(QString, line);
    const SpotEntry::SpotForm form{QStringLiteral("K1ABC"), QStringLiteral("14025.0"), dxLocator, comment};
    QCOMPARE(SpotEntry::SpotCommand(form, home), line);
}

void TestSpotEntry::mapUrl_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("url"); // empty: no page opens
    const QString page = QStringLiteral("http://www.mapquest.com/maps/map.adp?latlongtype=decimal&");
    QTest::newRow("IO85") << "IO85" << page + "latitude=55.5&longitude=-3";
    QTest::newRow("JO01") << "JO01" << page + "latitude=51.5&longitude=1";
    QTest::newRow("IO91wm") << "IO91wm" << page + "latitude=51.520833333333336&longitude=-0.125";
    QTest::newRow("FN31pr") << "FN31pr" << page + "latitude=41.729166666666664&longitude=-72.70833333333333";
    // Only 4- and 6-character locators give a link; 5 or 3 characters, or empty, give none.
    QTest::newRow("5 characters") << "JO62a" << "";
    QTest::newRow("3 characters") << "IO8" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSpotEntry::mapUrl()
{
    QFETCH(QString, locator);
    QFETCH(QString, url);
    const auto mapUrl = WebMap::mapUrl(locator);
    QCOMPARE(mapUrl.has_value(), !url.isEmpty());
    if (mapUrl)
        QCOMPARE(mapUrl->toString(), url);
}

void TestSpotEntry::hotButtonFollowsNodeType()
{
    // Slot 0 differs between the two tables, and slot 8 is empty only in the AR table.
    gARCommand[0] = QStringLiteral("SH/DX/10");
    gDXCommand[0] = QStringLiteral("SH/DX");
    gARCommand[8].clear();
    gDXCommand[8] = QStringLiteral("SH/WCY");

    // With gARtype set, commands come from gARCommand. An empty entry there yields an empty
    // command, and gDXCommand's entry for slot 8 is not used.
    gARtype = true;
    QCOMPARE(hotButtonCommand(0), QStringLiteral("SH/DX/10"));
    QCOMPARE(hotButtonCommand(8), QString());
    gARtype = false;
    QCOMPARE(hotButtonCommand(0), QStringLiteral("SH/DX"));
    QCOMPARE(hotButtonCommand(8), QStringLiteral("SH/WCY"));
}

// Runs the tests under QCoreApplication with no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSpotEntry)
#include "tst_spotentry.moc"
