/*
 * Starts Xvfb as a child process and waits until it tells its display number through a pipe. The
 * child's output goes to a temporary log, which is quoted if no number comes and deleted either
 * way. On success DISPLAY is set for the whole process, so shared() must run before anything opens
 * a connection to the server.
 */
#include "realdisplay/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace realdisplay {

namespace {

constexpr int StartSeconds = 60;  // only a fault takes this long: the server answers in a fraction of a second

std::string logOf(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

XServer& XServer::shared() {
    // A static local is constructed once; if the constructor throws, the next call tries again.
    static XServer server;
    return server;
}

XServer::XServer() {
    int ready[2];
    // Close-on-exec keeps the read end out of Xvfb; the child lifts the flag for the write end
    // alone.
    if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the X server");
    char logTemplate[] = "/tmp/retail-xvfb-XXXXXX";
    const int logFd = ::mkstemp(logTemplate);
    if (logFd < 0) throw std::runtime_error("no log file for the X server");
    const std::string log = logTemplate;
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start the X server");
    if (pid_ == 0) {
        // The server goes with the test program, even when that dies.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, and then no signal would ever come.
        if (::getppid() != parent) ::_exit(1);
        ::fcntl(ready[1], F_SETFD, 0);  // the server writes its display number here
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        std::vector<const char*> argv{"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                                      screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
        ::execvp("Xvfb", const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(ready[1]);
    ::close(logFd);
    std::string number;
    for (;;) {
        pollfd p{ready[0], POLLIN, 0};
        // Ends the wait on a timeout or an error. If Xvfb exits early, read() returns 0 instead,
        // because the parent has closed its own write end.
        if (::poll(&p, 1, StartSeconds * 1000) <= 0) break;
        char c;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        ::kill(pid_, SIGTERM);
        const std::string output = logOf(log);
        ::unlink(log.c_str());
        throw std::runtime_error("the X server (Xvfb, installed by tools/setup) did not start: " + output);
    }
    ::unlink(log.c_str());
    // A server that writes "99" and a newline gives ":99".
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
}

}  // namespace realdisplay
