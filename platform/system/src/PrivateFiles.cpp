#include "system/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace sys {

namespace {

// A refused open said by what stands in the file's place: the system
// refuses a link or another user's file in a shared folder (sticky, open to
// all) as a missing right (EACCES), which it is not. -1, errno set: the
// open's own cause where nothing stands there (a folder the user may not
// write), never the look's.
int refusedOpen(const std::filesystem::path& file) {
    const int error = errno;
    struct stat st {};
    const bool standing = (error == EACCES || error == EPERM) && ::lstat(file.c_str(), &st) == 0;
    errno = error;
    if (standing) {
        if (S_ISLNK(st.st_mode)) errno = ELOOP;
        else if (st.st_uid != ::geteuid()) errno = EPERM;
    }
    return -1;
}

// Opens (making it when missing) a plain file of this user's for writing,
// never through a link, and gives it mode 0600; -1 with errno set otherwise.
int openOwnFile(const std::filesystem::path& file, int flags) {
    // The mode given to open() is cut by the umask, and an existing file
    // keeps its own: the mode is set on the open file as well.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd < 0) return refusedOpen(file);
    struct stat st {};
    int failure = 0;
    if (::fstat(fd, &st) != 0) failure = errno;
    // Another user's file, or a device or a pipe someone put in its place.
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) failure = EPERM;
    else if (::fchmod(fd, 0600) != 0) failure = errno;
    if (failure == 0) return fd;
    ::close(fd);
    errno = failure;
    return -1;
}

[[noreturn]] void failed(const std::filesystem::path& file, int error) {
    throw std::filesystem::filesystem_error("cannot write", file, std::error_code(error, std::generic_category()));
}

std::atomic<unsigned> temporaries{0};

}  // namespace

int openPrivateDescriptor(const std::filesystem::path& file, int flags) { return openOwnFile(file, flags); }

int openOwnFileToRead(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return refusedOpen(file);
    struct stat st {};
    int failure = 0;
    if (::fstat(fd, &st) != 0) failure = errno;
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) failure = EPERM;
    if (failure == 0) return fd;
    ::close(fd);
    errno = failure;
    return -1;
}

bool makePrivateFile(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
    const int fd = openOwnFile(file, 0);
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    ::close(fd);
    return true;
}

std::ofstream openPrivateFile(const std::filesystem::path& file, std::ios::openmode mode) {
    const int fd = openOwnFile(file, 0);
    if (fd < 0) {
        const int error = errno;
        std::ofstream failed;
        failed.setstate(std::ios::failbit);
        errno = error;
        return failed;
    }
    // The stream opens the file just checked, through its descriptor, not
    // its name again (which another could have turned into a link meanwhile).
    std::ofstream out("/proc/self/fd/" + std::to_string(fd), mode | std::ios::out);
    ::close(fd);
    return out;
}

namespace {

// The name of a temporary file beside `file`: hidden, one no other writer
// takes, and short enough for the file system with room for a writer's own
// ending (".raw") even when the file's own name is as long as names may be.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    constexpr size_t kLongestName = 255 - 8;
    const std::string ending = ".part-" + std::to_string(::getpid()) + "-" + std::to_string(temporaries.fetch_add(1));
    std::string name = file.filename().string();
    const size_t room = kLongestName - 1 - ending.size();
    if (name.size() > room) {
        // Cut before a character, not inside one (UTF-8's continuing bytes are 10xxxxxx).
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return file.parent_path() / ("." + name + ending);
}

}  // namespace

void replaceFileBy(const std::filesystem::path& file,
                   const std::function<void(const std::filesystem::path& temporary)>& write) {
    // Hidden beside the target, with a name no other writer takes.
    const std::filesystem::path temporary = temporaryBeside(file);
    const int made = openOwnFile(temporary, O_EXCL);
    if (made < 0) failed(file, errno);
    ::close(made);
    int error = 0;
    try {
        write(temporary);
        // On the disk before it takes the target's place.
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) error = errno;
        if (fd >= 0) ::close(fd);
        // rename() replaces a link at the target, never what it points to.
        if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        failed(file, error);
    }
}

void replaceFileWith(const std::filesystem::path& file, std::string_view bytes) {
    replaceFileBy(file, [&](const std::filesystem::path& temporary) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) failed(file, errno);
        size_t done = 0;
        int error = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<size_t>(n);
        }
        // A full disk may show only here.
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) failed(file, error);
    });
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
