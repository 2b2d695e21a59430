// A whole session at the terminal as a person has it (standard input not a
// terminal): log in, open the item form, meet a message box and leave it
// with q, type Chinese into a grid cell, save while another user holds the
// database, retry once it is free, quit.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

extern char** environ;

namespace {

// The program with its standard input and output on pipes: the test types
// a line when the program has printed what a person would wait for.
class Session {
public:
    Session(const std::vector<std::string>& arguments, const std::string& settingsFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> env{"RETAIL_SETTINGS_FILE=" + settingsFile};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("RETAIL_SETTINGS_FILE=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp, argv{const_cast<char*>(RETAIL_HOST_PROGRAM)};
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = arguments;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, RETAIL_HOST_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toProgram_ = in[1];
        fromProgram_ = out[0];
    }
    ~Session() {
        if (toProgram_ >= 0) ::close(toProgram_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(fromProgram_);
    }

    void type(const std::string& line) {
        std::string text = line + "\n";
        ASSERT_EQ(::write(toProgram_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // True when the program printed `text` (after what was awaited before) within the time.
    bool waitFor(const std::string& text, int seconds = 30) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            size_t at = output_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
        }
    }
    // Ends the input and answers the exit code.
    int finish() {
        ::close(toProgram_);
        toProgram_ = -1;
        while (readSome(30000)) {}
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

private:
    // False at the end of the output or when nothing came in time.
    bool readSome(int milliseconds) {
        pollfd p{fromProgram_, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::read(fromProgram_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    bool exited_ = false;
    std::string output_;
    size_t seen_ = 0;
};

class TerminalSession : public hosttest::HostProgramTest {
protected:
    TerminalSession() : HostProgramTest("retail-host-session") {}
};

TEST_F(TerminalSession, LoginFormBoxChineseLockedSaveRetriedAndQuit) {
    writeDemoSettings();
    copyDemoShop();
    std::ofstream(settingsFile(), std::ios::app) << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"LockWaitSeconds\"=1\n";
    Session s({"--shop", shop.string()}, settingsFile().string());
    s.type("demo");
    s.type("Pa55-w0rd!");
    ASSERT_TRUE(s.waitFor("欢迎，demo")) << s.output();
    s.type("i 02.00007");
    ASSERT_TRUE(s.waitFor("frmItem")) << s.output();
    // A message box, left with q.
    s.type("cell Spread 3 1");
    s.type("click cmdDelete");
    ASSERT_TRUE(s.waitFor("单位已使用，不能删除！")) << s.output();
    s.type("q");
    // Chinese typed into a grid cell, in a new row of the second unit.
    s.type("edit Spread 1 2 1");
    s.type("cell Spread 3 2");
    s.type("type 中文条码");
    s.type("key {ENTER}");
    ASSERT_TRUE(s.waitFor("中文条码")) << s.output();
    {
        // Another user holds the database while the clerk saves.
        sqldb::Database other((shop / "data" / "retail.db").string());
        other.exec("BEGIN IMMEDIATE");
        s.type("click cmdOK");
        ASSERT_TRUE(s.waitFor("数据库正被其他用户使用")) << s.output();
        other.exec("ROLLBACK");
    }
    s.type("q");  // the box; the form comes back with the rows
    ASSERT_TRUE(s.waitFor("中文条码")) << s.output();
    s.type("click cmdOK");
    ASSERT_TRUE(s.waitFor("已保存物料 02.00007")) << s.output();
    s.type("q");
    EXPECT_EQ(s.finish(), 0) << s.output();

    for (const char* scriptWording : {"!!", "script", "unexpected", "Internal error", "expect"})
        EXPECT_EQ(s.output().find(scriptWording), std::string::npos) << scriptWording << "\n" << s.output();
    sqldb::Database db((shop / "data" / "retail.db").string());
    const auto r = db.query(
        "select count(*) from t_ItemPrice p join t_ICItem i on i.FItemID = p.FItemID "
        "where i.FNumber = '02.00007' and p.FBarCode = '中文条码'");
    EXPECT_EQ(r.at(0, 0).toInteger(), 1) << s.output();
}

}  // namespace
