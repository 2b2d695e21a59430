/*
 * Turns Windows paths into paths of this system, with each drive a lower-case folder under one
 * drives directory. nativePath settles the drive first, then joins on the names that names()
 * leaves, so ".." cannot climb out of the drive's folder. Relative paths only have their
 * separators turned.
 */
#include "system/WindowsPaths.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"

namespace sys {

std::string drivesDirectory() {
    // A variable that is set but empty counts as not set, here and below.
    if (const char* d = std::getenv("RETAIL_DRIVES_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return (std::filesystem::path(x) / "retail-member" / "drives").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/retail-member/drives").string();
}

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The names of a path, with "." dropped and ".." taking back the name before
// it (never more than the path holds).
std::vector<std::string> names(std::string_view path) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (current == "..") {
            // With nothing left to take back, ".." is dropped: "a\..\..\b" gives just "b".
            if (!out.empty()) out.pop_back();
        } else if (!current.empty() && current != ".") {
            out.push_back(current);
        }
        current.clear();
    };
    for (char c : path) {
        if (c == '\\' || c == '/') flush();
        else current += c;
    }
    // The last name has no separator after it, so it is still waiting in current.
    flush();
    return out;
}

}  // namespace

std::string nativePath(std::string_view path) {
    if (path.empty()) return {};
    if (path.front() == '/') return std::string(path);
    std::string drive;
    std::string_view rest = path;
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
        drive = automation::asciiLowerCopy(path.substr(0, 1));
        // "C:x.txt" and "C:\x.txt" come out the same, since names() skips empty names.
        rest = path.substr(2);
    } else if (path.front() == '\\' && !(path.size() > 1 && path[1] == '\\')) {
        // One leading backslash means the root of drive c. Two are left to the relative branch,
        // which makes "//host/share" of "\\host\share".
        drive = "c";
    }
    if (drive.empty()) {
        std::string relative(path);
        for (char& c : relative)
            if (c == '\\') c = '/';
        return relative;
    }
    std::filesystem::path result = std::filesystem::path(drivesDirectory()) / drive;
    for (const auto& n : names(rest)) result /= n;
    return result.string();
}

std::string specialFolder(int kind) {
    switch (kind) {
        case 0: return "C:\\Windows";
        case 1: return "C:\\Windows\\System32";
        // Already a path of this system, unlike the two above; nativePath returns it unchanged
        // when it starts with a slash.
        case 2: return std::filesystem::temp_directory_path().string();
        default:
            automation::raise(automation::err::InvalidCall, "FileSystemObject.GetSpecialFolder",
                              "Unknown special folder " + std::to_string(kind) + ".");
    }
}

}  // namespace sys
