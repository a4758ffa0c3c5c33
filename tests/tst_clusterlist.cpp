/*
 * Table-driven tests of parseClusterList. Each row gives the raw file bytes and the expected
 * entries, each entry written as its four fields joined by "|". Every row expects one empty entry
 * first. The rows pin down that CR, LF and CR LF each end a line while LF CR is two ends, and that
 * a last line without a line end still counts. They also show that one invalid UTF-8 byte anywhere
 * makes the whole file decode as Latin-1. A last test checks that parsing again replaces the lists
 * rather than extending them.
 */
#include "core/ClusterList.h"

#include <QTest>

namespace {

// Each entry as its four fields joined by "|", so a table row reads like the file.
QStringList entries(const ClusterList &list)
{
    // The loop walks by the address list's length. parses first checks that the other three lists
    // match it, so every at() call stays in range.
    QStringList rows;
    for (qsizetype i = 0; i < list.address.size(); ++i)
        rows << QStringList{list.address.at(i), list.port.at(i), list.type.at(i), list.name.at(i)}.join(QLatin1Char('|'));
    return rows;
}

// The leading empty entry, as entries() renders it.
const QString kEmpty = QStringLiteral("|||");
const QString kFirst = QStringLiteral("dx.example.org|23|AR|First node");
const QString kSecond = QStringLiteral("10.0.0.2|7300|DX|Second");

}

class TestClusterList : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void shorterAfterLongerHoldsOnlyItsOwnEntries();
};

void TestClusterList::parses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    const QByteArray first = "dx.example.org,23,AR,First node";
    const QByteArray second = "10.0.0.2,7300,DX,Second";

    QTest::newRow("CR") << first + "\r" + second + "\r" << QStringList{kEmpty, kFirst, kSecond};
    QTest::newRow("CR LF") << first + "\r\n" + second + "\r\n" << QStringList{kEmpty, kFirst, kSecond};
    QTest::newRow("LF") << first + "\n" + second + "\n" << QStringList{kEmpty, kFirst, kSecond};
    // LF then CR are two separate line ends, so an empty entry falls between the two lines.
    QTest::newRow("LF CR is two line breaks")
        << first + "\n\r" + second + "\r" << QStringList{kEmpty, kFirst, kEmpty, kSecond};
    QTest::newRow("last line without line end") << first + "\r" + second << QStringList{kEmpty, kFirst, kSecond};
    // Many editors leave no line end after a line added by hand.
    QTest::newRow("hand-added last line without line end")
        << first + "\ndx.example.net,41112,DX,Five-digit port"
        << QStringList{kEmpty, kFirst, QStringLiteral("dx.example.net|41112|DX|Five-digit port")};
    // Even a single line with no line break yields the leading empty entry plus that line.
    QTest::newRow("no line break at all") << first << QStringList{kEmpty, kFirst};
    QTest::newRow("empty file is one empty entry") << QByteArray() << QStringList{kEmpty};
    QTest::newRow("empty line") << first + "\r\r" + second + "\r" << QStringList{kEmpty, kFirst, kEmpty, kSecond};
    // Fields are not trimmed; the spaces around each comma survive.
    QTest::newRow("blanks kept") << QByteArray(" host , 23 ,AR, Name \r")
                                 << QStringList{kEmpty, QStringLiteral(" host | 23 |AR| Name ")};
    // Splitting keeps at most four fields, so anything after a fourth comma is lost.
    QTest::newRow("fifth field dropped") << QByteArray("h,23,AR,Name,extra\r")
                                         << QStringList{kEmpty, QStringLiteral("h|23|AR|Name")};
    // A comma inside the name ends the name there, and the rest of it is dropped like a fifth
    // field.
    QTest::newRow("comma in the name") << QByteArray("h,23,DX,Big, busy node\r")
                                       << QStringList{kEmpty, QStringLiteral("h|23|DX|Big")};
    // Missing fields become empty strings, which keeps all four lists the same length.
    QTest::newRow("two fields") << QByteArray("h,23\r") << QStringList{kEmpty, QStringLiteral("h|23||")};
    QTest::newRow("UTF-8") << QByteArray("h,23,DX,G\xC3\xB6sta\r")
                           << QStringList{kEmpty, QStringLiteral("h|23|DX|Gösta")};
    // The byte that is not valid UTF-8 in the first line switches the whole file to Latin-1. The
    // valid UTF-8 in the second line then shows as two Latin-1 characters.
    QTest::newRow("not UTF-8: Latin-1") << QByteArray("h,23,DX,Z\xFCrich\rh,23,DX,G\xC3\xB6sta\r")
                                        << QStringList{kEmpty, QStringLiteral("h|23|DX|Zürich"),
                                                       QStringLiteral("h|23|DX|GÃ¶sta")};
    // A decoder that waits for the rest of the sequence would call this UTF-8.
    QTest::newRow("UTF-8 cut off in the last line: Latin-1")
        << QByteArray("h,23,DX,G\xC3\xB6sta\rx\xC3")
        << QStringList{kEmpty, QStringLiteral("h|23|DX|GÃ¶sta"), QStringLiteral("xÃ|||")};
}

void TestClusterList::parses()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);

    const ClusterList list = parseClusterList(file);

    // The lengths are checked before entries() indexes the other lists by the address list's size.
    QCOMPARE(list.port.size(), list.address.size());
    QCOMPARE(list.type.size(), list.address.size());
    QCOMPARE(list.name.size(), list.address.size());
    QCOMPARE(entries(list), expected);
}

void TestClusterList::shorterAfterLongerHoldsOnlyItsOwnEntries()
{
    // A longer list parsed first gives the following parse old entries it could wrongly keep.
    ClusterList list = parseClusterList("a,1,AR,A\rb,2,DX,B\rc,3,DX,C\r");
    list = parseClusterList("d,4,AR,D\r");

    // Two entries are expected, not four: nothing of the three-line parse is left behind.
    QCOMPARE(entries(list), (QStringList{kEmpty, QStringLiteral("d|4|AR|D")}));
}

QTEST_GUILESS_MAIN(TestClusterList)
#include "tst_clusterlist.moc"
