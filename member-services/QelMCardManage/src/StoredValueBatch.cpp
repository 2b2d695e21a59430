#include "QelMCardManage/StoredValueBatch.h"

#include <cstdint>
#include <string_view>

#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/SqlText.h"
#include "host/Language.h"

namespace QelMCardManage {

namespace {

constexpr std::string_view kStoredValueCrLf = "\r\n";

// The statements of one row, appended piece by piece to one text: a row's
// few hundred characters are built without a temporary text per piece.
class StoredValueText {
public:
    StoredValueText() { text_.reserve(1024); }
    StoredValueText& operator<<(std::string_view piece) {
        text_.append(piece);
        return *this;
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Refuses the batch with the message; nothing of it stays.
void storedValueRefusal(StoredValueText& b, std::string_view condition, const std::string& message,
                        const std::string& card) {
    b << "if " << condition << " begin raiserror(" << SqlString(message) << ", 16, 1, " << SqlString(card)
      << ") return end" << kStoredValueCrLf;
}

std::string_view storedValueNumberText(const std::string& text) {
    // Ids go in as numbers: anything else counts as 0 rather than reaching the SQL.
    if (text.empty()) return "0";
    for (char c : text)
        if ((c < '0' || c > '9') && c != '-') return "0";
    return text;
}

}  // namespace

std::string StoredValueBatch::operationText() const {
    return operationId.empty() ? std::string("null") : SqlString(operationId);
}

namespace {

// Reads the card's balance into @svOld<n> and works out @svNew<n>, both in
// whole cents: the stored balance read inside the batch, never a figure the
// desk saw earlier. A balance the cents cannot count exactly (one stored
// beyond the bound before it held, or one the amount would take beyond it)
// refuses the batch.
void storedValueBalance(StoredValueText& b, std::string_view n, const std::string& cardId, std::string_view card,
                        std::int64_t cents) {
    const std::string beyond =
        host::translate("会员卡【%s】的余额超出可以准确计算的范围（最大 9999999999999.99），未保存！");
    b << "declare @svText" << n << " varchar(20), @svOld" << n << " bigint, @svNew" << n << " bigint"
      << kStoredValueCrLf;
    b << "select @svText" << n << " = isnull(FResidualAmt, '0') from T_Pos_VipRecord where FCardId=" << card
      << kStoredValueCrLf;
    storedValueRefusal(b, "@@rowcount <> 1", "会员卡【%s】不存在，未保存！", cardId);
    storedValueRefusal(b, "abs(dbo.f_decrypt(@svText" + std::string(n) + ")) > " + SqlHundredths(kMostHundredths),
                       beyond, cardId);
    b << "set @svOld" << n << " = " << sqlHundredths("dbo.f_decrypt(@svText" + std::string(n) + ")")
      << kStoredValueCrLf;
    b << "set @svNew" << n << " = @svOld" << n << " + " << std::to_string(cents) << kStoredValueCrLf;
    storedValueRefusal(b, "abs(@svNew" + std::string(n) + ") > " + std::to_string(kMostHundredths), beyond, cardId);
}

// A balance variable of the batch (whole cents) as the amount it stands for.
std::string storedValueAmount(std::string_view variable, std::string_view n) {
    return std::string(variable) + std::string(n) + " / 100.0";
}

}  // namespace

std::string StoredValueBatch::topUp(int row, const StoredValueTopUpLine& line) const {
    const std::string n = std::to_string(row);
    const std::string card = SqlString(line.cardId);
    const std::int64_t chargeCents = hundredthsOf(line.charge, "充值金额");
    const std::string charge = SqlHundredths(chargeCents);
    const std::string paid = SqlHundredths(hundredthsOf(line.paid, "实付金额"));
    StoredValueText b;
    storedValueBalance(b, n, line.cardId, card, chargeCents);
    if (!headOffice) storedValueRefusal(b, "@svNew" + n + " < 0", "扣减的充值金额不能大于卡余额！(%s)", line.cardId);
    b << " update T_Pos_VipRecord set FResidualAmt=dbo.f_encrypt(" << storedValueAmount("@svNew", n)
      << ") where FCardId=" << card << kStoredValueCrLf;
    b << "insert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, "
         "Fbranchid,FBranchno,other1,FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << card << "," << charge << "," << storedValueNumberText(userId) << "," << SqlString(line.operDate)
      << "," << storedValueAmount("@svOld", n) << "," << storedValueNumberText(branchId) << ","
      << SqlString(branchNumber) << "," << SqlString(line.remark) << "," << paid << ","
      << storedValueAmount("@svNew", n) << "," << storedValueNumberText(line.balanceStyle) << ",'1'," << operationText()
      << kStoredValueCrLf;
    return b.take();
}

std::string StoredValueBatch::conversion(int row, const StoredValueConversionLine& line) const {
    const std::string n = std::to_string(row);
    const std::string card = SqlString(line.cardId);
    const std::int64_t cents = hundredthsOf(line.amount, "转换金额");
    const std::int64_t pointHundredths = hundredthsOf(line.points, "本次使用积分");
    const std::string amount = SqlHundredths(cents);
    const std::string points = SqlHundredths(pointHundredths);
    const std::string_view branch = storedValueNumberText(branchId);
    const std::string branchNo = SqlString(branchNumber);
    StoredValueText b;
    storedValueBalance(b, n, line.cardId, card, cents);
    storedValueRefusal(
        b, "exists(select 1 from T_Pos_VipRecord where FCardId=" + card + " and " + sqlPointsBeyondBound() + ")",
        PointBatch::beyondBound("%s"), line.cardId);
    // Points journal.
    b << "insert Into T_Pos_VipGiftList(Fbranchid,FBranchno, FCardId, flag, FVipPlusAmt, FVipNum,fuserid,FOperDate,"
         "FComFlag,memo,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << branch << "," << branchNo << "," << card << ",'4'," << amount << "," << points << ","
      << storedValueNumberText(userId) << "," << SqlString(now) << ",'1','积分转储值'," << operationText()
      << kStoredValueCrLf;
    // Points this card used at this branch: its row is made or added to.
    b << "if not exists(select 1 from T_Pos_VipConsume  where FCardId=" << card << " and FBranchID=" << branch
      << " and FBranchNo=" << branchNo << ")" << kStoredValueCrLf;
    b << " insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag) " << kStoredValueCrLf;
    b << "select " << card << "," << branch << "," << branchNo << "," << points << ",'1' " << kStoredValueCrLf;
    b << "else" << kStoredValueCrLf;
    b << "Update T_Pos_VipConsume set FVipMinusTotalNum=" << sqlHundredthsPlus("FVipMinusTotalNum", pointHundredths)
      << " where FCardId=" << card << " and FBranchID=" << branch << " and FBranchNo=" << branchNo << kStoredValueCrLf;
    // The card's points used, on every database the change runs on; the
    // shop's own save only while the card still has the points.
    b << "update T_Pos_VipRecord set FDecNum=" << sqlHundredthsPlus("FDecNum", pointHundredths)
      << " where FCardId=" << card;
    if (!headOffice)
        b << " and " << sqlHundredths("isnull(FAccNum,0)-isnull(FDecNum,0)") << ">=" << std::to_string(pointHundredths);
    b << kStoredValueCrLf;
    storedValueRefusal(b, "@@rowcount <> 1", "本次使用积分已经超过结余积分，不能转换!(%s)", line.cardId);
    // Balance and stored-value journal.
    b << " update T_Pos_VipRecord set FResidualAmt=dbo.f_encrypt(" << storedValueAmount("@svNew", n)
      << ") where FCardId=" << card << kStoredValueCrLf;
    b << "insert T_Pos_AddMoneyList(FCardId, fuserid,FOperDate,FOldAmt,Fbranchid,FBranchno,FPlusAmt,FResidualAmt,"
         "other1,FComFlag,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << card << "," << storedValueNumberText(userId) << "," << SqlString(now) << ","
      << storedValueAmount("@svOld", n) << "," << branch << "," << branchNo << "," << amount << ","
      << storedValueAmount("@svNew", n) << ",'积分转储值','1'," << operationText() << kStoredValueCrLf;
    return b.take();
}

}  // namespace QelMCardManage
