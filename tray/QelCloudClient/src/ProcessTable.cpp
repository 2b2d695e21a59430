#include "ProcessTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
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

std::optional<unsigned long long> ProcessTable::startTime(pid_t pid) const {
    if (pid <= 0) return std::nullopt;
    std::ifstream stat(root_ / std::to_string(pid) / "stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // "pid (name) state ppid ...": the name may hold anything, even ") ";
    // the fields after its last ")" start with the state, the 3rd field, and
    // the start time is the 22nd.
    auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number)
        if (!(fields >> field)) return std::nullopt;
    unsigned long long ticks = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return ticks;
}

}  // namespace QelCloudClient
