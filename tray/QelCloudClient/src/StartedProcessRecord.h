#pragma once
// The programs a tray program started, kept in a file of its own (in its
// private runtime folder) for as long as they, or what they started, may
// run: each by name, process id, start time (ProcessTable::startTime) and
// the mark it was started with (an environment entry its children
// inherit). Each was started leading a process group of its own, so its id
// names its group too. A run that ended without ending them (killed, out of
// memory) leaves them in the file, so that the next run knows them, their
// groups and what carries their marks, even when they no longer run the
// file they were started as (a wrapper script that execs the real program,
// starts it and waits, or starts it in a session of its own and ends).
//
//   StartedProcessRecord record(folder / "QELCLOUDCLIENT_clienteisie.started");
//   record.add({"QelConnector", pid, startTime, mark});
//   for (const auto& left : record.read()) ...
//   record.remove(pid);
//
// An empty file path records nothing. The file is replaced whole at each
// change (written beside it, then renamed), so a run killed while it writes
// leaves the earlier record; lines that cannot be read are passed over.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace QelCloudClient {

struct StartedProcess {
    std::string name;
    pid_t pid = 0;
    unsigned long long startTime = 0;
    // "NAME=value", unique to the start; empty in a record of an earlier version.
    std::string mark;
};

class StartedProcessRecord {
public:
    explicit StartedProcessRecord(std::filesystem::path file = {});

    std::vector<StartedProcess> read() const;
    void add(const StartedProcess& started);
    void remove(pid_t pid);

private:
    void write(const std::vector<StartedProcess>& started) const;

    std::filesystem::path file_;
};

}  // namespace QelCloudClient
