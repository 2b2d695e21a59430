#pragma once
// VB's date and time functions over automation::Date (days since
// 1899-12-30, the fraction being the time of day).
//
// The default text form of a date (CStr, "&", a date written into text
// without a format) is automation::formatGeneralDate: "yyyy-mm-dd hh:nn:ss",
// the date alone at midnight, the time alone on the zero date 1899-12-30.
//
// Intervals, as VB spells them (any letter case): "yyyy" year, "q" quarter,
// "m" month, "y" day of year, "d" day, "w" weekday, "ww" week, "h" hour,
// "n" minute, "s" second. An unknown interval raises error 5.
#include <cstdint>
#include <string_view>

#include "automation/Variant.h"
#include "vb/Constants.h"

namespace vb {

// From the process clock (vb::Clock): Now, Date (VB's Date function: today
// at midnight), Time (the time of day on the zero date) and Timer (seconds
// since midnight).
automation::Date Now();
automation::Date Today();
automation::Date TimeOfDay();
double Timer();

// DateSerial: months and days beyond their range roll over (month 13 is
// January of the next year, day 0 the last day of the previous month);
// years 0..29 mean 2000..2029 and 30..99 mean 1930..1999. Error 5 outside
// the years 100 to 9999.
automation::Date DateSerial(int32_t year, int32_t month, int32_t day);
// TimeSerial: hours, minutes and seconds beyond their range roll over.
automation::Date TimeSerial(int32_t hour, int32_t minute, int32_t second);

// DateAdd: `number` is rounded to a whole number of intervals; adding months
// keeps the day but not past the month's end (Jan 31 + 1 month = Feb 28/29).
automation::Date DateAdd(std::string_view interval, double number, automation::Date date);
// DateDiff: how many interval boundaries lie between the two dates (negative
// when `second` is earlier). "w" counts whole weeks, "ww" the first days of
// the week passed.
int64_t DateDiff(std::string_view interval, automation::Date first, automation::Date second,
                 DayOfWeek firstDayOfWeek = DayOfWeek::Sunday, FirstWeekOfYear firstWeekOfYear = FirstWeekOfYear::Jan1);
int32_t DatePart(std::string_view interval, automation::Date date, DayOfWeek firstDayOfWeek = DayOfWeek::Sunday,
                 FirstWeekOfYear firstWeekOfYear = FirstWeekOfYear::Jan1);

int32_t Year(automation::Date date);
int32_t Month(automation::Date date);
int32_t Day(automation::Date date);
int32_t Hour(automation::Date date);
int32_t Minute(automation::Date date);
int32_t Second(automation::Date date);
// 1..7, counted from `firstDayOfWeek` (Sunday unless given).
int32_t Weekday(automation::Date date, DayOfWeek firstDayOfWeek = DayOfWeek::Sunday);

// The date part alone (midnight) and the time part alone (on the zero date).
automation::Date DateValue(automation::Date date);
automation::Date TimeValue(automation::Date date);

// True for a Date, and for text that CDate reads as a date or time.
bool IsDate(const automation::Variant& value);

}  // namespace vb
