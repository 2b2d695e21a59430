// The built program, run as a user runs it (see TrayProgram.h).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "SingleInstanceLock.h"
#include "TrayProgram.h"

using namespace QelCloudClient::tests;

namespace {

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const std::string notConnected = "tray icon 130 \"沃朗Qel Connector未连接\"";
const std::string connected = "tray icon 128 \"沃朗Qel Connector已连接\"";

}  // namespace

TEST(TrayProgram, KeepsItsConnectorRunningAndShowsItInTheIcon) {
    TrayProgram tray;
    tray.setConnectorCommandLine(R"(--server \"two words\" $HOME)");
    pid_t leftOver = tray.startOther(tray.connector());
    ASSERT_TRUE(tray.waitUntil([&] { return tray.connectors().size() == 1; }));

    pid_t pid = tray.start();
    ASSERT_GT(pid, 0);
    // The connector that ran at start is ended, then started again by a look.
    EXPECT_TRUE(tray.waitForEnd(leftOver));
    pid_t connector = 0;
    ASSERT_TRUE(tray.waitUntil([&] {
        auto running = tray.connectors();
        connector = running.size() == 1 && running[0] != leftOver ? running[0] : 0;
        return connector != 0 && tray.status()["icon"] == "128";
    }));
    auto status = tray.status();
    EXPECT_EQ(status["tip"], "沃朗Qel Connector已连接");
    EXPECT_EQ(status["connector"], std::to_string(connector));
    // The connector writes its arguments once it runs: seen running, it may not have yet.
    EXPECT_TRUE(tray.waitUntil([&] { return readFile(tray.argumentsFile()) == "start\n--server\ntwo words\n$HOME\n"; }))
        << "words passed as they are: " << readFile(tray.argumentsFile());
    std::string log = readFile(tray.logFile());
    EXPECT_LT(log.find(notConnected), log.find(connected)) << log;

    // Killed, it is seen gone at the next look and started again.
    ::kill(connector, SIGKILL);
    pid_t again = 0;
    ASSERT_TRUE(tray.waitUntil([&] {
        auto running = tray.connectors();
        again = running.size() == 1 && running[0] != connector ? running[0] : 0;
        return again != 0;
    }));
    EXPECT_TRUE(tray.waitUntil([&] { return count(readFile(tray.logFile()), notConnected) == 2; }))
        << readFile(tray.logFile());

    // Exit ends the connector and the program, and removes the icon.
    auto answer = tray.command({"exit"});
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_EQ(answer.out, "已退出\n");
    EXPECT_TRUE(tray.waitForEnd(pid));
    EXPECT_FALSE(isRunning(again));
    EXPECT_NE(readFile(tray.logFile()).find("tray icon removed"), std::string::npos);
}

