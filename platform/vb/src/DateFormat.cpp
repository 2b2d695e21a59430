#include "DateFormat.h"

#include <cstdio>
#include <vector>

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "vb/DateTime.h"

namespace vb::detail {

namespace {

using automation::asciiLower;

enum class Code {
    Literal, Day, Day2, DayName, DayLongName, ShortDate, LongDate, Month, Month2, MonthName, MonthLongName,
    Minute, Minute2, DayOfYear, Year2, Year4, Quarter, Weekday, Week, Hour, Hour2, Second, Second2,
    LongTime, General, AmPm
};

struct Token {
    Code code;
    std::string text;  // literal text; for AmPm the code as written
};

bool startsWithNoCase(std::string_view s, size_t at, std::string_view p) {
    return s.size() - at >= p.size() && automation::iequals(s.substr(at, p.size()), p);
}

size_t run(std::string_view s, size_t at, char c) {
    size_t n = 0;
    while (at + n < s.size() && asciiLower(s[at + n]) == c) ++n;
    return n;
}

std::vector<Token> tokenize(std::string_view f) {
    std::vector<Token> out;
    auto literal = [&](std::string_view t) {
        if (!out.empty() && out.back().code == Code::Literal) out.back().text += t;
        else out.push_back(Token{Code::Literal, std::string(t)});
    };
    for (size_t i = 0; i < f.size();) {
        char c = asciiLower(f[i]);
        if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) j = f.size();
            literal(f.substr(i + 1, j - i - 1));
            i = j + 1;
            continue;
        }
        if (f[i] == '\\' && i + 1 < f.size()) {
            literal(f.substr(i + 1, 1));
            i += 2;
            continue;
        }
        if (startsWithNoCase(f, i, "am/pm")) {
            out.push_back(Token{Code::AmPm, std::string(f.substr(i, 5))});
            i += 5;
            continue;
        }
        if (startsWithNoCase(f, i, "a/p")) {
            out.push_back(Token{Code::AmPm, std::string(f.substr(i, 3))});
            i += 3;
            continue;
        }
        if (startsWithNoCase(f, i, "ampm")) {
            out.push_back(Token{Code::AmPm, "AM/PM"});
            i += 4;
            continue;
        }
        size_t n = run(f, i, c);
        auto take = [&](Code code, size_t len) {
            out.push_back(Token{code, {}});
            i += len;
        };
        switch (c) {
            case 'd':
                if (n >= 6) take(Code::LongDate, 6);
                else if (n == 5) take(Code::ShortDate, 5);
                else if (n == 4) take(Code::DayLongName, 4);
                else if (n == 3) take(Code::DayName, 3);
                else if (n == 2) take(Code::Day2, 2);
                else take(Code::Day, 1);
                break;
            case 'm':
                if (n >= 4) take(Code::MonthLongName, 4);
                else if (n == 3) take(Code::MonthName, 3);
                else if (n == 2) take(Code::Month2, 2);
                else take(Code::Month, 1);
                break;
            case 'y':
                if (n >= 4) take(Code::Year4, 4);
                else if (n >= 2) take(Code::Year2, 2);
                else take(Code::DayOfYear, 1);
                break;
            case 'h': take(n >= 2 ? Code::Hour2 : Code::Hour, n >= 2 ? 2 : 1); break;
            case 'n': take(n >= 2 ? Code::Minute2 : Code::Minute, n >= 2 ? 2 : 1); break;
            case 's': take(n >= 2 ? Code::Second2 : Code::Second, n >= 2 ? 2 : 1); break;
            case 'w': take(n >= 2 ? Code::Week : Code::Weekday, n >= 2 ? 2 : 1); break;
            case 'q': take(Code::Quarter, 1); break;
            case 'c': take(Code::General, 1); break;
            case 't':
                if (n >= 5) take(Code::LongTime, 5);
                else {
                    literal(f.substr(i, 1));
                    ++i;
                }
                break;
            default:
                literal(f.substr(i, 1));
                ++i;
        }
    }
    // m / mm right after h / hh, or right before s / ss, means minutes.
    auto isHour = [](Code c) { return c == Code::Hour || c == Code::Hour2; };
    auto isSecond = [](Code c) { return c == Code::Second || c == Code::Second2; };
    for (size_t i = 0; i < out.size(); ++i) {
        Code c = out[i].code;
        if (c != Code::Month && c != Code::Month2) continue;
        size_t p = i;
        while (p > 0 && out[p - 1].code == Code::Literal) --p;
        size_t q = i + 1;
        while (q < out.size() && out[q].code == Code::Literal) ++q;
        bool minute = (p > 0 && isHour(out[p - 1].code)) || (q < out.size() && isSecond(out[q].code));
        if (minute) out[i].code = c == Code::Month ? Code::Minute : Code::Minute2;
    }
    return out;
}

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

