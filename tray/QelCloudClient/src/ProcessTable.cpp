#include "ProcessTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace QelCloudClient {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& executable) {
    std::error_code error;
    fs::path path = fs::weakly_canonical(executable, error);
    return error ? executable : path;
}

}  // namespace

ProcessTable::ProcessTable(fs::path processRoot) : ProcessTable(std::move(processRoot), ::getuid()) {}

ProcessTable::ProcessTable(fs::path processRoot, uid_t owner) : root_(std::move(processRoot)), owner_(owner) {}

bool ProcessTable::matches(const fs::path& processFolder, const fs::path& executable) const {
    struct stat info;
    if (::stat(processFolder.c_str(), &info) != 0 || info.st_uid != owner_) return false;
    std::error_code error;
    fs::path target = fs::read_symlink(processFolder / "exe", error);
    return !error && target == executable;
}

std::vector<pid_t> ProcessTable::processesRunning(const fs::path& executable) const {
    fs::path wanted = resolved(executable);
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        pid_t pid = 0;
        auto [last, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failed != std::errc() || last != name.data() + name.size() || pid <= 0) continue;
        if (matches(entry->path(), wanted)) found.push_back(pid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool ProcessTable::runs(pid_t pid, const fs::path& executable) const {
    return pid > 0 && matches(root_ / std::to_string(pid), resolved(executable));
}

}  // namespace QelCloudClient
