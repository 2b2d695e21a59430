/*
 * Produces pseudo-random numbers from one seed shared by the whole process, with one mutex held
 * around every use. Each step is a linear congruential rule modulo 2^24, so equal states give
 * equal sequences.
 */
#include "vb/Random.h"

#include <cstring>
#include <mutex>

#include "vb/DateTime.h"

namespace vb {

namespace {

std::mutex mutex;
int32_t seed = 0x50000;

int32_t next(int32_t x) {
    return static_cast<int32_t>((static_cast<int64_t>(x) * 0x43FD43FDLL + 0xC39EC3LL) & 0xFFFFFFLL);
}

// Mixes 32 bits into bits 8..23 of the state, as the runtime's Randomize does.
void mix(int32_t bits) {
    // The caller must hold the mutex.
    int32_t v = ((bits & 0xFFFF) ^ (bits >> 16)) << 8;
    seed = static_cast<int32_t>((static_cast<uint32_t>(seed) & 0xFF0000FFu) | static_cast<uint32_t>(v));
}

}  // namespace

float Rnd() { return Rnd(1.0f); }

float Rnd(float number) {
    std::lock_guard lock(mutex);
    // Zero repeats the last number, a negative argument sets the seed from its own bits before the
    // step, and a positive one just steps.
    if (number != 0.0f) {
        if (number < 0.0f) {
            uint32_t bits;
            std::memcpy(&bits, &number, sizeof bits);
            int64_t v = bits;
            seed = static_cast<int32_t>((v + (v >> 24)) & 0xFFFFFFLL);
        }
        seed = next(seed);
    }
    // The mask drops a top byte left by mix or setRndState, keeping the result below 1.
    return static_cast<float>(seed & 0xFFFFFF) / 16777216.0f;
}

void Randomize() {
    auto t = static_cast<float>(Timer());
    int32_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    std::lock_guard lock(mutex);
    mix(bits);
}

void Randomize(double number) {
    uint64_t all;
    std::memcpy(&all, &number, sizeof all);
    auto high = static_cast<int32_t>(static_cast<uint32_t>(all >> 32));
    std::lock_guard lock(mutex);
    mix(high);
}

uint32_t rndState() {
    std::lock_guard lock(mutex);
    return static_cast<uint32_t>(seed);
}

void setRndState(uint32_t state) {
    std::lock_guard lock(mutex);
    seed = static_cast<int32_t>(state);
}

}  // namespace vb
