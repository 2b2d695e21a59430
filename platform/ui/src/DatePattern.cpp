/*
 * Splits a date pattern into fields and literal text once, then renders dates by walking that
 * list. A run of one field letter becomes a single field whose length selects its width; quoted
 * text and all other characters are literal. format() can also report where each field landed,
 * which lets a caller turn a cursor position into a field and back.
 */
#include "DatePattern.h"

#include <cstdio>

#include "ui/TextUnits.h"

namespace ui {

DatePattern::DatePattern(const std::string& p) {
    size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            size_t j = p.find('\'', i + 1);
            // An unclosed quote takes the rest of the pattern; i then passes the end and the loop
            // stops. Two quotes in a row give an empty literal.
            if (j == std::string::npos) j = p.size();
            parts_.push_back({0, 0, p.substr(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == c) ++n;
        switch (c) {
            case 'y':
            case 'M':
            case 'd':
            case 'H':
            case 'h':
            case 'm':
            case 's':
            case 't': parts_.push_back({c, static_cast<int>(n), {}}); break;
            default: parts_.push_back({0, 0, std::string(n, c)});
        }
        i += n;
    }
}

std::string DatePattern::format(const automation::DateParts& d, size_t typedPart, const std::string& typed,
                                std::vector<Span>* spans) const {
    auto two = [](int n) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", n);
        return std::string(b);
    };
    std::string out;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        if (part.letter == 0) {
            out += part.text;
            // Literals add no span, so spans[k] describes the k-th field and not the k-th part.
            continue;
        }
        const int n = part.count;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
        std::string field;
        switch (part.letter) {
            case 'y': field = n >= 4 ? std::to_string(d.year) : two(d.year % 100); break;
            case 'M': field = n >= 2 ? two(d.month) : std::to_string(d.month); break;
            case 'd': field = n >= 2 ? two(d.day) : std::to_string(d.day); break;
            case 'H': field = n >= 2 ? two(d.hour) : std::to_string(d.hour); break;
            case 'h': field = n >= 2 ? two(h12) : std::to_string(h12); break;
            case 'm': field = n >= 2 ? two(d.minute) : std::to_string(d.minute); break;
            case 's': field = n >= 2 ? two(d.second) : std::to_string(d.second); break;
            case 't': field = d.hour < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P"); break;
        }
        if (i == typedPart && !typed.empty()) field = typed;
        if (spans) {
            // Measured before the field is appended, and in characters: a literal such as 年 takes
            // several bytes but one position.
            const int start = static_cast<int>(charCount(out));
            spans->push_back({i, start, static_cast<int>(charCount(field))});
        }
        out += field;
    }
    return out;
}

}  // namespace ui
