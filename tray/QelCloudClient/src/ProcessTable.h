#pragma once
// Which processes run a given executable file: read from the kernel's
// process folders (/proc, or a tree laid out like it). Only processes of
// one user count (the owner of /proc/PID), and a process counts when its
// "exe" link names the file, after symbolic links in the file's path are
// resolved. Ended processes that were not yet reaped have no "exe" and do
// not count.
//
// A process's start time (clock ticks after boot, from its "stat") tells it
// from a later process given the same id: together they name one process
// for as long as the machine runs, whatever program it executes by then.
// Its process group is read from the same line, so that a program and what
// it started in its group can be ended together.
//
// A mark is an entry of the environment a process was started with
// ("NAME=value"): a program's children inherit it wherever they go (another
// group, a session of their own), so that what a program started can be
// found by the mark it was given.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QelCloudClient {

class ProcessTable {
public:
    explicit ProcessTable(std::filesystem::path processRoot = "/proc");
    ProcessTable(std::filesystem::path processRoot, uid_t owner);

    // In ascending process id order.
    std::vector<pid_t> processesRunning(const std::filesystem::path& executable) const;
    bool runs(pid_t pid, const std::filesystem::path& executable) const;
    // Nothing when no process of that id runs (or the user's own cannot read it).
    std::optional<unsigned long long> startTime(pid_t pid) const;
    // The process group the process is in; nothing as for startTime.
    std::optional<pid_t> processGroup(pid_t pid) const;
    // The user's processes in the group that have not ended (an ended one
    // not yet reaped does not count), in ascending process id order.
    std::vector<pid_t> groupMembers(pid_t group) const;
    // The user's processes that carry the mark and have not ended, in
    // ascending process id order; with those that one which ended while it
    // was read started in the meantime.
    std::vector<pid_t> processesMarked(const std::string& mark) const;
    // The process's environment holds the mark. A process starting a
    // program shows none for a moment: it is read again for up to
    // kEnvironmentWait, as it is by processesMarked; one that showed none
    // through a whole wait runs without one, and this table decides it at
    // once from then on, while it still shows none.
    bool carries(pid_t pid, const std::string& mark) const;
    static constexpr std::chrono::milliseconds kEnvironmentWait{100};
    // How long processesMarked follows a mark passed on by processes that
    // end while it reads them.
    static constexpr std::chrono::milliseconds kFollowLimit{1000};
    // A process of that id runs and has not ended.
    bool isRunning(pid_t pid) const;

private:
    // What one read of a process's environment tells of the mark.
    enum class Reading { Carries, Lacks, Ended, Undecided };
    Reading readMark(pid_t pid, const std::string& mark) const;
    // Those of the processes that carry the mark; following, also those
    // listed later, when one of them is found ended.
    std::vector<pid_t> processesMarked(const std::string& mark, std::vector<pid_t> look, bool follow) const;

    bool matches(const std::filesystem::path& processFolder, const std::filesystem::path& resolved) const;
    // The fields of the process's "stat" line from the 3rd (its state) on; empty when it cannot be read.
    std::vector<std::string> statFields(pid_t pid) const;
    template <class Visit>
    void eachProcess(Visit visit) const;
    void rememberWithoutEnvironment(pid_t pid) const;
    void forgetWithoutEnvironment(pid_t pid) const;

    std::filesystem::path root_;
    uid_t owner_;
    // Processes (id, start time) that run without an environment.
    mutable std::set<std::pair<pid_t, std::string>> withoutEnvironment_;
};

}  // namespace QelCloudClient
