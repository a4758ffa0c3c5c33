/*
 * Moves the preference values between the stored settings, the shared globals and a form of typed
 * strings. saveRefusal() checks the typed text, correctedForSave() fixes the timeout and trims
 * callsign and address, and save() writes the form to the preferences and the globals.
 */
#include "settings/PreferencesForm.h"

#include "console/ConsoleSettings.h"
#include "console/NumberText.h"
#include "core/Globals.h"
#include "core/PrefKeys.h"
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
    // Results outside the qint32 range are clamped, so "99999999999" becomes 2147483647, which
    // portRefusal() then refuses as above 32767.
    return qint32(std::clamp<double>(number, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

}

PreferencesForm PreferencesForm::fromSettings()
{
    PreferencesForm form;
    form.callsign = Prefs::GetStringValue(PrefKeys::callsign, QString(), false);
    form.autoUpdate = Prefs::GetBooleanValue(PrefKeys::autoUpdate, false, false);
    form.locator = gLocator;
    form.address = gAddress;
    form.port = QString::number(gPort);
    form.info = gInfo;
    form.arCluster = gARtype;
    form.warn = gWarn;
    form.soundEffects = gSoundEffects;
    // gConnectPeriod is in milliseconds; the form shows seconds.
    form.timeout = NumberText::fromNumber(gConnectPeriod / 1000.0);
    form.serial = Prefs::GetBooleanValue(PrefKeys::serial, false, false);
    form.serialName = Prefs::GetStringValue(PrefKeys::serialName, QString(), false);
    return form;
}

QString PreferencesForm::saveRefusal() const
{
    // As typed: a field of blanks counts as filled.
    if (callsign.isEmpty() || address.isEmpty() || port.isEmpty())
        return QStringLiteral("Callsign, Address and Port required");
    // Each of these six texts is checked for line breaks before its length, and the first failing
    // text decides the message. Length is in UTF-8 bytes, so "é" counts as two.
    for (const QString *text : {&callsign, &locator, &address, &port, &info, &timeout}) {
        if (text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n')))
            return QStringLiteral("A field cannot hold a line break. Please remove it and save again.");
        if (text->toUtf8().size() > PrefsCodec::kMaxTextLength)
            return QStringLiteral("A field is too long to be stored (at most %1 bytes). Please shorten it and save "
                                  "again.")
                .arg(PrefsCodec::kMaxTextLength);
    }
    // Checked last, so a missing port gets the required-field message first.
    return portRefusal(port);
}

QString PreferencesForm::portRefusal(const QString &port)
{
    const qint32 number = wholeNumber(port);
    // A port above 32767 would not fit the 16-bit stored integer.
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
    // An out-of-range timeout falls back to the shortest, not the nearer bound: "70" becomes "5",
    // as does "3".
    if (seconds < kShortestTimeout || seconds > kLongestTimeout)
        corrected.timeout = QString::number(kShortestTimeout);
    // Only callsign and address are trimmed; saveRefusal() sees them with their blanks.
    corrected.callsign = callsign.trimmed();
    corrected.address = address.trimmed();
    return corrected;
}

void PreferencesForm::save() const
{
    const qint32 portNumber = wholeNumber(port);
    const qint32 seconds = wholeNumber(timeout);

    Prefs::SetBooleanValue(PrefKeys::autoUpdate, autoUpdate, false);
    Prefs::SetStringValue(PrefKeys::callsign, callsign, false);
    Prefs::SetStringValue(PrefKeys::locator, locator, false);
    Prefs::SetStringValue(PrefKeys::address, address, false);
    Prefs::SetIntegerValue(PrefKeys::port, portNumber, false);
    Prefs::SetBooleanValue(PrefKeys::arCluster, arCluster, false);
    Prefs::SetStringValue(PrefKeys::info, info, false);
    Prefs::SetBooleanValue(PrefKeys::soundEffects, soundEffects, false);
    Prefs::SetIntegerValue(PrefKeys::timeout, seconds, false);
    Prefs::SetStringValue(PrefKeys::serialName, serialName, false);
    Prefs::SetBooleanValue(PrefKeys::serial, serial, false);

    gCallsign = callsign;
    gLocator = locator;
    gAddress = address;
    gPort = portNumber;
    gARtype = arCluster;
    gInfo = info;
    gSoundEffects = soundEffects;
    // warn is copied to gWarn only; no preference key is written for it.
    gWarn = warn;
    // The period is derived from the seconds, while the preference keeps the seconds themselves.
    gConnectPeriod = ConsoleSettings::connectPeriodFromTimeout(seconds);
}

int serialPortRow(const QStringList &ports, const QString &storedName)
{
    // An empty stored name selects the first port; a name not in the list, or an empty list, gives
    // -1.
    if (storedName.isEmpty() && !ports.isEmpty())
        return 0;
    return int(ports.indexOf(storedName));
}
