/*
 * Builds the SQL text that awards, deducts, clears and redeems card points; nothing is run here.
 * Each operation tests the card, writes a journal row, raises the branch's total and then changes
 * the card's record, with the arithmetic in whole hundredths. The headOffice flag sets how strict
 * it is: the shop refuses a card out of use or short of points, while head office accepts both and
 * follows a changed card for awards. Some refusals come after rows were written, so the text needs
 * a transaction around it that is rolled back on error.
 */
#include "QelMCardManage/PointBatch.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/SqlText.h"
#include "lumo/Dictionary.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kPointCrLf = "\r\n";

// Stops the batch with the message when the card statement before it
// changed no row: the card is short of points, or gone.
std::string pointShortfallStop(const std::string& card, const std::string& shortText) {
    const std::string quotedCard = SqlString(card);
    // Has to follow the update directly, because @@rowcount is replaced by the next statement. The
    // second look at the card tells the two causes apart: if it exists, the update's own condition
    // failed; if not, the card is missing. The message is passed as an argument, so a "%" in it is
    // not read as a format.
    return std::string(" if @@rowcount=0") + kPointCrLf + " begin" + kPointCrLf +
           "  if exists(select 1 from T_Pos_VipRecord where FCardId=" + quotedCard + ")" + kPointCrLf +
           "   raiserror('%s',16,1," + SqlString(shortText) + ")" + kPointCrLf + "  else" + kPointCrLf +
           "   raiserror('%s',16,1," + SqlString(PointBatch::missingCard(card)) + ")" + kPointCrLf + "  return" +
           kPointCrLf + " end" + kPointCrLf;
}

// Stops the batch for a card whose points were stored beyond the bound.
std::string pointBeyondStop(const std::string& card) {
    return " if exists(select 1 from T_Pos_VipRecord where FCardId=" + SqlString(card) + " and " +
           sqlPointsBeyondBound() + ") begin raiserror('%s',16,1," + SqlString(PointBatch::beyondBound(card)) +
           ") return end" + kPointCrLf;
}

// Stops the shop's batch for a card taken out of use (made invalid, reported
// lost, voided, changed for a new card, blacklisted, disabled) since the
// window listed it in use. The card goes in as the argument: a "%" in its
// number is no format.
std::string pointInUseStop(const std::string& card) {
    return sqlCardInUseStops(SqlString(card), "卡号【%s】{}，不能保存！", SqlString(card));
}

std::string pointMissingStop(const std::string& card) {
    return std::string(" if @@rowcount=0 begin raiserror('%s',16,1,") + SqlString(PointBatch::missingCard(card)) +
           ") return end" + kPointCrLf;
}

// A missing or empty entry becomes 0, so the statement still gets a number in that place.
std::string pointGiftNumber(const lumo::Dictionary& row, const char* key) {
    return SqlNumber(numberOf(row.item(key).textOrEmpty()));
}

// The card's points left, in whole hundredths.
std::string pointsLeft() { return sqlHundredths("isnull(FAccNum,0)-isnull(FDecNum,0)"); }

}  // namespace

// Reads the leading number as Visual Basic's Val does: "12abc" gives 12 and empty text gives 0,
// without an error.
double numberOf(const std::string& text) { return vb::Val(text); }

std::string PointBatch::operationText() const {
    // An operation without an identifier is stored as SQL null, not as an empty text.
    return operationId.empty() ? std::string("null") : SqlString(operationId);
}

// With no time given, the database's clock at the moment the batch runs is used, not the time at
// which the text was built.
std::string PointBatch::operationDate() const { return when.empty() ? std::string("getdate()") : SqlString(when); }

