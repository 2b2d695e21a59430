#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "BesideExeProcesses.h"
#include "FileOpens.h"
#include "ProcessEnding.h"
#include "ProcessTable.h"
#include "StartedProcessRecord.h"
#include "TemporaryFolder.h"
#include "TrayProgram.h"

using namespace QelCloudClient;
namespace fs = std::filesystem;

namespace {

// A "stat" line: its name, state (3rd field), process group (5th) and start time (22nd).
std::string statLine(const std::string& pid, const std::string& name, char state, int group) {
    return pid + " (" + name + ") " + state + " 1 " + std::to_string(group) + " " + std::to_string(group) +
           " 0 -1 4194560 90 0 0 0 1 2 0 0 20 0 1 0 " + pid + "00 8192 100\n";
}

}  // namespace

// A process folder tree laid out like /proc: each process a folder owned by
// its user, with an "exe" link to what it runs and its "stat" line.
TEST(ProcessTable, OnlyTheUsersProcessesAtThePathOrInTheGroupCount) {
    if (::getuid() != 0) GTEST_SKIP() << "making another user's process folder needs root";
    tests::TemporaryFolder folder;
    fs::path proc = folder / "proc", connector = folder / "bin/QelConnector";
    fs::create_directories(connector.parent_path());
    std::ofstream(connector) << "";
    fs::create_directory_symlink("bin", folder / "link");
    auto process = [&](const std::string& pid, const fs::path& exe, uid_t owner, const std::string& stat = "",
                       const std::string& environment = "") {
        fs::create_directories(proc / pid);
        if (!exe.empty()) fs::create_symlink(exe, proc / pid / "exe");
        if (!stat.empty()) std::ofstream(proc / pid / "stat") << stat;
        std::ofstream(proc / pid / "environ", std::ios::binary) << environment;
        ASSERT_EQ(::lchown((proc / pid).c_str(), owner, owner), 0);
    };
    const uid_t user = 1234, other = 4321;
    process("812", connector, user, statLine("812", "QelConnector", 'S', 812));
    process("77", connector, user, statLine("77", "QelConnector", 'R', 812));
    process("90", connector, other, statLine("90", "QelConnector", 'S', 812));  // another user's
    process("91", folder / "elsewhere/QelConnector", user);                     // same name, another folder
    process("92", "", user, statLine("92", "sh", 'Z', 812));                    // ended, not reaped: no exe
    process("93", "", user, statLine("93", "a) S 1 812 b", 'S', 700));          // a name that looks like fields
    process("self", connector, user);                                           // not a process id
    // Marks: the whole entry counts, in any place of the environment; an
    // ended process or another user's is not counted.
    const std::string mark = "QELCLOUDCLIENT_STARTED=ab12";
    process("95", "", user, statLine("95", "real", 'S', 95), std::string("HOME=/h\0", 8) + mark + '\0');
    process("96", "", user, statLine("96", "real", 'S', 96), mark + "3" + '\0');
    process("97", "", user, statLine("97", "real", 'Z', 97), mark + '\0');
    process("98", "", other, statLine("98", "real", 'S', 98), mark + '\0');
    ProcessTable table(proc, user);
    EXPECT_EQ(table.processesMarked(mark), (std::vector<pid_t>{95}));
    EXPECT_TRUE(table.carries(95, mark));
    EXPECT_FALSE(table.carries(96, mark)) << "another mark that starts alike";

    EXPECT_EQ(table.groupMembers(812), (std::vector<pid_t>{77, 812}));
    EXPECT_EQ(table.groupMembers(700), (std::vector<pid_t>{93}));
    EXPECT_EQ(table.processGroup(93), 700);
    EXPECT_EQ(table.startTime(93), 9300u);
    EXPECT_EQ(table.processGroup(91), std::nullopt) << "no stat line to read";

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

namespace {

// A process's "environ" made a named pipe: a table's read of it waits until
// the test answers it, so that the test can change the process table in
// that moment (a process starting a program, ending, starting another).
// Answered, it is a plain file again, so that a later read does not wait.
class HeldEnvironment {
public:
    using Answer = std::function<void(HeldEnvironment&)>;

    HeldEnvironment(fs::path file, Answer onRead) : file_(std::move(file)), onRead_(std::move(onRead)) {
        fs::remove(file_);
        EXPECT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    }
    ~HeldEnvironment() {
        if (!answered_) answer("", "");
    }
    // Answers the read once the table has opened the file; true once answered.
    bool answerIfRead() {
        if (!answered_ && (writer_ = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0) onRead_(*this);
        return answered_;
    }
    // The read gets the text; the file holds `later` from then on.
    void answer(const std::string& text, const std::string& later) {
        fs::path next = file_;
        std::ofstream(next += ".new", std::ios::binary) << later;
        fs::rename(next, file_);
        if (writer_ >= 0) {
            EXPECT_EQ(::write(writer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ::close(writer_);
        }
        answered_ = true;
    }

private:
    fs::path file_;
    Answer onRead_;
    int writer_ = -1;
    bool answered_ = false;
};

// Answers each read when it comes, for up to 10 s.
void answerReads(std::vector<HeldEnvironment*> held) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!held.empty() && std::chrono::steady_clock::now() < until) {
        std::erase_if(held, [](HeldEnvironment* each) { return each->answerIfRead(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(held.empty()) << "a process the table never read";
}

}  // namespace

// A process starting a program shows no environment for a moment (its
// "stat" line gives the environment's end as 0 until then): the mark it
// carries is found once its new program's environment is in place. One that
// runs with an empty environment, has ended or cannot be read is decided at once.
TEST(ProcessTable, AMarkIsFoundOnAProcessWhoseEnvironmentAppearsAMomentLater) {
    tests::TemporaryFolder folder;
    const fs::path proc = folder / "proc";
    const std::string mark = "QELCLOUDCLIENT_STARTED=cd34";
    // The "stat" line gives where the environment lies (its 50th and 51st fields).
    auto process = [&](const std::string& pid, char state, const std::string& from, const std::string& to) {
        fs::create_directories(proc / pid);
        std::string stat = statLine(pid, "real", state, 40);
        stat.pop_back();  // its newline: the fields up to the environment's end follow
        for (int field = 25; field < 50; ++field) stat += " 0";
        std::ofstream(proc / pid / "stat") << stat << " " << from << " " << to << " 0\n";
        std::ofstream(proc / pid / "environ", std::ios::binary) << "";
    };
    process("41", 'S', "0", "0");  // its program starting: the environment comes later
    // Read through a file opened before its program started: it reads as
    // empty though the new program's environment is in place.
    process("45", 'S', "140737488345000", "140737488347136");
    // Its new environment's table being laid out: its ends are equal until it is in place.
    process("42", 'S', "140737488347136", "140737488347136");
    process("46", 'S', "140737488347136", "140737488347136");  // runs with an empty environment
    process("43", 'Z', "0", "0");                              // ended
    process("44", 'S', "0", "0");                              // its environment cannot be read
    fs::remove(proc / "44" / "environ");
    ProcessTable table(proc, ::getuid());
    // The table's first read finds no environment; the mark is in place for
    // the next, however long the machine takes between the two.
    auto startsAProgram = [&](const std::string& pid) {
        auto environment = std::make_unique<HeldEnvironment>(proc / pid / "environ", [&](HeldEnvironment& read) {
            read.answer("", std::string("HOME=/h") + '\0' + mark + '\0');
        });
        return environment;
    };
    auto carriesOnceStarted = [&](const std::string& pid) {
        const auto starting = startsAProgram(pid);
        std::thread answering(answerReads, std::vector<HeldEnvironment*>{starting.get()});
        const bool carries = table.carries(std::stoi(pid), mark);
        answering.join();
        return carries;
    };
    for (const std::string pid : {"41", "42", "45"}) EXPECT_TRUE(carriesOnceStarted(pid)) << pid;
    EXPECT_EQ(table.processesMarked(mark), (std::vector<pid_t>{41, 42, 45}));
    // Decided by one reading: a wait would read the process again.
    tests::FileOpens opened43(proc / "43"), opened44(proc / "44");
    EXPECT_FALSE(table.carries(43, mark));
    EXPECT_FALSE(table.carries(44, mark));
    EXPECT_EQ(opened43.of("environ"), 1) << "none waited for";
    EXPECT_EQ(opened44.of("stat"), 1) << "none waited for";
    EXPECT_FALSE(table.carries(46, mark)) << "an empty environment, once the wait is over";

    // Known from then on: a later look decides it at once while it shows
    // none. One that showed an environment since, or a later process given
    // its id (another start time), is waited for again.
    tests::FileOpens opened46(proc / "46");
    EXPECT_FALSE(table.carries(46, mark));
    EXPECT_EQ(opened46.of("environ"), 1) << "waited for again";
    std::ofstream(proc / "46" / "environ", std::ios::binary) << "HOME=/h" << '\0';
    EXPECT_FALSE(table.carries(46, mark));
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "a later process of that id" : "one that showed an environment since");
        std::ofstream(proc / "46" / "environ", std::ios::binary) << "";
        if (later) {
            EXPECT_FALSE(table.carries(46, mark));  // known again
            std::string stat = statLine("46", "real", 'S', 40);
            stat.replace(stat.find(" 4600 "), 6, " 4700 ");
            std::ofstream(proc / "46" / "stat") << stat;
        }
        EXPECT_TRUE(carriesOnceStarted("46"));
    }
}

// A look that took longer than the wait (a slow read, a machine under load)
// still reads again a process that showed no environment while it started
// a program, whichever of the two it read first.
TEST(ProcessTable, AProcessThatShowedNoEnvironmentIsReadAgainAfterASlowLook) {
    tests::TemporaryFolder folder;
    const fs::path proc = folder / "proc";
    const std::string mark = "QELCLOUDCLIENT_STARTED=ef56";
    for (const std::string pid : {"41", "47"}) {
        fs::create_directories(proc / pid);
        std::ofstream(proc / pid / "stat") << statLine(pid, "real", 'S', 40);
    }
    const std::string environment = std::string("HOME=/h") + '\0';
    HeldEnvironment starting(proc / "41/environ",
                             [&](HeldEnvironment& read) { read.answer("", environment + mark + '\0'); });
    HeldEnvironment slow(proc / "47/environ", [&](HeldEnvironment& read) {
        std::this_thread::sleep_for(ProcessTable::kEnvironmentWait * 3 / 2);
        read.answer(environment, environment);
    });
    std::thread answering(answerReads, std::vector<HeldEnvironment*>{&starting, &slow});
    EXPECT_EQ(ProcessTable(proc, ::getuid()).processesMarked(mark), (std::vector<pid_t>{41}));
    answering.join();
}

// A process that carries the mark starts another in the background and
// ends (a wrapper's subshell, a daemon leaving its parent) between the
// moment a look lists the processes and the moment it reads it: the mark
// lives on in one the list did not hold.
TEST(ProcessTable, AMarkPassedOnByAProcessThatEndsWhileALookReadsIsFound) {
    tests::TemporaryFolder folder;
    const fs::path proc = folder / "proc";
    const std::string mark = "QELCLOUDCLIENT_STARTED=ab78";
    auto process = [&](const std::string& pid, char state) {
        fs::create_directories(proc / pid);
        std::ofstream(proc / pid / "stat") << statLine(pid, "sh", state, 40);
        std::ofstream(proc / pid / "environ", std::ios::binary) << mark << '\0';
    };
    process("50", 'S');
    HeldEnvironment passing(proc / "50/environ", [&](HeldEnvironment& read) {
        process("51", 'S');
        std::ofstream(proc / "50/stat") << statLine("50", "sh", 'Z', 40);
        read.answer("", "");  // an ended process shows no environment
    });
    std::thread answering(answerReads, std::vector<HeldEnvironment*>{&passing});
    EXPECT_EQ(ProcessTable(proc, ::getuid()).processesMarked(mark), (std::vector<pid_t>{51}));
    answering.join();
}

// A process on its way out may still show running while the kernel already
// refuses its environment (it let go of its memory). That is the end of it,
// not a process this user may not read: the mark it passed on is looked for
// among the processes listed since, here one started while another was read.
TEST(ProcessTable, AProcessRefusedItsEnvironmentWhileItShowsRunningHasEnded) {
    tests::TemporaryFolder folder;
    const fs::path proc = folder / "proc";
    const std::string mark = "QELCLOUDCLIENT_STARTED=cd90";
    auto process = [&](const std::string& pid, const std::string& environment) {
        fs::create_directories(proc / pid);
        std::ofstream(proc / pid / "stat") << statLine(pid, "sh", 'S', 40);
        std::ofstream(proc / pid / "environ", std::ios::binary) << environment;
    };
    process("49", std::string("HOME=/h") + '\0');
    process("50", mark + '\0');
    fs::remove(proc / "50/environ");  // its open fails
    HeldEnvironment other(proc / "49/environ", [&](HeldEnvironment& read) {
        process("51", mark + '\0');
        read.answer(std::string("HOME=/h") + '\0', std::string("HOME=/h") + '\0');
    });
    std::thread answering(answerReads, std::vector<HeldEnvironment*>{&other});
    EXPECT_EQ(ProcessTable(proc, ::getuid()).processesMarked(mark), (std::vector<pid_t>{51}));
    answering.join();
}

// A mark passed down a chain whose links a loaded machine reads slowly: a
// look read the process it listed, found it ended and read those listed
// since, and the next (one that started a program, showing no environment
// yet) was listed only as the wait ran out. It is read all the same, and
// read again for a wait of its own.
TEST(ProcessTable, AMarkPassedOnAfterTheWaitRanOutIsFollowedAndItsHolderWaitedFor) {
    tests::TemporaryFolder folder;
    const fs::path proc = folder / "proc", held = folder / "held";
    const std::string mark = "QELCLOUDCLIENT_STARTED=ef78";
    fs::create_directories(held);
    // A process that starts: its environment is held where the test answers it.
    auto start = [&](const std::string& pid) {
        fs::create_directories(proc / pid);
        std::ofstream(proc / pid / "stat") << statLine(pid, "sh", 'S', 40);
        fs::create_symlink(held / pid, proc / pid / "environ");
    };
    auto end = [&](const std::string& pid) { std::ofstream(proc / pid / "stat") << statLine(pid, "sh", 'Z', 40); };
    HeldEnvironment first(held / "50", [&](HeldEnvironment& read) {
        start("51");
        end("50");
        read.answer("", "");
    });
    HeldEnvironment slow(held / "51", [&](HeldEnvironment& read) {
        std::this_thread::sleep_for(ProcessTable::kEnvironmentWait * 3 / 2);
        start("52");
        end("51");
        read.answer("", "");
    });
    HeldEnvironment starting(held / "52",
                             [&](HeldEnvironment& read) { read.answer("", std::string("HOME=/h") + '\0' + mark + '\0'); });
    start("50");
    std::thread answering(answerReads, std::vector<HeldEnvironment*>{&first, &slow, &starting});
    EXPECT_EQ(ProcessTable(proc, ::getuid()).processesMarked(mark), (std::vector<pid_t>{52}));
    answering.join();
}

// The same on the machine's own processes: a wrapper that starts the real
// program through subshells, each in the background and ending once it
// started the next. Every look from the start on finds something carrying
// the mark; one that found nothing took the start for over, and the tray
// started a second connector (an ending subshell, its memory let go, is
// refused its environment while it still shows running).
TEST(ProcessTable, EveryLookFindsAMarkPassedDownSubshellsThatEnd) {
    ProcessTable table;
    int missed = 0;
    for (int round = 0; round < 30; ++round) {
        const std::string mark = "QELCLOUDCLIENT_STARTED=chain" + std::to_string(::getpid()) + "x" + std::to_string(round);
        std::vector<std::string> environment{mark, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const char* argv[] = {"/bin/sh", "-c", "( ( ( ( ( ( ( ( sleep 30 & ) & ) & ) & ) & ) & ) & ) & ) &", nullptr};
        pid_t wrapper = 0;
        ASSERT_EQ(::posix_spawn(&wrapper, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), envp.data()), 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
        bool found = true;
        while (found && std::chrono::steady_clock::now() < until) {
            ::waitpid(wrapper, nullptr, WNOHANG);
            found = !table.processesMarked(mark).empty();
        }
        if (!found) ++missed;
        ::waitpid(wrapper, nullptr, 0);
        // The real program, once the subshells are gone.
        for (int look = 0; look < 100; ++look) {
            const auto marked = table.processesMarked(mark);
            for (pid_t pid : marked) ::kill(pid, SIGKILL);
            if (marked.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_EQ(missed, 0) << "starts whose mark a look did not find while it passed down the subshells, of 30";
}

namespace {

// The clock ticks since boot, as the kernel's uptime tells them (in hundredths of a second).
unsigned long long ticksSinceBoot() {
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    return static_cast<unsigned long long>(seconds * static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

}  // namespace

// A start time tells one process from a later one given its id only when it
// is the tick the process started at: checked against the uptime around the
// start, which the table does not read.
TEST(ProcessTable, AStartTimeIsTheTickSinceBootTheProcessStartedAt) {
    const unsigned long long before = ticksSinceBoot();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(CONNECTOR_STAND_IN), nullptr};
    ASSERT_EQ(::posix_spawn(&pid, CONNECTOR_STAND_IN, nullptr, nullptr, argv, environ), 0);
    const unsigned long long after = ticksSinceBoot();
    auto started = ProcessTable().startTime(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(started);
    EXPECT_GE(*started + 1, before);
    EXPECT_LE(*started, after + 1);
    EXPECT_EQ(ProcessTable().startTime(pid), std::nullopt) << "ended and reaped";
}

// A member that ended yet is still counted as running (not reaped by its
// parent, or read wrongly) wakes the ending's wait at once, each time it
// looks: the ending still gives up once its time is over.
TEST(ProcessEnding, AMemberThatEndedButStillCountsEndsTheWaitAfterItsTime) {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(CONNECTOR_STAND_IN), nullptr};
    ASSERT_EQ(::posix_spawn(&pid, CONNECTOR_STAND_IN, nullptr, nullptr, argv, environ), 0);
    ::kill(pid, SIGKILL);
    siginfo_t ended{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT), 0);  // ended, not reaped
    std::packaged_task<bool()> ending([pid] {
        return ProcessEnding([pid] { return std::vector<pid_t>{pid}; }, [](pid_t) { return true; })
            .end(std::chrono::milliseconds(50));
    });
    auto signalled = ending.get_future();
    // Left to itself should it never end: the test fails instead of hanging.
    std::thread(std::move(ending)).detach();
    ASSERT_EQ(signalled.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the wait never ended";
    EXPECT_TRUE(signalled.get());
    ::waitpid(pid, nullptr, 0);
}

// A connector that an earlier run started and left running (it was killed),
// recorded in the run's record; every process a test starts is killed at
// its end.
class LeftByAnEarlierRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "bin");
        fs::copy_file(CONNECTOR_STAND_IN, folder / "bin/QelConnector");
        BesideExeProcesses earlier(folder / "bin", ProcessTable(), StartedProcessRecord(file));
        left = earlier.StartBesideExe("QelConnector", {});
        ASSERT_GT(left, 0);
        started.push_back(left);
    }
    void TearDown() override {
        for (pid_t pid : started) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    }
    // Another program, started by the test itself.
    pid_t startOther(char** environment = environ) {
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(CONNECTOR_STAND_IN), nullptr};
        if (::posix_spawn(&pid, CONNECTOR_STAND_IN, nullptr, nullptr, argv, environment) == 0) started.push_back(pid);
        return pid;
    }

    tests::TemporaryFolder folder;
    const fs::path file = folder / "started";
    pid_t left = 0;
    std::vector<pid_t> started;
};

// A run that ends without ending what it started (killed) leaves it in the
// record; a later run ends it only while the id still names that process.
TEST_F(LeftByAnEarlierRun, AProgramLeftRunningIsEndedOnlyWhileItsStartTimeIsTheRecordedOne) {
    const pid_t pid = left;
    auto recorded = StartedProcessRecord(file).read();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].name, "QelConnector");
    EXPECT_EQ(recorded[0].pid, pid);
    ASSERT_EQ(recorded[0].startTime, ProcessTable().startTime(pid));

    // As if the recorded connector had ended and its id gone to another
    // process: the record holds the start time of one started long before
    // the process the id names now (the first process of all).
    BesideExeProcesses next(folder / "bin", ProcessTable(), StartedProcessRecord(file));
    StartedProcessRecord(file).remove(pid);
    auto firstStarted = ProcessTable().startTime(1);
    ASSERT_TRUE(firstStarted);
    StartedProcessRecord(file).add({"QelConnector", pid, *firstStarted});
    EXPECT_EQ(next.EndLeftBehind("QelConnector"), 0) << "another process by now, as far as the record knows";
    EXPECT_TRUE(tests::isRunning(pid));
    EXPECT_TRUE(StartedProcessRecord(file).read().empty());

    StartedProcessRecord(file).add(recorded[0]);
    EXPECT_EQ(next.EndLeftBehind("QelOther"), 0);
    EXPECT_EQ(next.EndLeftBehind("QelConnector"), 1);
    EXPECT_FALSE(tests::isRunning(pid));
    EXPECT_TRUE(StartedProcessRecord(file).read().empty());
}

// A start that an earlier run left is ended by its mark, wherever what it
// started went, and a process that took the recorded id since (another
// program, which carries no mark of ours) is left alone.
TEST_F(LeftByAnEarlierRun, ALeftStartIsEndedByItsMarkAndAStrangerWithItsIdIsLeftAlone) {
    const pid_t stranger = startOther();
    ASSERT_GT(stranger, 0);

    // The record as if the started process's id had gone to the stranger,
    // under the start time it had when it was recorded.
    auto recorded = StartedProcessRecord(file).read();
    ASSERT_EQ(recorded.size(), 1u);
    ASSERT_NE(recorded[0].mark, "");
    EXPECT_TRUE(ProcessTable().carries(left, recorded[0].mark));
    StartedProcessRecord(file).remove(left);
    StartedProcessRecord(file).add({"QelConnector", stranger, recorded[0].startTime, recorded[0].mark});

    BesideExeProcesses next(folder / "bin", ProcessTable(), StartedProcessRecord(file));
    EXPECT_EQ(next.EndLeftBehind("QelConnector"), 1);
    EXPECT_FALSE(tests::isRunning(left)) << "it carries the mark";
    EXPECT_TRUE(tests::isRunning(stranger)) << "the id is another program's by now";
    EXPECT_TRUE(StartedProcessRecord(file).read().empty());
}

// A record line whose mark is not one the tray gives (a record file that
// was mixed up or written by another hand) ends nothing: a process that
// carries that entry of its environment is another's.
TEST_F(LeftByAnEarlierRun, ARecordedMarkOfAnotherNameEndsNothing) {
    std::string entry = "HOME=/tmp/qcc-stranger-" + std::to_string(::getpid());
    char* environment[] = {entry.data(), nullptr};
    const pid_t stranger = startOther(environment);
    ASSERT_GT(stranger, 0);
    ASSERT_TRUE(ProcessTable().carries(stranger, entry));
    StartedProcessRecord(file).add({"QelConnector", stranger, 0, entry});

    BesideExeProcesses next(folder / "bin", ProcessTable(), StartedProcessRecord(file));
    EXPECT_EQ(next.EndLeftBehind("QelConnector"), 1) << "the connector left";
    EXPECT_FALSE(tests::isRunning(left));
    EXPECT_TRUE(tests::isRunning(stranger));
    EXPECT_TRUE(StartedProcessRecord(file).read().empty());
}
