#pragma once
// Values written into SQL texts and into recordset filters. Every value
// that comes from outside (typed text, a card number, a machine name) goes
// into a statement through these, so that no value can end its literal,
// widen a LIKE pattern or change what the statement does.
//
//   "select * from T_Pos_VipRecord where FCardId = " + SqlString(card)
//   "FNumber Like " + SqlString("%" + likeLiteral(typed) + "%")      // T-SQL
//   "FName Like " + filterString("*" + filterLikeLiteral(typed) + "*") // ADO Filter
//   "update ICStockBillEntry set FQty=" + SqlNumber(quantity)
//   "update T_Pos_VipRecord set FAccNum=FAccNum+" + SqlHundredths(points)
//
// Nothing here throws but SqlNumber, for a value that is no number. The
// test sqltext.noHandQuoting fails when a value's quotes are doubled by hand
// anywhere else in the tree.
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace sqltext {

// The value as a T-SQL string literal: 'value', with every ' doubled.
std::string SqlString(std::string_view value);

// A value of a record as a T-SQL literal of its own type: NULL for Null,
// Empty and Missing, a number as plain decimal text, a Boolean as 1 or 0, a
// date as 'yyyy-mm-dd hh:nn:ss', anything else as SqlString of its text.
std::string SqlLiteral(const automation::Variant& value);

// A number as T-SQL text: plain decimal with "." as the point, no exponent
// and no separators, at most `decimals` digits after the point (rounded), no
// trailing zeros, never "-0". The value is first taken to the 15 significant
// digits a double holds, so that 0.1 + 0.2 is written 0.3, not with the
// binary remainder. Error 6 (overflow) for infinity or NaN.
std::string SqlNumber(double value, int decimals = 15);

// A count of hundredths (cents, or points as the grids show them) as T-SQL
// text, written from the integer so that no digit is lost at any size:
// 12345 gives 123.45, -5 gives -0.05, 1200 gives 12. No trailing zeros.
std::string SqlHundredths(std::int64_t hundredths);

// Text to stand inside a T-SQL LIKE pattern and match only itself: the
// pattern characters %, _ and [ are each put in brackets ([%], [_], [[]).
// The result still goes into the statement through SqlString.
std::string likeLiteral(std::string_view text);

// The value as a text of a recordset filter (ADO's criteria): 'value' with
// every ' doubled.
std::string filterString(std::string_view value);

// Text to stand inside a LIKE pattern of a recordset filter and match only
// itself: the wildcards * and % and the bracket [ are each put in brackets.
// The result still goes into the filter through filterString.
std::string filterLikeLiteral(std::string_view text);

}  // namespace sqltext
