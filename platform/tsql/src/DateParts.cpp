/*
 * Turns the name or abbreviation of a date part into its DatePart by searching one fixed table, so
 * that its callers accept the same spellings.
 */
#include "DateParts.h"

namespace tsql {

// The comparison is exact, so callers must fold case first: "YY" finds nothing. Short forms are
// easily confused: "m" is month while "mi" and "n" are minute, and "y" is day of year, not year.
std::optional<DatePart> datePartNamed(std::string_view p) {
    static const struct {
        std::string_view name;
        DatePart part;
    } kNames[] = {
        {"year", DatePart::Year},
        {"yy", DatePart::Year},
        {"yyyy", DatePart::Year},
        {"quarter", DatePart::Quarter},
        {"qq", DatePart::Quarter},
        {"q", DatePart::Quarter},
        {"month", DatePart::Month},
        {"mm", DatePart::Month},
        {"m", DatePart::Month},
        {"dayofyear", DatePart::DayOfYear},
        {"dy", DatePart::DayOfYear},
        {"y", DatePart::DayOfYear},
        {"day", DatePart::Day},
        {"dd", DatePart::Day},
        {"d", DatePart::Day},
        {"week", DatePart::Week},
        {"wk", DatePart::Week},
        {"ww", DatePart::Week},
        {"weekday", DatePart::Weekday},
        {"dw", DatePart::Weekday},
        {"hour", DatePart::Hour},
        {"hh", DatePart::Hour},
        {"minute", DatePart::Minute},
        {"mi", DatePart::Minute},
        {"n", DatePart::Minute},
        {"second", DatePart::Second},
        {"ss", DatePart::Second},
        {"s", DatePart::Second},
        {"millisecond", DatePart::Millisecond},
        {"ms", DatePart::Millisecond},
    };
    for (const auto& n : kNames)
        if (n.name == p) return n.part;
    return std::nullopt;
}

}  // namespace tsql
