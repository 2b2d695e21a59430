#pragma once
// The base-data types the windows treat apart, by their type numbers.
#include <cstdint>

namespace QelLSBaseData {

inline constexpr int32_t Terminals = 47, Cashiers = 49, FunctionKeys = 620, Salesclerks = 622, ShopGroups = 623;

}  // namespace QelLSBaseData