namespace {

// How a connector that is a script runs the real program (the stand-in,
// under another path): what runs is no longer the file beside the tray
// program. "REAL" stands for the real program's path.
struct Wrapper {
    const char* name;
    const char* script;
    // The real program carries the tray's mark. One without it is known by
    // the group the script led, while the tray holds the script's exit
    // unreaped; after a killed tray nothing tells that group from another
    // given its id since.
    bool marked = true;
};

const Wrapper wrappers[] = {
    // The script becomes the real program.
    {"Exec", "exec REAL \"$@\"\n"},
    // It starts it and waits for it: both run. (Its start is not its last
    // command, so that the shell cannot exec the real program in its place.)
    {"Fork", "REAL \"$@\"\nexit $?\n"},
    // It starts it in the background and ends at once: the real program runs
    // on without a parent, in the group the script led.
    {"Detached", "REAL \"$@\" &\n"},
    // It starts it through subshells, each in the background and ending
    // once it started the next: the mark passes from one process to the
    // next while the tray looks.
    {"Subshells", "( ( ( ( REAL \"$@\" & ) & ) & ) & ) &\n"},
    // It starts it in the background with an environment of its own,
    // without the mark, and ends at once: the real program runs on in the
    // group the script led.
    {"OwnEnvironment", "env -i CONNECTOR_ARGUMENTS_FILE=\"$CONNECTOR_ARGUMENTS_FILE\" REAL \"$@\" &\n", false},
    // The real program leaves the group for a session of its own; the
    // script waits for it.
    {"NewSession", "setsid REAL \"$@\"\nexit $?\n"},
    // A daemon: a session of its own, and the script gone at once.
    {"Daemon", "setsid -f REAL \"$@\"\n"},
    // The real program moves itself into a group of its own; the script
    // waits for it.
    {"OwnGroup", "CONNECTOR_OWN_GROUP=1 REAL \"$@\"\nexit $?\n"},
};

void PrintTo(const Wrapper& kind, std::ostream* out) { *out << kind.name; }

class WrapperConnector {
public:
    WrapperConnector(TrayProgram& tray, const Wrapper& kind) : real_(tray.folder / "real/connector") {
        fs::create_directories(real_.parent_path());
        fs::copy_file(CONNECTOR_STAND_IN, real_);
        fs::remove(tray.connector());
        std::string script = kind.script;
        script.replace(script.find("REAL"), 4, "'" + real_.string() + "'");
        std::ofstream(tray.connector()) << "#!/bin/sh\n" << script;
        fs::permissions(tray.connector(), fs::perms::owner_all);
    }
    ~WrapperConnector() {
        for (pid_t left : reals()) ::kill(left, SIGKILL);
    }
    // This user's processes running the real program.
    std::vector<pid_t> reals() const {
        std::vector<pid_t> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            if (fs::read_symlink(entry.path() / "exe", error) == real_ && !error)
                found.push_back(std::stoi(entry.path().filename().string()));
        }
        return found;
    }

private:
    fs::path real_;
};

class TrayWithWrapper : public ::testing::TestWithParam<Wrapper> {
protected:
    TrayProgram tray;
    WrapperConnector wrapper{tray, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Wrappers, TrayWithWrapper, ::testing::ValuesIn(wrappers),
                         [](const auto& info) { return std::string(info.param.name); });

// A wrapper connector is still counted as running (the tray's child), not
// started again at every look, and ended at Exit with the real program.
TEST_P(TrayWithWrapper, AConnectorBehindAWrapperIsCountedAndEndedWithTheRealProgram) {
    pid_t pid = tray.start();
    ASSERT_GT(pid, 0);
    // Connected from the look after its start on: that look saw it running.
    ASSERT_TRUE(tray.waitUntil([&] { return tray.status()["icon"] == "128"; })) << readFile(tray.logFile());
    EXPECT_TRUE(tray.waitUntil([&] { return readFile(tray.argumentsFile()) == "start\n"; }))
        << "started once: " << readFile(tray.argumentsFile());
    EXPECT_EQ(wrapper.reals().size(), 1u);

    EXPECT_EQ(tray.command({"exit"}).exitCode, 0);
    EXPECT_TRUE(tray.waitForEnd(pid));
    EXPECT_TRUE(tray.waitUntil([&] { return wrapper.reals().empty(); }));
}

// A tray killed outright leaves its connector running; the next start ends
// it, known by what the killed run recorded, and starts one of its own.
TEST_P(TrayWithWrapper, AConnectorLeftByAKilledTrayIsEndedAtTheNextStart) {
    if (!GetParam().marked) GTEST_SKIP() << "without the mark, what a killed tray left is not known";
    pid_t first = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return wrapper.reals().size() == 1 && tray.status()["icon"] == "128"; }))
        << wrapper.reals().size() << " real connectors, icon " << tray.status()["icon"] << "\n"
        << readFile(tray.logFile());
    const pid_t left = wrapper.reals()[0];
    ::kill(first, SIGKILL);
    ASSERT_TRUE(tray.waitForEnd(first));
    ASSERT_TRUE(isRunning(left));

    pid_t second = tray.start();
    EXPECT_TRUE(tray.waitForEnd(left));
    ASSERT_TRUE(tray.waitUntil([&] {
        auto running = wrapper.reals();
        return running.size() == 1 && running[0] != left && tray.status()["icon"] == "128";
    })) << wrapper.reals().size()
        << " connectors";
    EXPECT_EQ(tray.command({"exit"}).exitCode, 0);
    EXPECT_TRUE(tray.waitForEnd(second));
    EXPECT_TRUE(tray.waitUntil([&] { return wrapper.reals().empty(); }));
}

}  // namespace

