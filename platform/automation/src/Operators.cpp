/*
 * Implements the arithmetic, logical and comparison operators of VB on Variants. An operator first
 * replaces object operands by their values and settles Null, then picks the result type from the
 * ranks of both operands. Arithmetic is computed in double and narrowed by fromRank, while integer
 * division, modulo and the bitwise operators work in 64-bit integers and finish in integerResult.
 * Comparisons meet in compareImpl, which returns no value when an operand is Null.
 */
#include "automation/Operators.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "automation/Convert.h"
#include "automation/Error.h"

namespace automation {

namespace {

// Numeric precision order of VB's arithmetic: a result takes the wider type.
enum Rank { RByte = 1, RInteger, RLong, RLongLong, RSingle, RDouble, RCurrency, RDate };

Variant resolved(const Variant& v) { return v.isObject() ? v.value() : v; }

// Empty and Boolean count as Integer, so adding two Booleans gives a number and not a Boolean.
Rank rankOf(const Variant& v) {
    switch (v.type()) {
        case VarType::Byte: return RByte;
        case VarType::Empty:
        case VarType::Boolean:
        case VarType::Integer: return RInteger;
        case VarType::Long: return RLong;
        case VarType::LongLong: return RLongLong;
        case VarType::Single: return RSingle;
        case VarType::Currency: return RCurrency;
        case VarType::Date: return RDate;
        default: return RDouble;  // texts convert to Double
    }
}

// The cases fall through to the next wider type until the value fits: Byte 200 + Byte 100 is 300,
// too big for Byte, so it becomes an Integer. Integer 30000 + 30000 becomes a Long, and Long
// 2147483647 + 1 becomes a Double.
Variant fromRank(double d, Rank r) {
    // Integer results that no longer fit move up as VB's Variants do.
    switch (r) {
        case RByte:
            if (d >= 0 && d <= 255) return Variant(static_cast<uint8_t>(d));
            [[fallthrough]];
        case RInteger:
            if (d >= -32768 && d <= 32767) return Variant(static_cast<int16_t>(d));
            [[fallthrough]];
        case RLong:
            if (d >= -2147483648.0 && d <= 2147483647.0) return Variant(static_cast<int32_t>(d));
            return Variant(d);
        case RLongLong:
            // The limit lies just below 2^63, about 9.22e18, so the cast cannot overflow. Larger
            // results stay Double.
            if (std::fabs(d) < 9.2e18) return Variant(static_cast<int64_t>(d));
            return Variant(d);
        case RSingle: return Variant(static_cast<float>(d));
        case RCurrency: return Variant(Currency::fromDouble(d));
        case RDate: return Variant(Date{d});
        default: return Variant(d);
    }
}

Rank resultRank(Rank a, Rank b) {
    // Date wins over everything. Otherwise the order of the enum decides, so Currency with Double
    // gives Currency.
    if (a == RDate || b == RDate) return RDate;
    Rank r = a > b ? a : b;
    // Single with Long gives Double.
    if (r == RSingle && (a == RLong || b == RLong || a == RLongLong || b == RLongLong)) return RDouble;
    return r;
}

bool isText(const Variant& v) { return v.isString(); }

template <class Op>
Variant arithmetic(const Variant& a0, const Variant& b0, Op op, bool dateAware) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return Variant::null();
    Rank ra = rankOf(a), rb = rankOf(b);
    Rank r = resultRank(ra, rb);
    // Multiplying passes false here, so a product with a Date is a plain Double; adding and
    // subtracting keep the Date.
    if (!dateAware && r == RDate) r = RDouble;
    if (r == RCurrency) {
        // Both operands become Currency before the operation, so a Double operand is brought to
        // Currency's scale first and not only in the result.
        Currency ca = a.toCurrency(), cb = b.toCurrency();
        return Variant(Currency::fromDouble(op(ca.toDouble(), cb.toDouble())));
    }
    return fromRank(op(a.toDouble(), b.toDouble()), r);
}

int compareDoubles(double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); }

int compareStrings(const std::string& x, const std::string& y, bool ignoreCase) {
    if (!ignoreCase) {
        int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values. Case is folded byte by byte, not by whole UTF-8 characters.
        unsigned char p = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(x[i])));
        unsigned char q = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(y[i])));
        if (p != q) return p < q ? -1 : 1;
    }
    // When one text is the start of the other, the shorter one comes first: "abc" against "ABCD"
    // gives -1.
    return compareDoubles(static_cast<double>(x.size()), static_cast<double>(y.size()));
}

