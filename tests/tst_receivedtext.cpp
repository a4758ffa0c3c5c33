/*
 * Checks ReceivedTextPass, which turns the bytes of successive reads into whole received lines
 * plus the text each read adds to the pane. It also checks the helpers that bound pane lines, keep
 * the newest pane lines, make a 7-bit serial copy of a line and pick out DX spots. passOver feeds
 * a list of reads through a single pass, so state carried between reads, such as an unfinished
 * line or half a character, is part of what each row checks. In these rows, lines keep their CR
 * and any BELs but never their LF, while pane text ends each line with a CR and has BELs and NULs
 * removed.
 */
#include "console/PaneLineBreak.h"
#include "console/ReceivedTextPass.h"
#include "console/SpotLine.h"

#include <QTest>

namespace {

// A spot line whose comment holds a two-byte UTF-8 character and which ends with two BELs and CR
// LF; spotSplitAnywhere cuts it at every byte, so some cuts fall inside that character.
const QByteArray SpotBytes = "DX de N0TEST:    14025.0  K1ABC        cw t\xc3\xa9st                        0523Z\a\a\r\n";

// lines gathers every whole line from all reads; panePerRead has one entry per read, holding the
// pane text that read produced, or an empty string when it produced none.
struct Reads
{
    QStringList lines;
    QStringList panePerRead;
};

Reads passOver(const QList<QByteArray> &chunks)
{
    // A single pass serves all chunks, so its carried state spans them.
    ReceivedTextPass pass;
    Reads reads;
    for (const QByteArray &chunk : chunks) {
        const ReceivedText received = pass.run(chunk);
        reads.lines << received.lines;
        reads.panePerRead << received.paneText;
    }
    return reads;
}

}

class TestReceivedText : public QObject
{
    Q_OBJECT

private slots:
    void pass_data();
    void pass();
    void spotSplitAnywhere_data();
    void spotSplitAnywhere();
    void resetForgetsTheUnfinishedLine();
    void paneLinesBounded_data();
    void paneLinesBounded();
    void newestPaneLines_data();
    void newestPaneLines();
    void serialCopy_data();
    void serialCopy();

    void spotLine_data();
    void spotLine();
};

