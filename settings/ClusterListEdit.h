#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the preferences dialog does with the cluster list: its pop-up rows,
// choosing a node from them, and adding a node to clusters.txt.
namespace ClusterListEdit {

// Row 0 of the pop-up, which stands for no node.
extern const QString titleRow;
extern const QString cannotAlterMessage;
extern const QString fieldBreakMessage;
extern const QString notLatin1Message;

// One row per node of the shared cluster list, in its order: the address, a
// blank and the name. The title row is not among them.
QStringList nodeRows();

struct Choice
{
    QString address;
    QString port;
    QString info;
    // Unset when the node's type is neither "AR" nor "DX".
    std::optional<bool> arCluster;
};

// The node that choosing a row of the pop-up puts in the fields; none for
// the title row, no row, or a row beyond the list. The address is the row's
// text up to its first blank.
std::optional<Choice> choice(int row, const QString &rowText);

// Whether a text can stand as one field of a line of the file: a "," or a
// line break in it would split the line, and the reader would take its
// pieces for other fields or other nodes.
bool fitsOneField(const QString &text);

// A line of the file, without its line end: the fields as given.
QString line(const QString &address, const QString &port, bool arCluster, const QString &info);

enum class Append { Done, Missing, Failed, NotLatin1 };

// Appends the line and CR to the file at path, in the file's own encoding; a
// line that a Latin-1 file cannot hold changes nothing. A last line that has
// no line end gets CR first, so that the new line does not join it. A missing
// file is not created.
Append appendLine(const QString &path, const QString &line);

}
