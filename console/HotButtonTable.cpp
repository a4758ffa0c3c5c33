#include "console/HotButtonTable.h"

#include "core/Globals.h"
#include "core/Prefs.h"

namespace HotButtonTable {

const QString builtInTitles = QStringLiteral("ALL,HF,6m,2m,70cm,VHF,UHF,SHF,WCY,WWV");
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

QString field(const QString &text, int n)
{
    return text.section(QLatin1Char(','), n - 1, n - 1);
}

QStringList merge(const QString &builtIn, const QString &stored)
{
    QStringList entries;
    for (int i = 0; i < kHotButtonCount; ++i) {
        const QString storedField = field(stored, i + 1);
        entries.append(storedField.isEmpty() ? field(builtIn, i + 1) : storedField);
    }
    return entries;
}

void load()
{
    const QString titles = Prefs::GetStringValue(QStringLiteral("Title"), QString(), false);
    const QString arCommands = Prefs::GetStringValue(QStringLiteral("ARCommand"), QString(), false);
    const QString dxCommands = Prefs::GetStringValue(QStringLiteral("DXCommand"), QString(), false);
    const QString helptexts = Prefs::GetStringValue(QStringLiteral("Helptext"), QString(), false);
    gTitle = merge(builtInTitles, titles);
    gARCommand = merge(builtInARCommands, arCommands);
    gDXCommand = merge(builtInDXCommands, dxCommands);
    gHelptext = merge(builtInHelptexts, helptexts);
}

}
