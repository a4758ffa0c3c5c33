/*
 * Checks the preferences store at two levels: PrefsCodec, which turns lists of typed entries into
 * the file's bytes and back, and Prefs, the named store that loads that file and rewrites it on
 * every change. Codec tests compare written bytes, as spaced hex, against records laid out by
 * hand: a type byte, a flag byte, a two-byte name length, the name, then the value. Store tests
 * work in the preferences folder of a TestFolders object, call Prefs::SetName before any value can
 * stick, and read the file back with readFile. init and cleanup call Prefs::Reset, so no loaded
 * entries carry from one test into the next.
 */
#include "console/ConsoleSettings.h"
#include "core/Prefs.h"
#include "core/PrefsCodec.h"
#include "platform/Folders.h"
#include "support/RecordingDesktop.h"
#include "support/TestFolders.h"
#include "support/UnknownEntries.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using PrefsCodec::Entries;

// Records that pad a file to a chosen size, `bytes` of them in all.
using Filler = std::function<Entries(qsizetype bytes)>;

// Both types are QFETCH column types in the data-driven tests below, and Qt's test data can only
// hold types registered as metatypes.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Filler)

namespace {

// The store's file name in every store test; failedWriteKeepsValuesForTheNextSet also makes a
// folder of this name so that it blocks the file.
const QString kFileName = QStringLiteral("Ostrabel Preferences");

// QByteArray::fromHex skips characters that are not hex digits, so the blanks between byte pairs
// are only there to make the bytes easier to read.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// The worked example's three records.
const QByteArray kBell = hex("01 00 00 04 42 65 6C 6C 01");
// An integer record: type 03, a plain flag, a four-byte name, then the 16-bit value 23 written as
// 00 17.
const QByteArray kPort = hex("03 00 00 04 50 6F 72 74 00 17");
// Twenty-one bytes: type 05, a plain flag, a ten-byte name, then the text's two-byte length 5 and
// its five bytes. With kBell's nine bytes and kPort's ten, this makes the 40-byte file checked in
// workedExampleInEverySetOrder.
const QByteArray kSerialName = hex("05 00 00 0A 53 65 72 69 61 6C 4E 61 6D 65 00 05 6D 6F 64 65 6D");

// An absent or unreadable file reads as empty, so a comparison against expected bytes fails rather
// than this helper.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes in place of any file at the path; QVERIFY records an open that fails as a test
// failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// "Bell" is a Boolean, so texts of that name are never read. Five Booleans of
// unknown names come first in kind order; 32 long texts take the rest.
constexpr qsizetype kUnknownBooleans = 5;
// 1 type byte + 1 flag byte + 2 length bytes + 2 name bytes + 1 value byte.
constexpr qsizetype kUnknownBooleanSize = 7; // named "?" and a digit

// Five unknown Booleans take 35 bytes and 32 empty "Bell" texts take 320; the rest is shared out
// as text bytes, with the first valueBytes % 32 texts one byte longer. For bytes = 1000,
// valueBytes = 645, giving five texts of 21 value bytes and 27 of 20, 1000 bytes in all. A caller
// must ask for at least 355 bytes.
Entries bellTexts(qsizetype bytes)
{
    Entries entries;
    for (int i = 0; i < kUnknownBooleans; ++i)
        entries.booleans.append({"?" + QByteArray::number(i), true});
    constexpr qsizetype kCount = 32;
    constexpr qsizetype kEmptyTextSize = 10; // type, flag, "Bell" with its length, the text's length
    const qsizetype valueBytes = bytes - kUnknownBooleans * kUnknownBooleanSize - kCount * kEmptyTextSize;
    for (qsizetype i = 0; i < kCount; ++i) {
        const qsizetype length = valueBytes / kCount + (i < valueBytes % kCount ? 1 : 0);
        entries.texts.append({"Bell", QByteArray(length, 'x')});
    }
    return entries;
}

// Copies of the Boolean "Bell" after the one the program reads; a text of
// that name takes up the bytes that nine-byte records cannot.
Entries bellRepeats(qsizetype bytes)
{
    // One Boolean record named "Bell": type, flag, two-byte length, four name bytes and the value
    // byte.
    constexpr qsizetype kBooleanSize = 9;
    constexpr qsizetype kEmptyTextSize = 10;
    // The text carries the remainder that whole Booleans cannot fill, on top of its own ten bytes.
    // For bytes = 105, textSize = 10 + 95 % 9 = 15, so ten 9-byte Booleans and one 15-byte text
    // make 105. bytes must be at least 10.
    const qsizetype textSize = kEmptyTextSize + (bytes - kEmptyTextSize) % kBooleanSize;
    Entries entries;
    // Every repeat holds true under the same name; the test puts the Bell that is actually read
    // before all of them.
    entries.booleans = QList<PrefsCodec::Entry<bool>>((bytes - textSize) / kBooleanSize, {"Bell", true});
    entries.texts = {{"Bell", QByteArray(textSize - kEmptyTextSize, 'x')}};
    return entries;
}

// The entries less the one whose record the writer puts last.
Entries withoutLastRecord(Entries entries)
{
    // Removes the last entry of one kind's list and reports whether there was one, so the chain
    // below stops at the first kind that gives up an entry.
    const auto dropLast = [](auto &list) {
        if (list.isEmpty())
            return false;
        list.removeLast();
        return true;
    };
    // The kinds in reverse of the file's order; the first that holds an entry.
    dropLast(entries.colours) || dropLast(entries.texts) || dropLast(entries.singles) || dropLast(entries.integers)
        || dropLast(entries.doubles) || dropLast(entries.booleans);
    // The entries are taken by value, so the caller's padding stays whole.
    return entries;
}

}

