#pragma once
// The retail-host program running beside a test, with its standard input and
// output (both streams) on pipes: the test types a line when the program has
// printed what a person would wait for, or signals it while it works.
//
// The program has a time limit of its own (a minute from its start unless
// told otherwise): every wait ends by then at the latest, and a program
// still running at the limit (stuck, or working on past a stop) is killed and
// fails the test with what it printed, instead of holding the test until
// CTest's own limit.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace hosttest {

class ProgramOnPipes {
public:
    // `runUnder`: a command the program is run under ({"setpriv", ...} to run it as another user).
    ProgramOnPipes(const std::vector<std::string>& arguments, const std::string& settingsFile,
                   std::chrono::seconds limit = std::chrono::minutes(1), const std::vector<std::string>& runUnder = {})
        : limit_(limit), deadline_(std::chrono::steady_clock::now() + limit) {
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
        std::vector<char*> envp, argv;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = runUnder;
        args.emplace_back(RETAIL_HOST_PROGRAM);
        args.insert(args.end(), arguments.begin(), arguments.end());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        ended_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        ::close(in[0]);
        ::close(out[1]);
        toProgram_ = in[1];
        fromProgram_ = out[0];
    }
    ~ProgramOnPipes() {
        if (toProgram_ >= 0) ::close(toProgram_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(fromProgram_);
        if (ended_ >= 0) ::close(ended_);
    }

    void type(const std::string& line) {
        std::string text = line + "\n";
        ASSERT_EQ(::write(toProgram_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // True when the program printed `text` (after what was awaited before)
    // within the time and its limit.
    bool waitFor(const std::string& text, int seconds = 30) {
        auto until = std::min(deadline_, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
        for (;;) {
            size_t at = output_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            if (expired()) return false;
            if (!readSome(millisecondsUntil(until))) {
                expired();
                return false;
            }
        }
    }
    // Reads what the program prints until `condition` holds (checked at
    // least every 20 ms); false when the program ended first or its limit
    // came.
    bool waitUntil(const std::function<bool()>& condition) {
        while (!condition()) {
            if (expired()) return false;
            if (!readSome(std::min(20, millisecondsUntil(deadline_))) && exitedNow()) return false;
        }
        return true;
    }
    void signal(int number) { ::kill(pid_, number); }
    // The program's soft limit of that name as /proc shows it ("Max core file size": "0").
    std::string softLimit(const std::string& name) const {
        std::ifstream limits("/proc/" + std::to_string(pid_) + "/limits");
        for (std::string line; std::getline(limits, line);)
            if (line.rfind(name, 0) == 0) {
                std::istringstream values(line.substr(name.size()));
                std::string soft;
                values >> soft;
                return soft;
            }
        return {};
    }
    // Ends the input and answers the exit code: -1 when the program was
    // killed, by a signal or at its limit.
    int finish() {
        if (toProgram_ >= 0) ::close(toProgram_);
        toProgram_ = -1;
        while (readSome(millisecondsUntil(deadline_)) && !expired()) {}
        if (!exited_) {
            pollfd ended{ended_, POLLIN, 0};
            if (ended_ >= 0 && ::poll(&ended, 1, millisecondsUntil(deadline_)) == 0) expired();
            if (!exited_) ::waitpid(pid_, &status_, 0);
        }
        exited_ = true;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    const std::string& output() const { return output_; }

private:
    static int millisecondsUntil(std::chrono::steady_clock::time_point until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    // True once the program's limit has come: a program still running then
    // is killed, and fails the test with what it printed.
    bool expired() {
        if (std::chrono::steady_clock::now() < deadline_) return false;
        if (!exited_ && !exitedNow()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            exited_ = true;
            ADD_FAILURE() << "retail-host ran past its limit of " << limit_.count()
                          << " s and was killed; it printed:\n"
                          << output_;
        }
        return true;
    }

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

    bool exitedNow() {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }

    std::chrono::seconds limit_;
    std::chrono::steady_clock::time_point deadline_;
    pid_t pid_ = -1;
    int ended_ = -1;  // readable once the program ended
    int status_ = 0;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    bool exited_ = false;
    std::string output_;
    size_t seen_ = 0;
};

}  // namespace hosttest
