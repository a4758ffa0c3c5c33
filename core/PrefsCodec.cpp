#include "core/PrefsCodec.h"

#include "core/Prefs.h"

#include <QDataStream>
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

void writeText(QDataStream &out, const QByteArray &text, bool flag)
{
    const QByteArray plain = text.left(storedLength(text));
    const QByteArray stored = flag ? Prefs::Encode(plain) : plain;
    out << quint16(plain.size());
    out.writeRawData(stored.constData(), int(stored.size()));
}

template<typename Value>
void writeHeader(QDataStream &out, RecordType type, const Entry<Value> &entry)
{
    out << quint8(type) << quint8(entry.flag ? 1 : 0);
    writeText(out, entry.name, entry.flag);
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

QByteArray write(const Entries &entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODeviceBase::WriteOnly);
    for (const auto &entry : entries.booleans) {
        writeHeader(out, BooleanRecord, entry);
        out << quint8(entry.value ? 1 : 0);
    }
    for (const auto &entry : entries.doubles) {
        writeHeader(out, DoubleRecord, entry);
        out << wholeNumber(entry.value);
    }
    for (const auto &entry : entries.integers) {
        writeHeader(out, IntegerRecord, entry);
        out << low16(entry.value);
    }
    for (const auto &entry : entries.singles) {
        writeHeader(out, SingleRecord, entry);
        out << low16(wholeNumber(entry.value));
    }
    for (const auto &entry : entries.texts) {
        writeHeader(out, TextRecord, entry);
        writeText(out, entry.value, entry.flag);
    }
    for (const auto &entry : entries.colours) {
        writeHeader(out, ColourRecord, entry);
        out << entry.value.red << entry.value.green << entry.value.blue;
    }
    return bytes;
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
