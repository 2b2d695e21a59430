#include "RuntimeFunctions.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Catalog.h"
#include "Conversions.h"
#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/ProcedureRegistry.h"
#include "sqldb/SqliteValues.h"
#include "sqldb/Statement.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::DateTime;
using sqldb::DbError;
using sqldb::ErrorCode;
using sqldb::TypeInfo;
using sqldb::Value;
using sqldb::ValueKind;

namespace {

using Fn = Value (*)(sqldb::Database& db, std::span<const Value> args, sqlite3_context* ctx);

void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv, Fn fn) {
    auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
    Value local[8];
    std::vector<Value> many;
    std::span<const Value> args;
    if (argc <= 8) {
        for (int i = 0; i < argc; ++i) local[i] = sqldb::readValue(argv[i]);
        args = std::span<const Value>(local, static_cast<std::size_t>(argc));
    } else {
        for (int i = 0; i < argc; ++i) many.push_back(sqldb::readValue(argv[i]));
        args = many;
    }
    try {
        sqldb::resultValue(ctx, fn(*db, args, ctx));
    } catch (const DbError& e) {
        db->setPendingError(e);
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

template <Fn F>
void entry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    dispatch(ctx, argc, argv, F);
}

bool anyNull(std::span<const Value> args, std::size_t count) {
    for (std::size_t i = 0; i < count && i < args.size(); ++i)
        if (args[i].isNull()) return true;
    return false;
}

std::string textOf(const Value& v) {
    if (v.isText()) return v.text();
    if (v.isReal()) return numberText(v, TypeInfo::of(sqldb::ColumnType::Float));
    return v.toText();
}

long long integerOf(const Value& v) {
    Value n = toNumber(v);
    if (n.isInteger()) return n.integer();
    return static_cast<long long>(std::trunc(n.toReal()));
}

// ---- numbers ---------------------------------------------------------------

Value fnNum(sqldb::Database&, std::span<const Value> a, sqlite3_context*) { return toNumber(a[0]); }

Value fnAdd(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull() || a[1].isNull()) return Value();
    if (a[0].isText() && a[1].isText()) return Value(a[0].text() + a[1].text());
    Value x = toNumber(a[0]), y = toNumber(a[1]);
    if (x.isInteger() && y.isInteger()) {
        long long r;
        if (!__builtin_add_overflow(x.integer(), y.integer(), &r)) return Value(static_cast<std::int64_t>(r));
    }
    return Value(x.toReal() + y.toReal());
}

DbError divideByZero() { return DbError(ErrorCode::DivideByZero, "Divide by zero error encountered.", 8134); }

Value fnDiv(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull() || a[1].isNull()) return Value();
    Value x = toNumber(a[0]), y = toNumber(a[1]);
    long long mode = a[2].toInteger();
    if (y.toReal() == 0) throw divideByZero();
    bool integer = mode == 1 || (mode == 2 && x.isInteger() && y.isInteger());
    if (integer) {
        long long xi = x.isInteger() ? x.integer() : static_cast<long long>(x.real());
        long long yi = y.isInteger() ? y.integer() : static_cast<long long>(y.real());
        if (yi == 0) throw divideByZero();
        return Value(static_cast<std::int64_t>(xi / yi));
    }
    return Value(x.toReal() / y.toReal());
}

Value fnMod(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull() || a[1].isNull()) return Value();
    Value x = toNumber(a[0]), y = toNumber(a[1]);
    if (y.toReal() == 0) throw divideByZero();
    if (x.isInteger() && y.isInteger()) return Value(static_cast<std::int64_t>(x.integer() % y.integer()));
    return Value(std::fmod(x.toReal(), y.toReal()));
}

Value fnError(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    long long code = a[0].toInteger();
    if (code == 512)
        throw DbError(ErrorCode::Other,
                      "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, "
                      "<, <= , >, >= or when the subquery is used as an expression.",
                      512);
    throw DbError(ErrorCode::Other, "error " + std::to_string(code), static_cast<int>(code));
}