// Apart from the flag, the row's members are put in as SQL expressions just as they stand, so
// callers quote texts beforehand and may also pass a variable, as clearing and keptAward do. The
// flags used here are '1' for a deduction, '2' for a redemption, '3' for an award and '5' for a
// clearing.
std::string PointBatch::journalRow(const JournalRow& row) const {
    return "insert into T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag,Fitemid,FItemNum,FVipNum,fuserid,FOperDate,"
           "FAuxPropID,memo,FComFlag,FOperationID)" +
           std::string(kPointCrLf) + "select " + row.branch + "," + row.branchNumber + "," + row.card + ",'" +
           row.flag + "'," + row.item + "," + row.itemCount + "," + row.points + " ," + userId + "," + operationDate() +
           "," + row.auxiliary + "," + row.memo + "," + row.sentFlag + "," + operationText() + kPointCrLf;
}

// Adds to the card's total at this branch, or makes the row if there is none. The same figure
// comes in two forms: amount is the decimal value for a new row, hundredths the whole number added
// to an existing one. For 12.5 points the second is 1250. card must already be quoted or be a
// variable.
std::string PointBatch::branchTotal(const std::string& card, std::initializer_list<std::string_view> columns,
                                    const std::string& amount, const std::string& hundredths, const char* madeFlag,
                                    const char* changedFlag) const {
    const std::string where = "FCardId=" + card + " and FBranchID=" + branchId;
    // madeFlag goes into a new row and changedFlag into an existing one; a null changedFlag leaves
    // the FComFlag of an existing row as it was. The comma is put in only when something stands
    // before it, so the list is well formed with or without the flag.
    std::string names, values, raised = changedFlag ? std::string("FComFlag=") + changedFlag : std::string();
    for (std::string_view column : columns) {
        names += std::string(column) + ",";
        values += amount + ",";
        raised += (raised.empty() ? "" : ",") + std::string(column) + "=" + sqlHundredthsPlus(column, hundredths);
    }
    return " If Not Exists(select 1 from T_Pos_VipConsume  where " + where + ")" + kPointCrLf +
           " insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno," + names + "FComFlag)" + kPointCrLf +
           " select " + card + "," + branchId + "," + SqlString(branchNumber) + "," + values + madeFlag + kPointCrLf +
           " Else" + kPointCrLf + " update T_Pos_VipConsume set " + raised + kPointCrLf + " where " + where +
           kPointCrLf + kPointCrLf;
}

// In the shop the test for enough points is part of the update, so no other write can come between
// test and change. With 100.00 gathered and 80.00 used, a deduction of 25.00 asks whether 2000 >=
// 2500, changes no row and raises the refusal. At head office the points are taken whatever is
// left, and only a missing card stops the batch.
std::string PointBatch::pointsUsed(const std::string& card, std::int64_t points, const std::string& refusal) const {
    std::string s = " update T_Pos_VipRecord set FDecNum=" + sqlHundredthsPlus("FDecNum", points) + kPointCrLf +
                    " where FCardId=" + SqlString(card);
    if (headOffice) return s + kPointCrLf + pointMissingStop(card);
    return s + " and " + pointsLeft() + ">=" + std::to_string(points) + kPointCrLf + pointShortfallStop(card, refusal);
}

std::string PointBatch::beyondBound(const std::string& card) {
    return vb::fillPlaceholders(boundRefusal("卡号【{}】的积分"), {card});
}

std::string PointBatch::deductionRefusal(const std::string& card) {
    return "卡号【" + card + "】冲减积分超过剩余积分，不能冲减！";
}

std::string PointBatch::redemptionRefusal(const std::string& card) {
    return "卡号【" + card + "】积分不足，不能进行兑换！";
}

std::string PointBatch::missingCard(const std::string& card) { return "卡号【" + card + "】不存在，不能保存！"; }

std::string PointBatch::cardNotInUse(const std::string& card) {
    return "卡号【" + card + "】" + kCardStatusOutOfUse.why + "，不能保存！";
}

// A card out of use is refused only in the shop. At head office it passes, so that an operation
// can still be entered on it.
std::string PointBatch::cardStops(const std::string& card) const {
    return kPointCrLf + pointBeyondStop(card) + (headOffice ? "" : pointInUseStop(card));
}

