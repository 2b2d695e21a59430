#pragma once
// An exclusive advisory lock on a file (flock), held for the life of the
// object; other processes taking the same lock wait.
#include <filesystem>

namespace sys::detail {

class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace sys::detail
