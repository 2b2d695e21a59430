#pragma once
// A date picker's pattern ("yyyy-MM-dd HH:mm:ss", "yyyy'年'M'月'd'日'") read
// into its parts: the fields a person types into (year, month, day, hours,
// minutes, seconds, AM/PM) and the literal text between them.
#include <string>
#include <vector>

#include "automation/Convert.h"

namespace ui {

class DatePattern {
public:
    struct Part {
        char letter = 0;   // y M d H h m s t; 0 for literal text
        int count = 0;     // how many times the letter stands ("yyyy": 4)
        std::string text;  // the literal text
    };
    // Where a field stands in the shown text, in characters.
    struct Span {
        size_t part = 0;  // index into parts()
        int start = 0;
        int length = 0;
    };

    explicit DatePattern(const std::string& pattern);
    const std::vector<Part>& parts() const { return parts_; }

    // The date as the pattern shows it; the field of part `typedPart` shows
    // `typed` instead (the digits typed into it so far), when `typed` is not
    // empty. `spans` (when given) receives where each field stands.
    std::string format(const automation::DateParts& d, size_t typedPart = std::string::npos,
                       const std::string& typed = {}, std::vector<Span>* spans = nullptr) const;

private:
    std::vector<Part> parts_;
};

}  // namespace ui
