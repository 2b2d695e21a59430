/*
 * Converts between stored database values and automation variants, and works out how ADO describes
 * a column. A FieldInfo is made from a result column or from an appended field; either way it gets
 * an ADO type and a reading. The reading steers readValue from store to caller, the type steers
 * storeValue the other way. Reading is lenient, handing over a value that does not suit its column
 * as it is, while writing raises DataConversion for a value that cannot be converted. Dates are
 * text in the store and serial numbers in variants.
 */
#include "ado/FieldInfo.h"

#include <cmath>
#include <limits>

#include "ado/Constants.h"
#include "ado/ErrorNumbers.h"
#include "automation/Convert.h"
#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "sqldb/DateTime.h"
#include "sqldb/Text.h"

namespace ado {

using automation::Variant;
using sqldb::ColumnType;
using sqldb::Value;
using sqldb::ValueRef;

namespace {

constexpr int32_t kLongSize = 2147483647;

bool fitsLong(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The value, not the column, picks the width: 2147483647 stays a 32-bit Long, 2147483648 becomes a
// LongLong.
Variant integerVariant(int64_t v) {
    return fitsLong(v) ? Variant(static_cast<int32_t>(v)) : Variant(static_cast<long long>(v));
}

Variant bytesVariant(std::span<const uint8_t> b) {
    auto a = automation::SafeArray::create(automation::VarType::Byte, {{0, static_cast<int32_t>(b.size())}});
    for (size_t i = 0; i < b.size(); ++i) a->data()[i] = Variant(static_cast<uint8_t>(b[i]));
    return Variant(a);
}

// Numbers found in a text column are handed over as text, 12 as "12", so callers get a string
// whatever the store holds. Bytes stay bytes.
Variant textVariant(ValueRef v) {
    switch (v.kind()) {
        case sqldb::ValueKind::Text: return Variant(v.text());
        case sqldb::ValueKind::Integer: return Variant(std::to_string(v.integer()));
        case sqldb::ValueKind::Real: return Variant(automation::formatDouble(v.real()));
        case sqldb::ValueKind::Blob: return bytesVariant(v.bytes());
        default: return Variant::null();
    }
}

// The value as it is, for a stored value that does not fit its column's type.
Variant asItIs(ValueRef v) {
    switch (v.kind()) {
        case sqldb::ValueKind::Integer: return integerVariant(v.integer());
        case sqldb::ValueKind::Real: return Variant(v.real());
        case sqldb::ValueKind::Text: return Variant(v.text());
        case sqldb::ValueKind::Blob: return bytesVariant(v.bytes());
        default: return Variant::null();
    }
}

// Currency is a 64-bit integer counting ten-thousandths, so 12 is held as 120000 and whole numbers
// end near 922337203685477. Larger values become Double instead of overflowing the multiplication.
// The limit for reals is a little lower, which leaves room for rounding, and infinities and NaN
// stay Double.
Variant currencyOrDouble(ValueRef v) {
    if (v.isInteger()) {
        int64_t i = v.integer();
        if (i > -922337203685477 && i < 922337203685477) return Variant(automation::Currency::fromScaled(i * 10000));
        return Variant(static_cast<double>(i));
    }
    double d = v.real();
    if (std::isfinite(d) && std::fabs(d) < 9.2e14) return Variant(automation::Currency::fromDouble(d));
    return Variant(d);
}

// Text other than true or false, even "1", gives no answer, and readValue then returns it
// unchanged.
std::optional<bool> booleanOf(ValueRef v) {
    if (v.isInteger()) return v.integer() != 0;
    if (v.isReal()) return v.real() != 0;
    if (v.isText()) {
        auto t = sqldb::trimBlanks(v.text());
        if (sqldb::equalsIgnoreCase(t, "true")) return true;
        if (sqldb::equalsIgnoreCase(t, "false")) return false;
    }
    return std::nullopt;
}

[[noreturn]] void wrongType() { raiseAdo(err::DataConversion, "ADODB.Field"); }

bool isTextType(int32_t t) {
    switch (t) {
        case adBSTR:
        case adChar:
        case adWChar:
        case adVarChar:
        case adLongVarChar:
        case adVarWChar:
        case adLongVarWChar:
        case adGUID: return true;
        default: return false;
    }
}

bool isIntegerType(int32_t t) {
    switch (t) {
        case adSmallInt:
        case adInteger:
        case adTinyInt:
        case adUnsignedTinyInt:
        case adUnsignedSmallInt:
        case adUnsignedInt:
        case adBigInt:
        case adUnsignedBigInt: return true;
        default: return false;
    }
}

bool isDateType(int32_t t) { return t == adDate || t == adDBDate || t == adDBTime || t == adDBTimeStamp; }
bool isDecimalType(int32_t t) { return t == adDecimal || t == adNumeric || t == adVarNumeric; }
bool isBinaryType(int32_t t) { return t == adBinary || t == adVarBinary || t == adLongVarBinary; }

// Text is first tried as a date in the database's own forms; if that fails, the variant's
// conversion decides. Both ways end in text, the form in which dates are stored.
Value dateValue(const Variant& v) {
    if (v.isString()) {
        if (auto canonical = sqldb::canonicalDateTime(v.str())) return Value(*canonical);
    }
    return Value(textFromDate(v.toDate()));
}

// Here the variant's own type decides how it is stored, for field types without a rule of their
// own and for byte arrays. True becomes 1, not the -1 of Visual Basic. Array elements are
// converted one by one, so an element that is no byte makes the whole conversion fail.
Value autoValue(const Variant& v) {
    using automation::VarType;
    switch (v.type()) {
        case VarType::Boolean: return Value(v.toBool() ? 1 : 0);
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::LongLong: return Value(static_cast<long long>(v.toLongLong()));
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency: return Value(v.toDouble());
        case VarType::Date: return Value(textFromDate(v.toDate()));
        default: break;
    }
    if (v.isArray()) {
        sqldb::Blob b;
        for (const auto& e : v.arr()->data()) b.push_back(e.toByte());
        return Value::blob(std::move(b));
    }
    return Value(v.toString());
}

}  // namespace

// Blank text is refused explicitly, even if the parser accepts it, so that a blank is never shown
// as a date.
std::optional<automation::Date> dateFromText(std::string_view text) {
    auto dt = sqldb::parseDateTime(text);
    if (!dt || sqldb::trimBlanks(text).empty()) return std::nullopt;
    return automation::Date{sqldb::toVbDate(*dt)};
}

std::string textFromDate(automation::Date date) { return sqldb::formatDateTime(sqldb::fromVbDate(date.serial)); }

// Each type gets a reading wide enough for its range. An unsigned 16-bit value reaches 65535 and
// so needs Long, an unsigned 32-bit one needs LongLong, and the signed adTinyInt reads as Integer
// because a Byte has no negatives.
Reading readingOf(int32_t t) {
    switch (t) {
        case adSmallInt:
        case adTinyInt: return Reading::Integer;
        case adInteger:
        case adUnsignedSmallInt: return Reading::Long;
        case adUnsignedTinyInt: return Reading::Byte;
        case adUnsignedInt:
        case adBigInt:
        case adUnsignedBigInt: return Reading::LongLong;
        case adSingle: return Reading::Single;
        case adDouble: return Reading::Double;
        case adCurrency: return Reading::Currency;
        case adDecimal:
        case adNumeric:
        case adVarNumeric: return Reading::Decimal;
        case adBoolean: return Reading::Boolean;
        default: break;
    }
    // Date, text and binary types are tested as groups; whatever remains is read by the kind of
    // each stored value.
    if (isDateType(t)) return Reading::Date;
    if (isTextType(t)) return Reading::Text;
    if (isBinaryType(t)) return Reading::Bytes;
    return Reading::Auto;
}

// Never inline: the field's common readings are inline (FieldInfo::read),
// and this one, the rest of them, would only swell the recordset's reads.
[[gnu::noinline]] Variant readValue(ValueRef v, Reading reading, int scale) {
    // Null is settled first, so the branches below can count on a value.
    if (v.isNull()) return Variant::null();
    switch (reading) {
        case Reading::Auto: return asItIs(v);
        case Reading::Text: return textVariant(v);
        // Both readings share one branch because integerVariant chooses the width from the value.
        case Reading::Long:
        case Reading::LongLong:
            if (v.isInteger()) return integerVariant(v.integer());
            // A real without fraction counts as an integer: 3.0 gives 3, while 3.5 stays a Double.
            // Below 9e15, just under 2^53, a double holds whole numbers exactly and the cast
            // cannot overflow. NaN fails the first comparison and infinity the second.
            if (v.isReal() && std::trunc(v.real()) == v.real() && std::fabs(v.real()) < 9e15)
                return integerVariant(static_cast<int64_t>(v.real()));
            return asItIs(v);
        case Reading::Integer:
            if (v.isInteger() && v.integer() >= -32768 && v.integer() <= 32767)
                return Variant(static_cast<int16_t>(v.integer()));
            // A value outside the 16-bit range is widened, not cut: 40000 in a smallint column
            // arrives as a Long. Byte does the same for 256 or -1.
            return readValue(v, Reading::Long, scale);
        case Reading::Byte:
            if (v.isInteger() && v.integer() >= 0 && v.integer() <= 255)
                return Variant(static_cast<uint8_t>(v.integer()));
            return readValue(v, Reading::Long, scale);
        case Reading::Boolean:
            if (auto b = booleanOf(v)) return Variant(*b);
            return asItIs(v);
        case Reading::Single:
            if (v.isNumber()) return Variant(static_cast<float>(v.toReal()));
            return asItIs(v);
        case Reading::Double:
            if (v.isNumber()) return Variant(v.toReal());
            return asItIs(v);
        case Reading::Currency:
            if (v.isNumber()) return currencyOrDouble(v);
            return asItIs(v);
        case Reading::Decimal:
            if (!v.isNumber()) return asItIs(v);
            // Currency has four decimals, so a scale of 0 to 4 fits it. With scale 6, or -1 for
            // unknown, it could lose digits, so a Double is used.
            if (scale >= 0 && scale <= 4) return currencyOrDouble(v);
            return Variant(v.toReal());
        case Reading::Date:
            if (v.isText()) {
                if (auto d = dateFromText(v.text())) return Variant(*d);
            }
            return asItIs(v);
        case Reading::Bytes:
            if (v.isBlob()) return bytesVariant(v.bytes());
            return asItIs(v);
    }
    return asItIs(v);
}

// Counterpart of readValue, chosen by ADO type instead of reading. The order of tests matters only
// at the end, where types that matched nothing are stored by the variant's own type.
Value storeValue(const Variant& given, int32_t t) {
    // An object stands for its value, which is taken before the checks for Null and arrays so that
    // they see the real content.
    Variant v = given.isObject() ? given.value() : given;
    // Empty, Null and a missing argument all become a database Null for every type; whether the
    // column allows Null is not checked here.
    if (v.isEmptyOrNull() || v.isMissing()) return Value();
    try {
        if (isTextType(t)) {
            if (v.isArray()) wrongType();
            return Value(v.toString());
        }
        if (t == adBoolean) return Value(v.toBool() ? 1 : 0);
        if (isIntegerType(t)) return Value(static_cast<long long>(v.toLongLong()));
        if (t == adSingle || t == adDouble) return Value(v.toDouble());
        // The detour through Currency holds the number to that type's range and four decimals
        // before it is stored as a real.
        if (t == adCurrency) return Value(v.toCurrency().toDouble());
        if (isDecimalType(t)) return Value(v.toDouble());
        if (isDateType(t)) return dateValue(v);
        if (isBinaryType(t)) {
            // Text for a binary field is stored byte by byte, so "AB" becomes 65, 66.
            if (v.isString()) return Value::blob(sqldb::Blob(v.str().begin(), v.str().end()));
            if (!v.isArray()) wrongType();
            return autoValue(v);
        }
        return autoValue(v);
    } catch (const automation::AutomationError& e) {
        // Failed conversions get the one number ADO callers expect; other errors pass on
        // unchanged, among them the one wrongType raises inside the try.
        if (e.number() == automation::err::TypeMismatch || e.number() == automation::err::Overflow) wrongType();
        throw;
    }
}

namespace {

// ADO's description of a column before it goes into a FieldInfo. It is filled by position, so the
// order of members must match the lists below. A scale of -1 means the type has none.
struct AdoFacts {
    int32_t type;
    int32_t size;
    int precision;
    int scale;
    bool fixed;
    bool isLong;
};

AdoFacts factsOf(const sqldb::TypeInfo& t) {
    switch (t.type) {
        case ColumnType::Integer: return {adInteger, 4, 10, -1, true, false};
        case ColumnType::SmallInt: return {adSmallInt, 2, 5, -1, true, false};
        case ColumnType::TinyInt: return {adUnsignedTinyInt, 1, 3, -1, true, false};
        case ColumnType::BigInt: return {adBigInt, 8, 19, -1, true, false};
        case ColumnType::Bit: return {adBoolean, 2, 255, -1, true, false};
        case ColumnType::Real: return {adSingle, 4, 7, -1, true, false};
        case ColumnType::Float: return {adDouble, 8, 15, -1, true, false};
        // A decimal declared without precision is described with 18 digits.
        case ColumnType::Decimal: return {adNumeric, 19, t.precision > 0 ? t.precision : 18, t.scale, true, false};
        case ColumnType::Money: return {adCurrency, 8, 19, 4, true, false};
        case ColumnType::DateTime: return {adDBTimeStamp, 16, t.small ? 16 : 23, t.small ? 0 : 3, true, false};
        case ColumnType::Text: {
            // A text size of zero or less means no stated limit, so the column is described as a
            // long one, just like one declared long.
            if (t.isLong || t.size <= 0)
                return {t.unicode ? adLongVarWChar : adLongVarChar,
                        t.unicode ? 1073741823 : kLongSize,
                        255,
                        -1,
                        false,
                        true};
            int32_t type = t.fixedLength ? (t.unicode ? adWChar : adChar) : (t.unicode ? adVarWChar : adVarChar);
            return {type, t.size, 255, -1, t.fixedLength, false};
        }
        case ColumnType::Blob:
            if (t.isLong || t.size <= 0) return {adLongVarBinary, kLongSize, 255, -1, false, true};
            return {t.fixedLength ? adBinary : adVarBinary, t.size, 255, -1, t.fixedLength, false};
        case ColumnType::Unknown: break;
    }
    return {adVariant, 16, 255, -1, false, false};
}

// The type of a column without type: that of its first value that is not Null.
AdoFacts factsOfValues(const sqldb::ResultSet& rows, size_t column) {
    size_t n = rows.rowCount();
    for (size_t r = 0; r < n; ++r) {
        ValueRef v = rows.at(r, column);
        switch (v.kind()) {
            case sqldb::ValueKind::Integer:
                return fitsLong(v.integer()) ? AdoFacts{adInteger, 4, 10, -1, true, false}
                                             : AdoFacts{adBigInt, 8, 19, -1, true, false};
            case sqldb::ValueKind::Real: return {adDouble, 8, 15, -1, true, false};
            case sqldb::ValueKind::Text: return {adVarWChar, 4000, 255, -1, false, false};
            case sqldb::ValueKind::Blob: return {adVarBinary, 8000, 255, -1, false, false};
            default: break;
        }
    }
    return {adVarWChar, 4000, 255, -1, false, false};
}

}  // namespace

// Describes a result column. A declared type is translated directly; without one the rows are
// examined, so they must be loaded by the time of this call.
FieldInfo FieldInfo::fromColumn(const sqldb::Column& column, const sqldb::ResultSet& rows, size_t index) {
    FieldInfo f;
    f.name = column.name;
    f.declaredType = column.declaredType;
    f.baseCatalog = column.baseCatalog;
    f.baseTable = column.baseTable;
    f.baseColumn = column.baseColumn;
    f.key = column.key;
    f.identity = column.identity;
    bool typed = column.type.isKnown();
    AdoFacts facts = typed ? factsOf(column.type) : factsOfValues(rows, index);
    f.type = facts.type;
    f.definedSize = facts.size;
    f.precision = facts.precision;
    f.scale = facts.scale;
    // A type taken from the first value says nothing sure about the other rows, so values of such
    // a column are read as they are and not forced into it.
    f.reading = typed ? readingOf(facts.type) : Reading::Auto;
    // readingOf gives LongLong for this type; readValue treats the two alike and returns a Long
    // when the value fits in 32 bits.
    if (typed && column.type.type == ColumnType::BigInt) f.reading = Reading::Long;
    f.attributes = adFldMayBeNull;
    if (column.nullable) f.attributes |= adFldIsNullable;
    if (facts.fixed) f.attributes |= adFldFixed;
    if (facts.isLong) f.attributes |= adFldLong;
    if (column.key) f.attributes |= adFldKeyColumn;
    // A column counts as updatable when it comes from a table column and is not an identity. One
    // without a base column, such as an expression, is marked unknown, and an identity column gets
    // neither flag.
    if (!column.baseColumn.empty() && !column.identity) f.attributes |= adFldUpdatable;
    else if (column.baseColumn.empty()) f.attributes |= adFldUnknownUpdatable;
    return f;
}

// Describes a field added by hand. Fixed-size types ignore the size given: adInteger with 50 still
// has size 4, while adVarWChar with 50 keeps 50. Field::setType also calls this to rebuild a
// field, so each member that depends on the type must be set here.
FieldInfo FieldInfo::fromAppend(std::string name, int32_t type, int32_t definedSize, int32_t attributes) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = type;
    f.reading = readingOf(type);
    // adFldUnspecified is a marker with all bits set, not a set of flags; kept as it is, it would
    // make every attribute test succeed.
    f.attributes = attributes == adFldUnspecified ? 0 : attributes;
    switch (type) {
        case adInteger:
        case adUnsignedSmallInt:
            f.definedSize = 4;
            f.precision = 10;
            break;
        case adSmallInt:
            f.definedSize = 2;
            f.precision = 5;
            break;
        case adTinyInt:
        case adUnsignedTinyInt:
            f.definedSize = 1;
            f.precision = 3;
            break;
        case adBigInt:
        case adUnsignedBigInt:
        case adUnsignedInt:
            f.definedSize = 8;
            f.precision = 19;
            break;
        case adBoolean: f.definedSize = 2; break;
        case adSingle:
            f.definedSize = 4;
            f.precision = 7;
            break;
        case adDouble:
            f.definedSize = 8;
            f.precision = 15;
            break;
        case adCurrency:
            f.definedSize = 8;
            f.precision = 19;
            f.scale = 4;
            break;
        case adDecimal:
        case adNumeric:
        case adVarNumeric:
            f.definedSize = 19;
            f.precision = 18;
            break;
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            f.definedSize = 16;
            f.precision = 23;
            break;
        default: f.definedSize = definedSize; break;
    }
    if (definedSize > 0 && (isTextType(type) || isBinaryType(type))) f.definedSize = definedSize;
    return f;
}

// Writing follows the type even where the reading is Auto, so a column described from its first
// value converts what is written to that type.
Value FieldInfo::write(const Variant& value) const { return storeValue(value, type); }

bool FieldInfo::isText() const { return isTextType(type) || (reading == Reading::Text); }
// Boolean is left out although it is stored as 1 or 0; isBoolean answers for it.
bool FieldInfo::isNumeric() const {
    return isIntegerType(type) || type == adSingle || type == adDouble || type == adCurrency || isDecimalType(type);
}
bool FieldInfo::isDate() const { return isDateType(type); }
bool FieldInfo::isBoolean() const { return type == adBoolean; }

}  // namespace ado
