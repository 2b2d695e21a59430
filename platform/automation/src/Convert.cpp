/*
 * Turns text into numbers and dates and back, and does the calendar arithmetic for VB date
 * serials. The parsers trim the text, must consume all of it and give nullopt for what they don't
 * accept, leaving the error to the caller. Dates go through a day count from 1970-01-01, shifted
 * by kEpochDays to or from the serial. combine(), datePart() and timePart() share one rule for
 * serials before 1899-12-30: the time fraction points away from zero.
 */
#include "automation/Convert.h"

#include <charconv>

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "automation/Error.h"

namespace automation {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(p[i])))
            return false;
    return true;
}

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no later month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    // For 1899-12-30 the era is 4, yoe 299, doy 304 and doe 109511, which makes 4 * 146097 +
    // 109511 - 719468 = -25569.
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Division truncates toward zero, so a negative count is lowered first to land in the era
    // before.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would be 400, outside the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// This is -25569: subtracting it from a count since 1970 gives the serial, so 1970-01-01 is serial
// 25569, and adding it goes back.
const int64_t kEpochDays = daysFromCivil(1899, 12, 30);

// Reads an unsigned integer of 1..maxDigits digits at `pos`.
bool readInt(std::string_view s, size_t& pos, int maxDigits, int& out) {
    size_t start = pos;
    int v = 0;
    // Stops at maxDigits even when more digits follow; the caller then finds a digit where it
    // wants a separator, as in "123:00", and refuses the text. The limit, 8 at most here, also
    // keeps v within an int.
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])) &&
           static_cast<int>(pos - start) < maxDigits) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
    }
    if (pos == start) return false;
    out = v;
    return true;
}

bool validDate(int y, int m, int d) {
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int md = mdays[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) md = 29;
    return d <= md;
}

// Parses "hh:mm[:ss[.fff]] [AM|PM]" starting at pos; fills the time fraction.
bool parseTime(std::string_view s, size_t& pos, double& fraction) {
    int h = 0, mi = 0, sec = 0;
    double frac = 0;
    if (!readInt(s, pos, 2, h)) return false;
    if (pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!readInt(s, pos, 2, mi)) return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!readInt(s, pos, 2, sec)) return false;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            double scale = 0.1;
            size_t start = pos;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
                frac += (s[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) return false;
        }
    }
    // Looks past the blanks with a separate position, so pos moves over them when AM or PM follows
    // and otherwise stays right after the time.
    size_t p = pos;
    while (p < s.size() && isBlank(s[p])) ++p;
    std::string_view rest = s.substr(p);
    if (startsWithNoCase(rest, "AM") || startsWithNoCase(rest, "PM")) {
        // With AM or PM the hour runs from 1 to 12, and 12 counts as 0 before the shift: 12:30 AM
        // becomes 0:30 and 12:30 PM becomes 12:30.
        if (h < 1 || h > 12) return false;
        bool pm = std::tolower(static_cast<unsigned char>(rest[0])) == 'p';
        if (h == 12) h = 0;
        if (pm) h += 12;
        pos = p + 2;
    }
    if (h > 23 || mi > 59 || sec > 59) return false;
    // The fraction is a share of the day: 18:00 is 64800 / 86400 = 0.75.
    fraction = (h * 3600.0 + mi * 60.0 + sec + frac) / 86400.0;
    return true;
}

}  // namespace

double roundHalfEven(double d) {
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    return std::nearbyint(d);
}

std::optional<double> parseNumber(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    if (s[0] == '&' && s.size() > 2) {
        char k = static_cast<char>(std::tolower(static_cast<unsigned char>(s[1])));
        int base = k == 'h' ? 16 : k == 'o' ? 8 : 0;
        if (base == 0) return std::nullopt;
        std::string digits(s.substr(2));
        if (digits.empty() || digits.size() > (base == 16 ? 8u : 11u)) return std::nullopt;
        char* end = nullptr;
        // The number of digits matters as well as the value: "&HFFFF" gives -1, while "&H0FFFF",
        // with five digits, gives 65535.
        unsigned long long v = std::strtoull(digits.c_str(), &end, base);
        if (*end != '\0') return std::nullopt;
        // &H values up to 4 digits are Integer, longer ones Long (both signed).
        if (base == 16 && digits.size() <= 4) return static_cast<double>(static_cast<int16_t>(v));
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    std::string clean;
    clean.reserve(s.size());
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        clean += s[i++];
        while (i < s.size() && isBlank(s[i])) ++i;
    }
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            clean += c;
            digits = true;
        } else if (c == ',' && digits && !point) {
            // Group sizes are not checked, so "1,23" reads as 123. A comma before the first digit
            // or after the point ends the loop instead, and the text is refused.
            continue;  // digit grouping
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        // VB also writes the exponent with D, which strtod does not know, so it is rebuilt with
        // "e": "1D3" gives 1000.
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        size_t start = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exp += s[j++];
        if (j == start) return std::nullopt;
        clean += exp;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(clean.c_str(), &end);
    // A value too large for a double, such as "1E400", comes back as infinity and counts as no
    // number.
    if (std::isinf(v)) return std::nullopt;
    return v;
}