// The order of the tests decides how mixed types compare. Two texts compare as text, so "10" comes
// before "9", but text against a number falls to the last line and compares as Double, so "10" is
// greater than 9. Empty against text counts as an empty text, and text against a Date is read as a
// date.
std::optional<int> compareImpl(const Variant& a0, const Variant& b0, bool ignoreCase) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return std::nullopt;
    if (isText(a) && isText(b)) return compareStrings(a.str(), b.str(), ignoreCase);
    if (a.isEmpty() && isText(b)) return compareStrings(std::string(), b.str(), ignoreCase);
    if (isText(a) && b.isEmpty()) return compareStrings(a.str(), std::string(), ignoreCase);
    if (a.isDate() && isText(b)) return compareDoubles(a.toDate().serial, b.toDate().serial);
    if (isText(a) && b.isDate()) return compareDoubles(a.toDate().serial, b.toDate().serial);
    if (a.type() == VarType::Currency || b.type() == VarType::Currency) {
        // Compares the scaled integers, so no rounding in double can make two different amounts
        // look equal.
        int64_t x = a.toCurrency().scaled, y = b.toCurrency().scaled;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Double holds whole numbers exactly only up to 2^53, so two LongLongs are compared as
    // integers.
    if (a.type() == VarType::LongLong && b.type() == VarType::LongLong) {
        int64_t x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareDoubles(a.toDouble(), b.toDouble());
}

// Operands of the integer operators: rounded, as Long unless both are narrower.
int64_t integerOperand(const Variant& v) {
    if (v.type() == VarType::LongLong) return v.toLongLong();
    return v.toLong();
}

Variant integerResult(int64_t r, const Variant& a, const Variant& b) {
    Rank ra = rankOf(a), rb = rankOf(b);
    Rank rr = std::max(ra, rb);
    if (rr >= RLongLong && rr != RLongLong) rr = RLong;
    if (ra == RLongLong || rb == RLongLong) return Variant(static_cast<int64_t>(r));
    if (rr <= RInteger && r >= -32768 && r <= 32767) return Variant(static_cast<int16_t>(r));
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) raise(err::Overflow);
    return Variant(static_cast<int32_t>(r));
}

bool isBoolLike(const Variant& v) { return v.isBoolean(); }

}  // namespace

Variant add(const Variant& a0, const Variant& b0) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return Variant::null();
    // Only two texts are joined: "2" + "3" is "23", while "2" + 3 goes on to arithmetic and gives
    // 5 as a Double.
    if (isText(a) && isText(b)) return Variant(a.str() + b.str());
    if (isText(a) && b.isEmpty()) return a;
    if (a.isEmpty() && isText(b)) return b;
    return arithmetic(
        a, b, [](double x, double y) { return x + y; }, true);
}

Variant subtract(const Variant& a0, const Variant& b0) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return Variant::null();
    // The difference of two Dates is a number of days as a Double. A Date minus a number stays a
    // Date through arithmetic.
    if (a.isDate() && b.isDate()) return Variant(a.toDate().serial - b.toDate().serial);
    return arithmetic(
        a, b, [](double x, double y) { return x - y; }, true);
}

Variant multiply(const Variant& a, const Variant& b) {
    return arithmetic(
        a, b, [](double x, double y) { return x * y; }, false);
}

// The result is never an integer type: Integer 6 / 3 gives 2 as a Double. Only a Currency operand
// changes that, and here just the quotient is converted to Currency, not the operands.
Variant divide(const Variant& a0, const Variant& b0) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return Variant::null();
    double y = b.toDouble();
    if (y == 0) raise(err::DivisionByZero);
    if (a.type() == VarType::Currency || b.type() == VarType::Currency)
        return Variant(Currency::fromDouble(a.toDouble() / y));
    return Variant(a.toDouble() / y);
}

Variant intDivide(const Variant& a0, const Variant& b0) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return Variant::null();
    int64_t x = integerOperand(a), y = integerOperand(b);
    if (y == 0) raise(err::DivisionByZero);
    return integerResult(x / y, a, b);
}

Variant modulo(const Variant& a0, const Variant& b0) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) return Variant::null();
    int64_t x = integerOperand(a), y = integerOperand(b);
    if (y == 0) raise(err::DivisionByZero);
    // The remainder takes the sign of the left operand: -7 Mod 2 is -1.
    return integerResult(x % y, a, b);
}

