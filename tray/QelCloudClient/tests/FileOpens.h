#pragma once
// Counts the opens of the files in one folder (inotify), so that a test can
// tell how many times a file was read without timing the reads: a wait
// that reads a file again shows as a second open, however fast or slow the
// machine is.
//
//   FileOpens opens(folder);
//   ...
//   EXPECT_EQ(opens.of("environ"), 1);
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace QelCloudClient::tests {

class FileOpens {
public:
    explicit FileOpens(const std::filesystem::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closes too: the kernel merges an event into the one before it when
        // they are the same and unread, so that opens alone of one file in a
        // row would count as one.
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
    }
    ~FileOpens() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // The opens of the file by that name since the count began; -1 when the
    // folder cannot be watched.
    int of(const std::string& name) {
        if (fd_ < 0) return -1;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len && (event->mask & IN_OPEN)) ++opens_[event->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_[name];
    }

private:
    int fd_;
    std::map<std::string, int> opens_;
};

}  // namespace QelCloudClient::tests