TEST(TrayProgram, AProcessOfThatNameElsewhereIsNeitherCountedNorEnded) {
    TrayProgram tray;
    fs::create_directories(tray.folder / "elsewhere");
    fs::copy_file(CONNECTOR_STAND_IN, tray.folder / "elsewhere/QelConnector");
    pid_t stranger = tray.startOther(tray.folder / "elsewhere/QelConnector");

    pid_t pid = tray.start();
    // No command line set: the connector starts without arguments.
    ASSERT_TRUE(tray.waitUntil([&] { return tray.connectors().size() == 1 && tray.status()["icon"] == "128"; }));
    EXPECT_TRUE(tray.waitUntil([&] { return readFile(tray.argumentsFile()) == "start\n"; }))
        << readFile(tray.argumentsFile());
    EXPECT_EQ(tray.command({"exit"}).exitCode, 0);
    EXPECT_TRUE(tray.waitForEnd(pid));
    EXPECT_TRUE(tray.connectors().empty());
    EXPECT_TRUE(isRunning(stranger));

    // The lock is free again: the next start is the first instance.
    pid_t next = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.command({"status"}).exitCode == 0; }));
    EXPECT_EQ(tray.command({"exit"}).out, "已退出\n");
    EXPECT_TRUE(tray.waitForEnd(next));
}

TEST(TrayProgram, ASecondStartShowsTheFirstInstanceAndEnds) {
    TrayProgram tray;
    // Started from another folder than its own, it keeps to the tray.
    pid_t pid = tray.start(tray.folder.path());
    ASSERT_TRUE(tray.waitUntil([&] { return tray.status()["window"] == "hidden"; }));
    EXPECT_EQ(tray.command({"click", "480", "15"}).out, "不在窗口上\n");

    auto second = tray.command({});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "") << "no icon and no window of its own";
    EXPECT_EQ(tray.status()["window"], "shown");
    EXPECT_EQ(count(readFile(tray.logFile()), "tray icon 130"), 1);

    // SIGTERM takes the road of Exit.
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(tray.waitForEnd(pid));
    EXPECT_NE(readFile(tray.logFile()).find("tray icon removed"), std::string::npos);
    EXPECT_TRUE(tray.connectors().empty());

    // Nothing runs now: a plain start would be the first, a command finds nobody.
    auto none = tray.command({"status"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "QelCloudClient: 没有正在运行的 QelCloudClient，“status”没有交出去\n");
    auto unknown = tray.command({"bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
}

// A start while the running instance ends (its Exit waits for a connector
// slow to go) is not lost: the instance it asked to show itself is gone
// before it answers, and the start runs as the first instance instead.
TEST(TrayProgram, AStartWhileTheRunningInstanceEndsTakesItsPlace) {
    TrayProgram tray;
    WrapperConnector wrapper(tray, {"SlowToEnd", "trap 'sleep 1; exit 0' TERM\nREAL \"$@\" &\nwait\n"});
    pid_t first = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.status()["icon"] == "128"; }));
    std::thread exiting([&] { EXPECT_EQ(tray.command({"exit"}).out, "已退出\n"); });
    ASSERT_TRUE(tray.waitUntil([&] { return wrapper.reals().empty(); })) << "Exit under way";
    pid_t second = tray.start();
    exiting.join();
    EXPECT_TRUE(tray.waitForEnd(first));
    ASSERT_TRUE(tray.waitUntil([&] { return tray.status()["icon"] == "128"; })) << readFile(tray.logFile());
    EXPECT_TRUE(isRunning(second));
    EXPECT_EQ(tray.command({"exit"}).exitCode, 0);
    EXPECT_TRUE(tray.waitForEnd(second));
}

