#pragma once
// The retail base-data types that the middle tier and the windows treat
// apart, by their type numbers (BaseDataMaintain.h lists every type).
//
//   if (baseNumber == QelLSMBaseData::kShopGroups) ...
#include <cstdint>

namespace QelLSMBaseData {

inline constexpr int32_t kPosTerminals = 47, kShifts = 48, kCashiers = 49, kFunctionKeys = 620, kSalesclerks = 622,
                         kShopGroups = 623;

}  // namespace QelLSMBaseData
