#pragma once
#include <cmath>

namespace schema {

// Money in the demo rows carries two places, as the windows enter it.
inline double round2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace schema
