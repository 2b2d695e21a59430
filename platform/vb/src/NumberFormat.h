#pragma once
// One section of a number format, applied to the magnitude of a value.
#include <string>
#include <string_view>
#include <vector>

namespace vb::detail {

struct NumberText {
    std::string text;
    bool zero = false;  // every digit shown is 0 (a negative value shows no sign then)
};

// The section applied to a value of 0 or more (the caller handles the sign).
NumberText formatNumberSection(double magnitude, std::string_view section);
// The sections of a format split at ";" outside quotes and escapes.
std::vector<std::string_view> splitSections(std::string_view format);

}  // namespace vb::detail
