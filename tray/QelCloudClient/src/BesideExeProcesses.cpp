#include "BesideExeProcesses.h"

#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "ProcessEnding.h"
#include "system/ShellSpawnAttributes.h"

extern char** environ;

namespace QelCloudClient {

namespace {

// "QELCLOUDCLIENT_STARTED=" and 32 random hexadecimal digits: no other start,
// of this run or another, gives the same.
std::string newMark() {
    unsigned char bytes[16] = {};
    for (size_t got = 0; got < sizeof bytes;) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string mark = std::string(BesideExeProcesses::MarkName) + "=";
    for (unsigned char byte : bytes) mark += {digits[byte >> 4], digits[byte & 15]};
    return mark;
}

// A mark as newMark() gives them: the record's line of a mark of another
// name (a record mixed up or written by another hand) is no start of this
// program's, and what carries that entry of its environment is another's.
bool isMark(const std::string& mark) { return mark.starts_with(std::string(BesideExeProcesses::MarkName) + "="); }

// The caller's environment with the mark in place of any it carries itself.
std::vector<std::string> environmentWith(const std::string& mark) {
    const std::string name = mark.substr(0, mark.find('=') + 1);
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, name.c_str(), name.size()) != 0) entries.emplace_back(*entry);
    entries.push_back(mark);
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (auto& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

BesideExeProcesses::BesideExeProcesses(std::filesystem::path folder, ProcessTable table, StartedProcessRecord record)
    : folder_(std::move(folder)), table_(std::move(table)), record_(std::move(record)) {}

pid_t BesideExeProcesses::FindProcessBesideExe(std::string_view name) const {
    auto running = FindProcessesBesideExe(name);
    return running.empty() ? 0 : running.front();
}

std::vector<pid_t> BesideExeProcesses::FindProcessesBesideExe(std::string_view name) const {
    auto running = table_.processesRunning(pathOf(name));
    for (const auto& [pid, startedAs] : children_) {
        if (startedAs != name) continue;
        // One that ended is held for what is left in its group.
        if (table_.isRunning(pid)) running.push_back(pid);
        else std::ranges::copy(table_.groupMembers(pid), std::back_inserter(running));
    }
    for (const auto& start : started_) {
        if (start.name != name) continue;
        auto marked = table_.processesMarked(start.mark);
        running.insert(running.end(), marked.begin(), marked.end());
    }
    std::sort(running.begin(), running.end());
    running.erase(std::unique(running.begin(), running.end()), running.end());
    return running;
}

pid_t BesideExeProcesses::StartBesideExe(std::string_view name, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{pathOf(name).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    auto argv = pointersTo(words);
    const std::string mark = newMark();
    auto entries = environmentWith(mark);
    auto envp = pointersTo(entries);

    // The tray program blocks the signals it reads from its event loop and
    // ignores SIGPIPE; the connector starts with neither, in a group of its
    // own, named by its id: what it starts (a wrapper's real program) is in
    // it too, and is ended with it.
    sys::ShellSpawnAttributes attributes;
    attributes.leadOwnGroup();
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, words[0].c_str(), nullptr, attributes.get(), argv.data(), envp.data());
    if (failed) return 0;
    children_.emplace(pid, std::string(name));
    StartedProcess start{std::string(name), pid, table_.startTime(pid).value_or(0), mark};
    started_.push_back(start);
    record_.add(start);
    return pid;
}

const StartedProcess* BesideExeProcesses::startOf(pid_t pid, std::string_view name) const {
    for (const auto& start : started_) {
        if (start.name != name) continue;
        // An unreaped child keeps its id, and so its group's: what is in
        // the group is the start's.
        const bool child = children_.contains(start.pid);
        if ((child && (start.pid == pid || table_.processGroup(pid) == start.pid)) || table_.carries(pid, start.mark))
            return &start;
    }
    return nullptr;
}

bool BesideExeProcesses::TerminateProcessById(pid_t pid, std::string_view name) {
    if (pid <= 0) return false;
    bool ended = false;
    if (const StartedProcess* start = startOf(pid, name)) {
        // An unreaped child keeps its id: the leader of the start is its own.
        const pid_t leader = start->pid;
        ended = endStart(*start, [&] { return children_.contains(leader); });
        forget(leader);
    } else {
        // Any other process is ended only while it still runs the program.
        ProcessEnding ending([&] { return table_.isRunning(pid) ? std::vector<pid_t>{pid} : std::vector<pid_t>{}; },
                             [&](pid_t held) { return table_.runs(held, pathOf(name)); });
        ended = ending.end(terminateWait);
    }
    reapEndedChildren();
    return ended;
}

int BesideExeProcesses::EndLeftBehind(std::string_view name) {
    int ended = 0;
    for (auto left : record_.read()) {
        if (left.name != name || children_.contains(left.pid)) continue;
        if (!isMark(left.mark)) left.mark.clear();  // known by its group alone, as in an earlier version's record
        // Its id may since be another process's: only while its start time
        // is the recorded one is it the leader that was started.
        if (endStart(left, [&] { return table_.startTime(left.pid) == left.startTime; })) ++ended;
        record_.remove(left.pid);
    }
    reapEndedChildren();
    return ended;
}

bool BesideExeProcesses::endStart(const StartedProcess& start, const std::function<bool()>& leaderIsIt) {
    // The leader's group is the start's while the leader, held, is the one
    // started and leads it: its id cannot be another's while it is held.
    HeldProcess leader(start.pid);
    const bool leads = leader.held() && leaderIsIt() && table_.processGroup(start.pid) == start.pid;
    ProcessEnding ending(
        [&] {
            auto members = table_.processesMarked(start.mark);
            if (leads) {
                auto group = table_.groupMembers(start.pid);
                members.insert(members.end(), group.begin(), group.end());
            }
            return members;
        },
        [&](pid_t pid) { return table_.carries(pid, start.mark) || (leads && table_.processGroup(pid) == start.pid); });
    if (leads) ending.group = start.pid;
    return ending.end(terminateWait);
}

void BesideExeProcesses::forget(pid_t leader) {
    std::erase_if(started_, [&](const StartedProcess& start) { return start.pid == leader; });
    record_.remove(leader);
}

// A child that ended is reaped once nothing is left in its group: until
// then its id, and so its group's, is given to no other process, and what
// it started in its group is known as the start's (a wrapper's real program
// run in the background with an environment of its own, without the mark)
// and ended with the group, where it would run on unseen and another
// connector be started beside it at each look.
void BesideExeProcesses::reapEndedChildren() {
    std::erase_if(children_, [&](const auto& child) {
        const pid_t pid = child.first;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
        if (info.si_pid != pid || !table_.groupMembers(pid).empty()) return false;
        return ::waitpid(pid, nullptr, WNOHANG) == pid;
    });
    // A start is over once its leader was reaped (nothing left in its group)
    // and nothing carries its mark.
    std::vector<pid_t> over;
    for (const auto& start : started_)
        if (!children_.contains(start.pid) && table_.processesMarked(start.mark).empty()) over.push_back(start.pid);
    for (pid_t leader : over) forget(leader);
}

}  // namespace QelCloudClient
