/*
 * Writes a date as text by a VB date format, and tells whether a format is a date format at all.
 * formatDate gets the format as a list of tokens from a per-thread cache; on a miss tokenize cuts
 * the format from left to right and then settles which months are really minutes. It then writes
 * one piece of text per token. isDateFormat scans the raw format by itself, so a code letter added
 * to tokenize has to be added there too.
 */
#include "DateFormat.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "vb/DateTime.h"

namespace vb::detail {

namespace {

using automation::asciiLower;

// What one token of a format stands for. A name ending in 2 is the form padded to two digits,
// except Year2, the last two digits of the year.
enum class DateCode {
    Literal,
    Day,
    Day2,
    DayName,
    DayLongName,
    ShortDate,
    LongDate,
    Month,
    Month2,
    MonthName,
    MonthLongName,
    Minute,
    Minute2,
    DayOfYear,
    Year2,
    Year4,
    Quarter,
    Weekday,
    Week,
    Hour,
    Hour2,
    Second,
    Second2,
    LongTime,
    General,
    AmPm
};

struct DateToken {
    DateCode code;
    std::string text;  // literal text; for AmPm the code as written
};

// Needs at <= s.size(); beyond that the unsigned subtraction would wrap round and the length test
// would pass.
bool startsWithNoCase(std::string_view s, size_t at, std::string_view p) {
    return s.size() - at >= p.size() && automation::iequals(s.substr(at, p.size()), p);
}

// Length of the run of one letter in either case. c must be given in lower case, since only the
// text is lowered.
size_t run(std::string_view s, size_t at, char c) {
    size_t n = 0;
    while (at + n < s.size() && asciiLower(s[at + n]) == c) ++n;
    return n;
}

std::vector<DateToken> tokenize(std::string_view f) {
    std::vector<DateToken> out;
    // Joins neighbouring literal text into one token, so plain characters do not each make their
    // own.
    auto literal = [&](std::string_view t) {
        if (!out.empty() && out.back().code == DateCode::Literal) out.back().text += t;
        else out.push_back(DateToken{DateCode::Literal, std::string(t)});
    };
    for (size_t i = 0; i < f.size();) {
        char c = asciiLower(f[i]);
        if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            // An unclosed quote takes the rest of the format as literal text; i then lands past
            // the end and the loop stops.
            if (j == std::string_view::npos) j = f.size();
            literal(f.substr(i + 1, j - i - 1));
            i = j + 1;
            continue;
        }
        // A backslash at the very end has nothing to protect and falls through to be shown as
        // itself.
        if (f[i] == '\\' && i + 1 < f.size()) {
            literal(f.substr(i + 1, 1));
            i += 2;
            continue;
        }
        // The AM/PM forms are tested before the single letters; otherwise the m in them would be
        // read as a month.
        if (startsWithNoCase(f, i, "am/pm")) {
            out.push_back(DateToken{DateCode::AmPm, std::string(f.substr(i, 5))});
            i += 5;
            continue;
        }
        if (startsWithNoCase(f, i, "a/p")) {
            out.push_back(DateToken{DateCode::AmPm, std::string(f.substr(i, 3))});
            i += 3;
            continue;
        }
        if (startsWithNoCase(f, i, "ampm")) {
            // Stored with the slash so that formatDate finds both halves at the same places as in
            // a written AM/PM.
            out.push_back(DateToken{DateCode::AmPm, "AM/PM"});
            i += 4;
            continue;
        }
        // Counted afresh for each token, so a run longer than its longest code is split: "yyy" is
        // yy followed by y, which for 2024-03-05 gives "24" and then "65", the day of the year.
        size_t n = run(f, i, c);
        auto take = [&](DateCode code, size_t len) {
            out.push_back(DateToken{code, {}});
            i += len;
        };
        switch (c) {
            case 'd':
                if (n >= 6) take(DateCode::LongDate, 6);
                else if (n == 5) take(DateCode::ShortDate, 5);
                else if (n == 4) take(DateCode::DayLongName, 4);
                else if (n == 3) take(DateCode::DayName, 3);
                else if (n == 2) take(DateCode::Day2, 2);
                else take(DateCode::Day, 1);
                break;
            case 'm':
                if (n >= 4) take(DateCode::MonthLongName, 4);
                else if (n == 3) take(DateCode::MonthName, 3);
                else if (n == 2) take(DateCode::Month2, 2);
                else take(DateCode::Month, 1);
                break;
            case 'y':
                if (n >= 4) take(DateCode::Year4, 4);
                else if (n >= 2) take(DateCode::Year2, 2);
                else take(DateCode::DayOfYear, 1);
                break;
            case 'h': take(n >= 2 ? DateCode::Hour2 : DateCode::Hour, n >= 2 ? 2 : 1); break;
            case 'n': take(n >= 2 ? DateCode::Minute2 : DateCode::Minute, n >= 2 ? 2 : 1); break;
            case 's': take(n >= 2 ? DateCode::Second2 : DateCode::Second, n >= 2 ? 2 : 1); break;
            case 'w': take(n >= 2 ? DateCode::Week : DateCode::Weekday, n >= 2 ? 2 : 1); break;
            case 'q': take(DateCode::Quarter, 1); break;
            case 'c': take(DateCode::General, 1); break;
            case 't':
                // A run of fewer than five is plain text, put out one letter at a time; the
                // shorter run left over stays below five as well.
                if (n >= 5) take(DateCode::LongTime, 5);
                else {
                    literal(f.substr(i, 1));
                    ++i;
                }
                break;
            default: literal(f.substr(i, 1)); ++i;
        }
    }
    // m / mm right after h / hh, or right before s / ss, means minutes.
    auto isHour = [](DateCode c) { return c == DateCode::Hour || c == DateCode::Hour2; };
    auto isSecond = [](DateCode c) { return c == DateCode::Second || c == DateCode::Second2; };
    // Needs the finished token list, because an m may depend on a code that follows it. In
    // "yyyy-mm-dd hh:mm:ss" the first mm stands between year and day and stays a month, while the
    // second follows hh and becomes minutes.
    for (size_t i = 0; i < out.size(); ++i) {
        DateCode c = out[i].code;
        if (c != DateCode::Month && c != DateCode::Month2) continue;
        // Steps back over literal text, so the ":" of "hh:mm" or a quoted word does not part the
        // two codes. An AM/PM token is not literal and does part them.
        size_t p = i;
        while (p > 0 && out[p - 1].code == DateCode::Literal) --p;
        size_t q = i + 1;
        while (q < out.size() && out[q].code == DateCode::Literal) ++q;
        bool minute = (p > 0 && isHour(out[p - 1].code)) || (q < out.size() && isSecond(out[q].code));
        if (minute) out[i].code = c == DateCode::Month ? DateCode::Minute : DateCode::Minute2;
    }
    return out;
}

std::string two(int v) {
    // The parts of a date are 0 to 99 here but for a year: written digit by
    // digit, as "%02d" writes them, without the C library's formatter.
    if (v >= 0 && v <= 99) return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    // Reached only by values outside 0 to 99, which keep all their digits and any sign.
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// Indexed from 0 for Sunday, to match wd in formatDate.
const char* const dayNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* const dayShortNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const monthNames[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                  "七月", "八月", "九月", "十月", "十一月", "十二月"};

}  // namespace

// One date letter outside quotes and not after a backslash is enough. The letter e is not among
// them, so "0.00E+00" is not taken for a date format.
bool isDateFormat(std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            size_t j = f.find('"', i + 1);
            // The rest of the format is then literal text and can hold no code.
            if (j == std::string_view::npos) return false;
            i = j;
            continue;
        }
        switch (asciiLower(c)) {
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 'n':
            case 's':
            case 'w':
            case 'q':
            case 'c': return true;
            case 'a':
                if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") || startsWithNoCase(f, i, "ampm"))
                    return true;
                break;
            case 't':
                if (run(f, i, 't') >= 5) return true;
                break;
            default: break;
        }
    }
    return false;
}

