#pragma once
// A card's validity as the clerk enters it, from and to: an end before the
// start would save a card that has expired the moment it is made.
#include <optional>
#include <string>

namespace QelMCBaseData {

// The refusal of the dates as typed ("yyyy-mm-dd"), naming both fields; nothing
// when the end is not before the start, or when either is no date (the date
// boxes refuse those themselves).
std::optional<std::string> validityRefusal(const std::string& from, const std::string& to);

}  // namespace QelMCBaseData
