#include "ChangeOfCardBatch.h"

#include <array>

#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/SqlText.h"
#include "lumo/Dictionary.h"
#include "vb/Constants.h"

namespace QelMCardManage {

namespace {

enum class Kind { Text, Number, Date };

struct MemberColumn {
    const char* name;
    Kind kind;
};

// The member's data that a new card takes over, in statement order. The
// face number (FCardFlowno) is not the member's but the card's: the new card
// keeps the one printed on it, so that it is found by it and the old one is not
// found twice.
constexpr std::array<MemberColumn, 35> kMemberColumns = {{
    {"FCardidSource", Kind::Text},
    {"FVipName", Kind::Text},
    {"FVipSex", Kind::Text},
    {"FVipAdd", Kind::Text},
    {"FVipZip", Kind::Text},
    {"FVipTel", Kind::Text},
    {"FVipEmail", Kind::Text},
    {"FVipTax", Kind::Number},
    {"forderid", Kind::Number},
    {"FOperDate", Kind::Date},
    {"FUseNum", Kind::Number},
    {"birthday", Kind::Date},
    {"FBthFlag", Kind::Text},
    {"FConsumAmt", Kind::Number},
    {"FConsumCount", Kind::Number},
    {"FConsumVipAmt", Kind::Number},
    {"FConsumVipCount", Kind::Number},
    {"FVipSavAmt", Kind::Number},
    {"company", Kind::Text},
    {"degree", Kind::Number},
    {"mobile", Kind::Text},
    {"homeplace", Kind::Text},
    {"FLivePlace", Kind::Text},
    {"marriage", Kind::Text},
    {"FSalaryLevel", Kind::Text},
    {"nation", Kind::Number},
    {"favor", Kind::Text},
    {"memo", Kind::Text},
    {"num1", Kind::Number},
    {"num2", Kind::Number},
    {"num3", Kind::Number},
    {"password", Kind::Text},
    {"other1", Kind::Text},
    {"other2", Kind::Text},
    {"other3", Kind::Text},
}};

std::string valueOf(const lumo::Dictionary& member, const MemberColumn& column) {
    const automation::Variant value = member.item(column.name).value();
    if (std::string_view(column.name) == "other3") return "''";
    if (std::string_view(column.name) == "FSalaryLevel") {
        // A code kept as text; none reads as 0.
        return value.isEmptyOrNull() || value.toString().empty() ? "'0'" : SqlString(value.toString());
    }
    if (column.kind == Kind::Number) return value.isEmptyOrNull() ? "0" : SqlLiteral(value);
    return SqlLiteral(value);
}

// Raises the batch's error and leaves it, on SQL Server as here.
std::string refuse(const std::string& condition, const std::string& message, const std::string& argument = {}) {
    return "if " + condition + " begin raiserror(" + SqlString(message) + ", 16, 1" +
           (argument.empty() ? "" : ", " + SqlString(argument)) + ") return end" + vb::vbCrLf;
}

// A stored balance text that reads as 0 without being a form of zero was
// damaged: it is refused rather than moved as nothing.
std::string damaged(const std::string& variable) {
    return "(dbo.f_decrypt(" + variable + ") = 0 and " + variable + " not in ('', '0', " +
           SqlString(MemberCardCodec::EncryptAmount("0")) + "))";
}

}  // namespace

std::string ChangeOfCardBatch::memberAssignments(const lumo::Dictionary& member, const std::string& now) {
    std::string text;
    for (const auto& column : kMemberColumns) {
        text += text.empty() ? "" : ",";
        text += std::string(column.name) + "=" + valueOf(member, column);
    }
    const automation::Variant saleDate = member.item("FSaleDate").value();
    text += ",FModifyDate=" + SqlString(now) +
            ",FSaleDate=" + (saleDate.isEmptyOrNull() ? SqlString(now) : SqlLiteral(saleDate)) +
            ",FComFlag='0',FCardStatus='0'";
    return text;
}

std::string ChangeOfCardBatch::moveText(const lumo::Dictionary& member) const {
    const std::string oldCard = SqlString(oldNumber);
    const std::string newCard = SqlString(newNumber);
    const std::string user = std::to_string(userId);
    const std::string branch = std::to_string(branchId);
    const std::string branchNo = SqlString(branchNumber);
    const std::string operation = operationId.empty() ? std::string("null") : SqlString(operationId);
    std::string b;
    auto line = [&](const std::string& statement) { b += statement + vb::vbCrLf; };

    line(
        "declare @OldText varchar(20), @NewText varchar(20), @OldPoints bigint, @OldAmt bigint, @NewAmt bigint, "
        "@NewBalance bigint, @Now datetime, @OldType varchar(10), @NewType varchar(10), @NewStatus varchar(1), "
        "@OldDeleted int, @NewDeleted int");
    line("set @Now = " + SqlString(now));
    // What the batch moves is read here, inside the transaction that moves it,
    // and counted in whole hundredths (cents; points as the grids show them).
    // Only a card in use or reported lost is changed, for an unissued card of
    // its own type; neither may be disabled in the card list, where no window
    // would reach the card or what it holds.
    b += refuse(
        "exists (select 1 from T_Pos_VipRecord where FCardId = " + oldCard + " and " + sqlPointsBeyondBound() + ")",
        PointBatch::beyondBound("%s"), oldNumber);
    line("select @OldText = isnull(FResidualAmt, ''), @OldPoints = " +
         sqlHundredths("isnull(FAccNum, 0) - isnull(FDecNum, 0)") +
         ", @OldType = FCardType, @OldDeleted = isnull(FDeleted, 0) from T_Pos_VipRecord where FCardId = " + oldCard +
         " and FCardStatus in ('0', '2')");
    b += refuse("@@rowcount <> 1", "换卡失败：原会员卡 %s 不存在或不在正常、挂失状态。", oldNumber);
    b += refuse("@OldDeleted <> 0", std::string("换卡失败：原会员卡 %s ") + kCardDisabled.why + "。", oldNumber);
    line(
        "select @NewText = isnull(FResidualAmt, ''), @NewType = FCardType, @NewStatus = FCardStatus, "
        "@NewDeleted = isnull(FDeleted, 0) from T_Pos_VipRecord where FCardId = " +
        newCard);
    b += refuse("@@rowcount <> 1", "换卡失败：新会员卡 %s 不存在。", newNumber);
    b += refuse("@NewStatus <> '9'", "换卡失败：新会员卡 %s 不是未使用的卡。", newNumber);
    b += refuse("@NewDeleted <> 0", std::string("换卡失败：新会员卡 %s ") + kCardDisabled.why + "。", newNumber);
    b += refuse("@NewType <> @OldType", "换卡失败：新会员卡 %s 与原卡不是同一类别。", newNumber);
    b += refuse(damaged("@OldText") + " or " + damaged("@NewText"), "换卡失败：会员卡储值余额已损坏，不能换卡。");
    const std::string beyond = balanceBoundRefusal();
    const std::string most = SqlHundredths(kMostHundredths);
    b += refuse("abs(dbo.f_decrypt(@OldText)) > " + most + " or abs(dbo.f_decrypt(@NewText)) > " + most, beyond,
                newNumber);
    line("set @OldAmt = " + sqlHundredths("dbo.f_decrypt(@OldText)"));
    line("set @NewAmt = " + sqlHundredths("dbo.f_decrypt(@NewText)"));
    line("set @NewBalance = @OldAmt + @NewAmt");
    b += refuse("abs(@NewBalance) > " + std::to_string(kMostHundredths), beyond, newNumber);
    // The figures as the columns and the journals hold them.
    const std::string oldAmt = "@OldAmt / 100.0", newAmt = "@NewAmt / 100.0", newBalance = "@NewBalance / 100.0",
                      oldPoints = "@OldPoints / 100.0";

    // The two card rows, each under a guard on what was read.
    line("update T_Pos_VipRecord set FResidualAmt = '0', FCardStatus = '3', FDecNum = (" +
         sqlHundredths("isnull(FDecNum, 0)") + " + @OldPoints) / 100.0 where FCardId = " + oldCard +
         " and isnull(FResidualAmt, '') = @OldText and FCardStatus in ('0', '2') and isnull(FDeleted, 0) = 0");
    b += refuse("@@rowcount <> 1", "换卡失败：原会员卡 %s 已被其他操作改变，请重试。", oldNumber);
    line("update T_Pos_VipRecord set FResidualAmt = dbo.f_encrypt(" + newBalance + "), FAccNum = (" +
         sqlHundredths("isnull(FAccNum, 0)") + " + @OldPoints) / 100.0 where FCardId = " + newCard +
         " and isnull(FResidualAmt, '') = @NewText and FCardStatus = '9' and isnull(FDeleted, 0) = 0");
    b += refuse("@@rowcount <> 1", "换卡失败：新会员卡 %s 已被其他操作改变，请重试。", newNumber);

    // The old card's journal: its balance and points leave it.
    line(
        "insert into T_Pos_AddMoneyList (FCardId,FPlusAmt,fuserid,FOperDate,FOldAmt,Fbranchid,FBranchno,other1,"
        "FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag,FOperationID) values (" +
        oldCard + ", 0 - " + oldAmt + ", " + user + ", @Now, " + oldAmt + ", " + branch + ", " + branchNo +
        ", '换卡减值', 0, 0, 1, '1', " + operation + ")");
    line(
        "insert into T_Pos_VipGiftList (Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,"
        "FComFlag,FOperationID) values (" +
        branch + ", " + branchNo + ", " + oldCard + ", '1', 0, " + oldPoints + ", " + user +
        ", @Now, '换卡冲减积分', '1', " + operation + ")");
    line("if not exists (select 1 from T_Pos_VipConsume where FCardId = " + oldCard + " and Fbranchid = " + branch +
         ")");
    line("  insert into T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag) values (" + oldCard +
         ", " + branch + ", " + branchNo + ", " + oldPoints + ", '1')");
    line("else");
    line("  update T_Pos_VipConsume set FVipMinusTotalNum = (" + sqlHundredths("isnull(FVipMinusTotalNum, 0)") +
         " + @OldPoints) / 100.0 where FCardId = " + oldCard + " and Fbranchid = " + branch);

    // The new card's journal: they arrive on it.
    line(
        "insert into T_Pos_AddMoneyList (FCardId,FPlusAmt,fuserid,FOperDate,FOldAmt,Fbranchid,FBranchno,other1,"
        "FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag,FOperationID) values (" +
        newCard + ", " + oldAmt + ", " + user + ", @Now, " + newAmt + ", " + branch + ", " + branchNo +
        ", '换卡加值', 0, " + newBalance + ", 1, '1', " + operation + ")");
    line(
        "insert into T_Pos_VipGiftList (Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,"
        "FComFlag,FOperationID) values (" +
        branch + ", " + branchNo + ", " + newCard + ", '3', 0, " + oldPoints + ", " + user +
        ", @Now, '换卡奖励积分', '1', " + operation + ")");
    line("if not exists (select 1 from T_Pos_VipConsume where FCardId = " + newCard + " and Fbranchid = " + branch +
         ")");
    line("  insert into T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipCurAccNum,FVipAccNum,FComFlag) values (" +
         newCard + ", " + branch + ", " + branchNo + ", " + oldPoints + ", " + oldPoints + ", '0')");
    line("else");
    line("  update T_Pos_VipConsume set FVipCurAccNum = (" + sqlHundredths("isnull(FVipCurAccNum, 0)") +
         " + @OldPoints) / 100.0, FVipAccNum = (" + sqlHundredths("isnull(FVipAccNum, 0)") +
         " + @OldPoints) / 100.0 where FCardId = " + newCard + " and Fbranchid = " + branch);

    // The member's data on the new card, which becomes valid.
    line("Update T_Pos_VipRecord Set " + memberAssignments(member, now) + " where FCardId = " + newCard);
    return b;
}

std::string ChangeOfCardBatch::cardTypeText(const std::string& cardId, const std::string& cardType) {
    std::string b = refuse("not exists (select 1 from T_Pos_VipType where FTypeId = " + SqlString(cardType) + ")",
                           "换卡失败：会员卡类别 %s 不存在。", cardType);
    b += "update T_Pos_VipRecord set FCardType = " + SqlString(cardType) + " where FCardId = " + SqlString(cardId) +
         vb::vbCrLf;
    b += refuse("@@rowcount <> 1", "换卡失败：会员卡 %s 不存在。", cardId);
    return b;
}

}  // namespace QelMCardManage