Value fnRound(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 2)) return Value();
    Value x = toNumber(a[0]);
    int n = static_cast<int>(integerOf(a[1]));
    bool truncate = a.size() > 2 && !a[2].isNull() && a[2].toInteger() != 0;
    if (x.isInteger()) {
        if (n >= 0) return x;
        double p = std::pow(10.0, -n);
        double r = truncate ? std::trunc(x.integer() / p) * p : roundDecimal(static_cast<double>(x.integer()), n);
        return Value(static_cast<std::int64_t>(r));
    }
    return Value(truncate ? truncateDecimal(x.real(), n) : roundDecimal(x.real(), n));
}

// A decimal result of arithmetic at its scale: only the binary rest of the
// double goes (the exact result has no more places than the scale).
Value fnAtScale(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (!a[0].isReal()) return a[0];
    double x = a[0].real();
    double p = std::pow(10.0, static_cast<double>(a[1].toInteger()));
    double scaled = x * p;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15) return a[0];
    double r = std::round(scaled) / p;
    return Value(r == 0 ? 0.0 : r);
}

Value floorOrCeiling(const Value& v, bool floor) {
    if (v.isNull()) return v;
    Value x = toNumber(v);
    if (x.isInteger()) return x;
    double r = floor ? std::floor(x.real()) : std::ceil(x.real());
    if (std::fabs(r) < 9e15) return Value(static_cast<std::int64_t>(r));
    return Value(r);
}
Value fnFloor(sqldb::Database&, std::span<const Value> a, sqlite3_context*) { return floorOrCeiling(a[0], true); }
Value fnCeiling(sqldb::Database&, std::span<const Value> a, sqlite3_context*) { return floorOrCeiling(a[0], false); }

Value fnSign(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    Value x = toNumber(a[0]);
    double d = x.toReal();
    int s = d > 0 ? 1 : d < 0 ? -1 : 0;
    if (x.isInteger()) return Value(static_cast<std::int64_t>(s));
    return Value(static_cast<double>(s));
}

Value fnIsNumeric(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value(std::int64_t{0});
    if (a[0].isNumber()) return Value(std::int64_t{1});
    return Value(std::int64_t{a[0].isText() && parseNumber(a[0].text()) ? 1 : 0});
}

Value fnIsDate(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (!a[0].isText() || sqldb::trimBlanks(a[0].text()).empty()) return Value(std::int64_t{0});
    return Value(std::int64_t{sqldb::parseDateTime(a[0].text()) ? 1 : 0});
}

// ---- conversions -----------------------------------------------------------

const TypeInfo& typeArg(sqlite3_context* ctx, int index, const Value& spec) {
    if (auto* cached = static_cast<TypeInfo*>(sqlite3_get_auxdata(ctx, index))) return *cached;
    auto* parsed = new TypeInfo(sqldb::parseTypeName(spec.isText() ? spec.text() : std::string()));
    sqlite3_set_auxdata(ctx, index, parsed, [](void* p) { delete static_cast<TypeInfo*>(p); });
    if (auto* cached = static_cast<TypeInfo*>(sqlite3_get_auxdata(ctx, index))) return *cached;
    static thread_local TypeInfo last;
    last = sqldb::parseTypeName(spec.isText() ? spec.text() : std::string());
    return last;
}

Value fnCast(sqldb::Database&, std::span<const Value> a, sqlite3_context* ctx) {
    if (a[0].isNull()) return Value();
    TypeInfo from = typeArg(ctx, 1, a[1]);
    const TypeInfo& to = typeArg(ctx, 2, a[2]);
    return convertValue(a[0], from, to, static_cast<int>(a[3].toInteger()));
}

Value fnDate(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    int style = a.size() > 1 ? static_cast<int>(a[1].toInteger()) : -1;
    return toDate(a[0], style);
}

// ---- dates -----------------------------------------------------------------

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

