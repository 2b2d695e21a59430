#pragma once
// The rules a value keeps to on its way into a column, in the column's own
// measures: a text in the characters and the length the column holds (GBK
// bytes for char and varchar, whose code page is GBK; characters for nchar
// and nvarchar), a number in the column's decimals and bounds. The box that
// feeds a column and the write that stores into it check with these same
// functions, so that the early refusal and the last one agree.
//
//   if (auto r = columnrules::refusalOfText(text, 20, false, false)) tell(*r);  // "结😀": NotHeld '😀'
//   columnrules::NumberRule money{2, -columnrules::kMostAmount, columnrules::kMostAmount};
//   columnrules::refusalOfTypedNumber("1.005", money);                  // TooManyDecimals
//
// Nothing here throws.
#include <optional>
#include <string_view>

#include "columnrules/Refusal.h"

namespace columnrules {

// The largest amount, count of points or balance the money columns and the
// arithmetic over them hold exactly: 9,999,999,999,999.99 (fifteen digits).
inline constexpr double kMostAmount = 9999999999999.99;

// A text for a char, varchar, nchar or nvarchar column of `size` (0: no
// limit), unicode for nchar and nvarchar. Blanks beyond the length are
// not counted (the column drops them); a character GBK lacks is refused for
// a column that is not unicode, and a control character for every column,
// but for the tab and the line breaks of a column that keeps `lines` (a
// text of several lines). The refusal names the refused character. One pass
// over the text's bytes.
std::optional<Refusal> refusalOfText(std::string_view text, int size, bool unicode, bool lines);

struct NumberRule {
    int decimals = -1;  // at most this many decimals (-1: as many as the column keeps)
    std::optional<double> least, most;
    bool whole = false;  // whole numbers only
};

// A number as a double: its decimals on the 15 digits a double shows.
std::optional<Refusal> refusalOfNumber(double value, const NumberRule& rule);
// A number as typed or written in a text: its decimals on its own digits,
// a text that is no number (blanks, a sign, digits, one point, an
// exponent) refused as NotANumber.
std::optional<Refusal> refusalOfTypedNumber(std::string_view text, const NumberRule& rule);

}  // namespace columnrules
