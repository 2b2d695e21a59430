#pragma once
// An exclusive advisory lock on a file (flock), held for the life of the
// object; other processes (and other objects of this one) taking the same
// lock wait until it is released. The lock file is made when it is missing
// and stays; one that is a symbolic link is refused (a link put in a shared
// folder must not make this process create or lock a file elsewhere).
//
//     {
//         sys::FileLock lock(dataFile.string() + ".lock");
//         ... read, change and rewrite the data file ...
//     }
//
// Error 70 (permission denied) naming the file when it cannot be opened or
// locked. With Wait::No the lock is taken only when nobody holds it: held()
// tells whether it was.
#include <filesystem>

namespace sys {

class FileLock {
public:
    enum class Wait { Yes, No };
    explicit FileLock(const std::filesystem::path& lockFile, Wait wait = Wait::Yes);
    ~FileLock();
    bool held() const { return held_; }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace sys