Part partOf(const Value& v) {
    std::string p = sqldb::toLowerAscii(v.toText());
    if (p == "year" || p == "yy" || p == "yyyy") return Part::Year;
    if (p == "quarter" || p == "qq" || p == "q") return Part::Quarter;
    if (p == "month" || p == "mm" || p == "m") return Part::Month;
    if (p == "dayofyear" || p == "dy" || p == "y") return Part::DayOfYear;
    if (p == "day" || p == "dd" || p == "d") return Part::Day;
    if (p == "week" || p == "wk" || p == "ww") return Part::Week;
    if (p == "weekday" || p == "dw") return Part::Weekday;
    if (p == "hour" || p == "hh") return Part::Hour;
    if (p == "minute" || p == "mi" || p == "n") return Part::Minute;
    if (p == "second" || p == "ss" || p == "s") return Part::Second;
    if (p == "millisecond" || p == "ms") return Part::Millisecond;
    throw DbError(ErrorCode::Syntax, "'" + p + "' is not a recognized date part.", 155);
}

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

Value fnDateAdd(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[1].isNull() || a[2].isNull()) return Value();
    Part part = partOf(a[0]);
    long long n = integerOf(a[1]);
    DateTime d = *readDate(a[2]);
    std::int64_t ms = sqldb::toMilliseconds(d);
    switch (part) {
        case Part::Year: d = sqldb::addMonths(d, n * 12); break;
        case Part::Quarter: d = sqldb::addMonths(d, n * 3); break;
        case Part::Month: d = sqldb::addMonths(d, n); break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday: d = sqldb::fromMilliseconds(ms + n * 86400000LL); break;
        case Part::Week: d = sqldb::fromMilliseconds(ms + n * 7 * 86400000LL); break;
        case Part::Hour: d = sqldb::fromMilliseconds(ms + n * 3600000LL); break;
        case Part::Minute: d = sqldb::fromMilliseconds(ms + n * 60000LL); break;
        case Part::Second: d = sqldb::fromMilliseconds(ms + n * 1000LL); break;
        case Part::Millisecond: d = sqldb::fromMilliseconds(ms + n); break;
    }
    if (d.year < 1753 || d.year > 9999 || (d.year == 9999 && d.month == 12 && d.day == 31 && d.hour == 23 &&
                                           d.minute == 59 && d.second == 59 && d.millisecond > 997))
        throw DbError(ErrorCode::Conversion, "Adding a value to a 'datetime' column caused an overflow.", 517);
    return Value(sqldb::formatDateTime(roundToDatetime(d)));
}

// getdate(): now, on a tick of datetime.
Value fnGetDate(sqldb::Database&, std::span<const Value>, sqlite3_context*) {
    return Value(sqldb::formatDateTime(roundToDatetime(sqldb::now())));
}

Value fnDateDiff(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[1].isNull() || a[2].isNull()) return Value();
    Part part = partOf(a[0]);
    DateTime x = *readDate(a[1]), y = *readDate(a[2]);
    std::int64_t mx = sqldb::toMilliseconds(x), my = sqldb::toMilliseconds(y);
    long long dx = sqldb::dayNumber(x.year, x.month, x.day), dy = sqldb::dayNumber(y.year, y.month, y.day);
    long long r = 0;
    switch (part) {
        case Part::Year: r = y.year - x.year; break;
        case Part::Quarter: r = (y.year * 4 + (y.month - 1) / 3) - (x.year * 4 + (x.month - 1) / 3); break;
        case Part::Month: r = (y.year * 12 + y.month) - (x.year * 12 + x.month); break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday: r = dy - dx; break;
        case Part::Week: r = floorDiv(dy + 1, 7) - floorDiv(dx + 1, 7); break;  // weeks start on Sunday
        case Part::Hour: r = floorDiv(my, 3600000LL) - floorDiv(mx, 3600000LL); break;
        case Part::Minute: r = floorDiv(my, 60000LL) - floorDiv(mx, 60000LL); break;
        case Part::Second: r = floorDiv(my, 1000LL) - floorDiv(mx, 1000LL); break;
        case Part::Millisecond: r = my - mx; break;
    }
    return Value(static_cast<std::int64_t>(r));
}

