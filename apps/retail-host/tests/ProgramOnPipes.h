#pragma once
// The retail-host program running beside a test, with its standard input and
// output (both streams) on pipes: the test types a line when the program has
// printed what a person would wait for, or signals it while it works.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace hosttest {

class ProgramOnPipes {
public:
    ProgramOnPipes(const std::vector<std::string>& arguments, const std::string& settingsFile) {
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
    ~ProgramOnPipes() {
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
    // Reads what the program prints until `condition` holds (checked at
    // least every 20 ms); false when the program ended first or two minutes
    // went by.
    bool waitUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            if (!readSome(20) && exitedNow()) return false;
        }
        return true;
    }
    void signal(int number) { ::kill(pid_, number); }
    // Ends the input and answers the exit code.
    int finish() {
        ::close(toProgram_);
        toProgram_ = -1;
        while (readSome(30000)) {}
        if (!exited_) ::waitpid(pid_, &status_, 0);
        exited_ = true;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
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

    bool exitedNow() {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    bool exited_ = false;
    std::string output_;
    size_t seen_ = 0;
};

}  // namespace hosttest
