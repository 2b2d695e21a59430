#pragma once
// The base-data types the middle tier treats apart, by their type numbers.
#include <cstdint>

namespace QelLSMBaseData {

inline constexpr int32_t kPosTerminals = 47, kShifts = 48, kShopGroups = 623;

}  // namespace QelLSMBaseData