namespace {

// The codes of a format, read once for each format a thread uses: a list
// formats the dates of its every row with the same few formats.
const std::vector<DateToken>& tokensOf(std::string_view f) {
    thread_local std::unordered_map<std::string, std::vector<DateToken>> read;
    auto known = read.find(std::string(f));
    if (known != read.end()) return known->second;
    // Formats made up at run time are few, but never let them pile up.
    if (read.size() >= 256) read.clear();
    return read.emplace(std::string(f), tokenize(f)).first->second;
}

}  // namespace

std::string formatDate(automation::Date date, std::string_view f) {
    const std::vector<DateToken>& tokens = tokensOf(f);
    // Looked up before anything is written, because the AM/PM code usually stands after the hour
    // it changes.
    bool twelveHour = false;
    for (const auto& t : tokens)
        if (t.code == DateCode::AmPm) twelveHour = true;
    // Shown to the whole second, rounded as the default text form rounds.
    automation::DateParts p = automation::splitDate(date);
    if (p.millisecond >= 500) {
        // The second passed may be 60, so this counts on makeDate to carry: 23:59:59.600 has to
        // become midnight of the next day. The date itself is replaced, not only its parts,
        // because the weekday, the day of the year, the week and the general form are worked out
        // from it.
        date = automation::makeDate(p.year, p.month, p.day, p.hour, p.minute, p.second + 1);
        p = automation::splitDate(date);
    }
    p.millisecond = 0;
    int wd = Weekday(date) - 1;
    auto hour = [&] {
        if (!twelveHour) return p.hour;
        // On the twelve-hour clock 0 and 12 both show as 12, and 13 as 1.
        int h = p.hour % 12;
        return h == 0 ? 12 : h;
    };
    std::string out;
    for (const auto& t : tokens) {
        switch (t.code) {
            case DateCode::Literal: out += t.text; break;
            case DateCode::Day: out += std::to_string(p.day); break;
            case DateCode::Day2: out += two(p.day); break;
            case DateCode::DayName: out += dayShortNames[wd]; break;
            case DateCode::DayLongName: out += dayNames[wd]; break;
            case DateCode::ShortDate: out += std::to_string(p.year) + "-" + two(p.month) + "-" + two(p.day); break;
            case DateCode::LongDate:
                out += std::to_string(p.year) + "年" + std::to_string(p.month) + "月" + std::to_string(p.day) + "日";
                break;
            case DateCode::Month: out += std::to_string(p.month); break;
            case DateCode::Month2: out += two(p.month); break;
            case DateCode::MonthName:
            // Both month codes give the same name; there is no separate short list.
            case DateCode::MonthLongName: out += monthNames[p.month - 1]; break;
            case DateCode::Minute: out += std::to_string(p.minute); break;
            case DateCode::Minute2: out += two(p.minute); break;
            case DateCode::DayOfYear: out += std::to_string(DatePart("y", date)); break;
            case DateCode::Year2: out += two(p.year % 100); break;
            case DateCode::Year4: {
                // Two halves give the same four digits as the formatter below: 2024 is "20" and
                // "24", 987 is "09" and "87".
                if (p.year >= 0 && p.year <= 9999) {
                    out += two(p.year / 100);
                    out += two(p.year % 100);
                    break;
                }
                char b[16];
                std::snprintf(b, sizeof b, "%04d", p.year);
                out += b;
                break;
            }
            // Integer division groups the months by three: May is (5 - 1) / 3 + 1 = 2.
            case DateCode::Quarter: out += std::to_string((p.month - 1) / 3 + 1); break;
            case DateCode::Weekday: out += std::to_string(wd + 1); break;
            // Weeks are counted with DatePart's defaults: they start on Sunday, and the first is
            // the one with January 1.
            case DateCode::Week: out += std::to_string(DatePart("ww", date)); break;
            case DateCode::Hour: out += std::to_string(hour()); break;
            case DateCode::Hour2: out += two(hour()); break;
            case DateCode::Second: out += std::to_string(p.second); break;
            case DateCode::Second2: out += two(p.second); break;
            // Uses p.hour and not hour(), so it stays on the 24-hour clock even when the format
            // also has an AM/PM code.
            case DateCode::LongTime: out += two(p.hour) + ":" + two(p.minute) + ":" + two(p.second); break;
            case DateCode::General: out += automation::formatGeneralDate(date); break;
            case DateCode::AmPm: {
                bool pm = p.hour >= 12;
                const std::string& w = t.text;
                // The length tells the forms apart: three characters are A/P, otherwise the halves
                // are at 0 and 3. The letters come out in the case the format wrote them; noon
                // counts as PM, midnight as AM.
                if (w.size() == 3) out += pm ? w[2] : w[0];  // A/P or a/p
                else out += pm ? w.substr(3, 2) : w.substr(0, 2);
                break;
            }
        }
    }
    return out;
}

}  // namespace vb::detail
