#pragma once
// VB's named constants for the optional arguments of the runtime functions.
namespace vb {

// vbCrLf: the line break of the texts and SQL batches the system builds.
inline constexpr const char* vbCrLf = "\r\n";

// vbBinaryCompare / vbTextCompare: text compares ignore letter case.
enum class CompareMethod { Binary = 0, Text = 1 };

// vbUseSystemDayOfWeek (0, taken as Sunday), vbSunday (1) .. vbSaturday (7).
enum class DayOfWeek { UseSystem = 0, Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// vbUseSystem (0, taken as Jan1), vbFirstJan1, vbFirstFourDays, vbFirstFullWeek.
enum class FirstWeekOfYear { UseSystem = 0, Jan1 = 1, FirstFourDays = 2, FirstFullWeek = 3 };

}  // namespace vb
