#include "QelMCardManage/PointBatch.h"

#include <cmath>
#include <cstdio>

#include "QelMCardManage/SqlText.h"
#include "lumo/Dictionary.h"
#include "vb/Numbers.h"

namespace QelMCardManage {

namespace {

constexpr const char* kPointCrLf = "\r\n";

// Stops the batch with the message when the card statement before it
// changed no row: the card is short of points, or gone.
std::string pointShortfallStop(const std::string& card, const std::string& shortText) {
    const std::string quotedCard = SqlString(card);
    return std::string(" if @@rowcount=0") + kPointCrLf + " begin" + kPointCrLf +
           "  if exists(select 1 from T_Pos_VipRecord where FCardId=" + quotedCard + ")" + kPointCrLf +
           "   raiserror('%s',16,1," + SqlString(shortText) + ")" + kPointCrLf + "  else" + kPointCrLf +
           "   raiserror('%s',16,1," + SqlString(PointBatch::missingCard(card)) + ")" + kPointCrLf + "  return" +
           kPointCrLf + " end" + kPointCrLf;
}

std::string pointMissingStop(const std::string& card) {
    return std::string(" if @@rowcount=0 begin raiserror('%s',16,1,") + SqlString(PointBatch::missingCard(card)) +
           ") return end" + kPointCrLf;
}

std::string pointGiftText(const lumo::Dictionary& row, const char* key) {
    const automation::Variant v = row.item(key);
    return v.isEmptyOrNull() ? std::string() : v.toString();
}

std::string pointGiftNumber(const lumo::Dictionary& row, const char* key) {
    return plainNumber(numberOf(pointGiftText(row, key)));
}

}  // namespace

std::string plainNumber(double value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0" || s.empty()) s = "0";
    return s;
}

double numberOf(const std::string& text) { return vb::Val(text); }

std::string PointBatch::operationText() const {
    return operationId.empty() ? std::string("null") : SqlString(operationId);
}

std::string PointBatch::pointsUsed(const std::string& card, const std::string& points,
                                   const std::string& refusal) const {
    std::string s = " update T_Pos_VipRecord set FDecNum=isnull(FDecNum,0)+" + points + kPointCrLf +
                    " where FCardId=" + SqlString(card);
    if (headOffice) return s + kPointCrLf + pointMissingStop(card);
    return s + " and isnull(FAccNum,0)-isnull(FDecNum,0)>=" + points + kPointCrLf + pointShortfallStop(card, refusal);
}

std::string PointBatch::deductionRefusal(const std::string& card) {
    return "卡号【" + card + "】冲减积分超过剩余积分，不能冲减！";
}

std::string PointBatch::redemptionRefusal(const std::string& card) {
    return "卡号【" + card + "】积分不足，不能进行兑换！";
}

std::string PointBatch::missingCard(const std::string& card) { return "卡号【" + card + "】不存在，不能保存！"; }

std::string PointBatch::award(const std::string& card, double points) const {
    const std::string c = SqlString(card), p = plainNumber(points), bn = SqlString(branchNumber);
    std::string s;
    s += kPointCrLf;
    s += "insert into T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,"
         "FComFlag,FOperationID)";
    s += kPointCrLf + ("select " + branchId + "," + bn + "," + c + ",'3',0," + p + " ," + userId + ",getdate()," +
                       SqlString(caption) + ",0," + operationText());
    s += kPointCrLf;
    s += "If Not Exists(select 1 from T_Pos_VipConsume  where FCardId=" + c + " and FBranchID=" + branchId + ")" +
         kPointCrLf;
    s += " insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipCurAccNum,FVipAccNum,FComFlag)" +
         std::string(kPointCrLf);
    s += " select " + c + "," + branchId + "," + bn + "," + p + "," + p + ",'0'  " + kPointCrLf;
    s += " Else " + std::string(kPointCrLf);
    s += " update T_Pos_VipConsume set FComFlag=0,FVipCurAccNum=isnull(FVipCurAccNum,0)+" + p +
         ",FVipAccNum=isnull(FVipAccNum,0)+" + p + kPointCrLf;
    s += " where FCardId=" + c + " and FBranchID=" + branchId + kPointCrLf;
    s += kPointCrLf;
    s +=
        "update T_Pos_VipRecord set FAccNum =isnull(FAccNum,0) +" + p + kPointCrLf + " where FCardId=" + c + kPointCrLf;
    s += pointMissingStop(card);
    return s;
}

std::string PointBatch::deduction(int row, const std::string& card, double points) const {
    const std::string c = SqlString(card), p = plainNumber(points), bn = SqlString(branchNumber);
    std::string s;
    s += kPointCrLf;
    s += "insert into T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,"
         "FComFlag,FOperationID)";
    s += kPointCrLf + ("select " + branchId + "," + bn + "," + c + ",'1',0," + p + " ," + userId + ",getdate()," +
                       SqlString(caption) + ",1," + operationText());
    s += kPointCrLf;
    s += " If Not Exists(select 1 from T_Pos_VipConsume  where FCardId=" + c + " and FBranchID=" + branchId + ")" +
         kPointCrLf;
    s += " insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag )" +
         std::string(kPointCrLf);
    s += " select " + c + "," + branchId + "," + bn + "," + p + ",'1' " + kPointCrLf;
    s += " Else " + std::string(kPointCrLf);
    s += " update T_Pos_VipConsume set FVipMinusTotalNum=isnull(FVipMinusTotalNum,0)+" + p + kPointCrLf;
    s += " where FCardId=" + c + " and FBranchID=" + branchId + kPointCrLf;
    s += kPointCrLf;
    s += pointsUsed(card, p, deductionRefusal(card));
    return s;
}

std::string PointBatch::clearing(int row, const std::string& card) const {
    const std::string c = SqlString(card), bn = SqlString(branchNumber);
    const std::string leave = "@fLeave" + std::to_string(row);
    std::string s;
    s += kPointCrLf;
    // The remaining points as the batch finds them: one figure for the
    // journal, the branch total and the card.
    s += " declare " + leave + " float " + kPointCrLf;
    s += " select " + leave + "=isnull(FAccNum,0)-isnull(FDecNum,0) from T_Pos_VipRecord where FCardId=" + c +
         kPointCrLf;
    s += pointMissingStop(card);
    s += "insert into T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag,FItemNum,FVipNum,fuserid,FOperDate,memo,"
         "FComFlag,FOperationID)";
    s += kPointCrLf + ("select " + branchId + "," + bn + "," + c + ",'5',0," + leave + " ," + userId + ",getdate()," +
                       SqlString(caption) + ",1," + operationText());
    s += kPointCrLf;
    s += " If Not Exists(select 1 from T_Pos_VipConsume  where FCardId=" + c + " and FBranchID=" + branchId + ")" +
         kPointCrLf;
    s += "  insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag )" +
         std::string(kPointCrLf);
    s += "  select " + c + "," + branchId + "," + bn + "," + leave + ",'0' " + kPointCrLf;
    s += " Else " + std::string(kPointCrLf);
    s += " update T_Pos_VipConsume set FComFlag=0,FVipMinusTotalNum=isnull(FVipMinusTotalNum,0)+" + leave + kPointCrLf;
    s += " where FCardId=" + c + " and FBranchID=" + branchId + kPointCrLf;
    s += kPointCrLf;
    s += " update T_Pos_VipRecord set FDecNum=isnull(FDecNum,0)+" + leave + kPointCrLf + " where FCardId=" + c +
         kPointCrLf;
    return s;
}

std::string PointBatch::clearingRecord(const std::string& hostIp, const std::string& hostName) const {
    return std::string(kPointCrLf) +
           "INSERT INTO T_Pos_VipPointClear (FAccDate, hostip, hostname, FOperDate, fuserid, FClearDesc,memo )" +
           kPointCrLf + " select getdate()," + SqlString(hostIp) + "," + SqlString(hostName) + ",getdate()," +
           SqlString(userId) + ",'','积分清除操作'";
}

std::string PointBatch::redemption(int row, const std::string& card, const lumo::Dictionary& gift) const {
    const std::string c = SqlString(card), bn = SqlString(branchNumber);
    const std::string p = plainNumber(numberOf(pointGiftText(gift, "FVipNum")));
    std::string s;
    s += kPointCrLf;
    s += "insert into T_Pos_VipGiftList(Fbranchid,FBranchno,FCardId,flag, Fitemid,FItemNum,FVipNum,fuserid,FOperDate,"
         "FAuxPropID,Memo,FComFlag,FOperationID)";
    s += kPointCrLf +
         ("select " + pointGiftNumber(gift, "FBranchID") + "," + SqlString(pointGiftText(gift, "FBranchNo")) + "," + c +
          ",'2'," + pointGiftNumber(gift, "FItemID") + "," + pointGiftNumber(gift, "FItemNum") + "," + p + " ," +
          userId + ",getdate()," + pointGiftNumber(gift, "FAuxPropID") + ",'礼品兑换',1," + operationText());
    s += kPointCrLf;
    s += " If Not Exists(select 1 from T_Pos_VipConsume  where FCardId=" + c + " and FBranchID=" + branchId + ")" +
         kPointCrLf;
    s += " insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag)" +
         std::string(kPointCrLf);
    s += "select " + c + "," + branchId + "," + bn + "," + p + ",'0' " + kPointCrLf;
    s += " Else " + std::string(kPointCrLf);
    s += " update T_Pos_VipConsume set FComFlag='0',FVipMinusTotalNum=isnull(FVipMinusTotalNum,0)+" + p + kPointCrLf;
    s += " where FCardId=" + c + " and FBranchID=" + branchId + kPointCrLf;
    s += kPointCrLf;
    s += pointsUsed(card, p, redemptionRefusal(card));
    return s;
}

}  // namespace QelMCardManage
