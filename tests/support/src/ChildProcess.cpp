/*
 * Runs a part of a test in a forked child, which sends its text back through a pipe, and narrows
 * what the calling process may do: how large its files may grow and whether it may pass over file
 * rights. Called inside the part, the two limits end with the child and leave the test program as
 * it was.
 */
#include "testsupport/ChildProcess.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace {

void writeAll(int fd, const std::string& text) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string inChildProcess(const std::function<std::string()>& part) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::close(ends[0]);
        std::string told;
        // Whatever ends the part (a stop of a script too) ends the child here.
        try {
            told = part();
        } catch (const std::exception& e) {
            told = std::string("failed: ") + e.what();
        } catch (...) {
            told = "failed";
        }
        // The child leaves by _exit, so the exit handlers and static destructors it inherited do
        // not run a second time.
        writeAll(ends[1], told);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string told;
    char buffer[4096];
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // its write and never exit.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return told;
}

void limitFileSize(std::uintmax_t bytes) {
    // By default this signal kills the process; ignored, a write past the limit fails with EFBIG
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::system_error(errno, std::generic_category(), "setrlimit");
}

void keepToFileRights() {
    // The administrator's two capabilities that pass over a file's rights,
    // taken out of what this process may use now.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) throw std::system_error(errno, std::generic_category(), "capget");
    // Both capabilities have numbers below 32, so their bits are in the first of the two words.
    // The permitted set is left alone.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (::syscall(SYS_capset, &header, data) != 0) throw std::system_error(errno, std::generic_category(), "capset");
}

}  // namespace testsupport
