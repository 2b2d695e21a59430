#pragma once
#include <cstdint>
#include <string>

namespace QelMHookBill {

// A month, day or hour in two digits ("07"), as the bill numbers and dates carry them.
inline std::string twoDigits(int32_t n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace QelMHookBill
