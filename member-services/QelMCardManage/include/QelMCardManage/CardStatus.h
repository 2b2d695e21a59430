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

// What head office runs first for a top-up or an award a branch kept while
// head office was away: the card in `variable` (a varchar variable of the
// batch, holding the card number) becomes the card that replaced it where it
// was changed for a new card meanwhile (voided by the change, whose journal
// rows name both cards), however many times. Declares variables of its own
// named after `variable`.
std::string sqlFollowChangedCard(const std::string& variable);

// What head office runs last for the same change: where the card in
// `variable` is out of use, the change stays on it as the branch made it,
// and a row of T_Pos_OutOfUseLanding names it (operation, card, status, the
// amount or the points, when and at which branch), so that a clerk is told.
// Each argument is an SQL expression; one of `amount` and `points` is
// "null" (a top-up names an amount, an award points).
std::string sqlRecordOutOfUseLanding(const std::string& variable, const std::string& operation,
                                     const std::string& amount, const std::string& points, const std::string& when,
                                     const std::string& branchNumber);

}  // namespace QelMCardManage
