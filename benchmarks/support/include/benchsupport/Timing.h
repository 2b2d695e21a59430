#pragma once
// Clocks of the benchmark programs.
#include <functional>
#include <vector>

namespace benchsupport {

// Wall-clock seconds that `work` takes.
double seconds(const std::function<void()>& work);
// The processor time of this process so far, which other processes on a busy
// machine do not stretch.
double cpuSeconds();
// The middle reading of several (the readings are taken by value).
double median(std::vector<double> readings);

}  // namespace benchsupport
