#include "core/ClusterList.h"

#include <QString>

namespace {
constexpr int kFieldCount = 4;
}

ClusterList parseClusterList(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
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
