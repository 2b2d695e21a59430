#pragma once
// XWF's text and number helpers: fixed-width text for aligned listings,
// tests for blank values, fractions and codes, the range check with its
// message, and rounding of amounts. Widths count characters.
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace ZarVBF {

// Left-aligned in exactly n characters (error 5 for n < 0).
std::string fixedString(std::string_view s, int32_t n);
// Right-aligned in exactly n characters (error 5 for n < 0).
std::string fixedStringR(std::string_view s, int32_t n);
// A number's text aligned on its first point: realLen + deciLen + 1 wide.
std::string fixedReal(std::string_view s, int32_t realLen, int32_t deciLen);

// Null, or blank text. Error 13 for a value without a text form.
bool isEmptyStr(const automation::Variant& st);
// True when the number does not survive its 15-digit decimal text.
bool isFraction(double n);
// Letters, digits and "_" (double-byte characters too when asked), at most
// maxLength characters when maxLength > 0.
bool isValidID(std::string_view id, int32_t maxLength = 0, bool includeDoubleChar = false);
// Anything but an apostrophe, at most maxLength characters when maxLength > 0.
bool isValidItemID(std::string_view id, int32_t maxLength = 0);
// False for a number from low to high; else tells the user the valid range
// (XWF's Alert) and gives True.
bool rangeError(const automation::Variant& v, double low, double high);
// Two decimals, halves away from zero.
automation::Currency roundCurrency(automation::Currency amount);

}  // namespace ZarVBF
