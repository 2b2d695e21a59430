#include "DatabaseFileKey.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace host {
namespace {

struct ResolvedPaths {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> keys;
};

ResolvedPaths& resolvedPaths() {
    static auto* paths = new ResolvedPaths();  // still there for connections closed at exit
    return *paths;
}

// A process that names ever new files (a test making a shop per case)
// starts the memory again rather than let it grow.
constexpr std::size_t kMostPathsKept = 256;

}  // namespace

std::string databaseFileKey(const std::string& path) {
    // A relative path means another file once the working folder changes.
    const bool keep = !path.empty() && path.front() == '/';
    auto& paths = resolvedPaths();
    if (keep) {
        std::lock_guard lock(paths.mutex);
        if (auto it = paths.keys.find(path); it != paths.keys.end()) return it->second;
    }
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    std::string key = ec ? path : canonical.string();
    if (!keep) return key;
    std::lock_guard lock(paths.mutex);
    if (paths.keys.size() >= kMostPathsKept) paths.keys.clear();
    paths.keys.emplace(path, key);
    return key;
}

}  // namespace host
