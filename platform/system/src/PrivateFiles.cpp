#include "system/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace sys {

bool makePrivateFile(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
    // The mode given to open() is cut by the umask, and an existing file
    // keeps its own: the mode is set on the open file as well.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    const bool made = ::fchmod(fd, 0600) == 0;
    if (!made) error.assign(errno, std::generic_category());
    ::close(fd);
    if (!made) errno = error.value();
    return made;
}

std::ofstream openPrivateFile(const std::filesystem::path& file, std::ios::openmode mode) {
    std::error_code error;
    if (!makePrivateFile(file, error)) {
        std::ofstream failed;
        failed.setstate(std::ios::failbit);
        errno = error.value();
        return failed;
    }
    return std::ofstream(file, mode | std::ios::out);
}

bool makePrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0) return true;
    if (!makePrivateFolders(folder.parent_path(), error)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno == EEXIST) return true;  // made meanwhile by another: not ours to change
        error.assign(errno, std::generic_category());
        return false;
    }
    // What the umask took away from a folder made here.
    if (::chmod(folder.c_str(), 0700) != 0) error.assign(errno, std::generic_category());
    return !error;
}

std::optional<std::filesystem::path> privateRuntimeFolder() {
    namespace fs = std::filesystem;
    fs::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        folder = fs::path(runtime) / "retail-member";
    else folder = fs::temp_directory_path() / ("retail-member-" + std::to_string(::getuid()));
    std::error_code error;
    if (!makePrivateFolders(folder, error)) return std::nullopt;
    // lstat: a link put there by someone else is not the folder.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

}  // namespace sys