// The shop's award; at head office keptAward takes over. The bound is part of the card's update,
// so an award that would exceed it changes no row and the stop after it reports the bound, or the
// missing card if there is none.
std::string PointBatch::award(const std::string& card, double points) const {
    const std::int64_t hundredths = hundredthsOf(points, "积分");
    if (headOffice) return keptAward(card, hundredths);
    const std::string c = SqlString(card), p = SqlHundredths(hundredths), bn = SqlString(branchNumber);
    std::string s = cardStops(card);
    s += journalRow({branchId, bn, c, '3', "0", "0", p, "0", SqlString(caption), "0"});
    s += branchTotal(c, {"FVipCurAccNum", "FVipAccNum"}, p, std::to_string(hundredths), "'0'", "0");
    s += "update T_Pos_VipRecord set FAccNum=" + sqlHundredthsPlus("FAccNum", hundredths) + kPointCrLf +
         " where FCardId=" + c;
    // The card's points stay within what the arithmetic counts exactly.
    return s + " and " + sqlHundredths("isnull(FAccNum,0)") + "+" + std::to_string(hundredths) +
           "<=" + std::to_string(kMostHundredths) + kPointCrLf + pointShortfallStop(card, beyondBound(card));
}

// Writes an award at head office even if the card has gone out of use. All statements work on the
// variable, which may point to a newer card after the change is followed, while the messages name
// the card the award was made for.
std::string PointBatch::keptAward(const std::string& card, std::int64_t hundredths) const {
    // Each award of a batch names its card in a variable of its own.
    thread_local std::uint64_t awards = 0;
    // SQL Server refuses a batch that declares one variable name twice, and several awards may be
    // joined into one. The counter is never reset and each thread has its own, so names differ
    // among all texts built on one thread.
    const std::string v = "@pbAwardCard" + std::to_string(++awards);
    const std::string p = SqlHundredths(hundredths), bn = SqlString(branchNumber);
    std::string s = std::string(kPointCrLf) + " declare " + v + " varchar(20)" + kPointCrLf + " set " + v + "=" +
                    SqlString(card) + kPointCrLf;
    // Kept while head office was away, it follows a card changed for a new
    // one meanwhile: the points are the member's, on the card in use.
    s += sqlFollowChangedCard(v);
    // Comes after the change of card was followed, so the bound is tested on the card that will
    // receive the points. cardStops would test the old number.
    s += " if exists(select 1 from T_Pos_VipRecord where FCardId=" + v + " and " + sqlPointsBeyondBound() +
         ") begin raiserror('%s',16,1," + SqlString(beyondBound(card)) + ") return end" + kPointCrLf;
    s += journalRow({branchId, bn, v, '3', "0", "0", p, "0", SqlString(caption), "0"});
    s += branchTotal(v, {"FVipCurAccNum", "FVipAccNum"}, p, std::to_string(hundredths), "'0'", "0");
    s += "update T_Pos_VipRecord set FAccNum=" + sqlHundredthsPlus("FAccNum", hundredths) + kPointCrLf +
         " where FCardId=" + v + kPointCrLf + pointMissingStop(card);
    // On a card out of use (lost, voided) they stay, and are named.
    return s + sqlRecordOutOfUseLanding(v, operationText(), "null", p, operationDate(), bn);
}

// The journal row and the branch total are written before the card is tested for enough points, so
// a refusal by pointsUsed relies on the caller's rollback to take them back.
std::string PointBatch::deduction(int row, const std::string& card, double points) const {
    const std::int64_t hundredths = hundredthsOf(points, "积分");
    const std::string c = SqlString(card), p = SqlHundredths(hundredths), bn = SqlString(branchNumber);
    std::string s = cardStops(card);
    s += journalRow({branchId, bn, c, '1', "0", "0", p, "0", SqlString(caption), "1"});
    // The null last argument leaves FComFlag alone when the branch already has a row for the card;
    // a new row gets '1'.
    s += branchTotal(c, {"FVipMinusTotalNum"}, p, std::to_string(hundredths), "'1'", nullptr);
    s += pointsUsed(card, hundredths, deductionRefusal(card));
    return s;
}

