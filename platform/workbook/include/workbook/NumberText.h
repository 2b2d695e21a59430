#pragma once
// A number as a spreadsheet's general format shows it: at most 15
// significant digits, no trailing zeros, no thousands separators, a point
// as decimal separator; very large and very small numbers in exponent form
// ("1E+20", "1E-05").
//
//     workbook::generalNumberText(1234.5);   // "1234.5"
//     workbook::generalNumberText(0.1 + 0.2); // "0.3"
#include <string>
#include <string_view>

namespace workbook {

std::string generalNumberText(double value);

// Whether a number written as `text` is already shown so by the general
// format (generalNumberText of its value gives it back): plain decimals of
// at most 15 significant digits from 0.0001 to below 1E+15, without
// trailing zeros; "12.5" is, "12.50", "1E+20" and "-0" are not.
bool isGeneralNumberText(std::string_view text);

}  // namespace workbook
