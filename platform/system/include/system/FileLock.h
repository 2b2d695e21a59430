#pragma once
// An exclusive advisory lock on a file (flock), held for the life of the
// object; other processes (and other objects of this one) taking the same
// lock wait until it is released. The lock file is made when it is missing
// and stays.
//
//     {
//         sys::FileLock lock(dataFile.string() + ".lock");
//         ... read, change and rewrite the data file ...
//     }
//
// Error 70 (permission denied) naming the file when it cannot be opened or
// locked.
#include <filesystem>

namespace sys {

class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace sys