int weekday(const DateTime& d) {  // 1 = Sunday
    long long n = sqldb::dayNumber(d.year, d.month, d.day);  // day 0 is a Monday
    return static_cast<int>(((n + 1) % 7 + 7) % 7) + 1;
}

long long datePart(Part part, const DateTime& d) {
    int doy = static_cast<int>(sqldb::dayNumber(d.year, d.month, d.day) - sqldb::dayNumber(d.year, 1, 1)) + 1;
    switch (part) {
        case Part::Year: return d.year;
        case Part::Quarter: return (d.month - 1) / 3 + 1;
        case Part::Month: return d.month;
        case Part::DayOfYear: return doy;
        case Part::Day: return d.day;
        case Part::Week: {
            DateTime jan1{d.year, 1, 1};
            return (doy + weekday(jan1) - 2) / 7 + 1;
        }
        case Part::Weekday: return weekday(d);
        case Part::Hour: return d.hour;
        case Part::Minute: return d.minute;
        case Part::Second: return d.second;
        case Part::Millisecond: return d.millisecond;
    }
    return 0;
}

Value fnDatePart(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[1].isNull()) return Value();
    return Value(static_cast<std::int64_t>(datePart(partOf(a[0]), *readDate(a[1]))));
}

Value fnDateName(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[1].isNull()) return Value();
    static const char* months[] = {"January", "February", "March", "April", "May", "June", "July", "August",
                                   "September", "October", "November", "December"};
    static const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    Part part = partOf(a[0]);
    DateTime d = *readDate(a[1]);
    if (part == Part::Month) return Value(months[d.month - 1]);
    if (part == Part::Weekday) return Value(days[weekday(d) - 1]);
    return Value(std::to_string(datePart(part, d)));
}

// ---- text ------------------------------------------------------------------

Value fnLen(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    std::string s = textOf(a[0]);
    return Value(static_cast<std::int64_t>(sqldb::utf8Length(sqldb::trimRightBlanks(s))));
}

Value fnDataLength(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    if (a[0].isBlob()) return Value(static_cast<std::int64_t>(a[0].bytes().size()));
    if (a[0].isInteger()) return Value(std::int64_t{4});
    if (a[0].isReal()) return Value(std::int64_t{8});
    const std::string& s = a[0].text();
    bool unicode = a[1].toInteger() != 0;
    std::int64_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Double-byte code page: ASCII takes one byte, other characters two.
        n += unicode ? (len == 4 ? 4 : 2) : (c < 0x80 ? 1 : 2);
        i += len;
    }
    return Value(n);
}

DbError invalidLength(const char* fn) {
    return DbError(ErrorCode::Other, std::string("Invalid length parameter passed to the ") + fn + " function.", 536);
}

Value fnLeft(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 2)) return Value();
    long long n = integerOf(a[1]);
    if (n < 0) throw invalidLength("left");
    return Value(utf8Substring(textOf(a[0]), 0, n));
}

Value fnRight(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 2)) return Value();
    long long n = integerOf(a[1]);
    if (n < 0) throw invalidLength("right");
    std::string s = textOf(a[0]);
    long long len = static_cast<long long>(sqldb::utf8Length(s));
    if (n >= len) return Value(s);
    return Value(utf8Substring(s, len - n, n));
}

Value fnSubstring(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 3)) return Value();
    long long start = integerOf(a[1]), len = integerOf(a[2]);
    if (len < 0) throw invalidLength("substring");
    long long end = start + len;  // exclusive, 1-based
    if (start < 1) start = 1;
    if (end <= start) return Value(std::string());
    return Value(utf8Substring(textOf(a[0]), start - 1, end - start));
}