// An instance that runs on but answers nothing (here stopped) keeps the lock:
// a later start ends silently, even once the requests nobody takes have
// filled its socket's queue, where connecting waits for room.
TEST(TrayProgram, AStartEndsWhileTheRunningInstanceAnswersNothing) {
    TrayProgram tray;
    pid_t first = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.command({"status"}).exitCode == 0; }));
    ASSERT_EQ(::kill(first, SIGSTOP), 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path =
        (tray.folder / "run" / (std::string(QelCloudClient::SingleInstanceLock::Name) + ".socket")).string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::vector<int> queued;
    for (bool room = true; room && queued.size() < 64;) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        room = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        queued.push_back(fd);
    }
    ASSERT_LT(queued.size(), 64u) << "the queue has a limit";

    pid_t second = tray.start();
    EXPECT_TRUE(tray.waitForEnd(second, std::chrono::seconds(20)));
    EXPECT_TRUE(isRunning(first));
    for (int fd : queued) ::close(fd);
    ::kill(first, SIGCONT);
}

// The tray runs the program that sends a branch's changes waiting for head
// office, as configured; without one it says where to configure it.
TEST(TrayProgram, SyncStartsTheConfiguredProgramOrSaysThereIsNone) {
    TrayProgram tray;
    pid_t pid = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.command({"status"}).exitCode == 0; }));
    auto none = tray.command({"sync"});
    EXPECT_EQ(none.exitCode, 2) << "refused";
    EXPECT_NE(none.err.find("HKLM\\SOFTWARE\\Tessary\\Retail\\Programs\\head-office-sync"), std::string::npos)
        << none.err;

    const fs::path done = tray.folder / "synced";
    std::ofstream(tray.settingsFile()) << "[HKLM\\SOFTWARE\\Tessary\\Retail\\Programs\\head-office-sync]\n"
                                       << "\"Command\"=\"/bin/sh -c \\\"echo synced > " << done.string() << "\\\"\"\n";
    auto started = tray.command({"sync"});
    EXPECT_EQ(started.out.rfind("已启动同步程序（进程 ", 0), 0u) << started.out;
    EXPECT_TRUE(tray.waitUntil([&] { return readFile(done) == "synced\n"; })) << readFile(done);
    EXPECT_EQ(tray.command({"exit"}).exitCode, 0);
    EXPECT_TRUE(tray.waitForEnd(pid));
}

// The program started for sync runs as from a shell: the signals the tray
// reads from its event loop are neither blocked nor ignored in it, and asked
// to end (SIGTERM), it ends.
TEST(TrayProgram, TheSyncProgramEndsWhenAskedTo) {
    TrayProgram tray;
    pid_t pid = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.command({"status"}).exitCode == 0; }));
    std::ofstream(tray.settingsFile()) << "[HKLM\\SOFTWARE\\Tessary\\Retail\\Programs\\head-office-sync]\n"
                                       << "\"Command\"=\"/bin/sleep 100\"\n";
    auto started = tray.command({"sync"});
    const std::string said = "已启动同步程序（进程 ";
    ASSERT_EQ(started.out.rfind(said, 0), 0u) << started.out;
    const pid_t sync = std::stoi(started.out.substr(said.size()));
    const int held = static_cast<int>(::syscall(SYS_pidfd_open, sync, 0));
    ASSERT_GE(held, 0);
    EXPECT_EQ(::syscall(SYS_pidfd_send_signal, held, SIGTERM, nullptr, 0), 0);
    EXPECT_TRUE(tray.waitForEnd(sync, std::chrono::seconds(5)));
    ::syscall(SYS_pidfd_send_signal, held, SIGKILL, nullptr, 0);
    ::close(held);
    EXPECT_EQ(tray.command({"exit"}).exitCode, 0);
    EXPECT_TRUE(tray.waitForEnd(pid));
}

