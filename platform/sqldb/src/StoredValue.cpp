#include "sqldb/StoredValue.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "columnrules/ColumnNotes.h"
#include "columnrules/ScreenWording.h"
#include "columnrules/ValueRule.h"
#include "sqldb/DateTime.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace sqldb {

namespace {

using columnrules::Refusal;

// The range of a whole-number column.
void wholeBounds(ColumnType type, StoredColumn& c) {
    switch (type) {
        case ColumnType::TinyInt: c.least = 0.0, c.greatest = 255.0; return;
        case ColumnType::SmallInt: c.least = -32768.0, c.greatest = 32767.0; return;
        case ColumnType::Integer: c.least = -2147483648.0, c.greatest = 2147483647.0; return;
        default: c.least = -9223372036854775807.0, c.greatest = 9223372036854775807.0; return;
    }
}

// The bounds of a column of numbers with fractions: its note's, else a
// decimal's precision (a float holds what a double holds).
void fractionBounds(StoredColumn& c) {
    if (c.most > 0) {
        c.least = -c.most;
        c.greatest = c.most;
    } else if (c.type.type == ColumnType::Decimal && c.type.precision > 0) {
        const double most = std::pow(10.0, c.type.precision - c.type.scale) - std::pow(10.0, -c.type.scale);
        c.least = -most;
        c.greatest = most;
    }
}

// A whole-number column keeps to its type's range alone; a column of
// fractions to its note's decimals as well.
columnrules::NumberRule numberRule(const StoredColumn& c, bool wholeColumn, bool whole) {
    columnrules::NumberRule rule;
    rule.decimals = wholeColumn ? -1 : c.decimals;
    rule.least = c.least;
    rule.most = c.greatest;
    rule.whole = whole;
    return rule;
}

std::optional<Refusal> numberRefusal(const Value& v, const columnrules::NumberRule& rule) {
    if (v.isInteger()) return columnrules::refusalOfNumber(static_cast<double>(v.integer()), rule);
    if (v.isReal()) return columnrules::refusalOfNumber(v.real(), rule);
    // The text '' is 0 to every number column.
    if (trimBlanks(v.text()).empty()) return std::nullopt;
    return columnrules::refusalOfTypedNumber(v.text(), rule);
}

// The fields of a date in the engine's own form (2024-02-29 10:30:00.000),
// as most dates written are, read without the general parse.
std::optional<DateTime> canonicalDate(std::string_view t) {
    if (!isCanonicalDateTime(t)) return std::nullopt;
    auto field = [&](std::size_t at, std::size_t digits) {
        int n = 0;
        for (std::size_t i = at; i < at + digits; ++i) n = n * 10 + (t[i] - '0');
        return n;
    };
    DateTime d{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2), field(20, 3)};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

// The years a datetime column holds, and a smalldatetime one.
bool inDateYears(int year, bool small) { return small ? year >= 1900 && year <= 2079 : year >= 1753 && year <= 9999; }

// The date a number written to a date column stands for, as the engines
// store it: that many days after 1900-01-01, a fraction the time of day,
// rounded as the column keeps time (a datetime to a tick of 1/300 second,
// a smalldatetime to the minute). None for a number of days beyond any
// year a column holds.
std::optional<DateTime> dateOfDays(double days, bool small) {
    constexpr double kMostDays = 4e6;  // some eleven thousand years
    if (!(days > -kMostDays && days < kMostDays)) return std::nullopt;
    std::int64_t ms = std::llround(days * 86400000.0);
    if (small) {
        // 29.998 seconds go down to the minute, 29.999 up.
        ms += 30001;
        ms -= ((ms % 60000) + 60000) % 60000;
    } else {
        static const int kTickOf[10] = {0, 0, 3, 3, 3, 7, 7, 7, 7, 10};
        const int unit = static_cast<int>(((ms % 10) + 10) % 10);
        ms += kTickOf[unit] - unit;
    }
    return fromMilliseconds(ms);
}

std::optional<Refusal> dateRefusal(const Value& v, bool small) {
    std::optional<DateTime> date;
    Refusal r;
    r.kind = Refusal::Kind::NotADate;
    if (v.isText()) {
        date = canonicalDate(v.text());
        if (!date) date = parseDateTime(v.text());
        r.typed = v.text();
    } else if (v.isNumber()) {
        date = dateOfDays(v.isInteger() ? static_cast<double>(v.integer()) : v.real(), small);
        r.typed = v.isInteger() ? std::to_string(v.integer()) : formatReal(v.real());
    } else {
        return std::nullopt;
    }
    if (date && inDateYears(date->year, small)) return std::nullopt;
    return r;
}

bool isTruthText(const Value& v) {
    return v.isText() &&
           (equalsIgnoreCase(trimBlanks(v.text()), "true") || equalsIgnoreCase(trimBlanks(v.text()), "false"));
}

std::optional<Refusal> refusalOf(const Value& v, const StoredColumn& c) {
    const TypeInfo& t = c.type;
    switch (t.type) {
        case ColumnType::Text: {
            const int size = t.isLong ? 0 : t.size;
            if (v.isText()) return columnrules::refusalOfText(v.text(), size, t.unicode, c.lines);
            return columnrules::refusalOfText(v.toText(), size, t.unicode, c.lines);
        }
        case ColumnType::DateTime: return dateRefusal(v, t.small);
        case ColumnType::Bit: return isTruthText(v) ? std::nullopt : numberRefusal(v, {});
        // A fraction given as a number is cut to its whole part, as the
        // server does; a text must write a whole number.
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt: return numberRefusal(v, numberRule(c, true, !v.isReal()));
        case ColumnType::Real:
        case ColumnType::Float:
        case ColumnType::Decimal:
        case ColumnType::Money: return numberRefusal(v, numberRule(c, false, false));
        case ColumnType::Unknown:
        case ColumnType::Blob: return std::nullopt;
    }
    return std::nullopt;
}

// SQL Server's own number of the failure each refusal stands in for.
int nativeNumberOf(Refusal::Kind kind) {
    switch (kind) {
        case Refusal::Kind::TooLong: return 8152;
        case Refusal::Kind::NotADate: return 241;
        case Refusal::Kind::OutOfRange: return 8115;
        default: return 8114;
    }
}

}  // namespace

