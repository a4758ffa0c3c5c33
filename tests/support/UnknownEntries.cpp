/*
 * Builds preference entries of a single kind whose encoded records add up to an exact byte count.
 * Each record costs a header, an eight-byte name and the kind's value size. The remainder is
 * absorbed by giving the first records a name one byte longer each.
 */
#include "support/UnknownEntries.h"

namespace {

using PrefsCodec::Entries;

// Type, flag and name length; then the value as each kind stores it.
constexpr qsizetype kHeaderSize = 4;
constexpr qsizetype kNameSize = 8;

// A text's value here is its length field alone, because append always adds empty texts.
qsizetype valueSize(PrefsCodec::RecordType kind)
{
    switch (kind) {
    case PrefsCodec::BooleanRecord:
        return 1;
    case PrefsCodec::DoubleRecord:
        return 4;
    case PrefsCodec::IntegerRecord:
    case PrefsCodec::SingleRecord:
    case PrefsCodec::TextRecord: // an empty text: its length alone
        return 2;
    case PrefsCodec::ColourRecord:
        return 3;
    }
    return 0;
}

// Only the value's encoded size matters, not what the value is.
void append(Entries &entries, PrefsCodec::RecordType kind, const QByteArray &name)
{
    switch (kind) {
    case PrefsCodec::BooleanRecord:
        entries.booleans.append({name, true});
        break;
    case PrefsCodec::DoubleRecord:
        entries.doubles.append({name, 1.0});
        break;
    case PrefsCodec::IntegerRecord:
        entries.integers.append({name, 1});
        break;
    case PrefsCodec::SingleRecord:
        entries.singles.append({name, 1.0f});
        break;
    case PrefsCodec::TextRecord:
        entries.texts.append({name, QByteArray()});
        break;
    case PrefsCodec::ColourRecord:
        entries.colours.append({name, {1, 2, 3}});
        break;
    }
}

}

Entries unknownEntries(PrefsCodec::RecordType kind, qsizetype bytes)
{
    const qsizetype recordSize = kHeaderSize + kNameSize + valueSize(kind);
    // For example, a BooleanRecord with 300 bytes: recordSize is 4 + 8 + 1 = 13, count is 23 (299
    // bytes) and longer is 1, so one name grows to 9 bytes.
    const qsizetype count = bytes / recordSize;
    // The first records take one name byte more each, to make up the rest.
    const qsizetype longer = bytes % recordSize;
    // Holds whenever bytes is at least 256. recordSize is at most 16, so count is at least 16 and
    // the remainder at most 15.
    Q_ASSERT(longer <= count);
    Entries entries;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray number = QByteArray::number(i);
        const qsizetype nameSize = kNameSize + (i < longer ? 1 : 0);
        // "?" is followed by the zero-padded index, so record 0 with an 8-byte name is "?0000000",
        // and each name differs by its index.
        append(entries, kind, "?" + number.rightJustified(nameSize - 1, '0'));
    }
    return entries;
}