// The program speaks the user's language, Chinese unless the settings say
// English: its command words' answers, an unknown word and the usage, a
// command with nobody to take it, a refused one; and a connector that is
// not there is said, once, in the running instance's log.
TEST(TrayProgram, SpeaksTheUsersLanguageAndSaysAMissingConnector) {
    TrayProgram tray;
    struct Said {
        std::vector<std::string> words;
        int exitCode;
        std::string err;
    };
    const auto expectSaid = [&](const std::vector<Said>& table) {
        for (const auto& said : table) {
            SCOPED_TRACE(said.words.empty() ? std::string() : said.words[0]);
            auto answer = tray.command(said.words);
            EXPECT_EQ(answer.exitCode, said.exitCode);
            EXPECT_EQ(answer.err.rfind(said.err, 0), 0u) << answer.err;
        }
    };
    expectSaid({{{"bogus"}, 2, "QelCloudClient: 没有这个命令: bogus\n用法: QelCloudClient [命令]\n"},
                {{"status"}, 1, "QelCloudClient: 没有正在运行的 QelCloudClient，“status”没有交出去"}});
    std::ofstream(tray.settingsFile()) << "[HKCU\\Software\\Tessary\\Retail]\n\"Language\"=\"en\"\n";
    expectSaid({{{"bogus"}, 2, "QelCloudClient: unknown command bogus\nusage: QelCloudClient [COMMAND]\n"},
                {{"status"}, 1, "QelCloudClient: no running instance to hand \"status\" to"}});
    fs::remove(tray.settingsFile());

    fs::remove(tray.connector());
    pid_t pid = tray.start();
    ASSERT_TRUE(tray.waitUntil([&] { return tray.command({"status"}).exitCode == 0; }));
    EXPECT_EQ(tray.command({"move", "1", "x"}).err, "QelCloudClient: X 和 Y 必须是整数\n");
    EXPECT_EQ(tray.command({"move", "1"}).err, "QelCloudClient: 用法: move X Y\n");
    EXPECT_EQ(tray.command({"move", "480", "15"}).out, "鼠标停在关闭按钮上\n");
    // A refusal's cause is the program's words too, not the system's.
    const fs::path nowhere = tray.folder / "no-such-folder" / "w.png";
    const std::string syncKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Programs\\head-office-sync";
    EXPECT_EQ(tray.command({"render", nowhere.string()}).err,
              "QelCloudClient: 图片没有写成：" + nowhere.string() + " 所在的文件夹不存在\n");
    EXPECT_EQ(tray.command({"sync"}).err,
              "QelCloudClient: 同步程序没有启动：没有配置它，请在 " + syncKey + " 下设置 \"Command\"\n");
    std::ofstream(tray.settingsFile()) << "[" << syncKey << "]\n\"Command\"=\"/no/such/program --now\"\n";
    EXPECT_EQ(tray.command({"sync"}).err,
              "QelCloudClient: 同步程序没有启动：配置的程序 /no/such/program 找不到，或者不能运行\n");
    const std::string missing = "连接程序 " + tray.connector().string() + " 不在，或者不能运行：没有启动它";
    ASSERT_TRUE(tray.waitUntil([&] { return count(readFile(tray.logFile()), missing) > 0; }))
        << readFile(tray.logFile());
    // Said once, however many looks find it missing.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(count(readFile(tray.logFile()), missing), 1) << readFile(tray.logFile());
    std::ofstream(tray.settingsFile()) << "[HKCU\\Software\\Tessary\\Retail]\n\"Language\"=\"en\"\n";
    EXPECT_EQ(tray.command({"move", "480", "15"}).out, "hover close\n");
    EXPECT_EQ(tray.command({"render", nowhere.string()}).err,
              "QelCloudClient: the picture was not written: the folder of " + nowhere.string() + " does not exist\n");
    EXPECT_EQ(tray.command({"sync"}).err,
              "QelCloudClient: the sync program was not started: none is configured; set "
              "\"Command\" under " +
                  syncKey + "\n");
    EXPECT_EQ(tray.command({"exit"}).out, "ended\n");
    EXPECT_TRUE(tray.waitForEnd(pid));
}
