#include "workbook/NumberText.h"

#include <cmath>
#include <cstdio>

namespace workbook {

std::string generalNumberText(double value) {
    if (!std::isfinite(value)) return "#NUM!";
    if (value == 0) return "0";
    char text[40];
    double magnitude = std::fabs(value);
    if (magnitude >= 1e15 || magnitude < 1e-9) {
        std::snprintf(text, sizeof text, "%.14E", value);
        // Drop the mantissa's trailing zeros: 1.00000000000000E+20 -> 1E+20.
        std::string s = text;
        auto e = s.find('E');
        std::string mantissa = s.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        return mantissa + s.substr(e);
    }
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string s = text;
    if (s.find('e') == std::string::npos) return s;
    // %g chose an exponent for a small number: write it out in full.
    std::snprintf(text, sizeof text, "%.*f", 14 - static_cast<int>(std::floor(std::log10(magnitude))), value);
    s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace workbook
