#pragma once

#include <QString>
#include <QStringList>

// The ten hot buttons' titles, AR-Cluster commands, DX-Spider commands and
// help texts. Each column is kept as one comma-separated text in which field
// n + 1 belongs to the button of index n; that is how the built-in table is
// written and how the preferences "Title", "ARCommand", "DXCommand" and
// "Helptext" store it.
namespace HotButtonTable {

extern const QString builtInTitles;
extern const QString builtInARCommands;
extern const QString builtInDXCommands;
extern const QString builtInHelptexts;

// Field n (from 1) of a text cut at every ","; empty beyond the last field.
QString field(const QString &text, int n);

// The ten entries of one column: the built-in field, replaced by the stored
// field at the same place when that is not empty. Stored fields after the
// tenth are ignored.
QStringList merge(const QString &builtIn, const QString &stored);

// Fills gTitle, gARCommand, gDXCommand and gHelptext from the built-in table
// merged with the stored one; a missing stored column is stored empty.
void load();

}