std::optional<Date> parseDate(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    size_t pos = 0;
    double fraction = 0;
    // A time alone.
    {
        // Tried on its own position, because a failed parseTime() may already have moved it and
        // the date has to be read from the start.
        size_t p = 0;
        double f = 0;
        if (parseTime(s, p, f) && p == s.size()) return Date{f};
    }
    int a = 0, b = 0, c = 0;
    size_t firstLen = 0;
    if (!readInt(s, pos, 8, a)) return std::nullopt;
    // The count of leading digits picks the layout: 8 for yyyymmdd, 4 for year first, 1 or 2 for
    // month first. Other counts are refused further down.
    firstLen = pos;
    int y, m, d;
    if (firstLen == 8 && (pos == s.size() || isBlank(s[pos]))) {
        // yyyymmdd, accepted only with a time after it (a bare 8-digit text is a number).
        y = a / 10000;
        m = a / 100 % 100;
        d = a % 100;
        size_t p = pos;
        while (p < s.size() && isBlank(s[p])) ++p;
        if (p == s.size() || p == pos) return std::nullopt;
        pos = p;
        if (!parseTime(s, pos, fraction) || pos != s.size()) return std::nullopt;
        if (!validDate(y, m, d)) return std::nullopt;
        return combine(daysFromCivil(y, m, d) - kEpochDays, fraction);
    }
    if (pos >= s.size()) return std::nullopt;
    char sep = s[pos];
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    ++pos;
    if (!readInt(s, pos, 2, b)) return std::nullopt;
    // Both separators must be the same, so "2024-3/5" is no date.
    if (pos >= s.size() || s[pos] != sep) return std::nullopt;
    ++pos;
    size_t thirdStart = pos;
    if (!readInt(s, pos, 4, c)) return std::nullopt;
    if (firstLen == 4) {
        y = a, m = b, d = c;
        if (pos - thirdStart > 2) return std::nullopt;
    } else if (firstLen <= 2 && pos - thirdStart == 4) {
        // The year needs all four digits here; "3/5/24" is refused rather than given a guessed
        // century.
        m = a, d = b, y = c;  // mm/dd/yyyy
    } else {
        return std::nullopt;
    }
    if (!validDate(y, m, d)) return std::nullopt;
    if (pos < s.size()) {
        if (s[pos] == 'T') {
            ++pos;
        } else {
            if (!isBlank(s[pos])) return std::nullopt;
            while (pos < s.size() && isBlank(s[pos])) ++pos;
        }
        if (!parseTime(s, pos, fraction) || pos != s.size()) return std::nullopt;
    }
    return combine(daysFromCivil(y, m, d) - kEpochDays, fraction);
}

std::string formatDouble(double d) {
    if (d == 0) return "0";
    // Whole numbers and amounts in cents, most of what is shown, are written
    // without the general formatter. Below 1e13 a value whose hundredfold is
    // whole lies within two units of the 17th digit of that many cents, far
    // from any rounding step of 15 digits: "%.15G" writes exactly these digits.
    if (std::fabs(d) < 1e13) {
        const double cents = d * 100;
        if (cents == std::trunc(cents)) {
            const long long n = std::llround(cents);
            const unsigned long long a =
                n < 0 ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
            std::string text = (n < 0 ? "-" : "") + std::to_string(a / 100);
            // The sign was written apart because whole units alone can lose it: -0.25 has a = 25
            // and gives "-0" and then ".25". A last zero is left off, so 12.5 with rest 50 gives
            // "12.5".
            if (const unsigned rest = static_cast<unsigned>(a % 100)) {
                text += '.';
                text += static_cast<char>('0' + rest / 10);
                if (rest % 10) text += static_cast<char>('0' + rest % 10);
            }
            return text;
        }
    }
    char buf[64];
    // to_chars would write infinity and NaN in lower case, where "%G" writes capitals.
    if (!std::isfinite(d)) {
        std::snprintf(buf, sizeof buf, "%.15G", d);
        return buf;
    }
    // As "%.15G" writes it, without the C library's slower formatter.
    const auto written = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string text(buf, written.ptr);
    if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

std::string formatSingle(float f) {
    if (f == 0) return "0";
    char buf[64];
    // Seven digits hide the noise of widening: 0.1 as a Single is about 0.100000001490116 as a
    // double and still prints as "0.1".
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(f));
    return buf;
}

