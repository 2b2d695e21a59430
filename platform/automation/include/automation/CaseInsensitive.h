/*
 * Hashing and equality both fold letters through asciiLower, so names that compare equal also hash
 * equal, as the unordered_map in ClassInfo requires of the pair.
 */
#pragma once
// ASCII case-insensitive hashing and comparison for member names, ProgIDs
// and dictionary keys (non-ASCII bytes compare exactly).
#include <cstddef>
#include <string>
#include <string_view>

namespace automation {

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline bool iequals(std::string_view a, std::string_view b) {
    // Equal lengths let the loop index b by a's size.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

inline std::string asciiLowerCopy(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = asciiLower(c);
    return r;
}

// With is_transparent here and in CaseInsensitiveEqual, a map can be searched by string_view
// without building a std::string.
struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        size_t h = 1469598103934665603ull;  // FNV-1a
        for (char c : s) {
            // Without the unsigned cast, a byte such as 0xE9 would sign-extend where char is
            // signed and flip h's high bits.
            h ^= static_cast<unsigned char>(asciiLower(c));
            h *= 1099511628211ull;
        }
        return h;
    }
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return iequals(a, b); }
};

}  // namespace automation
