#include "sqldb/StoredValue.h"

#include <cmath>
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
columnrules::NumberRule wholeRule(ColumnType type) {
    switch (type) {
        case ColumnType::TinyInt: return {-1, 0.0, 255.0, true};
        case ColumnType::SmallInt: return {-1, -32768.0, 32767.0, true};
        case ColumnType::Integer: return {-1, -2147483648.0, 2147483647.0, true};
        default: return {-1, -9223372036854775807.0, 9223372036854775807.0, true};
    }
}

// The decimals and bounds of a column of numbers with fractions: its note's,
// else a decimal's precision (a float holds what a double holds).
columnrules::NumberRule fractionRule(const StoredColumn& c) {
    columnrules::NumberRule rule;
    rule.decimals = c.decimals;
    if (c.most > 0) {
        rule.least = -c.most;
        rule.most = c.most;
    } else if (c.type.type == ColumnType::Decimal && c.type.precision > 0) {
        const double most = std::pow(10.0, c.type.precision - c.type.scale) - std::pow(10.0, -c.type.scale);
        rule.least = -most;
        rule.most = most;
    }
    return rule;
}

std::optional<Refusal> numberRefusal(const Value& v, const columnrules::NumberRule& rule) {
    if (v.isInteger()) return columnrules::refusalOfNumber(static_cast<double>(v.integer()), rule);
    if (v.isReal()) return columnrules::refusalOfNumber(v.real(), rule);
    // The text '' is 0 to every number column.
    if (trimBlanks(v.text()).empty()) return std::nullopt;
    return columnrules::refusalOfTypedNumber(v.text(), rule);
}

std::optional<Refusal> dateRefusal(const Value& v, bool small) {
    if (!v.isText()) return std::nullopt;
    const auto date = parseDateTime(v.text());
    const int least = small ? 1900 : 1753, most = small ? 2079 : 9999;
    if (date && date->year >= least && date->year <= most) return std::nullopt;
    Refusal r;
    r.kind = Refusal::Kind::NotADate;
    r.typed = v.text();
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
            if (v.isText()) return columnrules::refusalOfText(v.text(), size, t.unicode);
            return columnrules::refusalOfText(v.toText(), size, t.unicode);
        }
        case ColumnType::DateTime: return dateRefusal(v, t.small);
        case ColumnType::Bit: return isTruthText(v) ? std::nullopt : numberRefusal(v, {});
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::TinyInt:
        case ColumnType::BigInt: {
            // A fraction given as a number is cut to its whole part, as the
            // server does; a text must write a whole number.
            auto rule = wholeRule(t.type);
            rule.whole = !v.isReal();
            return numberRefusal(v, rule);
        }
        case ColumnType::Real:
        case ColumnType::Float:
        case ColumnType::Decimal:
        case ColumnType::Money: return numberRefusal(v, fractionRule(c));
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
    }
    return c;
}

bool checksValues(const StoredColumn& column) { return column.type.isKnown() && column.type.type != ColumnType::Blob; }

void checkStoredValue(const Value& value, const StoredColumn& column) {
    if (value.isNull() || value.isBlob()) return;
    auto refusal = refusalOf(value, column);
    if (!refusal) return;
    if (column.secret) {
        refusal->typed.clear();
        refusal->character = 0;
    }
    throw DbError(ErrorCode::Refused, columnrules::columnRefusalText(*refusal, column.table, column.column),
                  nativeNumberOf(refusal->kind));
}

}  // namespace sqldb