class TestPrefs : public QObject
{
    Q_OBJECT

private slots:
    // Calling Prefs::Reset both before and after each test function means a store named or filled
    // by one test never serves the next, even when that test failed.
    void init() { Prefs::Reset(); }
    void cleanup() { Prefs::Reset(); }

    // The codec.
    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void writesWholeNumbersAndLow16Bits_data();
    void writesWholeNumbersAndLow16Bits();
    void readsThenRewrites_data();
    void readsThenRewrites();
    void everyPrefixLoadsItsCompleteRecords();
    void recordsNeverReadMakeWayFirstAtTheBound_data();
    void recordsNeverReadMakeWayFirstAtTheBound();
    void flaggedEntriesAreScrambledWithPlainLengths();
    void decodeUndoesEncode();

    // The store.
    void workedExampleInEverySetOrder_data();
    void workedExampleInEverySetOrder();
    void beforeSetNameNothingIsStored();
    void getOfAbsentNameWritesItsDefault();
    void getOfPresentNameIgnoresDefaultAndFlag();
    void everySetRewritesTheFile();
    void namesAreCaseSensitive();
    void holdingABooleanIsToldWithoutStoringIt();
    void firstOfTwoEqualNamesServes();
    void secondSetNameReloadsTheFirstFile();
    void failedWriteKeepsValuesForTheNextSet_data();
    void failedWriteKeepsValuesForTheNextSet();
    void rawBytesSurviveARewrite();
    void anOutsizedFileLoadsItsRecordsUpToTheBound();
    void aValueSavedNearTheBoundIsReadBack();
    void valuesSurviveAReload();
};

// Each row holds entries that both write to the given bytes and read back equal. Integers take two
// bytes in two's complement, so -5 is FF FB. Doubles take four, so -70000 is FF FE EE 90. A colour
// is its three components as single bytes, with 128 written as 80. An empty name has length 00 00,
// and an empty text has a zero length with no bytes after it.
void TestPrefs::writesAndReadsBack_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArray>("bytes");

    Entries entries;
    entries.integers = {{"I", -1, false}};
    QTest::newRow("integer -1") << entries << hex("03 00 00 01 49 FF FF");
    entries.integers = {{"I", -5, false}};
    QTest::newRow("integer -5") << entries << hex("03 00 00 01 49 FF FB");

    entries = {};
    entries.doubles = {{"D", 2.0, false}};
    QTest::newRow("double 2") << entries << hex("02 00 00 01 44 00 00 00 02");
    entries.doubles = {{"D", -70000.0, false}};
    QTest::newRow("double -70000") << entries << hex("02 00 00 01 44 FF FE EE 90");

    entries = {};
    entries.singles = {{"S", -3.0f, false}};
    QTest::newRow("single -3") << entries << hex("04 00 00 01 53 FF FD");

    entries = {};
    entries.texts = {{"", "", false}};
    QTest::newRow("empty name and empty text") << entries << hex("05 00 00 00 00 00");

    entries = {};
    entries.booleans = {{"", false, false}};
    QTest::newRow("empty name, false") << entries << hex("01 00 00 00 00");

    entries = {};
    entries.colours = {{"C", {1, 128, 255}, false}};
    QTest::newRow("colour") << entries << hex("06 00 00 01 43 01 80 FF");
}

