#pragma once
// The computer's name as the operation logs record it: the host name up to
// its first ".", in capital letters.
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// The name, or nothing when the system cannot tell it.
std::optional<std::string> readComputerName();

// The name, or `fallback` when it cannot be read ("NoName" is what the
// operation logs record then; some callers want the empty text instead).
std::string computerName(std::string_view fallback = "NoName");

}  // namespace sys
