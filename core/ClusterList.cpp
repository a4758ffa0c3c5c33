#include "core/ClusterList.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

constexpr int kFieldCount = 4;

// The text as UTF-8, or nothing when the bytes are not valid UTF-8. Stateless,
// so that a sequence cut off at the end counts as an error rather than
// waiting for more bytes.
std::optional<QString> fromValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

}

// Latin-1 for a file that is not valid UTF-8: a list written by an older
// editor keeps its accented names.
ClusterListEncoding clusterListEncoding(const QByteArray &bytes)
{
    return fromValidUtf8(bytes) ? ClusterListEncoding::Utf8 : ClusterListEncoding::Latin1;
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
    const std::optional<QString> utf8 = fromValidUtf8(bytes);
    QString text = utf8 ? *utf8 : QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\r'));
    // A file that ends in a line break leaves an empty piece after it. A last
    // line without one is read: many editors end a file that way.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    // Entry 0 stays empty, so that entry k holds line k.
    lines.prepend(QString());

    ClusterList list;
    QStringList *columns[kFieldCount] = {&list.address, &list.port, &list.type, &list.name};
    for (const QString &line : std::as_const(lines)) {
        const QStringList fields = line.split(QLatin1Char(','));
        for (int field = 0; field < kFieldCount; ++field)
            columns[field]->append(fields.value(field));
    }
    return list;
}