// Spaced hex makes a failed comparison point at the byte that differs; each kind's list is
// compared separately, so a mismatch names its kind.
void TestPrefs::writesAndReadsBack()
{
    QFETCH(Entries, entries);
    QFETCH(QByteArray, bytes);

    QCOMPARE(PrefsCodec::write(entries).toHex(' '), bytes.toHex(' '));
    const Entries read = PrefsCodec::read(bytes);
    QCOMPARE(read.booleans, entries.booleans);
    QCOMPARE(read.doubles, entries.doubles);
    QCOMPARE(read.integers, entries.integers);
    QCOMPARE(read.singles, entries.singles);
    QCOMPARE(read.texts, entries.texts);
    QCOMPARE(read.colours, entries.colours);
}

// Rows whose bytes do not read back to the entry. A double keeps only its whole part, cut toward
// zero, so -2.75 becomes -2 (FF FF FF FE), and 1e12 is held at the largest 32-bit value. 70000 is
// 0x11170, so an integer keeps 11 70; a single of 7.9 keeps 7.
void TestPrefs::writesWholeNumbersAndLow16Bits_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArray>("bytes");

    Entries entries;
    entries.doubles = {{"D", 2.75, false}};
    QTest::newRow("double fraction dropped") << entries << hex("02 00 00 01 44 00 00 00 02");
    entries.doubles = {{"D", -2.75, false}};
    QTest::newRow("negative double fraction dropped") << entries << hex("02 00 00 01 44 FF FF FF FE");
    entries.doubles = {{"D", 1e12, false}};
    QTest::newRow("double beyond 32 bits held at the top") << entries << hex("02 00 00 01 44 7F FF FF FF");

    entries = {};
    entries.singles = {{"S", 7.9f, false}};
    QTest::newRow("single fraction dropped") << entries << hex("04 00 00 01 53 00 07");

    entries = {};
    entries.integers = {{"I", 70000, false}};
    QTest::newRow("integer beyond 16 bits") << entries << hex("03 00 00 01 49 11 70");

    // 32,767 bytes would end inside the 16,384th "é" (C3 A9).
    entries = {};
    // 20,000 two-byte characters make 40,000 bytes. The length field stops at 32,767, and cutting
    // at a character boundary leaves 32,766 bytes (7F FE), which is 16,383 characters.
    entries.texts = {{"T", QString(20000, u'\u00E9').toUtf8(), false}};
    QTest::newRow("long text cut between two characters")
        << entries << hex("05 00 00 01 54 7F FE") + QString(16383, u'\u00E9').toUtf8();
}

// Only the write is checked: reading these bytes would give the cut value, not the entry.
void TestPrefs::writesWholeNumbersAndLow16Bits()
{
    QFETCH(Entries, entries);
    QFETCH(QByteArray, bytes);

    QCOMPARE(PrefsCodec::write(entries).toHex(' '), bytes.toHex(' '));
}

// Each row reads a file and then writes what was read, so the result shows what reading kept.
// Records are regrouped in kind order, records of type 0 and of unknown types are dropped, and
// reading stops at the first record whose length runs past the end.
void TestPrefs::readsThenRewrites_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("rewritten");

    const QByteArray textRecord = hex("05 00 00 01 54 00 02 6F 6B");
    const QByteArray booleanRecord = hex("01 00 00 01 42 01");

    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("type 0 with empty name") << hex("00 00 00 00") << QByteArray();
    QTest::newRow("text before boolean is regrouped")
        << textRecord + booleanRecord << booleanRecord + textRecord;
    // Type 07 has no value, so once its name is skipped the next byte starts a new record, and the
    // Boolean after it is kept.
    QTest::newRow("unknown type skips its name only")
        << hex("07 00 00 01 58") + booleanRecord << booleanRecord;
    // A flag byte of 02 is rewritten as 00, and a Boolean value byte of 02 as false.
    QTest::newRow("flag byte 2 is plain, boolean byte 2 is false")
        << hex("01 02 00 01 42 02") << hex("01 00 00 01 42 00");
    QTest::newRow("text length beyond the end")
        << booleanRecord + hex("05 00 00 01 54 00 10 6F 6B") << booleanRecord;
    QTest::newRow("name length beyond the end")
        << booleanRecord + hex("01 00 7F FF 41 42") << booleanRecord;
    QTest::newRow("name length FFFF beyond the end")
        << booleanRecord + hex("05 00 FF FF 41") << booleanRecord;
    // Length fields are signed: a negative one ends the reading, even when
    // as many bytes follow.
    QTest::newRow("negative name length")
        << booleanRecord + hex("01 00 80 00") + QByteArray(0x8000, 'A') + hex("01") + booleanRecord
        << booleanRecord;
    QTest::newRow("negative text length")
        << booleanRecord + hex("05 00 00 01 54 80 00") + QByteArray(0x8000, 'a') + booleanRecord << booleanRecord;
}

