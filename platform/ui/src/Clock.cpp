/*
 * Supplies the time from two clocks: one starts at a fixed date and moves when advance is called,
 * the other reads local system time and sleeps in advance.
 */
#include "ui/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "automation/Convert.h"

namespace ui {

ManualClock::ManualClock() : now_(automation::makeDate(2024, 1, 1, 9, 0, 0)) {}

void ManualClock::advance(double ms) { now_.serial += ms / MillisecondsPerDay; }

automation::Date SystemClock::now() const {
    using namespace std::chrono;
    auto t = system_clock::now();
    std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    // Taken from the same t as secs, so the fraction belongs to that second: 250 ms gives tm_sec +
    // 0.25.
    double ms = static_cast<double>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    return automation::makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec + ms / 1000.0);
}

void SystemClock::advance(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(ms * 1000)));
}

}  // namespace ui
