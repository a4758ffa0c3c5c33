/*
 * Tests pure rules from ConsoleSettings and HotButtonTable without an application object. The
 * rules covered are merging stored comma-separated hot-button fields over ten built-in entries,
 * turning a timeout in seconds into a clamped millisecond period, and keeping a stored window
 * position or place on a single screen. Each test is data-driven: the _data rows give the input
 * and the expected result, and the test makes one call and compares.
 */
#include "console/ConsoleSettings.h"
#include "console/HotButtonTable.h"

#include <QtTest>

#include <limits>

using ConsoleSettings::WindowPlace;
using ConsoleSettings::WindowPosition;

namespace {

// This list must equal HotButtonTable::builtInTitles merged with nothing, as checked in
// theBuiltInTableHasTenEntriesPerColumn.
const QStringList builtInTitles = {"ALL", "HF", "6m", "2m", "70cm", "VHF", "UHF", "SHF", "WCY", "WWV"};

// Returns a copy with the listed indices replaced. For example, {{0, "DX"}, {2, "QRV"}} over the
// built-in titles gives DX, HF, QRV, 2m, and so on. Each index must lie within the list.
QStringList withEntries(QStringList entries, const QList<std::pair<int, QString>> &changes)
{
    for (const auto &[index, text] : changes)
        entries[index] = text;
    return entries;
}

}

// These declarations let the two struct types serve as QTest data columns and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(WindowPosition)
Q_DECLARE_METATYPE(WindowPlace)

class ConsoleRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void storedHotButtonFieldsReplaceOnlyWhenNotEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("nothing stored") << QString() << builtInTitles;
        // Ten commas split into eleven empty fields. None replaces anything, and the extra one is
        // beyond the ten entries.
        QTest::newRow("all ten empty, as the editor saves them") << QString(",,,,,,,,,,") << builtInTitles;
        QTest::newRow("short: a text, an empty field, a text")
            << QString("DX,,QRV") << withEntries(builtInTitles, {{0, "DX"}, {2, "QRV"}});
        // The comma after the tenth field leaves only an empty eleventh field, so exactly the ten
        // texts remain.
        QTest::newRow("ten fields, each followed by a comma")
            << QString("a,b,c,d,e,f,g,h,i,j,")
            << QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
        QTest::newRow("long: fields after the tenth are ignored")
            << QString("a,b,c,d,e,f,g,h,i,j,k,l") << QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
        QTest::newRow("blanks are not empty") << QString(" ,  ") << withEntries(builtInTitles, {{0, " "}, {1, "  "}});
        // W and CY become two fields, so WWV becomes the eleventh field and is dropped.
        QTest::newRow("a comma inside an entry moves the later ones on")
            << QString("ALL,HF,6m,2m,70cm,VHF,UHF,SHF,W,CY,WWV")
            << QStringList({"ALL", "HF", "6m", "2m", "70cm", "VHF", "UHF", "SHF", "W", "CY"});
    }

    void storedHotButtonFieldsReplaceOnlyWhenNotEmpty()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QCOMPARE(HotButtonTable::merge(HotButtonTable::builtInTitles, stored), entries);
    }

    void theBuiltInTableHasTenEntriesPerColumn()
    {
        QCOMPARE(HotButtonTable::merge(HotButtonTable::builtInTitles, {}), builtInTitles);
        const QStringList arCommands = HotButtonTable::merge(HotButtonTable::builtInARCommands, {});
        // The ninth built-in AR command is empty, while the tenth is not.
        QCOMPARE(arCommands.at(8), QString());
        QCOMPARE(arCommands.at(9), QStringLiteral("SH/WWV/5"));
        QCOMPARE(HotButtonTable::merge(HotButtonTable::builtInDXCommands, {}).at(8), QStringLiteral("SH/WCY"));
        QCOMPARE(HotButtonTable::merge(HotButtonTable::builtInHelptexts, {}).at(9),
                 QStringLiteral("Get last 5 WWV reports"));
    }

    void connectPeriodIsTheTimeoutInMilliseconds_data()
    {
        QTest::addColumn<qint32>("seconds");
        QTest::addColumn<qint32>("milliseconds");
        // Near these limits, multiplying by 1000 would overflow a 32-bit integer. The rows pin the
        // result to the nearest limit instead.
        constexpr qint32 most = std::numeric_limits<qint32>::max();
        constexpr qint32 least = std::numeric_limits<qint32>::min();

        QTest::newRow("default") << 10 << 10000;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("sixty") << 60 << 60000;
        // The largest value that fits is 2147483 × 1000 = 2147483000. One more second would be
        // 2148483000, which overflows, so the result stops at 2147483647.
        QTest::newRow("largest that fits") << most / 1000 << most / 1000 * 1000;
        QTest::newRow("one beyond stops at the top") << most / 1000 + 1 << most;
        QTest::newRow("largest stored") << most << most;
        // The division truncates toward zero, giving −2147483 and −2147483000. One second below
        // that clamps to the minimum.
        QTest::newRow("smallest that fits") << least / 1000 << least / 1000 * 1000;
        QTest::newRow("one below stops at the bottom") << least / 1000 - 1 << least;
        QTest::newRow("smallest stored") << least << least;
    }

    void connectPeriodIsTheTimeoutInMilliseconds()
    {
        QFETCH(qint32, seconds);
        QFETCH(qint32, milliseconds);
        QCOMPARE(ConsoleSettings::connectPeriodFromTimeout(seconds), milliseconds);
    }

    void aSingleScreenKeepsTheWindowOnIt_data()
    {
        // On one screen, a top below 100 or above the height becomes 100, and a left below 0 or
        // above the width becomes 0. Values equal to either bound stay.
        QTest::addColumn<int>("screens");
        QTest::addColumn<WindowPosition>("stored");
        QTest::addColumn<WindowPosition>("kept");
        // The screen's available area is 1000 wide and 700 high.

        QTest::newRow("top 99 becomes 100") << 1 << WindowPosition{99, 10} << WindowPosition{100, 10};
        QTest::newRow("top 100 stays") << 1 << WindowPosition{100, 10} << WindowPosition{100, 10};
        QTest::newRow("top 0 becomes 100") << 1 << WindowPosition{0, 10} << WindowPosition{100, 10};
        QTest::newRow("top at the height stays") << 1 << WindowPosition{700, 10} << WindowPosition{700, 10};
        QTest::newRow("top beyond the height") << 1 << WindowPosition{701, 10} << WindowPosition{100, 10};
        QTest::newRow("left -1 becomes 0") << 1 << WindowPosition{200, -1} << WindowPosition{200, 0};
        QTest::newRow("left 0 stays") << 1 << WindowPosition{200, 0} << WindowPosition{200, 0};
        QTest::newRow("left at the width stays") << 1 << WindowPosition{200, 1000} << WindowPosition{200, 1000};
        QTest::newRow("left beyond the width") << 1 << WindowPosition{200, 1001} << WindowPosition{200, 0};
        QTest::newRow("both off the screen") << 1 << WindowPosition{-500, 5000} << WindowPosition{100, 0};
        // A screen count of zero is handled as one screen. Two or more screens leave the stored
        // position untouched.
        QTest::newRow("no screen reported counts as one") << 0 << WindowPosition{-500, 5000} << WindowPosition{100, 0};
        QTest::newRow("two screens keep what was stored") << 2 << WindowPosition{-500, 5000} << WindowPosition{-500, 5000};
    }

    void aSingleScreenKeepsTheWindowOnIt()
    {
        QFETCH(int, screens);
        QFETCH(WindowPosition, stored);
        QFETCH(WindowPosition, kept);
        QCOMPARE(ConsoleSettings::keepOnSingleScreen(stored, screens, QSize(1000, 700)), kept);
    }

    // The around size is the space the frame, menu bar and toolbar add to the window. It counts
    // against the available area.
    void aSingleScreenHoldsTheWholeWindow_data()
    {
        QTest::addColumn<int>("screens");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("around");
        QTest::addColumn<WindowPlace>("stored");
        QTest::addColumn<WindowPlace>("kept");

        const QSize screen(1000, 700);
        const QSize nothing(0, 0);
        QTest::newRow("a size that fits stays")
            << 1 << screen << nothing << WindowPlace{{100, 10}, {700, 560}} << WindowPlace{{100, 10}, {700, 560}};
        // The top 100 pixels stay free, so the height is 700 − 100 = 600. A window as wide as the
        // screen moves to left 0.
        QTest::newRow("the screen's own size leaves the top 100 free")
            << 1 << screen << nothing << WindowPlace{{100, 0}, screen} << WindowPlace{{100, 0}, {1000, 600}};
        QTest::newRow("too wide: narrower, and to the left edge")
            << 1 << screen << nothing << WindowPlace{{100, 10}, {1001, 560}} << WindowPlace{{100, 0}, {1000, 560}};
        QTest::newRow("too high") << 1 << screen << nothing << WindowPlace{{100, 10}, {700, 701}}
                                  << WindowPlace{{100, 10}, {700, 600}};
        QTest::newRow("the largest a window takes") << 1 << screen << nothing << WindowPlace{{100, 10}, {32000, 32000}}
                                                    << WindowPlace{{100, 0}, {1000, 600}};
        // The width is 1600 − 10 = 1590 and the height is 1200 − 100 − 114 = 986. The window is
        // too wide, so left becomes 0.
        QTest::newRow("menu bar, toolbar and frame count: 32000 on 1600 x 1200")
            << 1 << QSize(1600, 1200) << QSize(10, 114) << WindowPlace{{100, 10}, {32000, 32000}}
            << WindowPlace{{100, 0}, {1590, 986}};
        // A top of 600 plus 400 plus 84 is 1084, which passes 700, so the top moves up to 700 −
        // 400 − 84 = 216.
        QTest::newRow("running off the bottom moves up") << 1 << screen << QSize(0, 84)
                                                         << WindowPlace{{600, 10}, {700, 400}}
                                                         << WindowPlace{{216, 10}, {700, 400}};
        // A left of 900 plus 700 is 1600, which passes 1000, so the left moves to 1000 − 700 =
        // 300.
        QTest::newRow("running off the right moves left") << 1 << screen << nothing
                                                          << WindowPlace{{100, 900}, {700, 560}}
                                                          << WindowPlace{{100, 300}, {700, 560}};
        // Negative sizes are not fitted and come back as stored.
        QTest::newRow("negative passes unchanged")
            << 1 << screen << nothing << WindowPlace{{100, 10}, {-5, -5}} << WindowPlace{{100, 10}, {-5, -5}};
        QTest::newRow("no screen reported counts as one") << 0 << screen << nothing
                                                          << WindowPlace{{100, 10}, {32000, 32000}}
                                                          << WindowPlace{{100, 0}, {1000, 600}};
        // An invalid available size gives nothing to fit against, so the stored place is returned
        // unchanged.
        QTest::newRow("no size reported") << 1 << QSize() << nothing << WindowPlace{{100, 10}, {32000, 32000}}
                                          << WindowPlace{{100, 10}, {32000, 32000}};
        QTest::newRow("two screens keep what was stored") << 2 << screen << QSize(0, 84)
                                                          << WindowPlace{{600, 900}, {3000, 2000}}
                                                          << WindowPlace{{600, 900}, {3000, 2000}};
    }

    void aSingleScreenHoldsTheWholeWindow()
    {
        QFETCH(int, screens);
        QFETCH(QSize, available);
        QFETCH(QSize, around);
        QFETCH(WindowPlace, stored);
        QFETCH(WindowPlace, kept);
        // The argument order differs from keepOnSingleScreen: stored place, around, screen count,
        // then available size.
        QCOMPARE(ConsoleSettings::fitOnSingleScreen(stored, around, screens, available), kept);
    }
};

QTEST_APPLESS_MAIN(ConsoleRulesTest)
#include "tst_console_rules.moc"
