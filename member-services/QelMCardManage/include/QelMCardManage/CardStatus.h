#pragma once
// Names of the member-card status codes (the system's module modPrvFunction).
#include <cstdint>
#include <string>

namespace QelMCardManage {

// 0 "正常", 1 "失效", 2 "挂失", 3 "作废", 9 "未使用"; any other code "".
std::string GetCardStatusName(int32_t status);

}  // namespace QelMCardManage
