#include "QelMCardManage/StoredValueBatch.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "QelMCardManage/SqlText.h"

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

std::string StoredValueBatch::amountText(double value) {
    char text[64];
    const double cents = std::round(value * 100) / 100;
    std::snprintf(text, sizeof text, "%.2f", cents == 0 ? 0.0 : cents);
    return text;
}

namespace {

// Reads the card's balance into @svOld<n> and works out @svNew<n>: the
// stored balance read inside the batch, never a figure the desk saw earlier.
void storedValueBalance(StoredValueText& b, std::string_view n, const std::string& cardId, std::string_view card,
                        std::string_view amount) {
    b << "declare @svText" << n << " varchar(20), @svOld" << n << " float, @svNew" << n << " float" << kStoredValueCrLf;
    b << "select @svText" << n << " = isnull(FResidualAmt, '0') from T_Pos_VipRecord where FCardId=" << card
      << kStoredValueCrLf;
    storedValueRefusal(b, "@@rowcount <> 1", "会员卡【%s】不存在，未保存！", cardId);
    b << "set @svOld" << n << " = round(dbo.f_decrypt(@svText" << n << "), 2)" << kStoredValueCrLf;
    b << "set @svNew" << n << " = round(@svOld" << n << " + " << amount << ", 2)" << kStoredValueCrLf;
}

}  // namespace

std::string StoredValueBatch::topUp(int row, const StoredValueTopUpLine& line) const {
    const std::string n = std::to_string(row);
    const std::string card = SqlString(line.cardId);
    const std::string charge = amountText(line.charge);
    StoredValueText b;
    storedValueBalance(b, n, line.cardId, card, charge);
    if (!headOffice) storedValueRefusal(b, "@svNew" + n + " < 0", "扣减的充值金额不能大于卡余额！(%s)", line.cardId);
    b << " update T_Pos_VipRecord set FResidualAmt=dbo.f_encrypt(@svNew" << n << ") where FCardId=" << card
      << kStoredValueCrLf;
    b << "insert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, "
         "Fbranchid,FBranchno,other1,FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << card << "," << charge << "," << storedValueNumberText(userId) << "," << SqlString(line.operDate)
      << ",@svOld" << n << "," << storedValueNumberText(branchId) << "," << SqlString(branchNumber) << ","
      << SqlString(line.remark) << "," << amountText(line.paid) << ",@svNew" << n << ","
      << storedValueNumberText(line.balanceStyle) << ",'1'," << operationText() << kStoredValueCrLf;
    return b.take();
}

std::string StoredValueBatch::conversion(int row, const StoredValueConversionLine& line) const {
    const std::string n = std::to_string(row);
    const std::string card = SqlString(line.cardId);
    const std::string amount = amountText(line.amount);
    const std::string points = amountText(line.points);
    const std::string_view branch = storedValueNumberText(branchId);
    const std::string branchNo = SqlString(branchNumber);
    StoredValueText b;
    storedValueBalance(b, n, line.cardId, card, amount);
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
    b << "select " << card << "," << branch << "," << branchNo << "," << std::to_string(std::llround(line.points))
      << ",'1' " << kStoredValueCrLf;
    b << "else" << kStoredValueCrLf;
    b << "Update T_Pos_VipConsume set FVipMinusTotalNum=FVipMinusTotalNum+" << points << " where FCardId=" << card
      << " and FBranchID=" << branch << " and FBranchNo=" << branchNo << kStoredValueCrLf;
    // The card's points used, on every database the change runs on; the
    // shop's own save only while the card still has the points.
    b << "update T_Pos_VipRecord set FDecNum=isnull(FDecNum,0)+" << points << " where FCardId=" << card;
    if (!headOffice) b << " and isnull(FAccNum,0)-isnull(FDecNum,0)>=" << points;
    b << kStoredValueCrLf;
    storedValueRefusal(b, "@@rowcount <> 1", "本次使用积分已经超过结余积分，不能转换!(%s)", line.cardId);
    // Balance and stored-value journal.
    b << " update T_Pos_VipRecord set FResidualAmt=dbo.f_encrypt(@svNew" << n << ") where FCardId=" << card
      << kStoredValueCrLf;
    b << "insert T_Pos_AddMoneyList(FCardId, fuserid,FOperDate,FOldAmt,Fbranchid,FBranchno,FPlusAmt,FResidualAmt,"
         "other1,FComFlag,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << card << "," << storedValueNumberText(userId) << "," << SqlString(now) << ",@svOld" << n << ","
      << branch << "," << branchNo << "," << amount << ",@svNew" << n << ",'积分转储值','1'," << operationText()
      << kStoredValueCrLf;
    return b.take();
}

}  // namespace QelMCardManage
