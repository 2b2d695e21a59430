/*
 * Small path helpers on top of std::filesystem and the shared settings. The name helpers work on
 * the text alone, while the folder helpers use the error_code overloads, so that a failing file
 * system call shows as false and not as an exception.
 */
#include "FileHelpers.h"

#include <filesystem>
#include <system_error>

#include "lumo/StringTools.h"
#include "vb/Strings.h"

namespace ZarVBF {

namespace fs = std::filesystem;

bool fileExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

// Scanning backwards stops at the first separator, so a dot in a folder name does not count:
// "a.d/readme" stays whole, "a.d/x.txt" gives "a.d/x".
std::string fileMainName(std::string_view filename) {
    std::string name = vb::RTrim(filename);
    for (size_t i = name.size(); i-- > 0;) {
        char c = name[i];
        if (c == '.') return name.substr(0, i);
        if (c == '\\' || c == '/') break;
    }
    return name;
}

std::string getFileTitle(std::string_view file) {
    size_t cut = file.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? file : file.substr(cut + 1));
}

std::string getDataPath(std::string_view fallback) {
    auto settings = lumo::StringTools::instance()->settings();
    std::string path = vb::Trim(
        settings->readSetting("ovp", "Configuration", "LocalDataPath", automation::Variant(fallback)).toString());
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
    return path;
}

bool createPath(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::path target{std::string(path)};
    if (fs::exists(fs::symlink_status(target, ec))) return true;
    fs::path running = target.is_absolute() ? target.root_path() : fs::path();
    bool creating = false;
    for (const auto& part : target.relative_path()) {
        // A trailing "/" yields an empty last part.
        if (part.empty() || part == ".") continue;
        running /= part;
        // Below the first missing level nothing can exist, so the check is dropped from there on.
        if (!creating) {
            if (fs::exists(fs::symlink_status(running, ec))) continue;
            creating = true;
        }
        // Folders already made stay when a deeper one fails.
        if (!fs::create_directory(running, ec) || ec) return false;
    }
    return true;
}

}  // namespace ZarVBF
