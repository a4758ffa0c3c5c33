#include "core/ClusterList.h"

#include <QString>
#include <QStringDecoder>

namespace {

constexpr int kFieldCount = 4;

// UTF-8, or Latin-1 for a file that is not valid UTF-8: a list written by an
// older editor keeps its accented names.
QString decoded(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}

ClusterList parseClusterList(const QByteArray &bytes)
{
    QString text = decoded(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // An empty file is one empty piece: the lists keep their single empty
    // entry 0, as they are before any file has been read.
    const QStringList pieces = text.split(QLatin1Char('\r'));

    ClusterList list;
    QStringList *columns[kFieldCount] = {&list.address, &list.port, &list.type, &list.name};
    for (qsizetype entry = 0; entry < pieces.size(); ++entry) {
        // Entry k holds line k, so the last piece, the unfinished line, is
        // never used and entry 0 stays empty.
        const QStringList fields = entry == 0 ? QStringList() : pieces.at(entry - 1).split(QLatin1Char(','));
        for (int field = 0; field < kFieldCount; ++field)
            columns[field]->append(fields.value(field));
    }
    return list;
}
