#pragma once

#include <QByteArray>
#include <QStringList>

// The known cluster nodes as read from clusters.txt, four parallel columns.
// Entry 0 is always empty; entry k holds line k of the file.
struct ClusterList
{
    QStringList address;
    QStringList port;
    QStringList type;
    QStringList name;
};

// The bytes are read as UTF-8, or as Latin-1 when they are not valid UTF-8.
// Lines end in CR, CR LF or LF. The text after the last line break is an
// unfinished line and is not read. Each line holds up to four fields split at
// "," and taken as they stand: a missing field is empty, later ones dropped.
ClusterList parseClusterList(const QByteArray &bytes);
