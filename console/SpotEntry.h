#pragma once

#include <QString>

#include <optional>

// The rules of the console's spot entry: when "Spot" may be pressed, what the
// labels beside the entry show, how long the comment may be, and the line that
// posts the spot. The window hands in its fields' texts and applies the results.
namespace SpotEntry {

// Room the node gives the locator suffix and the comment together.
inline constexpr int kCommentRoom = 28;

// What the frequency field's handlers do to the "Spot" button.
enum class SpotButtonChange { Disable, Enable, Keep };

// Disable when the callsign or the frequency has fewer than 2 characters;
// enable when the frequency reads as a number above 0; otherwise keep.
SpotButtonChange spotRule(const QString &dxCallsign, const QString &frequency);

// " DXLOC>HOMELOC 1234Km" when both locators are placeable (see
// LocatorUtil::isPlaceable), else "".
QString SpotLocatorSuffix(const QString &homeLocator, const QString &dxLocator);

// The comment field's length limit: what the suffix leaves of kCommentRoom.
// Two placeable locators and a distance of at most 5 digits leave at least 6.
int commentLimit(const QString &homeLocator, const QString &dxLocator);

struct DistanceBearingLabels
{
    QString distance; // "517km"
    QString bearing;  // "147°", or "Home" when the two locators are the same text
};

// The labels beside the entry; nothing when either locator is not placeable,
// in which case the labels keep what they show.
std::optional<DistanceBearingLabels> distanceBearingLabels(const QString &homeLocator,
                                                           const QString &dxLocator);

// The spot entry's fields as typed.
struct SpotForm
{
    QString dxCallsign;
    QString frequency;
    QString dxLocator;
    QString comment;
};

// "DX <freq> <call>[<suffix>] <comment>", fields as typed; the caller ends the
// line with CRLF like every other line it sends to the node.
QString SpotCommand(const SpotForm &form, const QString &homeLocator);

}
