#include "ProcessTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace QelCloudClient {

namespace fs = std::filesystem;

namespace {

// The fields of a "stat" line this table reads, by the numbers proc(5) gives them.
constexpr int kStateField = 3;
constexpr int kProcessGroupField = 5;
constexpr int kFlagsField = 9;
constexpr int kStartTimeField = 22;
// The "flags" field's bit of a kernel thread (PF_KTHREAD).
constexpr unsigned long kKernelThreadFlag = 0x00200000;

fs::path resolved(const fs::path& executable) {
    std::error_code error;
    fs::path path = fs::weakly_canonical(executable, error);
    return error ? executable : path;
}

template <class Number>
std::optional<Number> numberOf(const std::string& text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const std::string* field(const std::vector<std::string>& fields, int number) {
    const auto index = static_cast<size_t>(number - kStateField);
    return index < fields.size() ? &fields[index] : nullptr;
}
const std::string* field(std::vector<std::string>&&, int) = delete;  // it would point into a temporary

// Ended, waiting to be reaped (zombie), or on its way out.
bool hasEnded(const std::vector<std::string>& fields) {
    const std::string* state = field(fields, kStateField);
    return !state || *state == "Z" || *state == "X" || *state == "x";
}

}  // namespace

ProcessTable::ProcessTable(fs::path processRoot) : ProcessTable(std::move(processRoot), ::getuid()) {}

ProcessTable::ProcessTable(fs::path processRoot, uid_t owner) : root_(std::move(processRoot)), owner_(owner) {}

template <class Visit>
void ProcessTable::eachProcess(Visit visit) const {
    std::error_code error;
    for (fs::directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
        auto pid = numberOf<pid_t>(entry->path().filename().string());
        struct stat info;
        if (!pid || *pid <= 0 || ::stat(entry->path().c_str(), &info) != 0 || info.st_uid != owner_) continue;
        visit(*pid, entry->path());
    }
}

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
    eachProcess([&](pid_t pid, const fs::path& folder) {
        if (matches(folder, wanted)) found.push_back(pid);
    });
    std::sort(found.begin(), found.end());
    return found;
}

bool ProcessTable::runs(pid_t pid, const fs::path& executable) const {
    return pid > 0 && matches(root_ / std::to_string(pid), resolved(executable));
}

std::vector<std::string> ProcessTable::statFields(pid_t pid) const {
    if (pid <= 0) return {};
    std::ifstream stat(root_ / std::to_string(pid) / "stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    // "pid (name) state ppid ...": the name may hold anything, even ") ";
    // the fields after its last ")" start with the state.
    auto close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream words(line.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    return fields;
}

std::optional<unsigned long long> ProcessTable::startTime(pid_t pid) const {
    const auto fields = statFields(pid);
    const std::string* ticks = field(fields, kStartTimeField);
    return ticks ? numberOf<unsigned long long>(*ticks) : std::nullopt;
}

std::optional<pid_t> ProcessTable::processGroup(pid_t pid) const {
    const auto fields = statFields(pid);
    const std::string* group = field(fields, kProcessGroupField);
    return group ? numberOf<pid_t>(*group) : std::nullopt;
}

// The environment the process was started with, its entries ended by NUL;
// an ended process (or one whose environment this user may not read) shows
// none. So, for a moment, does a process starting a program (here up to a
// few milliseconds): from the moment its old program is gone until the new
// one's environment is in place, while the kernel lays out the new
// environment's table (its ends are then equal, as for an environment that
// is empty), and to a reader that opened the file before the start and
// reads after it (the file reads the old program's memory, gone by then).
// A wrapper's real program starting just as the wrapper ends would be
// missed, and a second connector started beside it. So a running process
// that shows no environment is undecided, read again until kEnvironmentWait
// is over; a process truly run with none costs a look that wait. A kernel
// thread is decided at once, and so is a process that has ended.
ProcessTable::Reading ProcessTable::readMark(pid_t pid, const std::string& mark) const {
    std::ifstream file(root_ / std::to_string(pid) / "environ", std::ios::binary);
    bool any = false;
    for (std::string entry; file && std::getline(file, entry, '\0');) {
        if (entry == mark) return Reading::Carries;
        any = true;
    }
    if (any) return Reading::Lacks;
    const auto fields = statFields(pid);
    if (hasEnded(fields)) return Reading::Ended;
    if (!file.is_open()) return Reading::Lacks;  // this user may not read it
    const std::string* flags = field(fields, kFlagsField);
    const auto flagBits = flags ? numberOf<unsigned long>(*flags) : std::nullopt;
    if (!flagBits || (*flagBits & kKernelThreadFlag)) return Reading::Lacks;
    return Reading::Undecided;
}

bool ProcessTable::carries(pid_t pid, const std::string& mark) const {
    if (pid <= 0 || mark.empty()) return false;
    return !processesMarked(mark, {pid}, false).empty();
}

std::vector<pid_t> ProcessTable::processesMarked(const std::string& mark) const {
    std::vector<pid_t> all;
    eachProcess([&](pid_t pid, const fs::path&) { all.push_back(pid); });
    return processesMarked(mark, std::move(all), true);
}

// The undecided are read again, all together, for up to kEnvironmentWait
// after all were read once: a first look that takes longer than that (many
// processes, a slow read, a machine under load) would leave no time to read
// again a process it found starting a program.
//
// A process found ended may have ended after the list was made, and passed
// the mark on to a process it started in the meantime, which the list does
// not hold (a wrapper's subshell that starts the real program in the
// background and ends, a daemon leaving its parent): with nothing left that
// carries it, the start would be taken for over and a second connector
// started. So, following, the processes listed since are read too, as long
// as a look finds one ended, within the same wait.
std::vector<pid_t> ProcessTable::processesMarked(const std::string& mark, std::vector<pid_t> look, bool follow) const {
    std::vector<pid_t> marked, undecided;
    if (mark.empty()) return marked;
    std::set<pid_t> seen(look.begin(), look.end());
    std::optional<std::chrono::steady_clock::time_point> until;
    while (true) {
        bool ended = false;
        for (pid_t pid : look) {
            if (pid <= 0) continue;
            switch (readMark(pid, mark)) {
                case Reading::Carries:
                    if (isRunning(pid)) marked.push_back(pid);
                    else ended = true;
                    break;
                case Reading::Undecided: undecided.push_back(pid); break;
                case Reading::Ended: ended = true; break;
                case Reading::Lacks: break;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (!until) until = now + kEnvironmentWait;
        look = std::exchange(undecided, {});
        if (follow && ended) {
            eachProcess([&](pid_t pid, const fs::path&) {
                if (seen.insert(pid).second) look.push_back(pid);
            });
        }
        if (look.empty() || now >= *until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::sort(marked.begin(), marked.end());
    return marked;
}

bool ProcessTable::isRunning(pid_t pid) const { return !hasEnded(statFields(pid)); }

std::vector<pid_t> ProcessTable::groupMembers(pid_t group) const {
    std::vector<pid_t> members;
    if (group <= 0) return members;
    eachProcess([&](pid_t pid, const fs::path&) {
        const auto fields = statFields(pid);
        const std::string* in = field(fields, kProcessGroupField);
        if (in && numberOf<pid_t>(*in) == group && !hasEnded(fields)) members.push_back(pid);
    });
    std::sort(members.begin(), members.end());
    return members;
}

}  // namespace QelCloudClient
