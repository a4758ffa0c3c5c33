/*
 * Reads the shared cluster lists, whose entries match by index from 1 on, to build the pop-up rows
 * and to turn a chosen row back into field values, and appends a checked node line to the cluster
 * file.
 */
#include "settings/ClusterListEdit.h"

#include "core/ClusterList.h"
#include "core/Globals.h"

#include <QFile>

namespace ClusterListEdit {

const QString titleRow = QStringLiteral("Cluster List");
const QString cannotAlterMessage = QStringLiteral("Warning - Could not alter clusters.txt");
const QString fieldBreakMessage =
    QStringLiteral("Address, Port and Info cannot hold a comma or a line break in the Cluster List");
const QString notLatin1Message =
    QStringLiteral("This Cluster List is in Latin-1: Address and Info can only hold its characters");

QStringList nodeRows()
{
    QStringList rows;
    // Entry 0 is skipped; value() gives an empty name when the name list is shorter.
    for (qsizetype k = 1; k < gClusterAddress.size(); ++k)
        rows << gClusterAddress.at(k) + QLatin1Char(' ') + gClusterName.value(k);
    return rows;
}

std::optional<Choice> choice(int row, const QString &rowText)
{
    // Row 0 is the title; the lists hold the nodes from entry 1.
    if (row < 1 || row >= gClusterAddress.size())
        return std::nullopt;
    Choice chosen;
    // A row with no blank yields its whole text as the address.
    chosen.address = rowText.section(QLatin1Char(' '), 0, 0);
    chosen.info = gClusterName.value(row);
    chosen.port = gClusterport.value(row);
    const QString type = gClusterType.value(row);
    if (type == QLatin1String("AR"))
        chosen.arCluster = true;
    else if (type == QLatin1String("DX"))
        chosen.arCluster = false;
    return chosen;
}

bool fitsOneField(const QString &text)
{
    return !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

QString line(const QString &address, const QString &port, bool arCluster, const QString &info)
{
    const QString type = arCluster ? QStringLiteral("AR") : QStringLiteral("DX");
    return QStringList{address, port, type, info}.join(QLatin1Char(','));
}

Append appendLine(const QString &path, const QString &line)
{
    QFile file(path);
    if (!file.exists())
        return Append::Missing;
    if (!file.open(QIODevice::ReadWrite))
        return Append::Failed;
    const QByteArray held = file.readAll();
    const qint64 size = held.size();
    // After a short read, seeking to size would put the new line over old bytes, so nothing is
    // written.
    if (size != file.size())
        return Append::Failed;
    // The encoding is judged from the file's present bytes, and a line it cannot encode stops the
    // append before any write.
    const std::optional<QByteArray> encoded = encodedForClusterList(line, clusterListEncoding(held));
    if (!encoded)
        return Append::NotLatin1;
    QByteArray bytes;
    // Example: a file whose last line has no line end gets CR, then the new line, then CR.
    if (size > 0 && !held.endsWith('\r') && !held.endsWith('\n'))
        bytes += '\r';
    bytes += *encoded + '\r';
    if (!file.seek(size) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.resize(size); // no half line left for the reader
        return Append::Failed;
    }
    return Append::Done;
}

}
