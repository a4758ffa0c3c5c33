#include "core/ClusterList.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr int kFieldCount = 4;

}

// Latin-1 for a file that is not valid UTF-8: a list written by an older
// editor keeps its accented names. Stateless, so that a sequence cut off at
// the end counts as an error rather than waiting for more bytes.
ClusterListEncoding clusterListEncoding(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes); // decoding is what finds the errors
    return utf8.hasError() ? ClusterListEncoding::Latin1 : ClusterListEncoding::Utf8;
}

std::optional<QByteArray> encodedForClusterList(const QString &text, ClusterListEncoding encoding)
{
    if (encoding == ClusterListEncoding::Utf8)
        return text.toUtf8();
    if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return std::nullopt;
    return text.toLatin1();
}

ClusterList parseClusterList(const QByteArray &bytes)
{
    QString text = clusterListEncoding(bytes) == ClusterListEncoding::Utf8 ? QString::fromUtf8(bytes)
                                                                           : QString::fromLatin1(bytes);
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
