#pragma once
// VB's Format function.
//
// Number formats: sections "positive;negative;zero;null"; placeholders "0"
// (a digit, or 0) and "#" (a digit, or nothing); "." the decimal point; ","
// between digit placeholders groups thousands, right before the point (or at
// the end of the digits) divides by 1000; "%" multiplies by 100; "E+00" /
// "E-00" scientific; "\x" and "..." literal text; anything else is shown as
// it stands. Rounding is half away from zero on the value's 15 significant
// digits, as VB rounds ("0.00" of 1.005 is "1.01", "0" of 2.5 is "3"). A
// negative value that rounds to zero shows no minus sign.
//
// Date formats (letters in any case): d dd ddd dddd ddddd dddddd, m mm mmm
// mmmm, y (day of year), yy yyyy, q, w, ww, h hh, n nn, s ss, ttttt, c,
// AM/PM am/pm A/P a/p AMPM. m or mm right after h/hh or right before s/ss
// means minutes ("yyyy-mm-dd hh:mm:ss", "HH:mm:ss", "mm/dd/yyyy hh:mm").
// "/" and ":" are shown as they stand.
//
// Text formats: "@" (a character or a blank), "&" (a character or nothing),
// "<" lower case, ">" upper case, "!" fill from the left.
//
// Named formats: "General Number", "Currency", "Fixed", "Standard",
// "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General Date",
// "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time",
// "Short Time".
//
// The value decides less than the format: a date format shows a number as
// the date of that serial and a text as the date it reads as; a number
// format shows a date as its serial number; a text that is neither number
// nor date comes back unchanged. Without a format a value shows as CStr
// shows it (dates in the default text form, automation::formatGeneralDate).
// Null shows as the empty text (or the fourth section of a number format).
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace vb {

std::string Format(const automation::Variant& value, std::string_view format = {});

}  // namespace vb
