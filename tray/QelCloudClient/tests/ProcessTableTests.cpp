#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "BesideExeProcesses.h"
#include "ProcessTable.h"
#include "StartedProcessRecord.h"
#include "TemporaryFolder.h"
#include "TrayProgram.h"

using namespace QelCloudClient;
namespace fs = std::filesystem;

// A process folder tree laid out like /proc: each process a folder owned by
// its user, with an "exe" link to what it runs.
TEST(ProcessTable, OnlyTheUsersProcessesAtThePathCount) {
    if (::getuid() != 0) GTEST_SKIP() << "making another user's process folder needs root";
    tests::TemporaryFolder folder;
    fs::path proc = folder / "proc", connector = folder / "bin/QelConnector";
    fs::create_directories(connector.parent_path());
    std::ofstream(connector) << "";
    fs::create_directory_symlink("bin", folder / "link");
    auto process = [&](const std::string& pid, const fs::path& exe, uid_t owner) {
        fs::create_directories(proc / pid);
        if (!exe.empty()) fs::create_symlink(exe, proc / pid / "exe");
        ASSERT_EQ(::lchown((proc / pid).c_str(), owner, owner), 0);
    };
    const uid_t user = 1234, other = 4321;
    process("812", connector, user);
    process("77", connector, user);
    process("90", connector, other);                         // another user's
    process("91", folder / "elsewhere/QelConnector", user);  // same name, another folder
    process("92", "", user);                                 // ended, not reaped: no exe
    process("self", connector, user);                        // not a process id
    ProcessTable table(proc, user);

    EXPECT_EQ(table.processesRunning(connector), (std::vector<pid_t>{77, 812}));
    EXPECT_EQ(table.processesRunning(folder / "link/QelConnector"), (std::vector<pid_t>{77, 812}))
        << "links in the path are resolved";
    EXPECT_TRUE(table.runs(77, connector));
    EXPECT_FALSE(table.runs(90, connector));
    EXPECT_FALSE(table.runs(91, connector));

    BesideExeProcesses programs(connector.parent_path(), table);
    EXPECT_EQ(programs.FindProcessBesideExe("QelConnector"), 77);
    EXPECT_EQ(programs.FindProcessBesideExe("qelconnector"), 0);
}

// A run that ends without ending what it started (killed) leaves it in the
// record; a later run ends it only while the id still names that process.
TEST(BesideExeProcesses, AProgramLeftRunningIsEndedOnlyWhileItsStartTimeIsTheRecordedOne) {
    tests::TemporaryFolder folder;
    fs::create_directories(folder / "bin");
    fs::copy_file(CONNECTOR_STAND_IN, folder / "bin/QelConnector");
    const fs::path file = folder / "started";
    pid_t pid = 0;
    {
        BesideExeProcesses earlier(folder / "bin", ProcessTable(), StartedProcessRecord(file));
        pid = earlier.StartBesideExe("QelConnector", {});
        ASSERT_GT(pid, 0);
    }
    struct KillAtEnd {
        pid_t pid;
        ~KillAtEnd() { ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0); }
    } killAtEnd{pid};
    auto recorded = StartedProcessRecord(file).read();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].name, "QelConnector");
    EXPECT_EQ(recorded[0].pid, pid);
    ASSERT_EQ(recorded[0].startTime, ProcessTable().startTime(pid));

    BesideExeProcesses next(folder / "bin", ProcessTable(), StartedProcessRecord(file));
    StartedProcessRecord(file).remove(pid);
    StartedProcessRecord(file).add({"QelConnector", pid, recorded[0].startTime + 1});
    EXPECT_EQ(next.EndLeftBehind("QelConnector"), 0) << "another process by now, as far as the record knows";
    EXPECT_TRUE(tests::isRunning(pid));
    EXPECT_TRUE(StartedProcessRecord(file).read().empty());

    StartedProcessRecord(file).add(recorded[0]);
    EXPECT_EQ(next.EndLeftBehind("QelOther"), 0);
    EXPECT_EQ(next.EndLeftBehind("QelConnector"), 1);
    EXPECT_FALSE(tests::isRunning(pid));
    EXPECT_TRUE(StartedProcessRecord(file).read().empty());
}
