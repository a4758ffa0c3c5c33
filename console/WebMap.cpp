/*
 * Builds the web map address for a locator by converting it to latitude and longitude, flipping
 * the longitude's sign on the way.
 */
#include "console/WebMap.h"

#include "console/LocatorUtil.h"
#include "console/NumberText.h"

#include <QStringList>

namespace WebMap {

std::optional<QUrl> mapUrl(const QString &locator)
{
    if (!LocatorUtil::isPlaceable(locator))
        return std::nullopt;
    // The converter's text is comma-separated, and its second and third fields hold latitude and
    // longitude.
    const QStringList fields = LocatorUtil::LocatorToLatLon(locator).split(u',');
    const QString latitude = fields.value(1);
    // The converter counts longitude west positive; the map wants east positive.
    const QString longitude = NumberText::fromNumber(-NumberText::toNumber(fields.value(2)));
    return QUrl(QStringLiteral("http://www.mapquest.com/maps/map.adp?latlongtype=decimal&latitude=") + latitude
                + QStringLiteral("&longitude=") + longitude);
}

}