std::string formatCurrency(Currency c) {
    int64_t v = c.scaled;
    bool neg = v < 0;
    // The smallest int64_t has no positive counterpart, so 1 is added before negating and again
    // after the change to unsigned.
    uint64_t a = neg ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    std::string s = std::to_string(a / Currency::Scale);
    uint64_t frac = a % Currency::Scale;
    if (frac) {
        char buf[8];
        // The padding keeps leading zeros of the decimals: scaled 10500 leaves 500, written "0500"
        // and cut to "05", for "1.05".
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
        std::string f = buf;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return neg ? "-" + s : s;
}

// Truncates rather than rounding down: -1.25 is day -1 with time 0.25, 06:00 on 1899-12-29.
int64_t datePart(Date d) { return static_cast<int64_t>(std::trunc(d.serial)); }

double timePart(Date d) { return std::fabs(d.serial - std::trunc(d.serial)); }

Date combine(int64_t days, double timeFraction) {
    return Date{days < 0 ? static_cast<double>(days) - timeFraction : static_cast<double>(days) + timeFraction};
}

Date makeDate(int year, int month, int day, int hour, int minute, double second) {
    // Month overflow rolls into years, day overflow into months (DateSerial).
    int64_t y = year, m = month - 1;
    // m counts from 0 here. Month 14 gives m = 13, one year more and February; month 0 gives m =
    // -1, one year less and December.
    y += m >= 0 ? m / 12 : -((11 - m) / 12);
    m = ((m % 12) + 12) % 12 + 1;
    // The day is an offset from the first of the month, so day 0 of March 2024 is 2024-02-29.
    int64_t days = daysFromCivil(y, m, 1) + (day - 1) - kEpochDays;
    double secs = hour * 3600.0 + minute * 60.0 + second;
    // Rounding down lets a negative time borrow a day: hour -1 gives -3600 seconds, a shift of -1
    // and 82800 seconds left, 23:00 the day before.
    double dayShift = std::floor(secs / 86400.0);
    secs -= dayShift * 86400.0;
    days += static_cast<int64_t>(dayShift);
    return combine(days, secs / 86400.0);
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    // The month must be 1 to 12, as it indexes the table directly.
    return days[month - 1];
}

DateParts splitDate(Date d) {
    int64_t days = datePart(d);
    // Rounds to whole milliseconds, since a fraction stored a hair too low would otherwise show
    // 08:00 as 07:59:59.999.
    int64_t ms = static_cast<int64_t>(std::llround(timePart(d) * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        days += d.serial < 0 ? -1 : 1;
    }
    DateParts p;
    civilFromDays(days + kEpochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

std::string formatGeneralDate(Date d) {
    // Shown to the second, as VB shows dates.
    int64_t days = datePart(d);
    // Rounds to the nearest second, unlike splitDate(): 10:30:59.6 is shown as 10:31:00, where
    // splitDate() gives second 59 and 600 milliseconds.
    int64_t secs = static_cast<int64_t>(std::llround(timePart(d) * 86400.0));
    if (secs >= 86400) {
        secs -= 86400;
        days += d.serial < 0 ? -1 : 1;
    }
    int y, m, dd;
    civilFromDays(days + kEpochDays, y, m, dd);
    char buf[48];
    // Day 0 with a time counts as a time alone: 0.75 gives "18:00:00", while 25569.75 gives
    // "1970-01-01 18:00:00". Serial 0 itself has no time to show and gives "1899-12-30".
    if (days == 0 && secs != 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(secs / 3600),
                      static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    } else if (secs == 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, dd, static_cast<int>(secs / 3600),
                      static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    }
    return buf;
}

}  // namespace automation
