#pragma once
// Money and points as the member cards' arithmetic holds them: whole
// hundredths (cents, and points as the grids show them) in a 64-bit integer,
// never a binary double. One bound holds for an amount, a count of points
// and every balance or total they make: 9,999,999,999,999.99. Its fifteen
// significant digits are what the float journal columns, dbo.f_decrypt's
// answer and the scrambled balance text all hold exactly; a value beyond it
// is refused before anything is written, whatever limit the shop has set.
//
// Halves go away from zero on the decimal digits, never on a binary double:
// 1.005 is 101 hundredths, whether it comes as the text typed or as a double.
//
//   std::int64_t cents = hundredthsOf(line.charge, "充值金额");  // error 6 beyond the bound
//   std::int64_t typed = hundredthsOfText(box.text(), "充值金额"); // the same, from the digits typed
//   sql += "... FPlusAmt=" + sqltext::SqlHundredths(cents);
//   sql += "update T_Pos_VipRecord set FDecNum=" + sqlHundredthsPlus("FDecNum", points) + " where ...";
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QelMCardManage {

// The largest amount, count of points or balance, in hundredths.
inline constexpr std::int64_t kMostHundredths = 999'999'999'999'999;

// The value in whole hundredths, rounded on the 15 significant digits a
// double shows (what was typed, for a typed number), halves away from zero.
// A value beyond ±9,999,999,999,999.99, or no number at all, raises error 6
// (overflow) with boundRefusal(what) as its text.
std::int64_t hundredthsOf(double value, std::string_view what);
// The amount a text writes (a box's, a grid cell's or a record's: blanks, a
// sign, digits, one point, an exponent) in whole hundredths, rounded on its
// own digits; a blank text is 0. Beyond the bound error 6 as above; a text
// that is no number raises error 13 (type mismatch) naming `what`.
std::int64_t hundredthsOfText(std::string_view text, std::string_view what);
// The same without raising, for a figure shown or handed on as it stands:
// the hundredths a text writes, rounded on its digits (a blank text is 0),
// or nothing for a text that is no plain number or lies beyond the bound.
std::optional<std::int64_t> countableHundredths(std::string_view text);

// The hundredths as the number a double or a float column holds (the one
// nearest them): 101 gives 1.01, which hundredthsOf reads back as 101.
double amountOfHundredths(std::int64_t hundredths);

// The bound as the messages write it: 9999999999999.99.
std::string mostHundredthsText();
// "<what> is beyond what can be counted exactly (at most <the bound>)" in
// the user's language; `what` is the subject's Chinese text and is
// translated with it (a "{}" or "%s" in it stays for the caller to fill in).
std::string boundRefusal(std::string_view what);
// The refusal of a card's balance beyond the bound, "%s" standing for the
// card (the batch's raiserror fills it in).
std::string balanceBoundRefusal();

// SQL: the number `expression` gives, in whole hundredths (a bigint).
std::string sqlHundredths(std::string_view expression);
// SQL: a float column (Null counting as 0) plus `hundredths`, summed in whole
// hundredths and written back as the column's number.
std::string sqlHundredthsPlus(std::string_view column, std::int64_t hundredths);
// The same with the hundredths an SQL expression gives (a bigint variable).
std::string sqlHundredthsPlus(std::string_view column, std::string_view hundredths);
// SQL: true for a card row (T_Pos_VipRecord) whose points were stored beyond
// the bound before it held; they cannot be counted in hundredths, and the
// batches refuse such a card instead of failing on the arithmetic.
std::string sqlPointsBeyondBound();

}  // namespace QelMCardManage
