#include "sqldb/Value.h"

#include "sqldb/ValueRef.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sqldb {

Value Value::blob(Blob bytes) {
    Value v;
    v.data_ = std::move(bytes);
    return v;
}

// One lenient reading for stored values and Values alike.
std::int64_t Value::toInteger() const { return ValueRef(*this).toInteger(); }
double Value::toReal() const { return ValueRef(*this).toReal(); }
std::string Value::toText() const { return ValueRef(*this).toText(); }

std::string formatReal(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return "0";
    char buf[64];
    // Shortest round-trip form.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    if (s.find('e') == std::string::npos) return s;
    double a = std::fabs(v);
    if (a >= 1e-7 && a < 1e17) {
        // Write without exponent, keeping the shortest significant digits.
        for (int prec = 0; prec <= 20; ++prec) {
            std::snprintf(buf, sizeof buf, "%.*f", prec, v);
            if (std::strtod(buf, nullptr) == v) return buf;
        }
    }
    return s;
}

}  // namespace sqldb
