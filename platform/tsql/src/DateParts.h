#pragma once
// The date parts that DATEADD, DATEDIFF, DATEPART and DATENAME take, with
// their abbreviations: one list for the generator (which refuses an unknown
// part) and the functions that run inside the database.

#include <optional>
#include <string_view>

namespace tsql {

enum class DatePart { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

// "yy", "month", "dw" ... in lower case; nullopt for a word that names no part.
std::optional<DatePart> datePartNamed(std::string_view lowerName);

}  // namespace tsql
