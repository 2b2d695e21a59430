#include "sqldb/Value.h"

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

std::int64_t Value::toInteger() const {
    switch (kind()) {
        case ValueKind::Integer: return integer();
        case ValueKind::Real: return static_cast<std::int64_t>(real());
        case ValueKind::Text: return static_cast<std::int64_t>(std::strtod(text().c_str(), nullptr));
        default: return 0;
    }
}

double Value::toReal() const {
    switch (kind()) {
        case ValueKind::Integer: return static_cast<double>(integer());
        case ValueKind::Real: return real();
        case ValueKind::Text: return std::strtod(text().c_str(), nullptr);
        default: return 0.0;
    }
}

std::string Value::toText() const {
    switch (kind()) {
        case ValueKind::Integer: return std::to_string(integer());
        case ValueKind::Real: return formatReal(real());
        case ValueKind::Text: return text();
        case ValueKind::Blob: {
            static const char* hex = "0123456789ABCDEF";
            std::string out = "0x";
            for (auto b : bytes()) {
                out += hex[b >> 4];
                out += hex[b & 15];
            }
            return out;
        }
        default: return {};
    }
}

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
