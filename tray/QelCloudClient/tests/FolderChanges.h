#pragma once
// Tells a waiting test that a file in one of the watched folders was made,
// written, moved in or removed (inotify): the changes arriving after it was
// made are kept until a wait takes them, so none is missed between a look
// and the next wait. Files by the names it is told to overlook (a test's
// own output files) wake nobody.
//
//   FolderChanges changes({folder, folder / "run"}, {"out", "err"});
//   while (!condition()) changes.wait(std::chrono::milliseconds(50));
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace QelCloudClient::tests {

class FolderChanges {
public:
    FolderChanges(std::initializer_list<std::filesystem::path> folders, std::vector<std::string> overlooked)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), overlooked_(std::move(overlooked)) {
        for (const auto& folder : folders)
            if (fd_ >= 0)
                ::inotify_add_watch(fd_, folder.c_str(),
                                    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_ATTRIB);
    }
    ~FolderChanges() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Returns at the first change not overlooked (or one kept since the
    // last wait), or once the time is over.
    void wait(std::chrono::milliseconds longest) {
        if (fd_ < 0) return std::this_thread::sleep_for(longest);
        const auto until = std::chrono::steady_clock::now() + longest;
        while (!noticedAny()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) return;
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left)) < 0 && errno != EINTR) return;
        }
    }

private:
    // Takes every change kept; true when one of them is not overlooked.
    bool noticedAny() {
        bool any = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len ? event->name : "";
                if (std::find(overlooked_.begin(), overlooked_.end(), name) == overlooked_.end()) any = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return any;
    }

    int fd_;
    std::vector<std::string> overlooked_;
};

}  // namespace QelCloudClient::tests
