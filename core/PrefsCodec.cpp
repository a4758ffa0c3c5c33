#include "core/PrefsCodec.h"

#include "core/Prefs.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Prefs {

namespace {
// Never zero, so every byte of a scrambled text differs from the plain one.
char scrambleKey(qsizetype position)
{
    return char(0x80 | ((position * 37 + 0x2B) & 0x7F));
}
}

QByteArray Encode(const QByteArray &plain)
{
    QByteArray scrambled = plain;
    for (qsizetype i = 0; i < scrambled.size(); ++i)
        scrambled[i] = char(scrambled[i] ^ scrambleKey(i));
    return scrambled;
}

QByteArray Decode(const QByteArray &scrambled)
{
    // XOR with the same key undoes itself.
    return Encode(scrambled);
}

}

namespace PrefsCodec {

namespace {

// Doubles and singles are stored as whole numbers: the fraction is dropped
// (towards zero) and values beyond the 32-bit range are held at its ends, so
// the conversion is always defined.
qint32 wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

// The low 16 bits, as the file's 16-bit fields hold them.
quint16 low16(qint32 value)
{
    return quint16(quint32(value) & 0xFFFF);
}

// The length of the longest start of the text that the file holds and that
// ends between two characters: a UTF-8 continuation byte never starts the rest.
qsizetype storedLength(const QByteArray &text)
{
    qsizetype length = std::min(text.size(), kMaxTextLength);
    while (length > 0 && length < text.size() && (quint8(text.at(length)) & 0xC0) == 0x80)
        --length;
    return length;
}

void put(QByteArray &out, quint8 byte)
{
    out.append(char(byte));
}

template<typename Number>
void put(QByteArray &out, Number number)
{
    char bytes[sizeof(Number)];
    qToBigEndian(number, bytes);
    out.append(bytes, sizeof(Number));
}

void writeText(QByteArray &out, const QByteArray &text, bool flag)
{
    const QByteArray plain = text.left(storedLength(text));
    put(out, quint16(plain.size()));
    out += flag ? Prefs::Encode(plain) : plain;
}

template<typename Value>
void writeHeader(QByteArray &out, RecordType type, const Entry<Value> &entry)
{
    put(out, quint8(type));
    put(out, quint8(entry.flag ? 1 : 0));
    writeText(out, entry.name, entry.flag);
}

void writeValue(QByteArray &out, const Entry<bool> &entry)
{
    put(out, quint8(entry.value ? 1 : 0));
}

void writeValue(QByteArray &out, const Entry<double> &entry)
{
    put(out, wholeNumber(entry.value));
}

void writeValue(QByteArray &out, const Entry<qint32> &entry)
{
    put(out, low16(entry.value));
}

void writeValue(QByteArray &out, const Entry<float> &entry)
{
    put(out, low16(wholeNumber(entry.value)));
}

void writeValue(QByteArray &out, const Entry<QByteArray> &entry)
{
    writeText(out, entry.value, entry.flag);
}

void writeValue(QByteArray &out, const Entry<Colour> &entry)
{
    put(out, entry.value.red);
    put(out, entry.value.green);
    put(out, entry.value.blue);
}

// How firmly the program holds on to a record when not every record fits.
enum class Claim { Asked, Owned, Unknown };

// The program reads only the first record of a key: a repeat is as foreign
// to it as a name it does not know.
template<typename Value>
Claim claimOn(RecordType type, const Entry<Value> &entry, bool repeat, const QSet<Key> &owned)
{
    if (entry.asked)
        return Claim::Asked;
    return !repeat && owned.contains({type, entry.name}) ? Claim::Owned : Claim::Unknown;
}

// The records of the entries that `takes` accepts, each written only when it
// ends within the bound. `takes` is told each entry's kind and whether it
// repeats the name of an earlier entry of the list.
template<typename Value, typename Takes>
void appendRecords(QByteArray &file, RecordType type, const QList<Entry<Value>> &list, const Takes &takes,
                   qint64 bound)
{
    QSet<QByteArray> names;
    for (const Entry<Value> &entry : list) {
        const bool repeat = names.contains(entry.name);
        names.insert(entry.name);
        if (!takes(type, entry, repeat))
            continue;
        const qsizetype start = file.size();
        writeHeader(file, type, entry);
        writeValue(file, entry);
        if (file.size() > bound)
            file.truncate(start);
    }
}

template<typename Takes>
void appendRecords(QByteArray &file, const Entries &entries, const Takes &takes, qint64 bound)
{
    appendRecords(file, BooleanRecord, entries.booleans, takes, bound);
    appendRecords(file, DoubleRecord, entries.doubles, takes, bound);
    appendRecords(file, IntegerRecord, entries.integers, takes, bound);
    appendRecords(file, SingleRecord, entries.singles, takes, bound);
    appendRecords(file, TextRecord, entries.texts, takes, bound);
    appendRecords(file, ColourRecord, entries.colours, takes, bound);
}

// Reads from a byte array without ever passing its end: a read that the
// remaining bytes cannot satisfy fails, and so does every read after it.
class Cursor
{
public:
    explicit Cursor(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_position >= m_bytes.size(); }
    bool ok() const { return m_ok; }

