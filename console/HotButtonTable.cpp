/*
 * Keeps the hot-button table in the four global lists and in the preferences. load splits each
 * built-in comma-separated column into ten entries, lets non-empty stored fields override them,
 * and fills the globals. save first checks an edited table with findFlaw, then copies it into the
 * globals and writes each column back in joined form. kBuiltIn, kKeys and kLists are parallel
 * arrays indexed by Column, so their order must match that enum.
 */
#include "console/HotButtonTable.h"

#include "core/Globals.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/PrefsCodec.h"

#include <algorithm>

namespace HotButtonTable {

const QString builtInTitles = QStringLiteral("ALL,HF,6m,2m,70cm,VHF,UHF,SHF,WCY,WWV");
// The ninth field is empty, so the AR-Cluster WCY button has no built-in command.
const QString builtInARCommands = QStringLiteral(
    "SH/DX/10,SH/DX/10 1800-29700,SH/DX/10 50,SH/DX/10 144,SH/DX/10 432,SH/DX/10 50000-222000,"
    "SH/DX/10 430000-1325000,SH/DX/10 1240000-10500000,,SH/WWV/5");
const QString builtInDXCommands = QStringLiteral(
    "SH/DX,SH/DX ON HF,SH/DX ON 6m,SH/DX ON 2m,SH/DX ON 70cm,SH/DX ON VHF,SH/DX ON UHF,SH/DX ON SHF,"
    "SH/WCY,SH/WWV");
const QString builtInHelptexts = QStringLiteral(
    "Get last 10 DX spots,Get last 10 HF spots,Get last 10 6m spots,Get last 10 2m spots,"
    "Get last 10 70cm spots,Get last 10 VHF spots,Get last 10 UHF spots,Get last 10 SHF spots,"
    "Get last 10 DK0WCY reports,Get last 5 WWV reports");

namespace {

const QString *const kBuiltIn[kColumnCount] = {&builtInTitles, &builtInARCommands, &builtInDXCommands,
                                               &builtInHelptexts};
const QString *const kKeys[kColumnCount] = {&PrefKeys::title, &PrefKeys::arCommand, &PrefKeys::dxCommand,
                                            &PrefKeys::helptext};
QStringList *const kLists[kColumnCount] = {&gTitle, &gARCommand, &gDXCommand, &gHelptext};

const QString &key(int column)
{
    return *kKeys[column];
}

}

QString field(const QString &text, int n)
{
    // section with equal start and end picks one field: field("a,b,c", 2) gives "b", and
    // field("a,b,c", 5) gives "".
    return text.section(QLatin1Char(','), n - 1, n - 1);
}

QStringList split(const QString &column)
{
    QStringList entries;
    for (int i = 0; i < kHotButtonCount; ++i)
        entries.append(field(column, i + 1));
    return entries;
}

QString join(const QStringList &entries)
{
    QString column;
    // The last entry gets a comma too, so {"a", "b"} becomes "a,b,". split stops at the tenth
    // field, so the trailing empty field is never read.
    for (const QString &entry : entries)
        column += entry + QLatin1Char(',');
    return column;
}

QStringList merge(const QString &builtIn, const QString &stored)
{
    QStringList entries = split(builtIn);
    const QStringList storedEntries = split(stored);
    for (int i = 0; i < kHotButtonCount; ++i) {
        // An empty stored field never blanks a built-in one: built-in "SH/DX" with stored "" stays
        // "SH/DX".
        if (!storedEntries.at(i).isEmpty())
            entries[i] = storedEntries.at(i);
    }
    return entries;
}

Columns builtIn()
{
    Columns table;
    for (int column = 0; column < kColumnCount; ++column)
        table[column] = split(*kBuiltIn[column]);
    return table;
}

Columns current()
{
    Columns table;
    for (int column = 0; column < kColumnCount; ++column)
        table[column] = *kLists[column];
    return table;
}

void load()
{
    QString stored[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column)
        stored[column] = Prefs::GetStringValue(key(column), QString(), false);
    for (int column = 0; column < kColumnCount; ++column)
        *kLists[column] = merge(*kBuiltIn[column], stored[column]);
}

Flaw findFlaw(const Columns &table)
{
    for (int index = 0; index < kHotButtonCount; ++index) {
        for (int column = 0; column < kColumnCount; ++column) {
            // value gives an empty string past the end of a short list, so missing entries pass as
            // empty.
            const QString entry = table[column].value(index);
            if (entry.contains(QLatin1Char(',')))
                return {Flaw::Comma, column, index};
            // A command holding one would send two.
            if (entry.contains(QLatin1Char('\r')) || entry.contains(QLatin1Char('\n')))
                return {Flaw::LineBreak, column, index};
        }
    }
    for (int column = 0; column < kColumnCount; ++column) {
        // Measured in UTF-8 bytes of the joined text, commas included, which is the form the
        // preference file holds.
        if (join(table[column]).toUtf8().size() > PrefsCodec::kMaxTextLength) {
            const QStringList &entries = table[column];
            // The entry reported is the first one with the most QChars.
            const auto longest = std::max_element(entries.cbegin(), entries.cend(),
                                                  [](const QString &a, const QString &b) { return a.size() < b.size(); });
            return {Flaw::TooLong, column, int(longest - entries.cbegin())};
        }
    }
    return {};
}

Flaw save(const Columns &table)
{
    const Flaw flaw = findFlaw(table);
    // The check comes before anything is written, so a flawed table leaves both the globals and
    // the preferences unchanged.
    if (flaw.kind != Flaw::None)
        return flaw;
    for (int column = 0; column < kColumnCount; ++column) {
        // This assigns by index, so each global list must already hold ten entries, as load leaves
        // them.
        for (int index = 0; index < kHotButtonCount; ++index)
            (*kLists[column])[index] = table[column].value(index);
    }
    for (int column = 0; column < kColumnCount; ++column)
        Prefs::SetStringValue(key(column), join(*kLists[column]), false);
    return {};
}

}