void TestReceivedText::pass_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("panePerRead");

    QTest::newRow("prompt without line end is shown at once")
        << QList<QByteArray>{"login: "} << QStringList{} << QStringList{"login: "};
    // A prompt already shown is not shown again: once its line ends, the pane gets only the line
    // end and what follows it.
    QTest::newRow("prompt shown once when its line ends")
        << QList<QByteArray>{"login: ", "\r\nHello G4ABC\r\n"}
        << QStringList{"login: \r", "Hello G4ABC\r"} << QStringList{"login: ", "\rHello G4ABC\r"};
    QTest::newRow("CR LF lines") << QList<QByteArray>{"one\r\ntwo\r\n"}
                                 << QStringList{"one\r", "two\r"} << QStringList{"one\rtwo\r"};
    QTest::newRow("CR LF split between reads")
        << QList<QByteArray>{"one\r", "\ntwo\r", "\n"} << QStringList{"one\r", "two\r"}
        << QStringList{"one\r", "two\r", ""};
    QTest::newRow("LF-only lines") << QList<QByteArray>{"one\ntwo\n"} << QStringList{"one", "two"}
                                   << QStringList{"one\rtwo\r"};
    QTest::newRow("CR alone ends a line")
        << QList<QByteArray>{"one\rtwo\r\n"} << QStringList{"one\r", "two\r"} << QStringList{"one\rtwo\r"};
    // A CR ends the line at once, so an LF that opens the next read is dropped rather than read as
    // an empty line.
    QTest::newRow("LF after a CR in the next read ends nothing more")
        << QList<QByteArray>{"one\rtwo\r", "\nthree\r"} << QStringList{"one\r", "two\r", "three\r"}
        << QStringList{"one\rtwo\r", "three\r"};
    QTest::newRow("LF CR lines") << QList<QByteArray>{"one\n\rtwo\n\r"} << QStringList{"one", "two"}
                                 << QStringList{"one\rtwo\r"};
    QTest::newRow("LF CR split between reads")
        << QList<QByteArray>{"one\n", "\rtwo\n", "\r"} << QStringList{"one", "two"}
        << QStringList{"one\r", "two\r", ""};
    QTest::newRow("empty lines") // the LF CR pair is taken before the CR LF one
        << QList<QByteArray>{"\r\n\n\r\n"} << QStringList{"\r", "", ""} << QStringList{"\r\r\r"};
    // BELs stay in lines up to the line's end but never reach the pane; the BEL after the LF
    // starts a line that never ends.
    QTest::newRow("BEL anywhere, between CR and LF too")
        << QList<QByteArray>{"\aDX\a de\r\a\n\a"} << QStringList{"\aDX\a de\r\a"} << QStringList{"DX de\r"};
    QTest::newRow("BELs between CR and LF belong to the line they end")
        << QList<QByteArray>{"DX de\r\a\a\nWWV\r\n"} << QStringList{"DX de\r\a\a", "WWV\r"}
        << QStringList{"DX de\rWWV\r"};
    // When the LF comes in the next read, the line is handed on as the first read ends, without
    // the BELs that follow its CR.
    QTest::newRow("BELs between CR and LF, the LF in the next read")
        << QList<QByteArray>{"DX de\r\a", "\a\nWWV\r\n"} << QStringList{"DX de\r", "WWV\r"}
        << QStringList{"DX de\r", "WWV\r"};
    // Every NUL is dropped, so a CR NUL pair ends a line just as a lone CR does.
    QTest::newRow("NUL anywhere, telnet's CR NUL too")
        << QList<QByteArray>{QByteArray("\0A\0B\r\0C\r\0\n", 10)} << QStringList{"AB\r", "C\r"}
        << QStringList{"AB\rC\r"};
    QTest::newRow("nothing read") << QList<QByteArray>{""} << QStringList{} << QStringList{""};
    // Each invalid byte becomes one U+FFFD, and reading goes on.
    QTest::newRow("invalid bytes do not stop the flow")
        << QList<QByteArray>{"a\xff\xfe" "b\r\n", "c\n"} << QStringList{u"a\uFFFD\uFFFDb\r"_qs, "c"}
        << QStringList{u"a\uFFFD\uFFFDb\r"_qs, "c\r"};
    // The bytes of a character cut by a read wait for the next read, and the pane shows nothing of
    // that character until it is whole.
    QTest::newRow("character split between reads")
        << QList<QByteArray>{"F\xc3", "\xa9te \xe2\x82", "\xac\n"} << QStringList{u"F\u00e9te \u20ac"_qs}
        << QStringList{"F", u"\u00e9te "_qs, u"\u20ac\r"_qs};
    // A carried lead byte that the next read does not complete becomes U+FFFD, and the next byte
    // is read as itself.
    QTest::newRow("split character never completed")
        << QList<QByteArray>{"\xc3", "A\n"} << QStringList{u"\uFFFDA"_qs} << QStringList{"", u"\uFFFDA\r"_qs};
    QTest::newRow("split character followed by a whole one") // one U+FFFD per invalid byte
        << QList<QByteArray>{"\xe2\x82", "\xc3\xa9\n"} << QStringList{u"\uFFFD\uFFFD\u00e9"_qs}
        << QStringList{"", u"\uFFFD\uFFFD\u00e9\r"_qs};
    QTest::newRow("four-byte character in three reads")
        << QList<QByteArray>{"\xf0", "\x9f\x98", "\x80\n"} << QStringList{u"\U0001F600"_qs}
        << QStringList{"", "", u"\U0001F600\r"_qs};

    // A line of kLongestLine characters with no end is handed on whole, and the next read's text
    // starts a new line.
    const QString longest(ReceivedTextPass::kLongestLine, u'x');
    QTest::newRow("a line never ended is handed on at the carry limit")
        << QList<QByteArray>{longest.toLatin1(), "y\n"} << QStringList{longest, "y"}
        << QStringList{longest, "y\r"};
}

void TestReceivedText::pass()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, panePerRead);

    const Reads received = passOver(reads);
    QCOMPARE(received.lines, lines);
    QCOMPARE(received.panePerRead, panePerRead);
}