void TestPrefs::readsThenRewrites()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, rewritten);

    // Reading then writing normalises a file; the rewritten column is the expected normal form.
    QCOMPARE(PrefsCodec::write(PrefsCodec::read(file)).toHex(' '), rewritten.toHex(' '));
}

// Six records of six kinds, each written on its own. Every prefix of their joined bytes, from
// empty to whole, must read back to exactly the records it holds in full. A prefix that ends
// inside the double record, for instance, reads back as the Boolean alone.
void TestPrefs::everyPrefixLoadsItsCompleteRecords()
{
    // One record of each kind, in the order the writer puts them, some flagged.
    QList<QByteArray> records;
    Entries one;
    one.booleans = {{"Bell", true, true}};
    records << PrefsCodec::write(one);
    one = {};
    one.doubles = {{"Double", -9.0, false}};
    records << PrefsCodec::write(one);
    one = {};
    one.integers = {{"Port", 23, false}};
    records << PrefsCodec::write(one);
    one = {};
    one.singles = {{"Single", 4.0f, true}};
    records << PrefsCodec::write(one);
    one = {};
    one.texts = {{"SerialName", "modem", true}};
    records << PrefsCodec::write(one);
    one = {};
    one.colours = {{"Colour", {9, 8, 7}, false}};
    records << PrefsCodec::write(one);
    const QByteArray file = records.join();

    // complete gathers records from the start for as long as they fit in the length. The first
    // record that would overrun ends the loop, since no later record can be whole either.
    for (qsizetype length = 0; length <= file.size(); ++length) {
        QByteArray complete;
        for (const QByteArray &record : records) {
            if (complete.size() + record.size() > length)
                break;
            complete += record;
        }
        QCOMPARE(PrefsCodec::write(PrefsCodec::read(file.left(length))).toHex(' '), complete.toHex(' '));
    }
}

// Each filler gives three rows, with the whole file a byte under, at, and a byte over
// PrefsCodec::kReadBound. The padding comes either from unknownEntries, one set of rows per record
// kind, or from entries under the owned name "Bell" that are never read: texts, and Booleans after
// the first.
void TestPrefs::recordsNeverReadMakeWayFirstAtTheBound_data()
{
    QTest::addColumn<Filler>("filler");
    QTest::addColumn<qint64>("pastBound"); // the whole file's size less the bound

    const auto addRows = [](const QByteArray &name, const Filler &filler) {
        QTest::addRow("%s, a byte under the bound", name.constData()) << filler << qint64(-1);
        QTest::addRow("%s, at the bound", name.constData()) << filler << qint64(0);
        QTest::addRow("%s, a byte past the bound", name.constData()) << filler << qint64(1);
    };
    const std::pair<PrefsCodec::RecordType, const char *> kinds[] = {
        {PrefsCodec::BooleanRecord, "Booleans"}, {PrefsCodec::DoubleRecord, "doubles"},
        {PrefsCodec::IntegerRecord, "integers"}, {PrefsCodec::SingleRecord, "singles"},
        {PrefsCodec::TextRecord, "texts"},       {PrefsCodec::ColourRecord, "colours"}};
    // kind is copied into the lambda, so each filler keeps its own record kind after the loop has
    // moved on.
    for (const auto &[kind, name] : kinds)
        addRows(QByteArray("unknown ") + name, [kind = kind](qsizetype bytes) { return unknownEntries(kind, bytes); });

    // The program reads only the first record of a name in its own kind.
    addRows("texts of a Boolean's name", bellTexts);
    addRows("repeats of a Boolean", bellRepeats);
    // A byte more than the unknown Booleans hold: the serial port's name
    // would be the record that ends past the bound.
    QTest::newRow("texts of a Boolean's name, past the bound by more than its unknown names")
        << Filler(bellTexts) << qint64(kUnknownBooleans * kUnknownBooleanSize + 1);
}

