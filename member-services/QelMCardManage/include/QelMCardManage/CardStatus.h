#pragma once
// Names of the member-card status codes (the system's module modPrvFunction).
#include <cstdint>
#include <string>

namespace QelMCardManage {

// 0 "正常", 1 "失效", 2 "挂失", 3 "作废", 9 "未使用"; any other code "".
std::string GetCardStatusName(int32_t status);

// The condition on T_Pos_VipRecord's FCardStatus of a card out of use, that
// takes no money or points: 失效, 挂失, 作废 or 黑名单. An unissued card (9)
// is not among them: a branch's copy may not have followed its issue yet.
std::string sqlCardOutOfUse();

}  // namespace QelMCardManage
