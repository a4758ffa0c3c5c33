#pragma once

#include <QString>

// The one conversion between numbers and text that coordinates and typed
// numbers go through, so a number written by one part reads back unchanged in
// another. Neither depends on the user's locale.
namespace NumberText {

// Decimal with a point, a leading minus when negative, no grouping and no
// exponent; the shortest digits that read back to the same double. Zero is
// written "0" whatever its sign.
QString fromNumber(double value);

// The number at the start of the text (after any blanks): an optional sign,
// digits and an optional fraction; whatever follows is ignored. Text that does
// not start with a number reads as 0, so "14025.0 " gives 14025 and "abc" 0.
// A number beyond the double's range reads as the largest double of its sign.
double toNumber(const QString &text);

}
