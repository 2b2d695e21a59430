#include "sqldb/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sqldb {

double roundDecimal(double v, int scale) {
    if (!std::isfinite(v)) return v;
    if (scale < 0) {
        // Rounding to more tens than a double reaches leaves nothing.
        if (scale < -308) return 0.0;
        double p = std::pow(10.0, -scale);
        return roundDecimal(v / p, 0) * p;
    }
    // Most values already have no more places than the scale (a price, a
    // quantity read back): when the scaled value is a whole number below
    // 10^15 that gives the value back exactly, its written digits are those
    // of that number, and the rounding below would return the value itself.
    static const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (scale <= 22) {
        const double p = kPowersOfTen[scale];
        const double scaled = v * p;
        if (std::fabs(scaled) < 1e15 && scaled == std::trunc(scaled) && scaled / p == v) return v == 0 ? 0.0 : v;
        // A value with places beyond the scale (a quotient, a price without
        // tax): when its scaled value lies clearly on one side of the half,
        // the digits below round it to the nearest whole number too, and
        // that number over the power of ten is the double they give.
        // "Clearly" allows for every step of the digits: the fifteen written
        // significant digits (half a unit of the fifteenth, which is
        // 10^(k-15) for a scaled value under 10^k), the three extra places
        // they are written with (0.0005) and the products here.
        const double magnitude = std::fabs(scaled);
        if (magnitude < 1e15) {
            int k = 0;
            while (k < 15 && kPowersOfTen[k] <= magnitude * (1 + 1e-15)) ++k;
            const double margin = 0.0005 + 5.1e-16 * kPowersOfTen[k] + 3e-16 * magnitude;
            const double whole = std::floor(magnitude);
            const double rest = magnitude - whole;
            if (std::fabs(rest - 0.5) > margin) {
                const double n = rest > 0.5 ? whole + 1 : whole;
                if (n == 0) return 0.0;
                return std::copysign(n / p, v);
            }
        }
    }
    // Work on the shortest decimal text of the double, so that 2.675 rounds
    // to 2.68 the way an exact decimal does.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    auto parsed = std::strtod(buf, nullptr);
    // Fifteen significant digits all before the point: nothing to round.
    if (std::fabs(parsed) >= 1e15) return parsed;
    std::vector<char> fixed(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", scale + 3, parsed)) + 1);
    std::snprintf(fixed.data(), fixed.size(), "%.*f", scale + 3, parsed);
    std::string s = fixed.data();
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    auto dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1);
    std::size_t keep = dot + static_cast<std::size_t>(scale);
    // Half away from zero on the first dropped digit.
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++dot;
        }
    }
    std::string out = (negative ? "-" : "") + digits.substr(0, dot) + "." + digits.substr(dot);
    double r = std::strtod(out.c_str(), nullptr);
    return r == 0 ? 0.0 : r;
}

}  // namespace sqldb