void TestReceivedText::spotSplitAnywhere_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");

    // Every cut point from byte 1 to size - 1 gives two reads; the last row gives one read per
    // byte.
    for (int at = 1; at < SpotBytes.size(); ++at)
        QTest::addRow("split at byte %d", at) << QList<QByteArray>{SpotBytes.left(at), SpotBytes.mid(at)};
    QList<QByteArray> bytes;
    for (const char byte : SpotBytes)
        bytes << QByteArray(1, byte);
    QTest::newRow("one byte per read") << bytes;
}

// However the bytes are cut, the spot comes out as one line, without its LF, that is still a spot
// with callsign K1ABC. The pane texts joined together give the same line with its BELs removed and
// its LF dropped.
void TestReceivedText::spotSplitAnywhere()
{
    QFETCH(QList<QByteArray>, reads);

    const Reads received = passOver(reads);
    const QString spot = QString::fromUtf8(SpotBytes);
    QCOMPARE(received.lines, QStringList{spot.chopped(1)});
    QVERIFY(SpotLine::isSpot(received.lines.first()));
    QCOMPARE(SpotLine::dxCallsign(received.lines.first()), "K1ABC");
    QCOMPARE(received.panePerRead.join(QString()), QString(spot).remove(u'\a').chopped(1));
}

// reset drops both the unfinished text and the carried lead byte, so the next read starts a fresh
// line with no U+FFFD in front of it.
void TestReceivedText::resetForgetsTheUnfinishedLine()
{
    ReceivedTextPass pass;
    pass.run("Dropped in the mid\xc3");
    pass.reset();
    const ReceivedText received = pass.run("login: \n");
    QCOMPARE(received.lines, QStringList{"login: "});
    QCOMPARE(received.paneText, "login: \r");
}

// column is how many characters the pane's last line already holds; a CR goes in wherever a pane
// line would pass kLongestPaneLine. With column = longest - 2, "abc\rd" fills the line with ab, so
// a CR comes before c.
void TestReceivedText::paneLinesBounded_data()
{
    QTest::addColumn<qsizetype>("column"); // the length of the pane line the text continues
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const qsizetype longest = kLongestPaneLine;
    const QString full(longest, u'x');
    QTest::newRow("short lines") << qsizetype(0) << "one\rtwo\r" << "one\rtwo\r";
    QTest::newRow("a line of the longest length") << qsizetype(0) << full + '\r' << full + '\r';
    QTest::newRow("one character more goes on in a new line") << qsizetype(0) << full + "y\r"
                                                             << full + "\ry\r";
    QTest::newRow("a long text in lines of the longest length")
        << qsizetype(0) << full + full + "yz" << full + '\r' + full + "\ryz";
    QTest::newRow("continuing the pane's last line") << longest - 2 << "abc\rd" << "ab\rc\rd";
    QTest::newRow("after a full pane line") << longest << "a\r" << "\ra\r";
    QTest::newRow("a line end after a full pane line") << longest << "\ra" << "\ra";
    // A pane line already past the longest length gets a CR before any new text.
    QTest::newRow("after a pane line past the longest length") << longest + 9 << "ab" << "\rab";
    QTest::newRow("nothing") << longest << "" << "";
    // A character of two UTF-16 units is never split: starting at longest - 1 it would cross the
    // limit, so it moves whole to a new line, while starting at longest - 2 it ends the line
    // exactly.
    QTest::newRow("a character in two halves goes on whole in a new line")
        << qsizetype(0) << full.sliced(1) + u"\U0001F600"_qs << full.sliced(1) + u"\r\U0001F600"_qs;
    QTest::newRow("a character in two halves that fits")
        << qsizetype(0) << full.sliced(2) + u"\U0001F600"_qs << full.sliced(2) + u"\U0001F600"_qs;
    // U+2029, U+FDD0, U+FDD1 and LF are each written as a CR.
    QTest::newRow("paragraph separators and frame marks end pane lines")
        << qsizetype(0) << u"a\u2029b\uFDD0c\uFDD1d\ne"_qs << "a\rb\rc\rd\re";
    QTest::newRow("a line after a paragraph separator has the whole length")
        << longest - 1 << u"a\u2029"_qs + full << "a\r" + full;
}

