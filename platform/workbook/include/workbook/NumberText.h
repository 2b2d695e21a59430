#pragma once
// A number as a spreadsheet's general format shows it: at most 15
// significant digits, no trailing zeros, no thousands separators, a point
// as decimal separator; very large and very small numbers in exponent form
// ("1E+20", "1E-05").
//
//     workbook::generalNumberText(1234.5);   // "1234.5"
//     workbook::generalNumberText(0.1 + 0.2); // "0.3"
#include <string>

namespace workbook {

std::string generalNumberText(double value);

}  // namespace workbook