// Byte offset of the n-th character.
std::size_t byteOffset(const std::string& s, long long chars) {
    std::size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

std::size_t findFolded(const std::string& hay, const std::string& needle, std::size_t from) {
    std::string h = sqldb::toLowerAscii(hay), n = sqldb::toLowerAscii(needle);
    return h.find(n, from);
}

Value fnCharIndex(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 2)) return Value();
    std::string needle = textOf(a[0]), hay = textOf(a[1]);
    long long start = a.size() > 2 && !a[2].isNull() ? integerOf(a[2]) : 1;
    if (start < 1) start = 1;
    if (needle.empty()) return Value(std::int64_t{0});
    auto pos = findFolded(hay, needle, byteOffset(hay, start - 1));
    if (pos == std::string::npos) return Value(std::int64_t{0});
    return Value(static_cast<std::int64_t>(sqldb::utf8Length(std::string_view(hay).substr(0, pos)) + 1));
}

Value fnReplace(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 3)) return Value();
    std::string s = textOf(a[0]), from = textOf(a[1]), to = textOf(a[2]);
    if (from.empty()) return Value(s);
    std::string out;
    std::size_t i = 0;
    for (;;) {
        auto pos = findFolded(s, from, i);
        if (pos == std::string::npos) break;
        out += s.substr(i, pos - i);
        out += to;
        i = pos + from.size();
    }
    out += s.substr(i);
    return Value(out);
}

Value fnReverse(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    std::string s = textOf(a[0]);
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        chars.push_back(s.substr(i, j - i));
        i = j;
    }
    std::string out;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
    return Value(out);
}

Value fnTrim(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    std::string s = textOf(a[0]);
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return Value(std::string());
    std::size_t e = s.find_last_not_of(' ');
    return Value(s.substr(b, e - b + 1));
}

Value fnReplicate(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 2)) return Value();
    long long n = integerOf(a[1]);
    if (n < 0) return Value();
    std::string s = textOf(a[0]), out;
    for (long long i = 0; i < n && out.size() < 8000; ++i) out += s;
    return Value(out);
}

Value fnSpace(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    long long n = integerOf(a[0]);
    if (n < 0) return Value();
    return Value(std::string(static_cast<std::size_t>(std::min(n, 8000LL)), ' '));
}

Value fnStuff(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 3)) return Value();
    std::string s = textOf(a[0]);
    long long start = integerOf(a[1]), len = integerOf(a[2]);
    long long total = static_cast<long long>(sqldb::utf8Length(s));
    if (start < 1 || start > total || len < 0) return Value();
    std::string insert = a[3].isNull() ? std::string() : textOf(a[3]);
    return Value(utf8Substring(s, 0, start - 1) + insert + utf8Substring(s, start - 1 + len, total));
}

Value fnStr(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    double v = toNumber(a[0]).toReal();
    long long length = a.size() > 1 && !a[1].isNull() ? integerOf(a[1]) : 10;
    long long decimals = a.size() > 2 && !a[2].isNull() ? std::min(integerOf(a[2]), 16LL) : 0;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), roundDecimal(v, static_cast<int>(decimals)));
    std::string s = buf;
    if (static_cast<long long>(s.size()) > length) return Value(std::string(static_cast<std::size_t>(length), '*'));
    return Value(std::string(static_cast<std::size_t>(length) - s.size(), ' ') + s);
}

Value fnLike(sqldb::Database&, std::span<const Value> a, sqlite3_context*) {
    if (anyNull(a, 2)) return Value();
    std::string s = textOf(a[0]), p = textOf(a[1]);
    char escape = a.size() > 2 && a[2].isText() && !a[2].text().empty() ? a[2].text()[0] : '\0';
    return Value(std::int64_t{likeMatch(s.c_str(), p.c_str(), escape) ? 1 : 0});
}

// ---- catalogue -------------------------------------------------------------

