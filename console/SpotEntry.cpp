/*
 * Turns the spot entry's field texts into decisions and text: whether Spot may be pressed, what
 * the distance and bearing labels show, how long the comment may be, and the DX command line.
 * SpotLocatorSuffix is the shared piece. commentLimit takes its length off kCommentRoom, and
 * SpotCommand puts the same suffix between the callsign and the comment, so the limit and the sent
 * line always agree.
 */
#include "console/SpotEntry.h"

#include "console/LocatorUtil.h"
#include "console/NumberText.h"

namespace SpotEntry {

SpotButtonChange spotRule(const QString &dxCallsign, const QString &frequency)
{
    // The length check comes first, so a one-character frequency such as "7" disables the button
    // even though it reads as a number above 0.
    if (dxCallsign.size() < 2 || frequency.size() < 2)
        return SpotButtonChange::Disable;
    if (NumberText::toNumber(frequency) > 0)
        return SpotButtonChange::Enable;
    // A frequency of two or more characters that does not read above 0, such as "0.0" or "ab",
    // leaves the button as the other handlers set it.
    return SpotButtonChange::Keep;
}

QString SpotLocatorSuffix(const QString &homeLocator, const QString &dxLocator)
{
    if (!LocatorUtil::isPlaceable(homeLocator) || !LocatorUtil::isPlaceable(dxLocator))
        return QString();
    return u' ' + dxLocator + u'>' + homeLocator + u' '
         + QString::number(LocatorUtil::Distance(homeLocator, dxLocator)) + QStringLiteral("Km");
}

int commentLimit(const QString &homeLocator, const QString &dxLocator)
{
    // Example: home "JO01AB", DX "IO91" and a distance of 517 give the suffix " IO91>JO01AB
    // 517Km", which is 18 characters, so the comment may hold 10; with no suffix it may hold all
    // 28.
    return kCommentRoom - int(SpotLocatorSuffix(homeLocator, dxLocator).size());
}

std::optional<DistanceBearingLabels> distanceBearingLabels(const QString &homeLocator,
                                                           const QString &dxLocator)
{
    if (homeLocator.size() < kShortestLocator || dxLocator.size() < kShortestLocator)
        return std::nullopt;
    if (!LocatorUtil::isPlaceable(homeLocator) || !LocatorUtil::isPlaceable(dxLocator))
        return DistanceBearingLabels{};
    // Compared as whole text, ignoring case: "jo01ab" against "JO01AB" shows Home, but "JO01"
    // against "JO01AB" still gets a bearing.
    const bool home = homeLocator.compare(dxLocator, Qt::CaseInsensitive) == 0;
    return DistanceBearingLabels{
        QString::number(LocatorUtil::Distance(homeLocator, dxLocator)) + QStringLiteral("km"),
        home ? QStringLiteral("Home")
             : QString::number(LocatorUtil::Bearing(homeLocator, dxLocator)) + u'\u00B0'};
}

QString SpotCommand(const SpotForm &form, const QString &homeLocator)
{
    return QStringLiteral("DX ") + form.frequency + u' ' + form.dxCallsign
         + SpotLocatorSuffix(homeLocator, form.dxLocator) + u' ' + form.comment;
}

}