Variant negate(const Variant& a0) {
    Variant a = resolved(a0);
    if (a.isNull()) return a;
    switch (a.type()) {
        // Negated on the scaled integer, which avoids a detour through double.
        case VarType::Currency: return Variant(Currency{-a.toCurrency().scaled});
        case VarType::Date: return Variant(Date{-a.toDate().serial});
        // Byte is treated as Integer so that negating a zero Byte gives an Integer, as it does for
        // other Byte values. An Integer of -32768 grows to Long 32768.
        default: return fromRank(-a.toDouble(), rankOf(a) == RByte ? RInteger : rankOf(a));
    }
}

Variant concat(const Variant& a0, const Variant& b0) {
    Variant a = resolved(a0), b = resolved(b0);
    // Null results only when both sides are Null; a single Null adds nothing to the text. This
    // differs from add, where one Null is enough.
    if (a.isNull() && b.isNull()) return Variant::null();
    std::string r = a.isNull() ? std::string() : a.toString();
    if (!b.isNull()) r += b.toString();
    return Variant(std::move(r));
}

namespace {
// Two Booleans give a Boolean; other pairs are combined bit by bit, so 6 And 3 is 2. nullRule
// selects what a single Null does: 0 for And, 1 for Or, and 2 for Xor, where the result is Null
// whatever the other side holds.
template <class BoolOp, class IntOp>
Variant logical(const Variant& a0, const Variant& b0, BoolOp bop, IntOp iop, int nullRule) {
    Variant a = resolved(a0), b = resolved(b0);
    if (a.isNull() || b.isNull()) {
        // Null And False is False; Null Or True is True; otherwise Null.
        const Variant& other = a.isNull() ? b : a;
        if (!other.isNull()) {
            // And with a zero number gives 0 as a Long, and False only if the other side is a
            // Boolean.
            if (nullRule == 0 && !other.toBool()) return isBoolLike(other) ? Variant(false) : Variant(int32_t(0));
            // Or is settled only by a Boolean True; Null Or 5 stays Null.
            if (nullRule == 1 && isBoolLike(other) && other.toBool()) return Variant(true);
        }
        return Variant::null();
    }
    if (isBoolLike(a) && isBoolLike(b)) return Variant(bop(a.toBool(), b.toBool()));
    int64_t r = iop(integerOperand(a), integerOperand(b));
    return integerResult(r, a, b);
}
}  // namespace

Variant logicalAnd(const Variant& a, const Variant& b) {
    return logical(
        a, b, [](bool x, bool y) { return x && y; }, [](int64_t x, int64_t y) { return x & y; }, 0);
}
Variant logicalOr(const Variant& a, const Variant& b) {
    return logical(
        a, b, [](bool x, bool y) { return x || y; }, [](int64_t x, int64_t y) { return x | y; }, 1);
}
Variant logicalXor(const Variant& a, const Variant& b) {
    return logical(
        a, b, [](bool x, bool y) { return x != y; }, [](int64_t x, int64_t y) { return x ^ y; }, 2);
}
// Only a Boolean has its truth reversed. Numbers have their bits flipped, so Not 5 is -6, and a
// Byte gives an Integer because the result can be negative.
Variant logicalNot(const Variant& a0) {
    Variant a = resolved(a0);
    if (a.isNull()) return a;
    if (isBoolLike(a)) return Variant(!a.toBool());
    if (a.type() == VarType::Integer || a.type() == VarType::Byte || a.isEmpty())
        return Variant(static_cast<int16_t>(~a.toInteger()));
    return Variant(static_cast<int32_t>(~a.toLong()));
}

std::optional<int> compare(const Variant& a, const Variant& b) { return compareImpl(a, b, false); }
std::optional<int> compareText(const Variant& a, const Variant& b) { return compareImpl(a, b, true); }

// Null equals nothing, not even another Null, because compare then returns no value.
bool operator==(const Variant& a, const Variant& b) {
    auto c = compare(a, b);
    return c.has_value() && *c == 0;
}
bool operator<(const Variant& a, const Variant& b) {
    auto c = compare(a, b);
    return c.has_value() && *c < 0;
}
bool operator>(const Variant& a, const Variant& b) {
    auto c = compare(a, b);
    return c.has_value() && *c > 0;
}
bool operator<=(const Variant& a, const Variant& b) {
    auto c = compare(a, b);
    return c.has_value() && *c <= 0;
}
// Not the opposite of operator<: with a Null operand both are false.
bool operator>=(const Variant& a, const Variant& b) {
    auto c = compare(a, b);
    return c.has_value() && *c >= 0;
}

}  // namespace automation
