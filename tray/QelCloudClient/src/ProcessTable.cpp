#include "ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <string_view>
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

// The whole of a file of the process folders (a "stat" line, an
// environment), in one open and as few reads as it takes: the looks read
// one or two for every process of the machine, several times a look.
// Nothing when it cannot be opened, and then, given openError, why (errno).
std::optional<std::string> readWhole(const fs::path& file, int* openError = nullptr) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (openError) *openError = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    }
    ::close(fd);
    return text;
}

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
    DIR* folder = ::opendir(root_.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        auto pid = numberOf<pid_t>(entry->d_name);
        struct stat info;
        if (!pid || *pid <= 0 || ::fstatat(::dirfd(folder), entry->d_name, &info, 0) != 0 || info.st_uid != owner_)
            continue;
        visit(*pid, root_ / entry->d_name);
    }
    ::closedir(folder);
}

bool ProcessTable::matches(const fs::path& processFolder, const fs::path& executable) const {
    struct stat info;
    if (::stat(processFolder.c_str(), &info) != 0 || info.st_uid != owner_) return false;
    char target[PATH_MAX];
    const ssize_t length = ::readlink((processFolder / "exe").c_str(), target, sizeof target);
    return length >= 0 && static_cast<size_t>(length) < sizeof target &&
           fs::path(std::string(target, static_cast<size_t>(length))) == executable;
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
    const auto text = readWhole(root_ / std::to_string(pid) / "stat");
    if (!text) return {};
    // "pid (name) state ppid ...": the name may hold anything, even ") ";
    // the fields after its last ")" start with the state.
    const std::string_view line(*text);
    auto close = line.rfind(')');
    if (close == std::string_view::npos) return {};
    std::vector<std::string> fields;
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = close + 1; at < line.size();) {
        if (space(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !space(line[end])) ++end;
        fields.emplace_back(line.substr(at, end - at));
        at = end;
    }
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
// is over; a process truly run with none costs the first look that finds
// it the wait, and is then known by this table (rememberWithoutEnvironment).
// A kernel thread is decided at once, and so is a process that has ended.
ProcessTable::Reading ProcessTable::readMark(pid_t pid, const std::string& mark) const {
    int openError = 0;
    const auto environment = readWhole(root_ / std::to_string(pid) / "environ", &openError);
    // Entries ended by NUL (a last one without its NUL counts too).
    const std::string_view entries = environment ? std::string_view(*environment) : std::string_view();
    for (size_t at = 0; at < entries.size();) {
        const size_t end = std::min(entries.find('\0', at), entries.size());
        if (entries.substr(at, end - at) == mark) return Reading::Carries;
        at = end + 1;
    }
    if (!entries.empty()) {
        if (!withoutEnvironment_.empty()) forgetWithoutEnvironment(pid);
        return Reading::Lacks;
    }
    const auto fields = statFields(pid);
    if (hasEnded(fields)) return Reading::Ended;
    // Refused, this user may not read it. Otherwise the process is gone or
    // going: the kernel refuses (ESRCH) the environment of one that has let
    // go of its memory on its way out while its stat line still shows it
    // running, and a wrapper's subshell that passed the mark on to the real
    // program is found so, just as it ends.
    if (!environment) return openError == EACCES || openError == EPERM ? Reading::Lacks : Reading::Ended;
    const std::string* flags = field(fields, kFlagsField);
    const auto flagBits = flags ? numberOf<unsigned long>(*flags) : std::nullopt;
    if (!flagBits || (*flagBits & kKernelThreadFlag)) return Reading::Lacks;
    const std::string* started = field(fields, kStartTimeField);
    if (started && withoutEnvironment_.contains({pid, *started})) return Reading::Lacks;
    return Reading::Undecided;
}

// Remembered once it showed no environment through a whole wait (the
// machine's first process may run with none): a program it starts has no
// mark to inherit from it, so a later look that still finds it empty need
// not wait for it again. Forgotten once it shows an environment.
void ProcessTable::rememberWithoutEnvironment(pid_t pid) const {
    const auto fields = statFields(pid);
    if (const std::string* started = field(fields, kStartTimeField)) withoutEnvironment_.insert({pid, *started});
}

void ProcessTable::forgetWithoutEnvironment(pid_t pid) const {
    auto from = withoutEnvironment_.lower_bound({pid, std::string()});
    auto to = from;
    while (to != withoutEnvironment_.end() && to->first == pid) ++to;
    withoutEnvironment_.erase(from, to);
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

// An undecided process is read again for up to kEnvironmentWait after the
// pass that first found it so ended: a pass that takes longer than that
// (many processes, a slow read, a machine under load) would leave no time
// to read again a process it found starting a program.
//
// A process found ended may have ended after the list was made, and passed
// the mark on to a process it started in the meantime, which the list does
// not hold (a wrapper's subshell that starts the real program in the
// background and ends, a daemon leaving its parent): with nothing left that
// carries it, the start would be taken for over and a second connector
// started. So, following, the processes listed since are read too, as long
// as a pass finds one ended. A chain of such processes on a loaded machine
// takes as long as it takes to pass the mark down: the following is bounded
// by kFollowLimit (a machine starting and ending processes all the time
// would keep it going), not by the environment's wait, and the processes
// listed when it stops are still read, each with its own wait.
std::vector<pid_t> ProcessTable::processesMarked(const std::string& mark, std::vector<pid_t> look, bool follow) const {
    std::vector<pid_t> marked;
    if (mark.empty()) return marked;
    std::set<pid_t> seen(look.begin(), look.end());
    const auto began = std::chrono::steady_clock::now();
    // When each undecided process was first found so, and until when it is read again.
    std::map<pid_t, std::chrono::steady_clock::time_point> undecidedSince, undecidedUntil;
    while (true) {
        bool ended = false;
        std::vector<pid_t> undecided, foundUndecided;
        const auto reading = std::chrono::steady_clock::now();
        for (pid_t pid : look) {
            if (pid <= 0) continue;
            switch (readMark(pid, mark)) {
                case Reading::Carries:
                    if (isRunning(pid)) marked.push_back(pid);
                    else ended = true;
                    break;
                case Reading::Undecided:
                    undecided.push_back(pid);
                    if (undecidedSince.try_emplace(pid, reading).second) foundUndecided.push_back(pid);
                    break;
                case Reading::Ended: ended = true; break;
                case Reading::Lacks: break;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        for (pid_t pid : foundUndecided) undecidedUntil[pid] = now + kEnvironmentWait;
        look.clear();
        for (pid_t pid : undecided) {
            if (now < undecidedUntil[pid]) look.push_back(pid);
            else if (now - undecidedSince[pid] >= kEnvironmentWait) rememberWithoutEnvironment(pid);
        }
        if (follow && ended) {
            eachProcess([&](pid_t pid, const fs::path&) {
                if (seen.insert(pid).second) look.push_back(pid);
            });
            if (now - began >= kFollowLimit) follow = false;
        }
        if (look.empty()) break;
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
