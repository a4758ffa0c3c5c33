#include "console/ConsoleSettings.h"

#include "core/Globals.h"
#include "core/Prefs.h"

#include <algorithm>
#include <limits>

namespace ConsoleSettings {

const QString defaultNodeAddress = QStringLiteral("dx.k3lr.com");
const QString defaultNodeInfo = QStringLiteral("K3LR AR-Cluster");

qint32 connectPeriodFromTimeout(qint32 seconds)
{
    const qint64 milliseconds = qint64(seconds) * 1000;
    return qint32(std::clamp<qint64>(milliseconds, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

void load()
{
    gCallsign = Prefs::GetStringValue(QStringLiteral("Callsign"), QString(), false);
    gLocator = Prefs::GetStringValue(QStringLiteral("Locator"), QString(), false);
    gAddress = Prefs::GetStringValue(QStringLiteral("Address"), defaultNodeAddress, false);
    gInfo = Prefs::GetStringValue(QStringLiteral("Info"), defaultNodeInfo, false);
    gPort = Prefs::GetIntegerValue(QStringLiteral("Port"), 23, false);
    gARtype = Prefs::GetBooleanValue(QStringLiteral("AR"), true, false);
    gWarn = Prefs::GetBooleanValue(QStringLiteral("Warn"), true, false);
    gSoundEffects = Prefs::GetBooleanValue(QStringLiteral("SoundEffects"), true, false);
    gConnectPeriod = connectPeriodFromTimeout(Prefs::GetIntegerValue(QStringLiteral("Timeout"), 10, false));
    gSMTPServer = Prefs::GetStringValue(QStringLiteral("SMTPServer"), QString(), false);
    gFromAddress = Prefs::GetStringValue(QStringLiteral("FromAddress"), QString(), false);
    gToAddress = Prefs::GetStringValue(QStringLiteral("ToAddress"), QString(), false);
}

WindowPosition keepOnSingleScreen(WindowPosition position, int screenCount, QSize available)
{
    if (screenCount >= 2)
        return position;
    if (position.top > available.height() || position.top < 100)
        position.top = 100;
    if (position.left > available.width() || position.left < 0)
        position.left = 0;
    return position;
}

QSize keepSizeOnSingleScreen(QSize size, int screenCount, QSize available)
{
    if (screenCount >= 2 || !available.isValid())
        return size;
    return size.boundedTo(available);
}

}