// A setting read only on demand, such as the serial port's, is owned but not
// asked for: past the bound it outlasts every record the program does not
// read, even one that comes first in kind order. Up to the bound nothing moves.
void TestPrefs::recordsNeverReadMakeWayFirstAtTheBound()
{
    QFETCH(Filler, filler);
    QFETCH(qint64, pastBound);
    // The owned keys, by kind and name; passing this set to the writer is what allows a file past
    // the bound to be reordered.
    const QSet<PrefsCodec::Key> owned = {{PrefsCodec::TextRecord, "Callsign"},
                                         {PrefsCodec::BooleanRecord, "Bell"},
                                         {PrefsCodec::BooleanRecord, "Serial"},
                                         {PrefsCodec::TextRecord, "SerialName"}};
    Entries asked;
    // asked holds only Callsign, with its fourth field set; ownedNotAsked holds the other owned
    // keys without it.
    asked.texts = {{"Callsign", "G4ABC", false, true}};
    Entries ownedNotAsked;
    ownedNotAsked.booleans = {{"Bell", false}, {"Serial", true}};
    ownedNotAsked.texts = {{"SerialName", "ttyUSB0"}};
    // The bytes of the known entries alone, so that with the padding the whole file is exactly
    // kReadBound + pastBound bytes.
    const qsizetype knownSize = PrefsCodec::write(asked).size() + PrefsCodec::write(ownedNotAsked).size();
    const Entries padding = filler(PrefsCodec::kReadBound + pastBound - knownSize);
    // Each known entry after the padding of its kind, but the bell: the first
    // record of a name is the one read, so any repeat of it follows.
    Entries entries = padding;
    entries.booleans.prepend(ownedNotAsked.booleans.constFirst());
    entries.booleans.append(ownedNotAsked.booleans.constLast());
    entries.texts += asked.texts + ownedNotAsked.texts;

    // The write with the owned set is checked against the plain write without it.
    const QByteArray written = PrefsCodec::write(entries, owned);

    // At or under the bound, the file equals the plain write byte for byte, and its size is the
    // bound plus pastBound.
    if (pastBound <= 0) {
        QCOMPARE(written.size(), PrefsCodec::kReadBound + pastBound);
        QCOMPARE(written, PrefsCodec::write(entries));
    } else {
        QVERIFY2(PrefsCodec::read(written).texts.contains(ownedNotAsked.texts.constFirst()),
                 "the serial port's name made way");
        // The last record of the padding alone makes way.
        QCOMPARE(written, PrefsCodec::write(asked) + PrefsCodec::write(ownedNotAsked)
                              + PrefsCodec::write(withoutLastRecord(padding)));
    }
}

// A flagged entry has flag byte 01. Its name and its text go through Prefs::Encode, while both
// length fields stay plain: 00 08 for "Password" and 00 07 for "secret!". Reading decodes both
// back.
void TestPrefs::flaggedEntriesAreScrambledWithPlainLengths()
{
    Entries entries;
    entries.texts = {{"Password", "secret!", true}};
    const QByteArray bytes = PrefsCodec::write(entries);

    const QByteArray expected = hex("05 01 00 08") + Prefs::Encode("Password")
                                + hex("00 07") + Prefs::Encode("secret!");
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    QVERIFY(!bytes.contains("Password"));
    QVERIFY(!bytes.contains("secret!"));
    QCOMPARE(PrefsCodec::read(bytes).texts, entries.texts);
}

// 516 bytes, with every byte value at two positions plus four more. Encode must keep the size and
// change every byte, and Decode must give back the input.
void TestPrefs::decodeUndoesEncode()
{
    QByteArray everyByte;
    for (int code = 0; code < 256; ++code)
        everyByte += char(code);
    // Every byte value at many positions.
    const QByteArray plain = everyByte + everyByte + "tail";

    const QByteArray scrambled = Prefs::Encode(plain);
    QCOMPARE(scrambled.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i)
        QVERIFY(scrambled.at(i) != plain.at(i));
    QCOMPARE(Prefs::Decode(scrambled), plain);
}

void TestPrefs::workedExampleInEverySetOrder_data()
{
    QTest::addColumn<QString>("order");
    // Each row is one of the six orders of the three Set calls: B for Bell, P for Port, S for
    // SerialName.
    for (const char *order : {"BPS", "BSP", "PBS", "PSB", "SBP", "SPB"})
        QTest::newRow(order) << QString::fromLatin1(order);
}

void TestPrefs::workedExampleInEverySetOrder()
{
    QFETCH(QString, order);
    TestFolders folders;
    Prefs::SetName(kFileName, QStringLiteral("????"));

    for (const QChar step : order) {
        if (step == QLatin1Char('B'))
            Prefs::SetBooleanValue(QStringLiteral("Bell"), true, false);
        else if (step == QLatin1Char('P'))
            Prefs::SetIntegerValue(QStringLiteral("Port"), 23, false);
        else
            Prefs::SetStringValue(QStringLiteral("SerialName"), QStringLiteral("modem"), false);
    }

    const QByteArray file = readFile(folders.preferences().filePath(kFileName));
    // Whatever the order of the calls, the file holds the records in kind order (Boolean, integer,
    // text): 9 + 10 + 21 = 40 bytes.
    QCOMPARE(file.size(), 40);
    QCOMPARE(file.toHex(' '), (kBell + kPort + kSerialName).toHex(' '));
}

