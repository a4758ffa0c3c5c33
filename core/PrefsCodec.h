#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

// The preference file's bytes and the entries they hold, with no file access.
// A file is a flat run of big-endian records: type byte, flag byte, 16-bit
// name length, name, value by type. Flagged entries have their name (and a
// text entry its value) scrambled by Prefs::Encode.
namespace PrefsCodec {

enum RecordType : quint8 {
    BooleanRecord = 1,
    DoubleRecord = 2,
    IntegerRecord = 3,
    SingleRecord = 4,
    TextRecord = 5,
    ColourRecord = 6,
};

// Names and texts are kept as raw bytes so that any byte survives a rewrite.
template<typename Value>
struct Entry
{
    QByteArray name;
    Value value{};
    bool flag = false;
    // The program has asked for this entry by name during the run. Not kept
    // in the file, and not part of an entry's equality.
    bool asked = false;

    friend bool operator==(const Entry &a, const Entry &b)
    {
        return a.name == b.name && a.value == b.value && a.flag == b.flag;
    }
};

struct Colour
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;

    friend bool operator==(const Colour &a, const Colour &b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

// Every entry of the store, one list per kind, each in its own order.
struct Entries
{
    QList<Entry<bool>> booleans;
    QList<Entry<double>> doubles;
    QList<Entry<qint32>> integers;
    QList<Entry<float>> singles;
    QList<Entry<QByteArray>> texts;
    QList<Entry<Colour>> colours;
};

// A name in one kind, as the program reads it: "Port" as an integer and
// "Port" as a text are two keys.
struct Key
{
    RecordType type;
    QByteArray name;

    friend bool operator==(const Key &a, const Key &b) { return a.type == b.type && a.name == b.name; }
};

inline size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, quint8(key.type), key.name);
}

// The longest name or text the 16-bit length field holds; longer ones are
// cut, never inside a UTF-8 character.
inline constexpr qsizetype kMaxTextLength = 32767;

// More than any real store holds; a larger file is read up to here, keeping
// its complete records, so an outsized file cannot stall start-up.
inline constexpr qint64 kReadBound = 1024 * 1024;

// The whole file: every Boolean record first, then doubles, integers,
// singles, texts and colours, each kind in its list's order. The file never
// passes the read bound, so it is always read back whole: when all records
// would pass it, the records of asked entries come first, then the first
// record of each key in `owned` (the keys the program reads or writes
// somewhere) not asked for, then all the others, which the program never
// reads: unknown names, names in a kind not their own, and repeats.
// Each group keeps that same kind and list order; a record that would end
// past the bound is left out.
QByteArray write(const Entries &entries, const QSet<Key> &owned = {});

// Records of any type in any order, each appended to its kind's list. Reading
// stops at the first record that the remaining bytes do not hold whole, so a
// cut file yields its complete records, and at a negative length field. An
// unknown type adds nothing and its next byte starts the next record.
Entries read(const QByteArray &bytes);

}
