#include "RandomBytes.h"

#include <pthread.h>
#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "automation/Error.h"

namespace QelMCardManage {

namespace {

// Forks of this process seen by its child: a child's first bytes are
// fetched afresh (asking the process id at every identifier would cost a
// system call, the one the block saves).
std::atomic<unsigned> randomBytesForks{0};
void countRandomBytesFork() { randomBytesForks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

void RandomBytes::fromSystem(unsigned char* into, size_t count) {
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::getrandom(into + got, count - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        const int failure = n < 0 ? errno : EIO;
        if (failure == EINTR || failure == EAGAIN) continue;
        automation::raise(automation::err::DeviceIOError, "QelMCardManage.OperationId",
                          std::string("getrandom: ") + std::strerror(failure));
    }
}

void RandomBytes::take(unsigned char* into, size_t count) {
    static const bool forksCounted = ::pthread_atfork(nullptr, nullptr, countRandomBytesFork) == 0;
    if (!forksCounted) {
        fromSystem(into, count);
        return;
    }
    thread_local RandomBytes block;
    block.copy(into, count);
}

void RandomBytes::copy(unsigned char* into, size_t count) {
    const unsigned forks = randomBytesForks.load(std::memory_order_relaxed);
    if (forks_ != forks) {
        forks_ = forks;
        used_ = bytes_.size();
    }
    if (bytes_.size() - used_ < count) {
        fromSystem(bytes_.data(), bytes_.size());
        used_ = 0;
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(used_), count, into);
    used_ += count;
}

}  // namespace QelMCardManage
