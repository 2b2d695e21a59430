/*
 * Times work on a steady clock, reads process time and picks medians.
 */
#include "benchsupport/Timing.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace benchsupport {

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double median(std::vector<double> readings) {
    if (readings.empty()) return 0;
    std::sort(readings.begin(), readings.end());
    // An even count gives the upper of the two middle readings: 1, 2, 3, 4 gives 3.
    return readings[readings.size() / 2];
}

}  // namespace benchsupport
