#pragma once

#include <QString>

#include <optional>

// The rules of the console's spot entry: when "Spot" may be pressed, what the
// labels beside the entry show, how long the comment may be, and the line that
// posts the spot. The window hands in its fields' texts and applies the results.
namespace SpotEntry {

// Room the node gives the locator suffix and the comment together.
inline constexpr int kCommentRoom = 28;

// A locator shorter than this is taken as one still being typed, not as one
// that names no place.
inline constexpr int kShortestLocator = 4;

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
    QString distance; // "517km", or "" when a locator names no place
    QString bearing;  // "147°", "Home" when the two locators are the same text, or ""
};

// The labels beside the entry: the figures when both locators are placeable,
// empty when either is kShortestLocator long or more but not placeable, so
// that no figures of an earlier locator stay beside it. Nothing while either
// is shorter: the labels keep what they show.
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
