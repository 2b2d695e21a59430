/*
 * Brings a settings key path to one spelling and derives the id that keys are compared by.
 * canonicalKeyPath splits at backslashes, drops empty names and writes the root in its short form,
 * leaving the case of the other names alone. keyPathId then lowers the letters and does no
 * checking of its own, so it expects a canonical path.
 */
#include "system/KeyPath.h"

#include <vector>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"

namespace sys {

namespace {

struct Root {
    const char* shortName;
    const char* longName;
};
const Root roots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCU", "HKEY_CURRENT_USER"},   {"HKCR", "HKEY_CLASSES_ROOT"},
    {"HKU", "HKEY_USERS"},          {"HKCC", "HKEY_CURRENT_CONFIG"},
};

[[noreturn]] void invalid(std::string_view path, const char* why) {
    automation::raise(automation::err::InvalidCall, "SettingsStore",
                      "Invalid settings key \"" + std::string(path) + "\": " + why);
}

}  // namespace

std::string canonicalKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        // Running one step past the end closes the last name too. "HKEY_CURRENT_USER\\Software\"
        // becomes "HKCU\Software".
        if (i == path.size() || path[i] == '\\') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        } else if (static_cast<unsigned char>(path[i]) < 0x20 || path[i] == 0x7F) {
            invalid(path, "control character in a name");
        }
    }
    if (parts.empty()) invalid(path, "no root key");
    const Root* root = nullptr;
    for (const auto& r : roots)
        if (automation::iequals(parts[0], r.shortName) || automation::iequals(parts[0], r.longName)) root = &r;
    if (!root) invalid(path, "unknown root key");
    std::string out = root->shortName;
    for (size_t i = 1; i < parts.size(); ++i) {
        out += '\\';
        out += parts[i];
    }
    return out;
}

std::string keyPathId(std::string_view canonicalPath) { return automation::asciiLowerCopy(canonicalPath); }

}  // namespace sys
