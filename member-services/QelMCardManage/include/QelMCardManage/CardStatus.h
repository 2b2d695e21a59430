#pragma once
// Names of the member-card status codes (the system's module modPrvFunction).
#include <cstdint>
#include <string>

namespace QelMCardManage {

// 0 "正常", 1 "失效", 2 "挂失", 3 "作废", 9 "未使用"; any other code "".
std::string GetCardStatusName(int32_t status);

// What takes a card out of use, so that it takes no money, points or change
// of status: its status (失效, 挂失, 作废 or 黑名单) and its being disabled
// in the card list (FDeleted). Each way is a condition on its row of
// T_Pos_VipRecord and the words that tell a clerk why. An unissued card (9)
// is not among them: a branch's copy may not have followed its issue yet.
struct CardOutOfUse {
    const char* condition;
    const char* why;
};
inline constexpr CardOutOfUse kCardStatusOutOfUse{"FCardStatus in ('1','2','3','4')", "已不在正常使用状态"};
inline constexpr CardOutOfUse kCardDisabled{"isnull(FDeleted,0)<>0", "已被禁用"};
inline constexpr CardOutOfUse kCardOutOfUse[] = {kCardStatusOutOfUse, kCardDisabled};

// The condition on a row of T_Pos_VipRecord of a card out of use, every way
// of kCardOutOfUse at once.
std::string sqlCardOutOfUse();

// The condition an UPDATE of a card's row carries so that it changes the row
// only while the card is in use (every way of kCardOutOfUse; a status or flag
// left NULL counts as in use), as the row stands when the update takes it: on
// a server, after a writer that held the row has ended. The batch's earlier
// reads may predate that writer; what the update decides on cannot. Follow
// the update with sqlCardInUseStops inside "if @@rowcount ..." to tell why it
// changed nothing.
std::string sqlCardInUse();

// A statement that takes the card's row (an SQL expression giving its number)
// for the writing transaction and changes nothing: on a server a writer that
// holds the row ends first, whatever the transaction reads of the row after it
// is what that writer left, and nobody changes the row until the transaction
// ends. A write that reads a card to decide on it runs it first.
std::string sqlTakeCardRow(const std::string& card);

// The statements that end a batch (raiserror, return: nothing of it stays)
// where the card `card` (an SQL expression giving its number) is out of use,
// each way with its own words: `refusal` is the message, "{}" where the
// words stand and "%s" where `argument` (an SQL expression) goes.
std::string sqlCardInUseStops(const std::string& card, const std::string& refusal, const std::string& argument);
// The same for the one way `way` alone: a change that only that way stops.
std::string sqlCardStops(const CardOutOfUse& way, const std::string& card, const std::string& refusal,
                         const std::string& argument);

// The same check where the card's row is read anyway: sqlCardOutOfUseWay is
// an expression on the row giving which way of kCardOutOfUse (1, 2...) takes
// the card out of use, 0 where none does; read into `variable`,
// sqlCardOutOfUseWayStops ends the batch as sqlCardInUseStops does.
std::string sqlCardOutOfUseWay();
std::string sqlCardOutOfUseWayStops(const std::string& variable, const std::string& refusal,
                                    const std::string& argument);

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
