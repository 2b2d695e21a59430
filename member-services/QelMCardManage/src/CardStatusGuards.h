#pragma once
// The card desk's status operations (MCMaintain.UpdateMCInfo "4" by
// Operate): the statuses a card may be in for each, as the shop's write and
// head office's (CardStatusChange) test them. An extension moves the end
// date of a card in any status but makes only a card in "0" or "1" valid
// again. A card disabled in the card list takes none of them.
#include <cstdint>
#include <string>

#include "QelMCardManage/CardStatus.h"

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

// What each operation does to the card, as its refusal on a disabled card
// says it ("不能挂失"); any other change of the card is a 修改.
struct DeskOperation {
    int16_t operate;
    const char* verb;
};
inline constexpr DeskOperation kDeskOperations[] = {
    {4, "挂失"}, {5, "恢复"}, {6, "作废"}, {10, "延期"}, {11, "修改密码"},
};

// The refusal of any operation on a card disabled in the card list, which
// no desk operation changes: "%s" the card.
inline std::string disabledCardRefusal(int16_t operate) {
    const char* verb = "修改";
    for (const auto& operation : kDeskOperations)
        if (operation.operate == operate) verb = operation.verb;
    return std::string("会员卡 %s ") + kCardDisabled.why + "，不能" + verb + "，请重新查询。";
}

}  // namespace QelMCardManage
