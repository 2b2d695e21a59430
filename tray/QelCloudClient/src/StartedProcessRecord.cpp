/*
 * Keeps the list of started processes as text, one line each with fields parted by spaces. Adding
 * and removing both read the whole list, change it in memory and write it back through a second
 * file. Since reading splits at whitespace, a name or mark must not contain any.
 */
#include "StartedProcessRecord.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include "system/PrivateFiles.h"

namespace QelCloudClient {

StartedProcessRecord::StartedProcessRecord(std::filesystem::path file) : file_(std::move(file)) {}

std::vector<StartedProcess> StartedProcessRecord::read() const {
    std::vector<StartedProcess> started;
    if (file_.empty()) return started;
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        StartedProcess process;
        if (!(fields >> process.name >> process.pid >> process.startTime) || process.pid <= 0) continue;
        // If this field is missing, the mark stays empty and the entry is still kept.
        fields >> process.mark;  // (none in a record of an earlier version)
        started.push_back(process);
    }
    return started;
}

void StartedProcessRecord::add(const StartedProcess& started) {
    if (file_.empty()) return;
    auto all = read();
    all.push_back(started);
    write(all);
}

void StartedProcessRecord::remove(pid_t pid) {
    if (file_.empty()) return;
    auto all = read();
    auto kept = std::remove_if(all.begin(), all.end(), [pid](const StartedProcess& p) { return p.pid == pid; });
    // When no entry has this id, the file is left untouched.
    if (kept == all.end()) return;
    all.erase(kept, all.end());
    write(all);
}

void StartedProcessRecord::write(const std::vector<StartedProcess>& started) const {
    std::filesystem::path next = file_;
    next += ".new";
    {
        // This user's own file, never one a link placed there leads to.
        std::ofstream out = sys::openPrivateFile(next);
        for (const auto& p : started) out << p.name << ' ' << p.pid << ' ' << p.startTime << ' ' << p.mark << '\n';
        // A failed write returns before the rename, so the previous record stays in place.
        if (!out.flush()) return;
    }
    std::error_code ignored;
    std::filesystem::rename(next, file_, ignored);
}

}  // namespace QelCloudClient
