/*
 * Orders two stored database values by the kind of field they belong to. A field's description is
 * first reduced to a FieldKind; compareStored then settles nulls, picks the comparison for that
 * kind and converts both values as it needs. When a number or date field holds a value that does
 * not convert, the pair falls back to an order by storage kind, so mixed data still gets a result.
 * The functions share no state.
 */
#include "ValueOrder.h"

#include <algorithm>

#include "automation/Convert.h"
#include "sqldb/DateTime.h"
#include "sqldb/Text.h"

namespace ado {

// The first test that holds wins, so a field that is both boolean and numeric counts as Boolean.
FieldKind kindOf(const FieldInfo& field) {
    if (field.isBoolean()) return FieldKind::Boolean;
    if (field.isNumeric()) return FieldKind::Number;
    if (field.isDate()) return FieldKind::Date;
    if (field.isText()) return FieldKind::Text;
    if (field.reading == Reading::Auto) return FieldKind::Other;
    return FieldKind::Other;
}

// A double cannot hold every integer beyond 2^53, so compareStored compares two integers directly
// before it comes here.
std::optional<double> numberOf(sqldb::ValueRef v) {
    if (v.isInteger()) return static_cast<double>(v.integer());
    if (v.isReal()) return v.real();
    if (v.isText()) return automation::parseNumber(v.text());
    return std::nullopt;
}

std::optional<double> dateSerialOf(sqldb::ValueRef v) {
    if (v.isText()) {
        auto t = sqldb::trimBlanks(v.text());
        if (t.empty()) return std::nullopt;
        if (auto dt = sqldb::parseDateTime(t)) return sqldb::toVbDate(*dt);
        return std::nullopt;
    }
    if (v.isNumber()) return v.toReal();
    return std::nullopt;
}

std::string textOf(sqldb::ValueRef v) {
    if (v.isReal()) return automation::formatDouble(v.real());
    return v.toText();
}

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

namespace {

int rankOfKind(sqldb::ValueRef v) {
    switch (v.kind()) {
        case sqldb::ValueKind::Null: return 0;
        case sqldb::ValueKind::Integer:
        case sqldb::ValueKind::Real: return 1;
        case sqldb::ValueKind::Text: return 2;
        case sqldb::ValueKind::Blob: return 3;
    }
    return 4;
}

// Numbers come before text and text before blobs, whatever the contents: 5 against "3" gives ranks
// 1 and 2, hence -1.
int compareByKind(sqldb::ValueRef a, sqldb::ValueRef b) {
    int ra = rankOfKind(a), rb = rankOfKind(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (a.kind()) {
        case sqldb::ValueKind::Integer:
        case sqldb::ValueKind::Real:
            if (a.isInteger() && b.isInteger()) return a.integer() < b.integer() ? -1 : (a.integer() > b.integer());
            return sign(a.toReal() - b.toReal());
        case sqldb::ValueKind::Text: return sqldb::compareText(a.text(), b.text());
        case sqldb::ValueKind::Blob: {
            auto x = a.bytes(), y = b.bytes();
            if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())) return -1;
            return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1 : 0;
        }
        default: return 0;
    }
}

}  // namespace

int compareStored(FieldKind kind, sqldb::ValueRef a, sqldb::ValueRef b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (kind) {
        case FieldKind::Text:
            if (a.isText() && b.isText()) return sqldb::compareText(a.text(), b.text());
            return sqldb::compareText(textOf(a), textOf(b));
        case FieldKind::Number:
        case FieldKind::Boolean: {
            if (a.isInteger() && b.isInteger()) return a.integer() < b.integer() ? -1 : (a.integer() > b.integer());
            auto x = numberOf(a), y = numberOf(b);
            // By value, the text "10" against the integer 9 gives sign(1) = 1, whereas as texts
            // "10" would come first.
            if (x && y) return sign(*x - *y);
            return compareByKind(a, b);
        }
        case FieldKind::Date: {
            // Canonical texts are ordered as plain strings without parsing. If one side is in
            // another form, both go through date serials.
            if (a.isText() && b.isText() && sqldb::isCanonicalDateTime(a.text()) &&
                sqldb::isCanonicalDateTime(b.text()))
                return a.text().compare(b.text()) < 0 ? -1 : (a.text() == b.text() ? 0 : 1);
            auto x = dateSerialOf(a), y = dateSerialOf(b);
            if (x && y) return sign(*x - *y);
            return compareByKind(a, b);
        }
        case FieldKind::Other: return compareByKind(a, b);
    }
    return 0;
}

}  // namespace ado
