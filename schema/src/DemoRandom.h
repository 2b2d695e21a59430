#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace schema {

// Deterministic random choices of the demo generator (same seed, same shop).
class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : engine_(seed) {}

    // Whole number in [low, high].
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    // True with the given probability (0..1).
    bool chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(engine_) < probability; }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }

    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
    }

private:
    std::mt19937 engine_;
};

}  // namespace schema