// Before Prefs::SetName, each Get returns its default and a Set is not kept: Bell, read right
// after being set to true, still gives false, and the folder stays empty.
void TestPrefs::beforeSetNameNothingIsStored()
{
    TestFolders folders;

    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 23, false), 23);
    Prefs::SetBooleanValue(QStringLiteral("Bell"), true, false);
    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("Bell"), false, false), false);
    QCOMPARE(Prefs::GetStringValue(QStringLiteral("Callsign"), QStringLiteral("G4ABC"), false),
             QStringLiteral("G4ABC"));
    QVERIFY(folders.preferences().isEmpty());

    // Naming the store without a file creates none either.
    Prefs::SetName(kFileName, QStringLiteral("????"));
    QVERIFY(folders.preferences().isEmpty());
    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 7, false), 7);
}

// A Get of a name absent from the store stores its default and writes the file at once, even when
// the folder has to be made first: a Boolean record named autoupdate holding 00.
void TestPrefs::getOfAbsentNameWritesItsDefault()
{
    TestFolders folders;
    // The preferences folder is made when it is missing.
    QVERIFY(folders.preferences().removeRecursively());
    Prefs::SetName(kFileName, QStringLiteral("????"));

    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("autoupdate"), false, false), false);

    QCOMPARE(readFile(folders.preferences().filePath(kFileName)).toHex(' '),
             (hex("01 00 00 0A") + "autoupdate" + hex("00")).toHex(' '));
}

// Values present in the file win over the Get's default, and passing true as the flag neither
// changes what is read nor rewrites the plain records, so the file stays byte for byte the same.
void TestPrefs::getOfPresentNameIgnoresDefaultAndFlag()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    writeFile(path, kBell + kPort + kSerialName);
    Prefs::SetName(kFileName, QStringLiteral("????"));

    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("Bell"), false, true), true);
    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 8000, true), 23);
    QCOMPARE(Prefs::GetStringValue(QStringLiteral("SerialName"), QString(), true), QStringLiteral("modem"));
    QCOMPARE(readFile(path), kBell + kPort + kSerialName);
}

// Setting Port to the value it already holds still writes the file, recreating it after it was
// removed.
void TestPrefs::everySetRewritesTheFile()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    Prefs::SetName(kFileName, QStringLiteral("????"));
    Prefs::SetIntegerValue(QStringLiteral("Port"), 23, false);
    QVERIFY(QFile::remove(path));

    Prefs::SetIntegerValue(QStringLiteral("Port"), 23, false);

    QCOMPARE(readFile(path).toHex(' '), kPort.toHex(' '));
}

// The file holds only "Warn", so "warn" is a new name; its default false is stored as a second
// record after the first.
void TestPrefs::namesAreCaseSensitive()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    writeFile(path, hex("01 00 00 04") + "Warn" + hex("01"));
    Prefs::SetName(kFileName, QStringLiteral("????"));

    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("warn"), false, false), false);
    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("Warn"), false, false), true);

    QCOMPARE(readFile(path).toHex(' '),
             (hex("01 00 00 04") + "Warn" + hex("01 01 00 00 04") + "warn" + hex("00")).toHex(' '));
}

// Before SetName, nothing is held. After it, the answer is true only for a Boolean of exactly that
// name, not for the name in another case and not for a name held as an integer. Asking never
// writes the file.
void TestPrefs::holdingABooleanIsToldWithoutStoringIt()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    writeFile(path, kBell + kPort);
    QVERIFY(!Prefs::HoldsBooleanValue(QStringLiteral("Bell")));
    Prefs::SetName(kFileName, QStringLiteral("????"));

    QVERIFY(Prefs::HoldsBooleanValue(QStringLiteral("Bell")));
    QVERIFY(!Prefs::HoldsBooleanValue(QStringLiteral("bell")));
    QVERIFY(!Prefs::HoldsBooleanValue(QStringLiteral("Port")));
    QCOMPARE(readFile(path).toHex(' '), (kBell + kPort).toHex(' '));
}

// Of two Boolean records named Bell, the first is the one read and the one a Set changes; the
// later record stays as it was.
void TestPrefs::firstOfTwoEqualNamesServes()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    const QByteArray bellFalse = hex("01 00 00 04 42 65 6C 6C 00");
    writeFile(path, bellFalse + kBell);
    Prefs::SetName(kFileName, QStringLiteral("????"));

    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("Bell"), true, false), false);
    Prefs::SetBooleanValue(QStringLiteral("Bell"), true, false);

    QCOMPARE(readFile(path).toHex(' '), (kBell + kBell).toHex(' '));
    QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("Bell"), false, false), true);
}

