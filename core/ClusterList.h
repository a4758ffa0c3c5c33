#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// The known cluster nodes as read from clusters.txt, four parallel columns.
// Entry 0 is always empty; entry k holds line k of the file.
struct ClusterList
{
    QStringList address;
    QStringList port;
    QStringList type;
    QStringList name;
};

// A list is UTF-8, or Latin-1 when its bytes are not valid UTF-8; a sequence
// left unfinished at the end makes them not valid. Lines added to a list are
// written in its own encoding, so that it keeps reading as one.
enum class ClusterListEncoding { Utf8, Latin1 };

ClusterListEncoding clusterListEncoding(const QByteArray &bytes);

// The text in that encoding; none when it holds a character Latin-1 has not.
std::optional<QByteArray> encodedForClusterList(const QString &text, ClusterListEncoding encoding);

// The bytes are read in the list's encoding.
// Lines end in CR, CR LF or LF; the last line may have no line end. Each line
// holds up to four fields split at "," and taken as they stand: a missing
// field is empty, later ones dropped.
ClusterList parseClusterList(const QByteArray &bytes);
