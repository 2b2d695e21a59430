/*
 * Lets racing processes wait for each other through named pipes in a shared folder, so that they
 * go on at nearly the same moment. The pipes have to be made once, before a racer opens one. Racer
 * 0 collects a byte from each of the others and then answers each on its own pipe; the others
 * write first and then block until their answer comes.
 */
#include "testsupport/RacerMeeting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace testsupport {

namespace {

// Every racer but the first says it came through "arrived"; the first,
// having come itself and heard from all the others, lets each go through
// its own "go-<k>".
std::filesystem::path arrivedPipe(const std::filesystem::path& folder) { return folder / "arrived"; }
std::filesystem::path goPipe(const std::filesystem::path& folder, int racer) {
    return folder / ("go-" + std::to_string(racer));
}

[[noreturn]] void meetingFailed(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

int openPipe(const std::filesystem::path& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) meetingFailed("opening the racers' meeting place " + path.string());
    return fd;
}

void writeByte(int fd) {
    const char byte = 1;
    ssize_t n;
    do n = ::write(fd, &byte, 1);
    while (n < 0 && errno == EINTR);
    if (n != 1) meetingFailed("the racers' meeting");
}

// Counts bytes without telling racers apart, so each racer must write exactly one. A count of 0,
// from a meeting of one racer, returns at once.
void readBytes(int fd, int count) {
    char byte;
    while (count > 0) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) meetingFailed("the racers' meeting");
        --count;
    }
}

}  // namespace

void prepareRacerMeeting(const std::filesystem::path& folder, int racers) {
    // mkfifo fails when the path exists, so a folder serves for one meeting. Three racers need
    // "arrived", "go-1" and "go-2".
    if (::mkfifo(arrivedPipe(folder).c_str(), 0600) != 0) meetingFailed("the racers' meeting place");
    for (int k = 1; k < racers; ++k)
        if (::mkfifo(goPipe(folder, k).c_str(), 0600) != 0) meetingFailed("the racers' meeting place");
}

void meetOtherRacers(const std::filesystem::path& folder, int racer, int racers) {
    if (racer == 0) {
        // Read and write: the pipe never reads as ended between two racers' bytes.
        const int in = openPipe(arrivedPipe(folder), O_RDWR);
        readBytes(in, racers - 1);
        ::close(in);
        for (int k = 1; k < racers; ++k) {
            // This open blocks until the racer has its end open for reading, so the byte is not
            // lost when the pipe is closed right after.
            const int out = openPipe(goPipe(folder, k), O_WRONLY);
            writeByte(out);
            ::close(out);
        }
        return;
    }
    const int out = openPipe(arrivedPipe(folder), O_WRONLY);
    writeByte(out);
    ::close(out);
    const int in = openPipe(goPipe(folder, racer), O_RDONLY);
    readBytes(in, 1);
    ::close(in);
}

}  // namespace testsupport
