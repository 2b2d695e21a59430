/*
 * Blocks a caller until a given file has been written and closed, or moved into place. The
 * constructor watches the file's folder through inotify, and wait() reads the queued events until
 * one carries the file's name. Create the object before starting whatever produces the file: an
 * arrival before the watch exists goes unnoticed.
 */
#include "testsupport/FileArrival.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace testsupport {

FileArrival::FileArrival(std::filesystem::path file) : file_(std::move(file)) {
    watch_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch_ < 0) throw std::system_error(errno, std::generic_category(), "watching for " + file_.string());
    if (::inotify_add_watch(watch_, file_.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        // Saved first because close() may change errno; the destructor does not run when a
        // constructor throws.
        const int error = errno;
        ::close(watch_);
        throw std::system_error(error, std::generic_category(), "watching the folder of " + file_.string());
    }
}

FileArrival::~FileArrival() { ::close(watch_); }

bool FileArrival::wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    const std::string name = file_.filename().string();
    while (!arrived_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd events{watch_, POLLIN, 0};
        // Clamped to 0 because a negative timeout would block forever; a spent limit still sees
        // events already queued.
        const int ready = ::poll(&events, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = ::read(watch_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name) arrived_ = true;
            // Records vary in length: len counts the name with its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}

}  // namespace testsupport
