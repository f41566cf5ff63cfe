// How the game's scripts read and count the game attributes they share
// with the scenes: an attribute holds when it is present and converts to a
// non-zero whole number (the boolean true does), and counts are read as a
// number, 0 when unset, and stored back as a number.
//
// Depends on: the script API (game attributes). Does not: keep any state.
#pragma once

#include <string>

namespace scripts {

// A value that is neither a number nor a boolean does not hold.
bool attributeHolds(const std::string& name);
// A value that is no number reads as 0.
double attributeNumber(const std::string& name);
// Stores the attribute's number plus `by`.
void addToAttribute(const std::string& name, double by);

}  // namespace scripts
