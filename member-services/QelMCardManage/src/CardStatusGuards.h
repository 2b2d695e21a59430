#pragma once
// The card desk's status operations (MCMaintain.UpdateMCInfo "4" by
// Operate): the statuses a card may be in for each, as the shop's write and
// head office's (CardStatusChange) test them. An extension moves the end
// date of a card in any status but makes only a card in "0" or "1" valid
// again.
#include <cstdint>

namespace QelMCardManage {

struct StatusGuard {
    int16_t operate;
    const char* allowed;
    const char* refusal;  // "%s" the card; nullptr: the operation goes on, the status stays
};

inline constexpr StatusGuard kStatusGuards[] = {
    {4, "01", "会员卡 %s 已不在正常或失效状态，不能挂失，请重新查询。"},
    {5, "123", "会员卡 %s 已不在失效、挂失或作废状态，不能恢复，请重新查询。"},
    {6, "0", "会员卡 %s 已不在正常状态，不能作废，请重新查询。"},
    {10, "01", nullptr},
};

// The guard of an operation; nullptr for one without (a password).
inline const StatusGuard* statusGuardOf(int16_t operate) {
    for (const auto& guard : kStatusGuards)
        if (guard.operate == operate) return &guard;
    return nullptr;
}

}  // namespace QelMCardManage
