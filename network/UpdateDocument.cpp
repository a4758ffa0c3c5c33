/*
 * Reads the update file by plain text search rather than by parsing it. isUsable screens out
 * replies that lack the marker word, read pulls four element values out through returnValue, and
 * namesVersion compares the version text field by field with the running version.
 */
#include "network/UpdateDocument.h"

#include "console/NumberText.h"

#include <QStringList>

namespace {

QString startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

}

bool UpdateDocument::isUsable(const QString &content)
{
    return content.contains(QLatin1String("standalone"));
}

UpdateDocument UpdateDocument::read(const QString &content)
{
    UpdateDocument document;
    document.currentVersion = returnValue(content, QStringLiteral("CurrentVersion"));
    document.description = returnValue(content, QStringLiteral("Description"));
    // Only the exact text "Yes" makes the update free; "yes" or a missing element gives false.
    document.free = returnValue(content, QStringLiteral("Free")) == QLatin1String("Yes");
    document.downloadAddress = returnValue(content, QStringLiteral("DownloadURLOSX"));
    return document;
}

bool UpdateDocument::namesVersion(int major, int minor, int revision) const
{
    const QStringList fields = currentVersion.split(QLatin1Char('.'));
    const int running[] = {major, minor, revision};
    for (int i = 0; i < 3; ++i) {
        const QString field = i < fields.size() ? fields[i] : QString();
        if (NumberText::toNumber(field) != running[i])
            return false;
    }
    return true;
}

QString returnValue(const QString &source, const QString &name)
{
    const QString start = startTag(name);
    // The search starts at the beginning, so a repeated element yields its first value; for
    // "<A>x</A>" startAt is 0, valueAt 3 and endAt 4, giving "x".
    const qsizetype startAt = source.indexOf(start);
    if (startAt < 0)
        return QString();
    const qsizetype valueAt = startAt + start.size();
    const qsizetype endAt = source.indexOf(endTag(name), valueAt);
    if (endAt < 0)
        return QString();
    return source.mid(valueAt, endAt - valueAt);
}
