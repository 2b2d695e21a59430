#pragma once
// Bytes straight from the system, fetched a block at a time for each thread
// and used once each. A process started by fork fetches its own before it
// takes any: it never takes the bytes its parent has yet to use.
#include <array>
#include <cstddef>

namespace QelMCardManage {

class RandomBytes {
public:
    // `count` unused bytes of this thread's block. Raises error 57 when the
    // system cannot give random bytes (a failure that waiting does not mend).
    static void take(unsigned char* into, size_t count);

private:
    // Fills `into` with bytes the system draws. An interrupted or not yet
    // ready call is asked again; any other failure (no such call, a bad
    // argument) would fail the same way for ever and is raised.
    static void fromSystem(unsigned char* into, size_t count);
    void copy(unsigned char* into, size_t count);

    unsigned forks_ = 0;
    std::array<unsigned char, 1000> bytes_{};
    size_t used_ = 1000;
};

}  // namespace QelMCardManage
