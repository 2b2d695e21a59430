#pragma once
// The programs that lie in the tray program's own folder, run and ended by
// it: found among this user's processes by their full path, started without
// a shell, ended politely and then firmly.
//
//   BesideExeProcesses programs(ownFolder());
//   pid_t pid = programs.FindProcessBesideExe("QelConnector");   // 0: none
//   if (!pid) programs.StartBesideExe("QelConnector", {"--port", "8080"});
//   programs.TerminateProcessById(pid, "QelConnector");
//
// Children that ended are reaped by reapEndedChildren() (the owner calls it
// on SIGCHLD and before each look), so an ended program never looks alive.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ProcessTable.h"

namespace QelCloudClient {

class BesideExeProcesses {
public:
    explicit BesideExeProcesses(std::filesystem::path folder, ProcessTable table = ProcessTable());

    std::filesystem::path pathOf(std::string_view name) const { return folder_ / name; }

    // The lowest id among this user's processes running the program; 0 for none.
    pid_t FindProcessBesideExe(std::string_view name) const;
    // Starts the program with the arguments (each passed as it is), the
    // caller's environment and working folder; its id, or 0 when it could
    // not be started.
    pid_t StartBesideExe(std::string_view name, const std::vector<std::string>& arguments) const;
    // Asks the process to end (SIGTERM), waits up to terminateWait for it,
    // then kills it (SIGKILL). Only a process still running the program is
    // touched; false when there was none to end.
    bool TerminateProcessById(pid_t pid, std::string_view name) const;
    void reapEndedChildren() const;

    std::chrono::milliseconds terminateWait{3000};

private:
    std::filesystem::path folder_;
    ProcessTable table_;
};

}  // namespace QelCloudClient
