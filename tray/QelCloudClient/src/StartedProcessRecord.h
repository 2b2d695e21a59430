#pragma once
// The programs a tray program started, kept in a file of its own (in its
// private runtime folder) for as long as they may run: each by name, process
// id and start time (ProcessTable::startTime). Each was started leading a
// process group of its own, so its id names its group too. A run that ended
// without ending them (killed, out of memory) leaves them in the file, so
// that the next run knows them, and their groups, even when they no longer
// run the file they were started as (a wrapper script that execs the real
// program, or one that starts it and waits).
//
//   StartedProcessRecord record(folder / "QELCLOUDCLIENT_clienteisie.started");
//   record.add({"QelConnector", pid, startTime});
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
