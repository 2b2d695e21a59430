/*
 * Turns loosely written date texts into DateTime values, writes them in one fixed 23-character
 * form, and does calendar arithmetic on them. Parsing runs a Cursor over the trimmed text, picks a
 * layout from the first characters, checks the date once, then hands the rest to the time parser.
 * Arithmetic goes through a day count whose day 0 is 1900-01-01; milliseconds and VB dates are
 * built on that count. The replaceable clock behind now() is the state that calls share, and a
 * mutex guards it.
 */
#include "sqldb/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "sqldb/Text.h"

namespace sqldb {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A small cursor over the text being parsed.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool end() const { return i >= s.size(); }
    // Past the end this gives '\0', which is no digit, letter or separator, so callers can test
    // the next character without asking end() first.
    char peek(std::size_t k = 0) const { return i + k < s.size() ? s[i + k] : '\0'; }
    void skipBlanks() {
        while (!end() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // Reads up to maxDigits digits; -1 when none.
    int number(int maxDigits, int* count = nullptr) {
        // The value must fit an int: callers ask for at most 9 digits, and 999999999 still does.
        // Digits beyond maxDigits stay unread for the caller to deal with.
        int v = 0, n = 0;
        while (!end() && isDigit(s[i]) && n < maxDigits) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (count) *count = n;
        return n == 0 ? -1 : v;
    }
};

// Compares the first three letters without regard to case, so "Sep", "SEPT" and "September" all
// give 9. An unknown or shorter word gives 0, which isValidDate() later refuses.
int monthFromName(std::string_view word) {
    static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() < 3) return 0;
    std::string w = toLowerAscii(word.substr(0, 3));
    for (int m = 0; m < 12; ++m)
        if (w == names[m]) return m + 1;
    return 0;
}

// Time of day: h[:mm[:ss[.fff]]] [AM|PM]. Returns false when malformed.
bool parseTime(Cursor& c, DateTime& out) {
    c.skipBlanks();
    int h = c.number(2);
    if (h < 0) return false;
    int m = 0, sec = 0, ms = 0;
    bool sawColon = false;
    if (c.peek() == ':') {
        ++c.i;
        sawColon = true;
        m = c.number(2);
        if (m < 0) return false;
        if (c.peek() == ':') {
            ++c.i;
            sec = c.number(2);
            if (sec < 0) return false;
            if (c.peek() == '.' || c.peek() == ':') {
                ++c.i;
                int digits = 0;
                int frac = c.number(9, &digits);
                if (frac < 0) return false;
                // The digit count sets the scale: ".5" is 5 / 10, so 500 ms, while ".005" is 5 /
                // 1000, so 5 ms.
                double f = frac / std::pow(10.0, digits);
                ms = static_cast<int>(std::lround(f * 1000.0));
                // A fraction such as .9996 rounds to 1000 ms. It is held at 999, since a carry
                // could run through the seconds up to the date.
                if (ms == 1000) ms = 999;
            }
        }
    }
    c.skipBlanks();
    if (isAlpha(c.peek())) {
        std::string ampm = toLowerAscii(c.s.substr(c.i, 2));
        if (ampm != "am" && ampm != "pm") return false;
        c.i += 2;
        // With AM or PM the hour is on the 12-hour clock: 12 AM becomes 0, 12 PM stays 12, and 3
        // PM becomes 15.
        if (h < 1 || h > 12) return false;
        if (ampm == "am" && h == 12) h = 0;
        if (ampm == "pm" && h != 12) h += 12;
    } else if (!sawColon) {
        // A bare number is no time: "10AM" and "10:00" pass, "10" does not.
        return false;
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    out.hour = h;
    out.minute = m;
    out.second = sec;
    out.millisecond = ms;
    return true;
}

// Reads what follows a date. Nothing more is fine and leaves the time fields as they were;
// otherwise a whole time must follow, and text left over after it fails the parse.
bool finish(Cursor& c, DateTime& out) {
    c.skipBlanks();
    if (c.end()) return true;
    if (c.peek() == 'T' || c.peek() == 't') ++c.i;
    if (!parseTime(c, out)) return false;
    c.skipBlanks();
    if (c.peek() == 'Z' || c.peek() == 'z') ++c.i;
    c.skipBlanks();
    return c.end();
}

}  // namespace

bool isValidDate(int year, int month, int day) {
    // The month is tested before daysInMonth() is called, which keeps that function's table index
    // in range.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Needs a month of at least 1, as month 0 would index before the table. By the century rule
// February has 29 days in 2000 and 28 in 1900.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[(month - 1) % 12];
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    text = trimBlanks(text);
    DateTime out;
    // Blank text is not a failure: it gives a default DateTime, where unreadable text gives
    // nullopt.
    if (text.empty()) return out;
    Cursor c{text};
    int digits = 0;
    if (isDigit(c.peek())) {
        std::size_t save = c.i;
        int first = c.number(8, &digits);
        // Eight digits in a row are yyyymmdd: 20240501 / 10000 is 2024, 20240501 / 100 % 100 is 5,
        // and 20240501 % 100 is 1.
        if (digits == 8 && (c.end() || c.peek() == ' ' || c.peek() == 'T')) {
            out.year = first / 10000;
            out.month = first / 100 % 100;
            out.day = first % 100;
        } else if (digits == 4 && (c.peek() == '-' || c.peek() == '/' || c.peek() == '.')) {
            char sep = c.peek();
            ++c.i;
            out.year = first;
            out.month = c.number(2);
            if (c.peek() != sep) return std::nullopt;
            ++c.i;
            out.day = c.number(2);
        } else if (digits <= 2 && (c.peek() == '/' || c.peek() == '-' || c.peek() == '.')) {
            char sep = c.peek();
            ++c.i;
            if (isAlpha(c.peek())) {  // 1-May-2024
                std::size_t w = c.i;
                while (isAlpha(c.peek())) ++c.i;
                out.month = monthFromName(text.substr(w, c.i - w));
                out.day = first;
            } else {  // US month/day/year
                out.month = first;
                out.day = c.number(2);
            }
            // Both separators must be the same, so "5/1-2024" is refused.
            if (c.peek() != sep) return std::nullopt;
            ++c.i;
            int ydigits = 0;
            out.year = c.number(4, &ydigits);
            // Two-digit years turn at 50: 49 is 2049 and 50 is 1950. Years of one or three digits
            // are refused.
            if (ydigits == 2) out.year += out.year < 50 ? 2000 : 1900;
            else if (ydigits != 4) return std::nullopt;
        } else if (digits <= 2 && c.peek() == ':') {  // a time alone
            // The hour was already read as the first number, so the cursor goes back for
            // parseTime() to read it again. The date fields keep their defaults.
            c.i = save;
            if (!parseTime(c, out)) return std::nullopt;
            c.skipBlanks();
            if (!c.end()) return std::nullopt;
            return out;
        } else if (digits <= 2 && c.peek() == ' ') {  // 1 May 2024
            c.skipBlanks();
            std::size_t w = c.i;
            while (isAlpha(c.peek())) ++c.i;
            out.month = monthFromName(text.substr(w, c.i - w));
            out.day = first;
            c.skipBlanks();
            out.year = c.number(4, &digits);
            if (digits != 4) return std::nullopt;
        } else {
            return std::nullopt;
        }
    } else if (isAlpha(c.peek())) {  // May  1 2024 12:00AM
        std::size_t w = c.i;
        while (isAlpha(c.peek())) ++c.i;
        out.month = monthFromName(text.substr(w, c.i - w));
        c.skipBlanks();
        out.day = c.number(2);
        if (c.peek() == ',') ++c.i;
        c.skipBlanks();
        out.year = c.number(4, &digits);
        if (digits != 4) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // One check serves all layouts above: a missing number arrives here as -1 and an unknown month
    // name as 0, and both fail it.
    if (!isValidDate(out.year, out.month, out.day)) return std::nullopt;
    if (!finish(c, out)) return std::nullopt;
    return out;
}

// Writes exactly 23 characters and no terminator, so the caller must supply that much room. Fields
// must be non-negative and fit their width, since higher digits are dropped; formatDateTime()
// checks this first.
void putCanonicalDateTime(const DateTime& v, char* out) {
    auto put = [out](std::size_t at, int x, int digits) {
        for (std::size_t i = at + static_cast<std::size_t>(digits); i-- > at; x /= 10)
            out[i] = static_cast<char>('0' + x % 10);
    };
    put(0, v.year, 4);
    out[4] = '-';
    put(5, v.month, 2);
    out[7] = '-';
    put(8, v.day, 2);
    out[10] = ' ';
    put(11, v.hour, 2);
    out[13] = ':';
    put(14, v.minute, 2);
    out[16] = ':';
    put(17, v.second, 2);
    out[19] = '.';
    put(20, v.millisecond, 3);
}

std::string formatDateTime(const DateTime& v) {
    // Every date a statement hands back or binds is written here, often once
    // per row: the digits are put in place, which costs a tenth of a
    // formatted print. A field out of its range (a year before 0 or after
    // 9999) is printed as the format would print it.
    auto within = [](int x, int most) { return x >= 0 && x <= most; };
    if (within(v.year, 9999) && within(v.month, 99) && within(v.day, 99) && within(v.hour, 99) &&
        within(v.minute, 99) && within(v.second, 99) && within(v.millisecond, 999)) {
        std::string out(23, '-');
        putCanonicalDateTime(v, out.data());
        return out;
    }
    // The widths in the format are minimums, so a year of 10000 makes the text longer. Text
    // printed here does not pass isCanonicalDateTime().
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", v.year, v.month, v.day, v.hour, v.minute,
                  v.second, v.millisecond);
    return buf;
}

// Tests the shape and not the calendar: each 'd' stands for a digit, the other characters for
// themselves. The length is checked first so that the loop stays inside the text.
bool isCanonicalDateTime(std::string_view t) {
    if (t.size() != 23) return false;
    static const char pattern[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (std::size_t i = 0; i < 23; ++i) {
        if (pattern[i] == 'd') {
            if (!isDigit(t[i])) return false;
        } else if (t[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> canonicalDateTime(std::string_view text) {
    // Text already in the fixed form is handed back as it is, which spares a parse and a print.
    if (isCanonicalDateTime(text)) return std::string(text);
    auto d = parseDateTime(text);
    if (!d) return std::nullopt;
    return formatDateTime(*d);
}

// Years are counted from March, so a leap day falls at the end of its year and shifts no later
// month. For 2000-03-01 era is 5 and doe is 0: 5 * 146097 - 719468 = 11017 days from 1970, plus
// 25567 gives 36584.
std::int64_t dayNumber(int y, int m, int d) {
    // Days from 1970-01-01 (civil algorithm), shifted to 1900-01-01.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    std::int64_t days1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return days1970 + 25567;
}

DateTime fromDayNumber(std::int64_t days) {
    std::int64_t z = days - 25567 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The divisions take out leap days before dividing by 365. Without the last one, the final day
    // of a 400-year era (doe 146096) would give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    DateTime out;
    // January and February belong to the March-based year before, so the calendar year is one
    // higher.
    out.year = static_cast<int>(y + (m <= 2));
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    return out;
}

std::int64_t toMilliseconds(const DateTime& v) {
    return dayNumber(v.year, v.month, v.day) * 86400000LL + ((v.hour * 60LL + v.minute) * 60LL + v.second) * 1000LL +
           v.millisecond;
}

DateTime fromMilliseconds(std::int64_t ms) {
    // Rounds down for negative values too, so that rest is never negative: -1 ms is day -1 with
    // 86399999 ms, that is 1899-12-31 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / 86400000LL : -((-ms + 86400000LL - 1) / 86400000LL);
    std::int64_t rest = ms - days * 86400000LL;
    DateTime out = fromDayNumber(days);
    out.hour = static_cast<int>(rest / 3600000LL);
    out.minute = static_cast<int>(rest / 60000LL % 60);
    out.second = static_cast<int>(rest / 1000LL % 60);
    out.millisecond = static_cast<int>(rest % 1000);
    return out;
}

// Noon on 1900-01-01 is 2.5, and 06:00 on 1899-12-29 is -1.25.
double toVbDate(const DateTime& v) {
    // VB day 0 is 1899-12-30, two days before SQL Server's day 0.
    double days = static_cast<double>(dayNumber(v.year, v.month, v.day) + 2);
    double frac = ((v.hour * 60.0 + v.minute) * 60.0 + v.second + v.millisecond / 1000.0) / 86400.0;
    // Before day 0 VB keeps the time as a positive fraction after a negative day.
    return days >= 0 ? days + frac : days - frac;
}

DateTime fromVbDate(double vb) {
    double whole = std::trunc(vb);
    // The fraction counts forward from midnight whatever the sign: -1.25 is day -1 plus 0.25, or
    // 06:00 on 1899-12-29.
    double frac = std::fabs(vb - whole);
    std::int64_t ms = std::llround(frac * 86400000.0);
    std::int64_t days = static_cast<std::int64_t>(whole) - 2;
    if (ms >= 86400000LL) {  // rounding up to midnight
        ms -= 86400000LL;
        days += vb >= 0 ? 1 : -1;
    }
    return fromMilliseconds(days * 86400000LL + ms);
}

DateTime addMonths(const DateTime& v, std::int64_t months) {
    // Counts months from year 0 with January as 0, so the division below yields year and month
    // together.
    std::int64_t total = v.year * 12LL + (v.month - 1) + months;
    // Floor division: months before year 0 stay in 1..12 (callers check the year's range).
    std::int64_t year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    DateTime out = v;
    out.year = static_cast<int>(year);
    out.month = static_cast<int>(total - year * 12) + 1;
    int dim = daysInMonth(out.year, out.month);
    // A day the target month lacks becomes its last day: January 31, 2024 plus one month is
    // February 29. Going back a month then gives January 29, not 31.
    if (out.day > dim) out.day = dim;
    return out;
}

namespace {
std::mutex clockMutex;
std::function<DateTime()>& clockFunction() {
    static std::function<DateTime()> clock;
    return clock;
}
}  // namespace

DateTime now() {
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        // The clock runs with the mutex held, so it must not call now() or setClock() itself:
        // std::mutex cannot be locked twice by one thread.
        if (clockFunction()) return clockFunction()();
    }
    auto tp = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm tm{};
    // localtime_r fills the caller's own tm, so threads do not share a buffer as they may with
    // localtime.
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
    DateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>(ms);
    return out;
}

// An empty function brings the system clock back, as now() uses the stored one only when it is
// set.
void setClock(std::function<DateTime()> clock) {
    std::lock_guard<std::mutex> lock(clockMutex);
    clockFunction() = std::move(clock);
}

}  // namespace sqldb