StoredColumn storedColumn(std::string_view table, std::string_view column, const TypeInfo& type) {
    StoredColumn c{std::string(table), std::string(column), type};
    if (const auto* note = columnrules::columnNote(table, column)) {
        c.decimals = note->decimals;
        c.most = note->most;
        c.secret = note->secret;
        c.lines = note->lines;
        if (note->codeTable) {
            c.codeTable = note->codeTable;
            c.codeColumn = note->codeColumn;
        }
        c.reference = note->reference;
        if (note->alsoTable) c.alsoTable = note->alsoTable;
        for (const auto& condition : note->usable)
            if (condition.column) c.usable.emplace_back(condition.column, condition.value);
        if (note->none) c.none = note->none;
        c.unique = note->unique;
    }
    if (type.isInteger() && type.type != ColumnType::Bit) wholeBounds(type.type, c);
    else if (type.isNumeric()) fractionBounds(c);
    if (type.isNumeric() && type.type != ColumnType::Bit) {
        // Unbounded: what is finite (an infinity or NaN takes the full check).
        c.numbers = true;
        c.low = c.least.value_or(-std::numeric_limits<double>::max());
        c.high = c.greatest.value_or(std::numeric_limits<double>::max());
        if (c.decimals >= 0 && !type.isInteger()) c.scale = std::pow(10.0, c.decimals);
    }
    return c;
}

bool checksValues(const StoredColumn& column) { return column.type.isKnown() && column.type.type != ColumnType::Blob; }

namespace {

[[noreturn]] void refuse(Refusal refusal, const StoredColumn& column) {
    if (column.secret) {
        refusal.typed.clear();
        refusal.character.reset();
    }
    throw DbError(ErrorCode::Refused, columnrules::columnRefusalText(refusal, column.table, column.column),
                  nativeNumberOf(refusal.kind));
}

}  // namespace

bool quicklyHoldsDate(std::string_view text, const StoredColumn& column) {
    if (!column.type.isDateTime()) return false;
    const auto date = canonicalDate(text);
    return date && inDateYears(date->year, column.type.small);
}

void checkStoredValue(const Value& value, const StoredColumn& column) {
    if (value.isNull() || value.isBlob()) return;
    if (value.isInteger() && quicklyHolds(static_cast<double>(value.integer()), column)) return;
    if (value.isReal() && quicklyHolds(value.real(), column)) return;
    if (auto refusal = refusalOf(value, column)) refuse(std::move(*refusal), column);
}

void refuseCode(const Value& value, const StoredColumn& column) {
    Refusal r;
    r.kind = column.unique      ? Refusal::Kind::Taken
             : column.reference ? Refusal::Kind::RecordGone
                                : Refusal::Kind::NotACode;
    r.typed = std::string(trimBlanks(value.toText()));
    refuse(std::move(r), column);
}

std::optional<DbError> takenRefusal(std::string_view table, std::string_view column,
                                    std::optional<std::string_view> value) {
    const auto* note = columnrules::columnNote(table, column);
    if (!note) return std::nullopt;
    Refusal r;
    r.kind = Refusal::Kind::Taken;
    if (value && !note->secret) r.typed = std::string(trimBlanks(*value));
    return DbError(ErrorCode::Refused, columnrules::columnRefusalText(r, note->table, note->column),
                   nativeNumberOf(r.kind));
}

bool namesNoRecord(const Value& value, const StoredColumn& column) {
    if (value.isNull()) return true;
    if (value.isInteger()) return value.integer() == 0 || std::to_string(value.integer()) == column.none;
    if (value.isReal()) return value.real() == 0 || formatReal(value.real()) == column.none;
    const std::string_view text = trimBlanks(value.isText() ? std::string_view(value.text()) : std::string_view());
    if (text.empty()) return true;
    if (!column.none.empty() && equalsIgnoreCase(text, column.none)) return true;
    // A number written as text into a column of numbers.
    return column.type.isNumeric() && text == "0";
}

std::string referenceLookupSql(const StoredColumn& column) {
    if (!column.reference || column.codeTable.empty()) return {};
    const std::string key = quoteIdentifier(column.codeColumn);
    std::string condition = column.type.isText() ? "rtrim(" + key + ") = rtrim(?1) COLLATE NOCASE" : key + " = ?1";
    for (const auto& [flag, value] : column.usable)
        condition += " AND coalesce(" + quoteIdentifier(flag) + ", " + value + ") = " + value;
    std::string sql = "SELECT 1 FROM " + quoteIdentifier(column.codeTable) + " WHERE " + condition;
    if (!column.alsoTable.empty())
        sql += " UNION ALL SELECT 1 FROM " + quoteIdentifier(column.alsoTable) + " WHERE " + condition;
    return sql + " LIMIT 1";
}

}  // namespace sqldb