    QByteArray bytes(qsizetype count)
    {
        if (!m_ok || count > m_bytes.size() - m_position) {
            m_ok = false;
            return {};
        }
        const QByteArray run = m_bytes.mid(m_position, count);
        m_position += count;
        return run;
    }

    template<typename Number>
    Number number()
    {
        const QByteArray run = bytes(sizeof(Number));
        return m_ok ? qFromBigEndian<Number>(run.constData()) : Number(0);
    }

    // The length field is signed; a negative one ends the reading.
    QByteArray text(bool flag)
    {
        const qint16 length = number<qint16>();
        if (length < 0)
            m_ok = false;
        const QByteArray stored = bytes(length);
        return flag ? Prefs::Decode(stored) : stored;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
    bool m_ok = true;
};

template<typename Value>
void appendIfWhole(QList<Entry<Value>> &list, const Cursor &in, Entry<Value> entry)
{
    if (in.ok())
        list.append(std::move(entry));
}

}

QByteArray write(const Entries &entries, const QSet<Key> &owned)
{
    QByteArray file;
    appendRecords(file, entries, [](auto &&...) { return true; }, std::numeric_limits<qint64>::max());
    if (file.size() <= kReadBound)
        return file;
    // Whatever passes the bound would be lost at the next start: the values
    // the program uses this run are kept, then the settings it reads only on
    // demand, and records it never reads make way.
    file.clear();
    for (const Claim claim : {Claim::Asked, Claim::Owned, Claim::Unknown}) {
        const auto ofClaim = [&](RecordType type, const auto &entry, bool repeat) {
            return claimOn(type, entry, repeat, owned) == claim;
        };
        appendRecords(file, entries, ofClaim, kReadBound);
    }
    return file;
}

Entries read(const QByteArray &bytes)
{
    Entries entries;
    Cursor in(bytes);
    while (!in.atEnd()) {
        const quint8 type = in.number<quint8>();
        // Only a flag byte of 1 marks a scrambled entry; any other is plain.
        const bool flag = in.number<quint8>() == 1;
        const QByteArray name = in.text(flag);
        switch (type) {
        case BooleanRecord:
            appendIfWhole(entries.booleans, in, {name, in.number<quint8>() == 1, flag});
            break;
        case DoubleRecord:
            appendIfWhole(entries.doubles, in, {name, double(in.number<qint32>()), flag});
            break;
        case IntegerRecord:
            appendIfWhole(entries.integers, in, {name, qint32(in.number<qint16>()), flag});
            break;
        case SingleRecord:
            appendIfWhole(entries.singles, in, {name, float(in.number<qint16>()), flag});
            break;
        case TextRecord:
            appendIfWhole(entries.texts, in, {name, in.text(flag), flag});
            break;
        case ColourRecord: {
            const quint8 red = in.number<quint8>();
            const quint8 green = in.number<quint8>();
            const quint8 blue = in.number<quint8>();
            appendIfWhole(entries.colours, in, {name, {red, green, blue}, flag});
            break;
        }
        default:
            break;
        }
        if (!in.ok())
            break;
    }
    return entries;
}

}