std::string PointBatch::clearing(int row, const std::string& card) const {
    const std::string c = SqlString(card), bn = SqlString(branchNumber);
    // The row number keeps the variable names apart when several cards are cleared in one batch,
    // so each call in a batch needs a different one.
    const std::string leave = "@fLeave" + std::to_string(row);
    // A card taken out of use since the page listed it keeps its points.
    std::string s = cardStops(card);
    // The remaining points as the batch finds them: one figure for the
    // journal, the branch total and the card.
    s += " declare " + leave + " bigint " + kPointCrLf;
    // This select also sets @@rowcount, which the missing-card stop reads next; the two must stay
    // together.
    s += " select " + leave + "=" + pointsLeft() + " from T_Pos_VipRecord where FCardId=" + c + kPointCrLf;
    s += pointMissingStop(card);
    // The variable holds whole hundredths, so it is divided by 100.0 for the journal: 6450 becomes
    // 64.5. Dividing by a whole 100 would drop the fraction.
    s += journalRow({branchId, bn, c, '5', "0", "0", leave + " / 100.0", "0", SqlString(caption), "1"});
    s += branchTotal(c, {"FVipMinusTotalNum"}, leave + " / 100.0", leave, "'0'", "0");
    // Raising the used points by all that was left brings the remainder to zero: with 100.00
    // gathered and 35.50 used, the variable is 6450 and FDecNum becomes 100.00. FAccNum keeps its
    // history.
    s += " update T_Pos_VipRecord set FDecNum=(" + sqlHundredths("isnull(FDecNum,0)") + " + " + leave + ") / 100.0" +
         kPointCrLf + " where FCardId=" + c + kPointCrLf;
    return s;
}

// One row for a clearing as a whole, with the user and the computer but no card. Which cards were
// cleared is found in the journal rows that clearing writes.
std::string PointBatch::clearingRecord(const std::string& hostIp, const std::string& hostName) const {
    return std::string(kPointCrLf) +
           "INSERT INTO T_Pos_VipPointClear (FAccDate, hostip, hostname, FOperDate, fuserid, FClearDesc,memo )" +
           kPointCrLf + " select getdate()," + SqlString(hostIp) + "," + SqlString(hostName) + ",getdate()," +
           SqlString(userId) + ",'','积分清除操作'";
}

// FVipNum is taken as the full price of the redemption and is not multiplied by the count:
// FItemNum 2 with FVipNum 300 takes 300 points. The journal row carries the branch named in the
// gift's entry, while the branch total goes to this batch's own branch.
std::string PointBatch::redemption(int row, const std::string& card, const lumo::Dictionary& gift) const {
    const std::string c = SqlString(card);
    const std::int64_t hundredths = hundredthsOf(numberOf(gift.item("FVipNum").textOrEmpty()), "兑换积分");
    const std::string p = SqlHundredths(hundredths);
    std::string s = cardStops(card);
    s += journalRow({pointGiftNumber(gift, "FBranchID"), SqlString(gift.item("FBranchNo").textOrEmpty()), c, '2',
                     pointGiftNumber(gift, "FItemID"), pointGiftNumber(gift, "FItemNum"), p,
                     pointGiftNumber(gift, "FAuxPropID"), "'礼品兑换'", "1"});
    s += branchTotal(c, {"FVipMinusTotalNum"}, p, std::to_string(hundredths), "'0'", "'0'");
    // Comes last, so a shop card with too few points is refused after the journal and the total
    // were written, and the rollback has to remove both.
    s += pointsUsed(card, hundredths, redemptionRefusal(card));
    return s;
}

}  // namespace QelMCardManage
