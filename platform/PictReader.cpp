#include "platform/PictReader.h"

#include "platform/BigEndianCursor.h"

#include <QPainter>
#include <QVector>

namespace platform {

namespace {

// Version 2 pictures start after a header that belongs to the file's owner.
constexpr qsizetype kFileHeaderSize = 512;
// Far beyond any picture of ours; keeps a damaged frame from asking for gigabytes.
constexpr int kMaxSide = 4096;

enum Opcode : quint16 {
    ClipRegion = 0x0001,
    Version = 0x0011,
    PackBitsRect = 0x0098,
    DirectBitsRect = 0x009A,
    EndOfPicture = 0x00FF,
    HeaderOp = 0x0C00,
};
constexpr quint16 kVersion2 = 0x02FF;
constexpr int kHeaderOpDataSize = 24;
constexpr int kEmptyRegionSize = 10; // size word and bounding rectangle

QRect readRect(BigEndianCursor &in)
{
    const int top = in.s16();
    const int left = in.s16();
    const int bottom = in.s16();
    const int right = in.s16();
    return QRect(left, top, right - left, bottom - top);
}

bool isSensibleSize(const QRect &rect)
{
    return rect.width() > 0 && rect.height() > 0 && rect.width() <= kMaxSide && rect.height() <= kMaxSide;
}

// Expands one PackBits-coded row into exactly `length` bytes.
bool unpackBits(const char *packed, qsizetype size, qsizetype length, QByteArray &row)
{
    row.clear();
    qsizetype i = 0;
    while (i < size && row.size() < length) {
        const qint8 flag = qint8(packed[i++]);
        if (flag >= 0) {
            const qsizetype count = flag + 1;
            if (count > size - i)
                return false;
            row.append(packed + i, count);
            i += count;
        } else if (flag != -128) { // -128 is a no-op by definition
            if (i >= size)
                return false;
            row.append(1 - flag, packed[i++]);
        }
    }
    if (row.size() < length)
        return false;
    row.truncate(length);
    return true;
}

struct PixMap
{
    int rowBytes = 0;
    QRect bounds;
    quint16 packType = 0;
    quint16 pixelType = 0;
    quint16 pixelSize = 0;
    quint16 cmpCount = 0;
    quint16 cmpSize = 0;
};

PixMap readPixMap(BigEndianCursor &in)
{
    constexpr quint16 kIsPixMap = 0x8000;
    constexpr quint16 kRowBytesMask = 0x3FFF;
    PixMap map;
    const quint16 rowBytesField = in.u16();
    if (!(rowBytesField & kIsPixMap))
        in.fail(); // a one-bit BitMap: none of ours
    map.rowBytes = rowBytesField & kRowBytesMask;
    map.bounds = readRect(in);
    in.u16(); // version
    map.packType = in.u16();
    in.u32(); // packSize
    in.u32(); // hRes
    in.u32(); // vRes
    map.pixelType = in.u16();
    map.pixelSize = in.u16();
    map.cmpCount = in.u16();
    map.cmpSize = in.u16();
    in.u32(); // planeBytes
    in.u32(); // pmTable
    in.u32(); // pmReserved
    if (!isSensibleSize(map.bounds))
        in.fail();
    return map;
}

QVector<QRgb> readColorTable(BigEndianCursor &in)
{
    constexpr quint16 kIndexByPosition = 0x8000;
    QVector<QRgb> palette(256, qRgb(0, 0, 0));
    in.u32(); // ctSeed
    const bool indexByPosition = in.u16() & kIndexByPosition;
    const int entries = in.u16() + 1;
    if (entries > palette.size())
        in.fail();
    for (int position = 0; position < entries && in.ok(); ++position) {
        const quint16 value = in.u16();
        const int red = in.u16() >> 8;
        const int green = in.u16() >> 8;
        const int blue = in.u16() >> 8;
        const int index = indexByPosition ? position : value;
        if (index >= palette.size())
            in.fail();
        else
            palette[index] = qRgb(red, green, blue);
    }
    return palette;
}

// Reads `rowCount` rows of pixel data and hands each, `rowLength` bytes long,
// to `useRow`. Maps with fewer than 8 bytes a row are stored unpacked; packed
// rows carry a byte count, one byte wide unless rows are longer than 250 bytes.
template<typename UseRow>
bool readRows(BigEndianCursor &in, const PixMap &map, qsizetype rowLength, UseRow useRow)
{
    const bool packed = map.rowBytes >= 8;
    if (!packed && rowLength > map.rowBytes)
        return false;
    QByteArray row;
    for (int y = 0; y < map.bounds.height(); ++y) {
        if (packed) {
            const qsizetype packedSize = map.rowBytes > 250 ? in.u16() : in.u8();
            const char *data = in.take(packedSize);
            if (!data || !unpackBits(data, packedSize, rowLength, row))
                return false;
        } else {
            const char *data = in.take(map.rowBytes);
            if (!data)
                return false;
            row = QByteArray(data, rowLength);
        }
        useRow(y, reinterpret_cast<const uchar *>(row.constData()));
    }
    return true;
}

QImage readIndexedPixels(BigEndianCursor &in, const PixMap &map, const QVector<QRgb> &palette)
{
    const bool eightBitIndexed = map.pixelType == 0 && map.pixelSize == 8 && map.cmpCount == 1;
    const int width = map.bounds.width();
    if (!eightBitIndexed || map.rowBytes < width)
        return {};
    QImage image(map.bounds.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool complete = readRows(in, map, map.rowBytes, [&](int y, const uchar *row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = palette[row[x]];
    });
    return complete ? image : QImage();
}

// 32-bit direct pixels packed by component: each row holds all its red bytes,
// then the green, then the blue, after an alpha plane when there are four.
QImage readDirectPixels(BigEndianCursor &in, const PixMap &map)
{
    constexpr quint16 kRgbDirect = 16;
    constexpr quint16 kPackedByComponent = 4;
    const bool supported = map.pixelType == kRgbDirect && map.pixelSize == 32 && map.cmpSize == 8
            && (map.cmpCount == 3 || map.cmpCount == 4) && map.packType == kPackedByComponent;
    if (!supported)
        return {};
    const int width = map.bounds.width();
    QImage image(map.bounds.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int firstColourPlane = (map.cmpCount - 3) * width;
    const bool complete = readRows(in, map, qsizetype(width) * map.cmpCount, [&](int y, const uchar *row) {
        const uchar *red = row + firstColourPlane;
        const uchar *green = red + width;
        const uchar *blue = green + width;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(red[x], green[x], blue[x]);
    });
    return complete ? image : QImage();
}

// Reads one PackBitsRect or DirectBitsRect and copies its source rectangle
// onto the destination rectangle of the canvas.
bool drawPixMap(BigEndianCursor &in, Opcode opcode, QImage &canvas, const QRect &frame)
{
    if (opcode == DirectBitsRect)
        in.u32(); // baseAddr, always 0xFF in a file
    const PixMap map = readPixMap(in);
    const QVector<QRgb> palette = opcode == PackBitsRect ? readColorTable(in) : QVector<QRgb>();
    const QRect source = readRect(in);
    const QRect destination = readRect(in);
    in.u16(); // transfer mode: every map of ours is copied
    if (!in.ok() || !isSensibleSize(source) || !isSensibleSize(destination))
        return false;
    const QImage pixels = opcode == PackBitsRect ? readIndexedPixels(in, map, palette) : readDirectPixels(in, map);
    if (pixels.isNull())
        return false;
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(destination.translated(-frame.topLeft()), pixels,
                      source.translated(-map.bounds.topLeft()));
    return true;
}

}

QImage readPict(const QByteArray &fileBytes)
{
    BigEndianCursor in(fileBytes);
    in.skip(kFileHeaderSize);
    in.u16(); // picSize: only the low 16 bits of the size, so of no use
    const QRect frame = readRect(in);
    if (in.u16() != Version || in.u16() != kVersion2 || !isSensibleSize(frame))
        return {};
    QImage canvas(frame.size(), QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    for (;;) {
        if (in.position() % 2)
            in.skip(1); // opcodes sit on even offsets
        const quint16 opcode = in.u16();
        if (!in.ok())
            return {};
        switch (opcode) {
        case HeaderOp:
            in.skip(kHeaderOpDataSize);
            break;
        case ClipRegion: {
            const quint16 size = in.u16();
            if (size < kEmptyRegionSize)
                return {};
            in.skip(size - 2);
            break;
        }
        case PackBitsRect:
        case DirectBitsRect:
            if (!drawPixMap(in, Opcode(opcode), canvas, frame))
                return {};
            break;
        case EndOfPicture:
            return canvas;
        default:
            return {}; // nothing else belongs in our pictures
        }
    }
}

}
