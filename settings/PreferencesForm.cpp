#include "settings/PreferencesForm.h"

#include "console/ConsoleSettings.h"
#include "console/NumberText.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "core/PrefsCodec.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kShortestTimeout = 5;
constexpr int kLongestTimeout = 60;
// The preference file holds integers in 16 bits, signed.
constexpr qint32 kHighestPort = std::numeric_limits<qint16>::max();

// The number a typed field holds, as far as it is a number at all.
qint32 wholeNumber(const QString &text)
{
    const double number = NumberText::toNumber(text);
    return qint32(std::clamp<double>(number, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

}

PreferencesForm PreferencesForm::fromSettings()
{
    PreferencesForm form;
    form.callsign = Prefs::GetStringValue(QStringLiteral("Callsign"), QString(), false);
    form.autoUpdate = Prefs::GetBooleanValue(QStringLiteral("autoupdate"), false, false);
    form.locator = gLocator;
    form.address = gAddress;
    form.port = QString::number(gPort);
    form.info = gInfo;
    form.arCluster = gARtype;
    form.warn = gWarn;
    form.soundEffects = gSoundEffects;
    form.timeout = NumberText::fromNumber(gConnectPeriod / 1000.0);
    form.serial = Prefs::GetBooleanValue(QStringLiteral("Serial"), false, false);
    form.serialName = Prefs::GetStringValue(QStringLiteral("SerialName"), QString(), false);
    return form;
}

QString PreferencesForm::saveRefusal() const
{
    // As typed: a field of blanks counts as filled.
    if (callsign.isEmpty() || address.isEmpty() || port.isEmpty())
        return QStringLiteral("Callsign, Address and Port required");
    for (const QString *text : {&callsign, &locator, &address, &port, &info, &timeout}) {
        if (text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n')))
            return QStringLiteral("A field cannot hold a line break. Please remove it and save again.");
        if (text->toUtf8().size() > PrefsCodec::kMaxTextLength)
            return QStringLiteral("A field is too long to be stored (at most %1 bytes). Please shorten it and save "
                                  "again.")
                .arg(PrefsCodec::kMaxTextLength);
    }
    return portRefusal(port);
}

QString PreferencesForm::portRefusal(const QString &port)
{
    const qint32 number = wholeNumber(port);
    if (number > kHighestPort)
        return QStringLiteral("The port number cannot be above %1").arg(kHighestPort);
    // An earlier build stored ports above 32767 as negative numbers.
    if (number < 0)
        return QStringLiteral("The port number cannot be below 0");
    return QString();
}

PreferencesForm PreferencesForm::correctedForSave() const
{
    PreferencesForm corrected = *this;
    const qint32 seconds = wholeNumber(timeout);
    if (seconds < kShortestTimeout || seconds > kLongestTimeout)
        corrected.timeout = QString::number(kShortestTimeout);
    corrected.callsign = callsign.trimmed();
    corrected.address = address.trimmed();
    return corrected;
}

void PreferencesForm::save() const
{
    const qint32 portNumber = wholeNumber(port);
    const qint32 seconds = wholeNumber(timeout);

    Prefs::SetBooleanValue(QStringLiteral("autoupdate"), autoUpdate, false);
    Prefs::SetStringValue(QStringLiteral("Callsign"), callsign, false);
    Prefs::SetStringValue(QStringLiteral("Locator"), locator, false);
    Prefs::SetStringValue(QStringLiteral("Address"), address, false);
    Prefs::SetIntegerValue(QStringLiteral("Port"), portNumber, false);
    Prefs::SetBooleanValue(QStringLiteral("AR"), arCluster, false);
    Prefs::SetStringValue(QStringLiteral("Info"), info, false);
    Prefs::SetBooleanValue(QStringLiteral("SoundEffects"), soundEffects, false);
    Prefs::SetIntegerValue(QStringLiteral("Timeout"), seconds, false);
    Prefs::SetStringValue(QStringLiteral("SerialName"), serialName, false);
    Prefs::SetBooleanValue(QStringLiteral("Serial"), serial, false);

    gCallsign = callsign;
    gLocator = locator;
    gAddress = address;
    gPort = portNumber;
    gARtype = arCluster;
    gInfo = info;
    gSoundEffects = soundEffects;
    gWarn = warn;
    gConnectPeriod = ConsoleSettings::connectPeriodFromTimeout(seconds);
}

int serialPortRow(const QStringList &ports, const QString &storedName)
{
    if (storedName.isEmpty() && !ports.isEmpty())
        return 0;
    return int(ports.indexOf(storedName));
}
