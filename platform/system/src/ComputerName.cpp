#include "system/ComputerName.h"

#include <unistd.h>

#include <climits>

#include "system/ExpiringValue.h"

namespace sys {

std::optional<std::string> readComputerName() {
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::nullopt;
    std::string name(buffer);
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    if (name.empty()) return std::nullopt;
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

std::string computerName(std::string_view fallback) {
    // Every operation log row names the computer: a renamed host is seen
    // within seconds without a system call per row.
    static ExpiringValue<std::optional<std::string>> name(std::chrono::seconds(10), readComputerName);
    if (auto known = name.get()) return *known;
    return std::string(fallback);
}

}  // namespace sys
