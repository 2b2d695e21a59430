#pragma once
// A test account set with the process logged in to it (as user 16394), the
// host's services registered, and helpers to run work in child processes.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ZarFunction/Registration.h"
#include "ado/Connection.h"
#include "host/LoginProperties.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/AccountSetConnection.h"

class LoggedInAccountSet {
public:
    explicit LoggedInAccountSet(std::string_view rows = {}) : set_(rows) {
        static bool registered = [] {
            hostui::registerPlatform();
            ZarFunction::registerClasses();
            return true;
        }();
        (void)registered;
        host::LoginProperties p;
        p.set(host::LoginProperties::ConnectString, set_.connectString());
        p.set(host::LoginProperties::UserID, "16394");
        p.set(host::LoginProperties::UserName, "administrator");
        props_ = p.toString();
        logIn();
    }
    // The login is per process: a child process logs in again.
    void logIn() const { host::ShareProps::setCurrent(host::ShareProps::PropsString, props_); }
    ~LoggedInAccountSet() { host::ShareProps::clearCurrent(); }

    std::shared_ptr<ado::Connection> connection() const { return set_.freshConnection(); }
    testsupport::AccountSetConnection& set() { return set_; }

private:
    testsupport::AccountSetConnection set_;
    std::string props_;
};

// Runs each piece of work in a child process of its own, all at once, and
// answers whether every child ended with 0.
inline bool inChildProcesses(const std::vector<std::function<int()>>& work) {
    std::vector<pid_t> children;
    for (const auto& w : work) {
        pid_t pid = ::fork();
        if (pid == 0) {
            int code = 99;
            try {
                code = w();
            } catch (...) {
                code = 98;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    bool allPassed = true;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!passed) ADD_FAILURE() << "child process ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        allPassed = allPassed && passed;
    }
    return allPassed;
}
