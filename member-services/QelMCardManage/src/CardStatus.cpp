#include "QelMCardManage/CardStatus.h"

#include "QelMCardManage/SqlText.h"

namespace QelMCardManage {

std::string GetCardStatusName(int32_t status) {
    switch (status) {
        case 0: return "正常";
        case 1: return "失效";
        case 2: return "挂失";
        case 3: return "作废";
        case 9: return "未使用";
        default: return {};
    }
}

std::string sqlCardOutOfUse() {
    std::string condition;
    for (const auto& way : kCardOutOfUse) condition += (condition.empty() ? "(" : " or ") + std::string(way.condition);
    return condition + ")";
}

namespace {

// Ends the batch with the refusal in the words of `way` where `condition` holds.
std::string cardOutOfUseStop(const CardOutOfUse& way, const std::string& condition, const std::string& refusal,
                             const std::string& argument) {
    std::string message = refusal;
    if (const size_t at = message.find("{}"); at != std::string::npos) message.replace(at, 2, way.why);
    return "if " + condition + " begin raiserror(" + SqlString(message) + ", 16, 1, " + argument + ") return end\r\n";
}

}  // namespace

std::string sqlCardStops(const CardOutOfUse& way, const std::string& card, const std::string& refusal,
                         const std::string& argument) {
    return cardOutOfUseStop(
        way, "exists(select 1 from T_Pos_VipRecord where FCardId=" + card + " and " + way.condition + ")", refusal,
        argument);
}

std::string sqlCardInUse() { return "case when " + sqlCardOutOfUse() + " then 1 else 0 end = 0"; }

std::string sqlTakeCardRow(const std::string& card) {
    return "update T_Pos_VipRecord set FCardStatus=FCardStatus where FCardId=" + card + "\r\n";
}

std::string sqlCardInUseStops(const std::string& card, const std::string& refusal, const std::string& argument) {
    std::string stops;
    for (const auto& way : kCardOutOfUse) stops += sqlCardStops(way, card, refusal, argument);
    return stops;
}

std::string sqlCardOutOfUseWay() {
    std::string way = "case";
    int number = 0;
    for (const auto& each : kCardOutOfUse)
        way += " when " + std::string(each.condition) + " then " + std::to_string(++number);
    return way + " else 0 end";
}

std::string sqlCardOutOfUseWayStops(const std::string& variable, const std::string& refusal,
                                    const std::string& argument) {
    std::string stops;
    int number = 0;
    for (const auto& way : kCardOutOfUse)
        stops += cardOutOfUseStop(way, variable + " = " + std::to_string(++number), refusal, argument);
    return stops;
}

std::string sqlFollowChangedCard(const std::string& variable) {
    const std::string next = variable + "Next", hops = variable + "Hops";
    // A change of card voids the old card and journals the move on both
    // under one operation: "换卡减值" on the old card, "换卡加值" on the new.
    // The number of hops is bounded: journals that named cards in a circle
    // would otherwise never let the batch end.
    return "declare " + next + " varchar(20), " + hops + " int\r\n" + "set " + hops + " = 0\r\n" + "while " + hops +
           " < 20 and exists(select 1 from T_Pos_VipRecord where FCardId=" + variable +
           " and FCardStatus='3')\r\n"
           "begin\r\n"
           " set " +
           next + " = null\r\n" + " select " + next +
           " = k.FCardId from T_Pos_AddMoneyList j, T_Pos_AddMoneyList k where j.FCardId=" + variable +
           " and j.other1='换卡减值' and j.FOperationID is not null and k.FOperationID=j.FOperationID and "
           "k.other1='换卡加值' and k.FCardId<>j.FCardId\r\n" +
           " if " + next + " is null set " + hops + " = 20 else begin set " + variable + " = " + next + " set " + hops +
           " = " + hops + " + 1 end\r\n" + "end\r\n";
}

std::string sqlRecordOutOfUseLanding(const std::string& variable, const std::string& operation,
                                     const std::string& amount, const std::string& points, const std::string& when,
                                     const std::string& branchNumber) {
    // Two rows of one save on the same card add up on one line. A card out
    // of use by its status holds it there; a disabled one holds it as any
    // card does, spendable again as it is restored in the card list.
    const std::string same = "FOperationID=" + operation + " and FCardId=" + variable;
    const bool money = amount != "null";
    // The other column is left out: a bare Null is text to a server.
    const std::string column = money ? "FAmount" : "FPoints", figure = money ? amount : points;
    return "update T_Pos_OutOfUseLanding set " + column + "=" + column + "+" + figure + " where " + same + "\r\n" +
           "insert into T_Pos_OutOfUseLanding (FOperationID, FCardId, FCardStatus, " + column +
           ", FOperDate, FBranchNo, FLandDate) select " + operation + ", FCardId, FCardStatus, " + figure + ", " +
           when + ", " + branchNumber + ", getdate() from T_Pos_VipRecord where FCardId=" + variable + " and " +
           kCardStatusOutOfUse.condition + " and " + operation +
           " is not null and not exists(select 1 from T_Pos_OutOfUseLanding where " + same + ")\r\n";
}

}  // namespace QelMCardManage