const char* const dayNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* const dayShortNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const monthNames[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                  "七月", "八月", "九月", "十月", "十一月", "十二月"};

}  // namespace

bool isDateFormat(std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) return false;
            i = j;
            continue;
        }
        switch (asciiLower(c)) {
            case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c':
                return true;
            case 'a':
                if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") || startsWithNoCase(f, i, "ampm"))
                    return true;
                break;
            case 't':
                if (run(f, i, 't') >= 5) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

std::string formatDate(automation::Date date, std::string_view f) {
    auto tokens = tokenize(f);
    bool twelveHour = false;
    for (const auto& t : tokens)
        if (t.code == Code::AmPm) twelveHour = true;
    // Shown to the whole second, rounded as the default text form rounds.
    automation::DateParts p = automation::splitDate(date);
    if (p.millisecond >= 500) {
        date = automation::makeDate(p.year, p.month, p.day, p.hour, p.minute, p.second + 1);
        p = automation::splitDate(date);
    }
    p.millisecond = 0;
    int wd = Weekday(date) - 1;
    auto hour = [&] {
        if (!twelveHour) return p.hour;
        int h = p.hour % 12;
        return h == 0 ? 12 : h;
    };
    std::string out;
    for (const auto& t : tokens) {
        switch (t.code) {
            case Code::Literal: out += t.text; break;
            case Code::Day: out += std::to_string(p.day); break;
            case Code::Day2: out += two(p.day); break;
            case Code::DayName: out += dayShortNames[wd]; break;
            case Code::DayLongName: out += dayNames[wd]; break;
            case Code::ShortDate: out += std::to_string(p.year) + "-" + two(p.month) + "-" + two(p.day); break;
            case Code::LongDate:
                out += std::to_string(p.year) + "年" + std::to_string(p.month) + "月" + std::to_string(p.day) + "日";
                break;
            case Code::Month: out += std::to_string(p.month); break;
            case Code::Month2: out += two(p.month); break;
            case Code::MonthName:
            case Code::MonthLongName: out += monthNames[p.month - 1]; break;
            case Code::Minute: out += std::to_string(p.minute); break;
            case Code::Minute2: out += two(p.minute); break;
            case Code::DayOfYear: out += std::to_string(DatePart("y", date)); break;
            case Code::Year2: out += two(p.year % 100); break;
            case Code::Year4: {
                char b[16];
                std::snprintf(b, sizeof b, "%04d", p.year);
                out += b;
                break;
            }
            case Code::Quarter: out += std::to_string((p.month - 1) / 3 + 1); break;
            case Code::Weekday: out += std::to_string(wd + 1); break;
            case Code::Week: out += std::to_string(DatePart("ww", date)); break;
            case Code::Hour: out += std::to_string(hour()); break;
            case Code::Hour2: out += two(hour()); break;
            case Code::Second: out += std::to_string(p.second); break;
            case Code::Second2: out += two(p.second); break;
            case Code::LongTime: out += two(p.hour) + ":" + two(p.minute) + ":" + two(p.second); break;
            case Code::General: out += automation::formatGeneralDate(date); break;
            case Code::AmPm: {
                bool pm = p.hour >= 12;
                const std::string& w = t.text;
                if (w.size() == 3) out += pm ? w[2] : w[0];  // A/P or a/p
                else out += pm ? w.substr(3, 2) : w.substr(0, 2);
                break;
            }
        }
    }
    return out;
}

}  // namespace vb::detail
