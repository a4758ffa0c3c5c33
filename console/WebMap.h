#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace WebMap {

// The MapQuest map page centred on the locator's point, or nothing when the
// locator is not placeable (LocatorUtil::isPlaceable).
std::optional<QUrl> mapUrl(const QString &locator);

}
