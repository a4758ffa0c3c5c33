#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Reads big-endian fields from bytes held elsewhere without ever stepping past
// their end. The first read that would overrun sets the cursor failed; from
// then on every read gives 0 and ok() stays false, so a reader can check once
// after a group of fields instead of after each one.
class BigEndianCursor
{
public:
    explicit BigEndianCursor(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    bool ok() const { return m_ok; }
    // Bytes consumed so far.
    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_ok ? m_size - m_position : 0; }

    quint8 u8() { return quint8(unsignedOf(1)); }
    quint16 u16() { return quint16(unsignedOf(2)); }
    quint32 u32() { return quint32(unsignedOf(4)); }
    qint16 s16() { return qint16(u16()); }

    // The next `count` bytes, in place; null when they are not all there.
    const char *take(qsizetype count)
    {
        if (count < 0 || count > remaining()) {
            fail();
            return nullptr;
        }
        const char *start = m_data + m_position;
        m_position += count;
        return start;
    }
    void skip(qsizetype count) { take(count); }

    // A cursor over the next `count` bytes, which this one steps over.
    BigEndianCursor part(qsizetype count)
    {
        BigEndianCursor part;
        part.m_data = take(count);
        part.m_size = count;
        part.m_ok = m_ok;
        return part;
    }

    void fail() { m_ok = false; }

private:
    BigEndianCursor() = default;

    quint64 unsignedOf(int width)
    {
        const char *field = take(width);
        if (!field)
            return 0;
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | quint8(field[i]);
        return value;
    }

    const char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_position = 0;
    bool m_ok = true;
};

}