void TestReceivedText::paneLinesBounded()
{
    QFETCH(qsizetype, column);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QCOMPARE(withPaneLinesBounded(text, column), shown);
}

// The text's first line continues the pane's last line, and each CR starts another, so "a\rb\rc\r"
// counts as four lines; keeping 3 leaves out "a\r". A limit of 0 keeps everything.
void TestReceivedText::newestPaneLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept"); // the pane's limit on lines
    QTest::addColumn<QString>("shown");

    QTest::newRow("fewer lines than kept") << "a\rb" << 3 << "a\rb";
    QTest::newRow("as many lines as kept, the first continuing the pane's last")
        << "a\rb\rc" << 3 << "a\rb\rc";
    QTest::newRow("one line end more leaves the first line out") << "a\rb\rc\r" << 3 << "b\rc\r";
    QTest::newRow("many more") << "1\r2\r3\r4\r5" << 2 << "4\r5";
    QTest::newRow("line ends only") << "\r\r\r\r" << 2 << "\r";
    QTest::newRow("no limit") << "1\r2\r3" << 0 << "1\r2\r3";
}

void TestReceivedText::newestPaneLines()
{
    QFETCH(QString, text);
    QFETCH(int, kept);
    QFETCH(QString, shown);

    QCOMPARE(::newestPaneLines(text, kept), shown);
}

// Every control character except CR is dropped, each character beyond 7 bits becomes one question
// mark (a four-byte character too), and an LF is added at the end. An ESC is dropped, but the [m
// after it stays.
void TestReceivedText::serialCopy_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("copy");

    QTest::newRow("BELs dropped, CR kept") << "DX de\a\a\r" << "DX de\r\n";
    QTest::newRow("empty") << "" << "\n";
    QTest::newRow("XON, XOFF and other controls dropped")
        << QStringLiteral("\x13To\x11 ALL\x00\t\x1b[m\x7f\r") << "To ALL[m\r\n";
    QTest::newRow("beyond 7 bits a question mark each") << QStringLiteral("L\u00d3PEZ \U0001F600\r")
                                                          << "L?PEZ ?\r\n";
}

void TestReceivedText::serialCopy()
{
    QFETCH(QString, line);
    QFETCH(QString, copy);

    QCOMPARE(serialCopyOf(line), copy);
}

// In these rows, a spot needs both "DX de" and a BEL, wherever the BEL stands. dxCallsign does not
// check this: it reads up to 12 characters starting at index 26, just after the frequency column,
// drops trailing blanks but keeps leading ones, and returns empty for a line of fewer than 27
// characters.
void TestReceivedText::spotLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isSpot");
    QTest::addColumn<QString>("callsign");

    QTest::newRow("spot with beeps")
        << "DX de N0TEST:    14025.0  K1ABC        cw test                        0523Z\a\a\r" << true
        << "K1ABC";
    QTest::newRow("spot without beeps is not a spot")
        << "DX de N0TEST:    14025.0  K1ABC        cw test                        0523Z\r" << false
        << "K1ABC";
    QTest::newRow("bell without DX de") << "\aMessage for G4ABC\r" << false << "";
    QTest::newRow("shorter than 27 characters") << "DX de N0TEST: 14025.0\a\a\r" << true << "";
    QTest::newRow("ending inside the columns") << "\aDX de N0TEST:   14025.0  K1AB \r" << true << "K1AB";
    QTest::newRow("longer callsign cut after 12")
        << "DX de N0TEST:    14025.0  VERYLONGCALL/P test\a" << true << "VERYLONGCALL";
    QTest::newRow("blanks before the callsign stay")
        << "DX de N0TEST:    14025.0    K1ABC      test\a" << true << "  K1ABC";
}

void TestReceivedText::spotLine()
{
    QFETCH(QString, line);
    QFETCH(bool, isSpot);
    QFETCH(QString, callsign);

    QCOMPARE(SpotLine::isSpot(line), isSpot);
    QCOMPARE(SpotLine::dxCallsign(line), callsign);
}

QTEST_GUILESS_MAIN(TestReceivedText)
#include "tst_receivedtext.moc"
