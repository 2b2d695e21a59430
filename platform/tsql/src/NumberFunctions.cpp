// The number built-ins, run inside SQLite: ROUND, FLOOR, CEILING, SIGN and ISNUMERIC.

#include <cmath>

#include "BuiltinRuntime.h"
#include "Conversions.h"
#include "RuntimeArguments.h"

namespace tsql::runtime {

using sqldb::Value;

namespace {

// Integers and nulls come back as they are. A real result below 9e15 in size becomes an integer,
// since whole doubles are exact there and fit 64 bits, so FLOOR(-2.5) gives -3; larger ones stay
// real.
Value floorOrCeiling(const Value& v, bool floor) {
    if (v.isNull()) return v;
    Value x = toNumber(v);
    if (x.isInteger()) return x;
    double r = floor ? std::floor(x.real()) : std::ceil(x.real());
    if (std::fabs(r) < 9e15) return Value(static_cast<std::int64_t>(r));
    return Value(r);
}

}  // namespace

Value fnRound(sqldb::Database&, std::span<const Value> a) {
    if (anyNull(a, 2)) return Value();
    Value x = toNumber(a[0]);
    int n = static_cast<int>(integerOf(a[1]));
    // A null third argument does not make the result null; it counts as plain rounding.
    bool truncate = a.size() > 2 && !a[2].isNull() && a[2].toInteger() != 0;
    // Beyond the scales a double reaches: nothing is left, or nothing to round.
    if (n < -308) return x.isInteger() ? Value(std::int64_t{0}) : Value(0.0);
    if (x.isInteger()) {
        if (n >= 0) return x;
        double p = std::pow(10.0, -n);
        // With n = -2, p is 100, so truncating 1289 computes trunc(12.89) * 100 = 1200.
        double r = truncate ? std::trunc(x.integer() / p) * p : roundDecimal(static_cast<double>(x.integer()), n);
        return Value(static_cast<std::int64_t>(r));
    }
    return Value(truncate ? truncateDecimal(x.real(), n) : roundDecimal(x.real(), n));
}

Value fnFloor(sqldb::Database&, std::span<const Value> a) { return floorOrCeiling(a[0], true); }

Value fnCeiling(sqldb::Database&, std::span<const Value> a) { return floorOrCeiling(a[0], false); }

Value fnSign(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value();
    Value x = toNumber(a[0]);
    double d = x.toReal();
    int s = d > 0 ? 1 : d < 0 ? -1 : 0;
    // The sign keeps the argument's kind: integer in, integer out, while -2.5 gives -1.0.
    if (x.isInteger()) return Value(static_cast<std::int64_t>(s));
    return Value(static_cast<double>(s));
}

Value fnIsNumeric(sqldb::Database&, std::span<const Value> a) {
    if (a[0].isNull()) return Value(std::int64_t{0});
    if (a[0].isNumber()) return Value(std::int64_t{1});
    // Text is numeric when parseNumber accepts it; a value that is neither null, number nor text
    // gives 0.
    return Value(std::int64_t{a[0].isText() && parseNumber(a[0].text()) ? 1 : 0});
}

}  // namespace tsql::runtime
