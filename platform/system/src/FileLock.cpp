/*
 * Takes an exclusive flock in the constructor, making the file when it is missing, and gives it up
 * in the destructor. With Wait::No, a lock held elsewhere is no error: the constructor returns
 * without setting held_.
 */
#include "system/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "automation/Error.h"

namespace sys {

FileLock::FileLock(const std::filesystem::path& lockFile, Wait wait) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        automation::raise(automation::err::PermissionDenied, "FileLock",
                          "Cannot open " + lockFile.string() + ": " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0)) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK && wait == Wait::No) return;
        // Saved before close(), which may change errno; the destructor does not run when a
        // constructor throws.
        int e = errno;
        ::close(fd_);
        automation::raise(automation::err::PermissionDenied, "FileLock",
                          "Cannot lock " + lockFile.string() + ": " + std::strerror(e));
    }
    held_ = true;
}

FileLock::~FileLock() {
    if (held_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace sys
