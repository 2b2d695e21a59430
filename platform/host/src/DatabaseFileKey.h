#pragma once
// The one spelling of a database file's path under which this process's
// registries of connections file it, whatever path opened it.
#include <filesystem>
#include <string>

namespace host {

inline std::string databaseFileKey(const std::string& path) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

}  // namespace host
