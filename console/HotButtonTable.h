#pragma once

#include <QString>
#include <QStringList>

#include <array>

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

// The columns in the table's order, which is also the order of storing.
enum Column { Titles, ARCommands, DXCommands, Helptexts };
inline constexpr int kColumnCount = 4;

// The whole table: table[column][index], ten entries per column.
using Columns = std::array<QStringList, kColumnCount>;

// Field n (from 1) of a text cut at every ","; empty beyond the last field.
QString field(const QString &text, int n);

// The ten entries of one column text: fields it does not reach are empty,
// fields after the tenth are ignored.
QStringList split(const QString &column);

// The stored form of one column: each entry followed by ",". Nothing is
// quoted, so an entry holding "," would not come back as it was.
QString join(const QStringList &entries);

// The ten entries of one column: the built-in field, replaced by the stored
// field at the same place when that is not empty. Stored fields after the
// tenth are ignored.
QStringList merge(const QString &builtIn, const QString &stored);

Columns builtIn();
// The table as gTitle, gARCommand, gDXCommand and gHelptext hold it.
Columns current();

// Fills gTitle, gARCommand, gDXCommand and gHelptext from the built-in table
// merged with the stored one; a missing stored column is stored empty.
void load();

// The first entry that storing would not give back as it was: one holding
// "," or a line break, or a column too long for the preference file, which
// would cut it.
struct Flaw
{
    enum Kind { None, Comma, LineBreak, TooLong };
    Kind kind = None;
    int column = 0;
    int index = 0; // for TooLong: the column's longest entry
};
Flaw findFlaw(const Columns &table);

// Puts the table into the four lists and stores the four columns, unless a
// flaw would change it on the way; then nothing changes and the flaw is
// returned.
Flaw save(const Columns &table);

}
