/*
 * Picks a folder for the user's runtime files and takes a non-blocking exclusive flock on a file
 * in it. The constructor settles the state once: Owned keeps the descriptor open, and with it the
 * lock, while the other outcomes close it at once. Releasing does not change the reported state.
 */
#include "SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace QelCloudClient {

namespace fs = std::filesystem;

namespace {

// A folder of the user's own that nobody else can enter or replace.
bool isPrivateFolder(const fs::path& folder) {
    // lstat looks at the entry itself, so a symbolic link fails the folder test; the mask 077
    // refuses group or other permissions.
    struct stat info;
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

}  // namespace

std::optional<fs::path> SingleInstanceLock::runtimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') return fs::path(runtime);
    fs::path folder = fs::temp_directory_path() / ("qelcloudclient-" + std::to_string(::getuid()));
    // An existing entry is accepted here because an earlier run may have made it; the check below
    // decides whether it is used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!isPrivateFolder(folder)) return std::nullopt;
    return folder;
}

fs::path SingleInstanceLock::socketPath(const fs::path& folder) { return folder / (std::string(Name) + ".socket"); }

fs::path SingleInstanceLock::startedRecordPath(const fs::path& folder) {
    return folder / (std::string(Name) + ".started");
}

SingleInstanceLock::SingleInstanceLock(const std::optional<fs::path>& folder) {
    if (!folder) return;
    fd_ = ::open((*folder / Name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Owned;
        return;
    }
    // errno is read before release(), whose close() could overwrite it.
    state_ = errno == EWOULDBLOCK ? State::HeldByOther : State::Unavailable;
    release();
}

SingleInstanceLock::~SingleInstanceLock() { release(); }

void SingleInstanceLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace QelCloudClient
