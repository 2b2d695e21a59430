#pragma once
// VB's number functions: Val, IsNumeric and the rounding helpers.
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace vb {

// The number at the start of the text, 0 when there is none. Blanks, tabs
// and line breaks are skipped wherever they stand ("1 2" is 12); reading
// stops at the first character that cannot continue the number ("12.5.3"
// gives 12.5). Accepts a sign, a decimal point, an exponent with E or D
// ("1e3" is 1000) and &H / &O prefixes ("&H10" is 16; up to four hex digits
// give a 16-bit value, so "&HFFFF" is -1). Only "." is a decimal point.
// Error 6 when the number is out of the Double range.
double Val(std::string_view text);

// True when the value converts to a number (what CDbl accepts): numbers,
// Booleans, Empty and numeric text. Dates, Null, objects without a numeric
// default value and arrays are not numeric.
bool IsNumeric(const automation::Variant& value);

// Round(x, decimals): halves to even, as VB's Round does. Error 5 for
// negative decimals.
double Round(double value, int32_t decimals = 0);
// Int (toward minus infinity) and Fix (toward zero).
double Int(double value);
double Fix(double value);
// Upper-case hexadecimal text of a whole number (negative values in 32-bit two's complement).
std::string Hex(int32_t value);

}  // namespace vb