// After the store is named and Bell is written, the first file is overwritten with the Port record
// alone. A second SetName, though it names another file, reloads the first one: Port reads back
// 23, Bell is gone, the next Set writes the first file, and the second file is never created.
void TestPrefs::secondSetNameReloadsTheFirstFile()
{
    TestFolders folders;
    const QString first = folders.preferences().filePath(kFileName);
    const QString second = folders.preferences().filePath(QStringLiteral("Other"));
    Prefs::SetName(kFileName, QStringLiteral("????"));
    Prefs::SetBooleanValue(QStringLiteral("Bell"), true, false);
    writeFile(first, kPort);

    Prefs::SetName(QStringLiteral("Other"), QStringLiteral("abcd"));

    // Memory now holds the first file's entries: "Bell" is gone, "Port" is back.
    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 0, false), 23);
    Prefs::SetStringValue(QStringLiteral("SerialName"), QStringLiteral("modem"), false);
    QCOMPARE(readFile(first).toHex(' '), (kPort + kSerialName).toHex(' '));
    QVERIFY(!QFile::exists(second));
}

// Two ways to make writes fail: a plain file standing where the preferences folder must be made,
// and a folder standing where the preferences file must be written.
void TestPrefs::failedWriteKeepsValuesForTheNextSet_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("preferencesFolder");

    QTest::newRow("file in the way of the folder") << QStringLiteral("blocker") << QStringLiteral("blocker/config");
    QTest::newRow("folder in the way of the file")
        << QStringLiteral("config/") + kFileName << QStringLiteral("config");
}

void TestPrefs::failedWriteKeepsValuesForTheNextSet()
{
    QFETCH(QString, blocker);
    QFETCH(QString, preferencesFolder);
    QTemporaryDir root;
    const QDir rootDir(root.path());
    QVERIFY(rootDir.mkpath(QStringLiteral("config")));
    const QString blockerPath = rootDir.filePath(blocker);
    // The blocker named like the preferences file is made as a folder; the other blocker is a
    // plain file.
    if (blocker.endsWith(kFileName))
        QVERIFY(rootDir.mkpath(blocker));
    else
        writeFile(blockerPath, "not a folder");
    // Preferences go to the blocked place for this test only; clearOverrides below undoes this.
    platform::Folders::overridePreferences(rootDir.filePath(preferencesFolder));
    Prefs::SetName(kFileName, QStringLiteral("????"));
    // Collects the warnings the store shows, in order.
    RecordingDesktop desktop;

    // One action's failed writes are reported once, naming the file.
    Prefs::SetIntegerValue(QStringLiteral("Port"), 23, false);
    Prefs::SetIntegerValue(QStringLiteral("Timeout"), 10, false);
    // The value whose write failed is still held in memory.
    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 0, false), 23);
    const QString path = QDir(rootDir.filePath(preferencesFolder)).filePath(kFileName);
    const QString message = QStringLiteral("Warning - Could not save the preferences in ") + QDir::toNativeSeparators(path);
    QCOMPARE(desktop.messages, QStringList{message});
    // The next action's are reported again.
    QCoreApplication::sendPostedEvents();
    Prefs::SetIntegerValue(QStringLiteral("Port"), 23, false);
    QCOMPARE(desktop.messages, QStringList({message, message}));

    // Removing the blocker lets the next write through; in the first row the store then makes the
    // blocker/config folder itself.
    QVERIFY(QFileInfo(blockerPath).isDir() ? QDir(blockerPath).removeRecursively() : QFile::remove(blockerPath));
    // A single Set writes every value held through the failures, in kind order: Bell, Port, then
    // Timeout.
    Prefs::SetBooleanValue(QStringLiteral("Bell"), true, false);

    const QByteArray file = readFile(QDir(rootDir.filePath(preferencesFolder)).filePath(kFileName));
    // The override is cleared before the comparison, so a mismatch still leaves later tests
    // unaffected.
    platform::Folders::clearOverrides();
    QCOMPARE(file.toHex(' '), (kBell + kPort + hex("03 00 00 07") + "Timeout" + hex("00 0A")).toHex(' '));
}

// The name and text bytes are kept exactly as read, with no conversion, and the new Port record
// goes between the Boolean and the text by kind order.
void TestPrefs::rawBytesSurviveARewrite()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    // A name and a text that are not UTF-8.
    const QByteArray foreign = hex("01 00 00 02 C3 28 01 05 00 00 01 54 00 03 FF FE 80");
    writeFile(path, foreign);
    Prefs::SetName(kFileName, QStringLiteral("????"));

    Prefs::SetIntegerValue(QStringLiteral("Port"), 23, false);

    QCOMPARE(readFile(path).toHex(' '),
             (hex("01 00 00 02 C3 28 01") + kPort + hex("05 00 00 01 54 00 03 FF FE 80")).toHex(' '));
}

