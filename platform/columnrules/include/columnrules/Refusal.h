#pragma once
// Why a value cannot go into the column (or the box) it is meant for, and
// how that is said to the clerk: the one wording of a refusal, used by the
// boxes that refuse early and by the write that refuses what reaches a
// column by any other road. The text names the field as the clerk knows it
// and is written in the language of the screen ("chs", "cht" or "en").
//
//   columnrules::Refusal r{columnrules::Refusal::Kind::NotADate};
//   r.typed = "2026-02-29";
//   columnrules::refusalText(r, "出生日期", "chs");  // 【出生日期】“2026-02-29”不是有效的日期。
//
// Nothing here throws.
#include <optional>
#include <string>
#include <string_view>

namespace columnrules {

struct Refusal {
    enum class Kind {
        NotHeld,          // a character the column's code page lacks
        TooLong,          // more than the column holds
        NotANumber,       // no number where the column holds numbers
        NotWhole,         // a fraction where the column holds whole numbers
        OutOfRange,       // a number beyond the column's bounds
        TooManyDecimals,  // more decimals than the column keeps
        NotADate,         // no real date where the column holds dates
        Control,          // a control character (a tab, a line break where the text is one line)
        NotACode,         // a code the column's table of codes does not hold
        RecordGone,       // a reference to a record deleted, or disabled, since it was chosen
        Taken,            // a value another row of the column's table holds already
    };
    Kind kind = Kind::NotANumber;
    // What was given, as the message shows it; empty where it is not shown
    // (a secret's value, and a text: only its refused character is named).
    std::string typed;
    std::optional<char32_t> character;  // NotHeld, Control: the refused character (none: not shown)
    int limit = 0;                      // TooLong: the column's length; TooManyDecimals: the decimals it keeps
    bool inBytes = true;                // TooLong: the length counts GBK bytes, else characters
    std::optional<double> least, most;  // OutOfRange: the bounds (none: no bound on that side)
};

// The refusal in the language, naming `field` (in brackets: 【姓名】).
std::string refusalText(const Refusal& refusal, std::string_view field, std::string_view language);
// The field as a refusal names it: 【姓名】 ("姓名" in English).
std::string fieldText(std::string_view field, std::string_view language);
// The title of the message box that shows a refusal.
std::string refusalTitle(std::string_view language);

}  // namespace columnrules
