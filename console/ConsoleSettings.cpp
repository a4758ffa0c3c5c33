/*
 * Reads the console's stored settings into the shared globals and brings a stored window back onto
 * a lone screen. The window helpers read and change no globals.
 */
#include "console/ConsoleSettings.h"

#include "core/Globals.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"

#include <algorithm>
#include <limits>

namespace ConsoleSettings {

const QString defaultNodeAddress = QStringLiteral("dx.k3lr.com");
const QString defaultNodeInfo = QStringLiteral("K3LR AR-Cluster");

qint32 connectPeriodFromTimeout(qint32 seconds)
{
    // Multiplying in 64 bits keeps large time-outs from wrapping: 3,000,000 s gives 3,000,000,000
    // ms, which the clamp brings down to 2,147,483,647.
    const qint64 milliseconds = qint64(seconds) * 1000;
    return qint32(std::clamp<qint64>(milliseconds, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

void load()
{
    gCallsign = Prefs::GetStringValue(PrefKeys::callsign, QString(), false);
    gLocator = Prefs::GetStringValue(PrefKeys::locator, QString(), false);
    gAddress = Prefs::GetStringValue(PrefKeys::address, defaultNodeAddress, false);
    gInfo = Prefs::GetStringValue(PrefKeys::info, defaultNodeInfo, false);
    gPort = Prefs::GetIntegerValue(PrefKeys::port, 23, false);
    gARtype = Prefs::GetBooleanValue(PrefKeys::arCluster, true, false);
    gWarn = Prefs::GetBooleanValue(PrefKeys::warn, true, false);
    gSoundEffects = Prefs::GetBooleanValue(PrefKeys::soundEffects, true, false);
    // A missing time-out reads as 10 s, so gConnectPeriod becomes 10,000 ms.
    gConnectPeriod = connectPeriodFromTimeout(Prefs::GetIntegerValue(PrefKeys::timeout, 10, false));
    gSMTPServer = Prefs::GetStringValue(PrefKeys::smtpServer, QString(), false);
    gFromAddress = Prefs::GetStringValue(PrefKeys::fromAddress, QString(), false);
    gToAddress = Prefs::GetStringValue(PrefKeys::toAddress, QString(), false);
}

namespace {
// A window on a single screen stands no higher than this.
constexpr int kHighestTop = 100;
}

WindowPosition keepOnSingleScreen(WindowPosition position, int screenCount, QSize available)
{
    if (screenCount >= 2)
        return position;
    if (position.top > available.height() || position.top < kHighestTop)
        position.top = kHighestTop;
    if (position.left > available.width() || position.left < 0)
        position.left = 0;
    return position;
}

WindowPlace fitOnSingleScreen(WindowPlace place, QSize around, int screenCount, QSize available)
{
    if (screenCount >= 2 || !available.isValid())
        return place;
    // With 1920x1050 available and 20x80 around, a 2000x1000 content becomes 1900x870 and the
    // whole window 1920x950, so the top may be at most 100 and the left at most 0.
    place.size = place.size.boundedTo(available - around - QSize(0, kHighestTop));
    const QSize whole = place.size + around;
    WindowPosition &position = place.position;
    // The outer max wins over the inner min, so the top stays at 100 even when a large `around`
    // keeps the window from ending within the screen.
    position.top = std::max(kHighestTop, std::min(position.top, available.height() - whole.height()));
    position.left = std::max(0, std::min(position.left, available.width() - whole.width()));
    return place;
}

}