// No real store comes near the bound; a file past it is read up to it, and
// keeps the records it holds whole, so start-up does not stall on it.
void TestPrefs::anOutsizedFileLoadsItsRecordsUpToTheBound()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    Entries filler;
    // One filler record is 1 + 1 + 2 + 6 + 2 + 32,000 = 32,012 bytes.
    filler.texts = {{"Filler", QByteArray(32000, 'x'), false}};
    const QByteArray fillerRecord = PrefsCodec::write(filler);
    const qsizetype wholeRecords = (PrefsCodec::kReadBound - kBell.size()) / fillerRecord.size();
    // wholeRecords is the number of filler records that fit within the bound after the bell; three
    // more run past the bound, and Port lies beyond those.
    writeFile(path, kBell + fillerRecord.repeated(wholeRecords + 3) + kPort);
    Prefs::SetName(kFileName, QStringLiteral("????"));

    // The Set writes back what was loaded, plus SerialName.
    Prefs::SetStringValue(QStringLiteral("SerialName"), QStringLiteral("modem"), false);

    // The bell and the filler records wholly inside the bound; the rest is gone.
    const QByteArray rewritten = readFile(path);
    QCOMPARE(rewritten.size(), kBell.size() + fillerRecord.size() * wholeRecords + kSerialName.size());
    QVERIFY(rewritten.startsWith(kBell));
    QVERIFY(rewritten.endsWith(kSerialName));
    // Port lay past the bound and was never loaded, so its default comes back.
    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 8000, false), 8000);
}

// A file padded near the bound by records the program never asks for: the
// defaults start-up stores and a callsign saved afterwards must not land
// past the bound, where the next start would not read them.
void TestPrefs::aValueSavedNearTheBoundIsReadBack()
{
    TestFolders folders;
    const QString path = folders.preferences().filePath(kFileName);
    Entries junk;
    for (int i = 0; i < 80646; ++i) {
        // Four names of seven digits, the rest of eight: 1,048,394 bytes.
        junk.booleans.append({QByteArray::number(i).rightJustified(i < 4 ? 7 : 8, '0'), true, false});
    }
    writeFile(path, PrefsCodec::write(junk));
    // 4 × 12 + 80,642 × 13 bytes, since each record is its name plus five bytes.
    QCOMPARE(QFileInfo(path).size(), 1048394);
    Prefs::SetName(kFileName, QStringLiteral("????"));
    // Loaded after SetName, as at start-up; the Port value of 23 checked below can only come from
    // here, because the junk names are all digits.
    ConsoleSettings::load();

    Prefs::SetStringValue(QStringLiteral("Callsign"), QStringLiteral("G4ABC"), false);
    // After the Set, the whole file fits within the bound.
    QVERIFY(QFileInfo(path).size() <= PrefsCodec::kReadBound);

    // Two restarts, so the second reads the file as the first restart's load left it.
    for (int restart = 0; restart < 2; ++restart) {
        Prefs::Reset();
        Prefs::SetName(kFileName, QStringLiteral("????"));
        ConsoleSettings::load();
        QCOMPARE(Prefs::GetStringValue(QStringLiteral("Callsign"), QString(), false), QStringLiteral("G4ABC"));
        QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Port"), 0, false), 23);
    }
    // The junk made way only as far as needed.
    QVERIFY(QFileInfo(path).size() > PrefsCodec::kReadBound - 16);
}

// Text survives the trip through UTF-8, and flagged entries, both text and integer, read back as
// plain values even through a Get with flag false. The scrambled password never appears in the
// file.
void TestPrefs::valuesSurviveAReload()
{
    TestFolders folders;
    Prefs::SetName(kFileName, QStringLiteral("????"));
    Prefs::SetStringValue(QStringLiteral("Locator"), QStringLiteral("Gösta ✓"), false);
    Prefs::SetStringValue(QStringLiteral("Password"), QStringLiteral("secret"), true);
    Prefs::SetIntegerValue(QStringLiteral("Timeout"), -12, true);
    QVERIFY(!readFile(folders.preferences().filePath(kFileName)).contains("secret"));

    Prefs::Reset();
    Prefs::SetName(kFileName, QStringLiteral("????"));

    QCOMPARE(Prefs::GetStringValue(QStringLiteral("Locator"), QString(), false), QStringLiteral("Gösta ✓"));
    QCOMPARE(Prefs::GetStringValue(QStringLiteral("Password"), QString(), false), QStringLiteral("secret"));
    QCOMPARE(Prefs::GetIntegerValue(QStringLiteral("Timeout"), 0, false), -12);
}

// Runs the tests with a non-GUI application object, whose posted events
// failedWriteKeepsValuesForTheNextSet delivers.
QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
