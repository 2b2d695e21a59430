/*
 * Builds the SQL text that moves what landed on a card out of use to a card in use. The checks
 * come first, and each one that fails raises its message and leaves the batch; then come both card
 * updates, the journal rows, the marks on the landings and the log row. Amounts and points are
 * whole hundredths in bigint variables and are divided by 100.0 only when written. The batch opens
 * no transaction of its own and a late check can stop it after the first card was changed, so the
 * caller has to run it inside one and roll back on error.
 */
#include "OutOfUseMoveBatch.h"

#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/SqlText.h"
#include "vb/Constants.h"

namespace QelMCardManage {

namespace {

// Raises the batch's error, with the card as its argument, and leaves it.
std::string stop(const std::string& condition, const std::string& message, const std::string& card) {
    // The return matters as much as the error, because raiserror at severity 16 does not by itself
    // end the batch and the writes below would still run. The card fills the %s of the message.
    return "if " + condition + " begin raiserror(" + SqlString(message) + ", 16, 1, " + SqlString(card) +
           ") return end" + vb::vbCrLf;
}

}  // namespace

std::string OutOfUseMoveBatch::text() const {
    const std::string source = SqlString(from), target = SqlString(to), operation = SqlString(operationId);
    // The user's number as the journals and the log keep it.
    const bool number = !userId.empty() && userId.find_first_not_of("0123456789") == std::string::npos;
    // The number is put into the statements without quotes, so anything but digits becomes 0:
    // "16394" stays, while an empty text or "A12" gives 0.
    const std::string user = number ? userId : std::string("0");
    const std::string branch = std::to_string(branchId), branchNo = SqlString(branchNumber);
    std::string b;
    auto line = [&](const std::string& statement) { b += statement + vb::vbCrLf; };
    // @FromText and @ToText keep the balances exactly as stored. The updates compare against them
    // later to notice a change made in between.
    line(
        "declare @Amount bigint, @Points bigint, @FromText varchar(20), @ToText varchar(20), @FromAmt bigint, "
        "@ToAmt bigint, @FromPoints bigint, @FromStatus varchar(1), @ToStatus varchar(1), @ToType varchar(10), "
        "@ToDisabled int, @Now datetime");
    // Read once, so that the journal rows and the log row carry the same moment.
    line("set @Now = getdate()");
    // What landed on the card and was not moved yet, in whole hundredths.
    line("select @Amount = isnull(sum(" + sqlHundredths("isnull(FAmount, 0)") + "), 0), @Points = isnull(sum(" +
         sqlHundredths("isnull(FPoints, 0)") + "), 0) from T_Pos_OutOfUseLanding where FCardId = " + source +
         " and FMovedTo is null");
    // Running the move again also ends here, since the first run marked the landings and the sums
    // are then 0.
    b += stop("@Amount = 0 and @Points = 0", "会员卡【%s】上没有还没有转走的、落在停用卡上的充值或积分。", from);
    line("select @FromText = isnull(FResidualAmt, ''), @FromStatus = FCardStatus, @FromPoints = " +
         sqlHundredths("isnull(FAccNum, 0) - isnull(FDecNum, 0)") + " from T_Pos_VipRecord where FCardId = " + source);
    // @@rowcount belongs to the select just above, so no statement may come between them. Without
    // a row the variables stay null, and the comparisons below would not stop the batch.
    b += stop("@@rowcount <> 1", "会员卡【%s】不存在。", from);
    b += stop("@FromStatus = '0'", "会员卡【%s】在用：落在它上面的钱和积分可以直接使用，不用转。", from);
    b += stop("@FromStatus not in ('1', '2', '3', '4')", "会员卡【%s】不是停用的卡，不能从它转出。", from);
    line(
        "select @ToText = isnull(r.FResidualAmt, ''), @ToStatus = r.FCardStatus, @ToType = r.FCardType, "
        "@ToDisabled = isnull(r.FDeleted, 0) from T_Pos_VipRecord r where r.FCardId = " +
        target);
    b += stop("@@rowcount <> 1", "会员卡【%s】不存在，不能转入。", to);
    // Asked before the status of the receiving card; otherwise a card named twice would be refused
    // as not in normal use, which hides the real mistake.
    b += stop(source + " = " + target, "会员卡【%s】不能转给它自己。", to);
    b += stop("@ToDisabled <> 0", std::string("会员卡【%s】") + kCardDisabled.why + "，不能转入。", to);
    b += stop("@ToStatus <> '0'", "会员卡【%s】不在正常使用状态，不能转入。", to);
    // The card type is asked only about what really moves: a move of points alone may go to a type
    // that stores no money, and the other way round.
    b += stop(
        "@Amount <> 0 and not exists (select 1 from T_Pos_VipType where FTypeId = @ToType and FSavingFlag = "
        "'1')",
        "会员卡【%s】的类别不能储值，不能转入充值的钱。", to);
    b += stop("@Points <> 0 and not exists (select 1 from T_Pos_VipType where FTypeId = @ToType and FAccFlag = '1')",
              "会员卡【%s】的类别不积分，不能转入积分。", to);
    line("set @FromAmt = " + sqlHundredths("dbo.f_decrypt(@FromText)"));
    line("set @ToAmt = " + sqlHundredths("dbo.f_decrypt(@ToText)"));
    // A change of card since the landing took its money and points along to
    // the new card: that card holds them, spendable, and is named.
    line("declare @Holder varchar(20)");
    line("set @Holder = " + source);
    b += sqlFollowChangedCard("@Holder");
    // A change of card matters only if the old card no longer covers what landed on it. If its
    // balance and points suffice, the move goes on even when a newer card exists; if they fall
    // short and no other card is found, the two checks below refuse it.
    line("if (@FromAmt < @Amount or @FromPoints < @Points) and @Holder <> " + source + " begin raiserror(" +
         SqlString("会员卡【%s】上的充值和积分已随换卡转到会员卡【%s】上，在那张卡上可以使用，不用再转。") +
         ", 16, 1, " + source + ", @Holder) return end");
    b += stop("@FromAmt < @Amount", "会员卡【%s】的余额少于落在它上面的充值：请先查对这张卡的账。", from);
    b += stop("@FromPoints < @Points", "会员卡【%s】剩余的积分少于落在它上面的积分：请先查对这张卡的账。", from);
    b += stop("@ToAmt + @Amount > " + std::to_string(kMostHundredths), balanceBoundRefusal(), to);
    const std::string amount = "@Amount / 100.0", points = "@Points / 100.0";

    // The two cards, each under a guard on what was read.
    line("update T_Pos_VipRecord set FResidualAmt = dbo.f_encrypt((@FromAmt - @Amount) / 100.0), FDecNum = (" +
         sqlHundredths("isnull(FDecNum, 0)") + " + @Points) / 100.0 where FCardId = " + source +
         " and isnull(FResidualAmt, '') = @FromText");
    b += stop("@@rowcount <> 1", "会员卡【%s】已被其他操作改变，请重试。", from);
    // The receiving card gains points through FAccNum. Its status and disabled mark are tested
    // again in the update, so a card taken out of use since the checks matches no row.
    line("update T_Pos_VipRecord set FResidualAmt = dbo.f_encrypt((@ToAmt + @Amount) / 100.0), FAccNum = (" +
         sqlHundredths("isnull(FAccNum, 0)") + " + @Points) / 100.0 where FCardId = " + target +
         " and isnull(FResidualAmt, '') = @ToText and FCardStatus = '0' and isnull(FDeleted, 0) = 0");
    // The first card has already been reduced at this point, and only the rollback of the
    // surrounding transaction gives its value back.
    b += stop("@@rowcount <> 1", "会员卡【%s】已被其他操作改变，请重试。", to);

    // Each card's journals.
    const std::string money =
        "insert into T_Pos_AddMoneyList (FCardId,FPlusAmt,fuserid,FOperDate,FOldAmt,Fbranchid,FBranchno,other1,"
        "FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag,FOperationID) values (";
    line("if @Amount <> 0 begin");
    // The two rows mirror each other: moving 50.00 from a balance of 80.00 writes -50.00 with old
    // balance 80.00 and new balance 30.00, and the other card's row has +50.00 with its own
    // balances.
    line(money + source + ", 0 - " + amount + ", " + user + ", @Now, @FromAmt / 100.0, " + branch + ", " + branchNo +
         ", '停用卡转出', 0, (@FromAmt - @Amount) / 100.0, 1, '1', " + operation + ")");
    line(money + target + ", " + amount + ", " + user + ", @Now, @ToAmt / 100.0, " + branch + ", " + branchNo +
         ", '停用卡转入', 0, (@ToAmt + @Amount) / 100.0, 1, '1', " + operation + ")");
    line("end");
    const std::string gift =
        "insert into T_Pos_VipGiftList (Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,"
        "FComFlag,FOperationID) values (";
    line("if @Points <> 0 begin");
    // Points are positive in both rows and the flag gives the direction: '1' for points going off
    // a card and '3' for points coming on, as PointBatch writes them for deductions and awards.
    line(gift + branch + ", " + branchNo + ", " + source + ", '1', 0, " + points + ", " + user +
         ", @Now, '停用卡转出积分', '1', " + operation + ")");
    line(gift + branch + ", " + branchNo + ", " + target + ", '3', 0, " + points + ", " + user +
         ", @Now, '停用卡转入积分', '1', " + operation + ")");
    line("end");
    // This keeps the same landings from being moved twice, and OutOfUseLandings::move later totals
    // them by this identifier.
    line("update T_Pos_OutOfUseLanding set FMovedTo = " + target + ", FMoveOperationID = " + operation +
         " where FCardId = " + source + " and FMovedTo is null");
    // The log row of the move, in its transaction.
    line(
        "insert into t_Log (FDate,FUserID,FFunctionID,FStatement,FDescription,FMachineName,FIPAddress,FOperationID) "
        "values (@Now, " +
        user + ", 'MCM0001', 5, " + SqlString("储值管理---停用卡的充值和积分转到在用的卡：" + from + " → " + to) +
        ", " + SqlString(machine) + ", " + SqlString(address) + ", " + operation + ")");
    return b;
}

}  // namespace QelMCardManage
