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

bool isGeneralNumberText(std::string_view text) {
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    const std::size_t intBegin = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t intDigits = i - intBegin;
    // No leading zero but the one of "0.x", at most 15 digits before the point.
    if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && text[intBegin] == '0')) return false;
    const bool zeroWhole = text[intBegin] == '0';
    if (i == text.size()) return !(zeroWhole && intBegin == 1);  // "0" is, "-0" is not
    if (text[i] != '.') return false;
    const std::size_t fracBegin = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t fracDigits = i - fracBegin;
    if (i != text.size() || fracDigits == 0 || text.back() == '0') return false;
    if (!zeroWhole) return intDigits + fracDigits <= 15;
    // 0.000d at the smallest (the general form writes smaller ones differently);
    // the zeros after the point are no significant digits.
    std::size_t zeros = 0;
    while (zeros < fracDigits && text[fracBegin + zeros] == '0') ++zeros;
    return zeros <= 3 && fracDigits - zeros <= 15;
}

}  // namespace workbook