Value fnObjectId(sqldb::Database& db, std::span<const Value> a, sqlite3_context*) {
    if (a[0].isNull()) return Value();
    // Split "[cat].[schema].[name]" into parts.
    std::vector<std::string> parts(1);
    bool bracket = false;
    for (char c : a[0].toText()) {
        if (c == '[' && !bracket) bracket = true;
        else if (c == ']' && bracket) bracket = false;
        else if (c == '.' && !bracket) parts.emplace_back();
        else if (c != '"') parts.back() += c;
    }
    std::string name(sqldb::trimBlanks(parts.back()));
    if (name.empty()) return Value();
    std::string catalog = parts.size() >= 3 ? parts[parts.size() - 3] : std::string();
    std::string wanted = a.size() > 1 && a[1].isText() ? sqldb::toUpperAscii(sqldb::trimBlanks(a[1].text())) : "";
    std::string schema = "main";
    if (name[0] == '#') {
        schema = "temp";
    } else if (!catalog.empty() && !sqldb::equalsIgnoreCase(catalog, "tempdb")) {
        std::optional<std::string> alias;
        try {
            alias = db.findCatalog(catalog);
        } catch (const DbError&) {
            return Value();
        }
        if (!alias) return Value();
        schema = *alias;
    }
    std::string master = schema == "temp" ? "sqlite_temp_master" : "\"" + schema + "\".sqlite_master";
    sqldb::Statement find(db, "SELECT name, type FROM " + master +
                                  " WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
    find.bind(1, Value(name));
    if (find.step()) {
        std::string type = find.column(1).toText();
        if (wanted.empty() || (wanted == "U" && type == "table") || (wanted == "V" && type == "view"))
            return Value(Catalog::objectId(schema, find.column(0).toText()));
        return Value();
    }
    if (schema == "main" && (wanted.empty() || wanted == "P" || wanted == "FN")) {
        auto& reg = sqldb::ProcedureRegistry::instance();
        if ((wanted != "FN" && reg.findProcedure(name)) || (wanted != "P" && reg.findFunction(name)))
            return Value(Catalog::objectId("proc", sqldb::toLowerAscii(name)));
    }
    return Value();
}

Value fnNewId(sqldb::Database&, std::span<const Value>, sqlite3_context*) {
    static thread_local std::mt19937_64 rng(
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto a = rng(), b = rng();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return Value(std::string(buf));
}

// tsql_fit(value, length, unicode): the value a text column of that declared
// length stores, or error 8152. Written against SQLite's values directly: it
// runs for every text written into a sized column.
void fitEntry(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    int type = sqlite3_value_type(value);
    auto size = sqlite3_value_int64(argv[1]);
    if (type == SQLITE_NULL || type == SQLITE_BLOB || sqlite3_value_bytes(value) <= size) {
        sqlite3_result_value(ctx, value);
        return;
    }
    auto* db = static_cast<sqldb::Database*>(sqlite3_user_data(ctx));
    try {
        TypeInfo column = TypeInfo::text(static_cast<int>(size), sqlite3_value_int(argv[2]) != 0);
        Value fitted = fitToColumn(sqldb::readValue(value), column);
        sqldb::resultValue(ctx, fitted);
    } catch (const DbError& e) {
        db->setPendingError(e);
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    }
}

struct FunctionSpec {
    const char* name;
    int arity;
    bool deterministic;
    void (*entry)(sqlite3_context*, int, sqlite3_value**);
};

const FunctionSpec kFunctions[] = {
    {"tsql_num", 1, true, entry<fnNum>},
    {"tsql_add", 2, true, entry<fnAdd>},
    {"tsql_div", 3, true, entry<fnDiv>},
    {"tsql_mod", 2, true, entry<fnMod>},
    {"tsql_error", 1, true, entry<fnError>},
    {"tsql_round", 2, true, entry<fnRound>},
    {"tsql_round", 3, true, entry<fnRound>},
    {"tsql_at_scale", 2, true, entry<fnAtScale>},
    {"tsql_floor", 1, true, entry<fnFloor>},
    {"tsql_ceiling", 1, true, entry<fnCeiling>},
    {"tsql_sign", 1, true, entry<fnSign>},
    {"tsql_isnumeric", 1, true, entry<fnIsNumeric>},
    {"tsql_isdate", 1, true, entry<fnIsDate>},
    {"tsql_cast", 4, true, entry<fnCast>},
    {"tsql_date", 1, true, entry<fnDate>},
    {"tsql_date", 2, true, entry<fnDate>},
    {"tsql_dateadd", 3, true, entry<fnDateAdd>},
    {"tsql_getdate", 0, false, entry<fnGetDate>},
    {"tsql_datediff", 3, true, entry<fnDateDiff>},
    {"tsql_datepart", 2, true, entry<fnDatePart>},
    {"tsql_datename", 2, true, entry<fnDateName>},
    {"tsql_len", 2, true, entry<fnLen>},
    {"tsql_datalength", 2, true, entry<fnDataLength>},
    {"tsql_left", 2, true, entry<fnLeft>},
    {"tsql_right", 2, true, entry<fnRight>},
    {"tsql_substring", 3, true, entry<fnSubstring>},
    {"tsql_charindex", 2, true, entry<fnCharIndex>},
    {"tsql_charindex", 3, true, entry<fnCharIndex>},
    {"tsql_replace", 3, true, entry<fnReplace>},
    {"tsql_reverse", 1, true, entry<fnReverse>},
    {"tsql_trim", 1, true, entry<fnTrim>},
    {"tsql_replicate", 2, true, entry<fnReplicate>},
    {"tsql_space", 1, true, entry<fnSpace>},
    {"tsql_stuff", 4, true, entry<fnStuff>},
    {"tsql_str", 1, true, entry<fnStr>},
    {"tsql_str", 2, true, entry<fnStr>},
    {"tsql_str", 3, true, entry<fnStr>},
    {"tsql_like", 2, true, entry<fnLike>},
    {"tsql_like", 3, true, entry<fnLike>},
    {"tsql_object_id", 1, false, entry<fnObjectId>},
    {"tsql_object_id", 2, false, entry<fnObjectId>},
    {"tsql_newid", 0, false, entry<fnNewId>},
    {"tsql_fit", 3, true, fitEntry},
};

}  // namespace

bool likeMatch(const char* s, const char* p, char escape) {
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    while (*p) {
        if (escape && *p == escape && p[1]) {
            if (fold(static_cast<unsigned char>(*s)) != fold(static_cast<unsigned char>(p[1])) || !*s) return false;
            ++s;
            p += 2;
            continue;
        }
        if (*p == '%') {
            while (*p == '%') ++p;
            if (!*p) return true;
            for (const char* t = s;; ++t) {
                if (likeMatch(t, p, escape)) return true;
                if (!*t) return false;
            }
        }
        if (!*s) return false;
        // One character of the text (a whole UTF-8 sequence).
        const char* next = s + 1;
        while (*next && (static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
        if (*p == '_') {
            s = next;
            ++p;
            continue;
        }
        if (*p == '[') {
            const char* q = p + 1;
            bool negate = *q == '^';
            if (negate) ++q;
            bool matched = false;
            unsigned char c = fold(static_cast<unsigned char>(*s));
            while (*q && *q != ']') {
                unsigned char lo = fold(static_cast<unsigned char>(*q));
                if (q[1] == '-' && q[2] && q[2] != ']') {
                    unsigned char hi = fold(static_cast<unsigned char>(q[2]));
                    if (c >= lo && c <= hi) matched = true;
                    q += 3;
                } else {
                    if (c == lo) matched = true;
                    ++q;
                }
            }
            if (!*q) {  // no closing bracket: a literal '['
                if (*s != '[') return false;
                s = next;
                ++p;
                continue;
            }
            if (matched == negate) return false;
            s = next;
            p = q + 1;
            continue;
        }
        // Compare the whole character.
        const char* pn = p + 1;
        while (*pn && (static_cast<unsigned char>(*pn) & 0xC0) == 0x80) ++pn;
        if (pn - p != next - s) return false;
        for (const char *x = s, *y = p; x < next; ++x, ++y)
            if (fold(static_cast<unsigned char>(*x)) != fold(static_cast<unsigned char>(*y))) return false;
        s = next;
        p = pn;
    }
    return *s == '\0';
}

void installRuntimeFunctions(sqldb::Database& db) {
    for (const auto& f : kFunctions) {
        int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db.handle(), f.name, f.arity, flags, &db, f.entry, nullptr, nullptr, nullptr);
    }
}

}  // namespace tsql
