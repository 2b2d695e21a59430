#include "QelMCardManage/StoredValueBatch.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PointBatch.h"
#include "QelMCardManage/SqlText.h"

namespace QelMCardManage {

namespace {

constexpr std::string_view kStoredValueCrLf = "\r\n";

// A value of a row, held by a variable of the batch (@sv<name><row>).
struct StoredValueItem {
    std::string_view name;
    std::string_view type;
    sqldb::Value value;  // a text, a whole number or NULL
};

// The value as the text writes it in.
std::string storedValueLiteral(const sqldb::Value& value) {
    if (value.isNull()) return "null";
    if (value.isText()) return SqlString(value.text());
    return std::to_string(value.integer());
}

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
                        std::string_view card) {
    b << "if " << condition << " begin raiserror(" << SqlString(message) << ", 16, 1, " << card << ") return end"
      << kStoredValueCrLf;
}

std::int64_t storedValueNumber(const std::string& text) {
    // Ids go in as numbers: anything else counts as 0 rather than reaching the SQL.
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, number).ptr != end) return 0;
    return number;
}

StoredValueItem storedValueNumberItem(std::string_view name, const std::string& text) {
    const std::int64_t number = storedValueNumber(text);
    return {name, "bigint", sqldb::Value(number)};
}

StoredValueItem storedValueTextItem(std::string_view name, const std::string& text) {
    return {name, "varchar(max)", sqldb::Value(text)};
}

StoredValueItem storedValueHundredthsItem(std::string_view name, std::int64_t hundredths) {
    return {name, "bigint", sqldb::Value(hundredths)};
}

// The row's first line: its variables, and its values set into them, as
// "?" parameters (storedValueParameters) or written in. The statements that
// follow name the variables only, so that every save of the same kind and
// number of rows runs one text, which the engine reads and plans once. One
// line, so that the statements' lines stay those of a row whose values are
// written into each statement.
void storedValueVariables(StoredValueText& b, std::string_view n, const std::vector<StoredValueItem>& items,
                          bool asParameters) {
    b << "declare @svOut" << n << " int, @svOld" << n << " bigint, @svNew" << n << " bigint";
    for (const auto& item : items) b << ", @sv" << item.name << n << " " << item.type;
    b << " select ";
    for (std::size_t i = 0; i < items.size(); ++i)
        b << (i ? ", @sv" : "@sv") << items[i].name << n << "="
          << (asParameters ? "?" : storedValueLiteral(items[i].value));
    b << kStoredValueCrLf;
}

// The values of the row's "?" parameters, in the order of its first line.
void storedValueParameters(const std::vector<StoredValueItem>& items, std::vector<sqldb::Value>& values) {
    for (const auto& item : items) values.push_back(item.value);
}

// A row whose values go as parameters is the same text save after save:
// the text of a kind of row, its number, whose database runs it and the
// words of its refusals (`key`) is made once per thread.
template <typename Make>
std::string storedValueRowText(const std::string& key, Make make) {
    thread_local std::unordered_map<std::string, std::string> made;
    if (auto it = made.find(key); it != made.end()) return it->second;
    // Windows save a few rows at a time: a thread that made many forgets them.
    if (made.size() >= 64) made.clear();
    return made.emplace(key, make()).first->second;
}

// The values every row has: the card, the amount in whole cents (Cents),
// the clerk, the date, the branch and the operation.
std::vector<StoredValueItem> storedValueItems(const StoredValueBatch& batch, const std::string& cardId,
                                              std::int64_t cents, const std::string& operDate) {
    std::vector<StoredValueItem> items;
    items.reserve(10);
    items.push_back(storedValueTextItem("Card", cardId));
    items.push_back(storedValueHundredthsItem("Cents", cents));
    items.push_back(storedValueNumberItem("User", batch.userId));
    items.push_back(storedValueTextItem("Date", operDate));
    items.push_back(storedValueNumberItem("Branch", batch.branchId));
    items.push_back(storedValueTextItem("BranchNo", batch.branchNumber));
    if (batch.operationId.empty()) items.push_back({"Operation", "varchar(max)", sqldb::Value()});
    else items.push_back(storedValueTextItem("Operation", batch.operationId));
    return items;
}

// A variable of the row, as the statements name it.
std::string storedValueVariable(std::string_view name, std::string_view n) {
    return "@sv" + std::string(name) + std::string(n);
}

// Reads the card's balance into @svOld<n> and works out @svNew<n>, both in
// whole cents: the stored balance read inside the batch, never a figure the
// desk saw earlier. A balance the cents cannot count exactly (one stored
// beyond the bound before it held, or one the amount would take beyond it)
// refuses the batch. With `inUse`, whether the card is still in use is read
// from the same row into @svOut<n> (storedValueInUse refuses it): the card's
// row is read once for all its checks.
void storedValueBalance(StoredValueText& b, std::string_view n, std::string_view card, const std::string& beyond,
                        bool inUse) {
    const std::string balance = "dbo.f_decrypt(isnull(FResidualAmt, '0'))";
    b << "select @svOld" << n << " = case when abs(" << balance << ") > " << SqlHundredths(kMostHundredths)
      << " then null else " << sqlHundredths(balance) << " end";
    if (inUse) b << ", @svOut" << n << " = " << sqlCardOutOfUseWay();
    b << " from T_Pos_VipRecord where FCardId=" << card << kStoredValueCrLf;
    storedValueRefusal(b, "@@rowcount <> 1", "会员卡【%s】不存在，未保存！", card);
    storedValueRefusal(b, "@svOld" + std::string(n) + " is null", beyond, card);
    b << "set @svNew" << n << " = @svOld" << n << " + @svCents" << n << kStoredValueCrLf;
    storedValueRefusal(b, "abs(@svNew" + std::string(n) + ") > " + std::to_string(kMostHundredths), beyond, card);
}

// Refuses a card taken out of use (made invalid, reported lost, voided,
// changed for a new card, blacklisted, disabled) since the window listed it
// in use, as storedValueBalance read it.
void storedValueInUse(StoredValueText& b, std::string_view n, std::string_view card) {
    b << sqlCardOutOfUseWayStops("@svOut" + std::string(n), "会员卡【%s】{}，未保存！", std::string(card));
}

// The shop's update of the card's row lands only on a card still in use as
// the update finds the row (sqlCardInUse): where another writer took the card
// out of use after the checks above, it changes nothing and the batch ends in
// the words of the way, or `otherwise`.
std::string storedValueWhileInUse(bool headOffice) { return headOffice ? "" : " and " + sqlCardInUse(); }

void storedValueUpdateStops(StoredValueText& b, const std::string& card, const std::string& otherwise) {
    b << "if @@rowcount <> 1 begin " << sqlCardInUseStops(card, "会员卡【%s】{}，未保存！", card) << " raiserror("
      << SqlString(otherwise) << ", 16, 1, " << card << ") return end" << kStoredValueCrLf;
}

// A whole-cents variable of the batch as the amount it stands for.
std::string storedValueAmount(std::string_view variable, std::string_view n) {
    return std::string(variable) + std::string(n) + " / 100.0";
}

// The statements of a top-up row.
std::string storedValueTopUpText(bool headOffice, const std::string& n, const std::vector<StoredValueItem>& items,
                                 bool asParameters, const std::string& beyond) {
    const std::string card = storedValueVariable("Card", n);
    StoredValueText b;
    storedValueVariables(b, n, items, asParameters);
    // A top-up kept while head office was away follows a card changed for
    // a new one meanwhile: the money is the member's, on the card in use.
    if (headOffice) b << sqlFollowChangedCard(card);
    storedValueBalance(b, n, card, beyond, !headOffice);
    if (!headOffice) storedValueInUse(b, n, card);
    if (!headOffice) storedValueRefusal(b, "@svNew" + n + " < 0", "扣减的充值金额不能大于卡余额！(%s)", card);
    b << " update T_Pos_VipRecord set FResidualAmt=dbo.f_encrypt(" << storedValueAmount("@svNew", n)
      << ") where FCardId=" << card << storedValueWhileInUse(headOffice) << kStoredValueCrLf;
    if (!headOffice) storedValueUpdateStops(b, card, "会员卡【%s】不存在，未保存！");
    b << "insert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate, FOldAmt, "
         "Fbranchid,FBranchno,other1,FPlusRealAmt,FResidualAmt,FBalanceStyle,FComFlag,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << card << "," << storedValueAmount("@svCents", n) << ",@svUser" << n << ",@svDate" << n << ","
      << storedValueAmount("@svOld", n) << ",@svBranch" << n << ",@svBranchNo" << n << ",@svRemark" << n << ","
      << storedValueAmount("@svPaid", n) << "," << storedValueAmount("@svNew", n) << ",@svStyle" << n
      << ",'1',@svOperation" << n << kStoredValueCrLf;
    // One on a card out of use (lost, voided) stays there, and is named.
    if (headOffice)
        b << sqlRecordOutOfUseLanding(card, "@svOperation" + n, storedValueAmount("@svCents", n), "null", "@svDate" + n,
                                      "@svBranchNo" + n);
    return b.take();
}

// The statements of a row turning points into stored value.
std::string storedValueConversionText(bool headOffice, const std::string& n, const std::vector<StoredValueItem>& items,
                                      bool asParameters, const std::string& beyond, const std::string& pointsBeyond) {
    const std::string card = storedValueVariable("Card", n);
    const std::string points = storedValueVariable("Points", n);
    const std::string branch = storedValueVariable("Branch", n);
    const std::string branchNo = storedValueVariable("BranchNo", n);
    StoredValueText b;
    storedValueVariables(b, n, items, asParameters);
    storedValueBalance(b, n, card, beyond, !headOffice);
    if (!headOffice) storedValueInUse(b, n, card);
    storedValueRefusal(
        b, "exists(select 1 from T_Pos_VipRecord where FCardId=" + card + " and " + sqlPointsBeyondBound() + ")",
        pointsBeyond, card);
    // Points journal.
    b << "insert Into T_Pos_VipGiftList(Fbranchid,FBranchno, FCardId, flag, FVipPlusAmt, FVipNum,fuserid,FOperDate,"
         "FComFlag,memo,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << branch << "," << branchNo << "," << card << ",'4'," << storedValueAmount("@svCents", n) << ","
      << storedValueAmount("@svPoints", n) << ",@svUser" << n << ",@svDate" << n << ",'1','积分转储值',@svOperation"
      << n << kStoredValueCrLf;
    // Points this card used at this branch: its row is made or added to.
    b << "if not exists(select 1 from T_Pos_VipConsume  where FCardId=" << card << " and FBranchID=" << branch
      << " and FBranchNo=" << branchNo << ")" << kStoredValueCrLf;
    b << " insert into  T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag) " << kStoredValueCrLf;
    b << "select " << card << "," << branch << "," << branchNo << "," << storedValueAmount("@svPoints", n) << ",'1' "
      << kStoredValueCrLf;
    b << "else" << kStoredValueCrLf;
    b << "Update T_Pos_VipConsume set FVipMinusTotalNum=" << sqlHundredthsPlus("FVipMinusTotalNum", points)
      << " where FCardId=" << card << " and FBranchID=" << branch << " and FBranchNo=" << branchNo << kStoredValueCrLf;
    // The card's points used, on every database the change runs on; the
    // shop's own save only while the card still has the points.
    b << "update T_Pos_VipRecord set FDecNum=" << sqlHundredthsPlus("FDecNum", points) << " where FCardId=" << card;
    if (!headOffice) b << " and " << sqlHundredths("isnull(FAccNum,0)-isnull(FDecNum,0)") << ">=" << points;
    b << storedValueWhileInUse(headOffice) << kStoredValueCrLf;
    if (headOffice) storedValueRefusal(b, "@@rowcount <> 1", "本次使用积分已经超过结余积分，不能转换!(%s)", card);
    else storedValueUpdateStops(b, card, "本次使用积分已经超过结余积分，不能转换!(%s)");
    // Balance and stored-value journal.
    b << " update T_Pos_VipRecord set FResidualAmt=dbo.f_encrypt(" << storedValueAmount("@svNew", n)
      << ") where FCardId=" << card << kStoredValueCrLf;
    b << "insert T_Pos_AddMoneyList(FCardId, fuserid,FOperDate,FOldAmt,Fbranchid,FBranchno,FPlusAmt,FResidualAmt,"
         "other1,FComFlag,FOperationID)"
      << kStoredValueCrLf;
    b << "select " << card << ",@svUser" << n << ",@svDate" << n << "," << storedValueAmount("@svOld", n) << ","
      << branch << "," << branchNo << "," << storedValueAmount("@svCents", n) << "," << storedValueAmount("@svNew", n)
      << ",'积分转储值','1',@svOperation" << n << kStoredValueCrLf;
    return b.take();
}

}  // namespace

std::string StoredValueBatch::topUp(int row, const StoredValueTopUpLine& line,
                                    std::vector<sqldb::Value>* values) const {
    const std::string n = std::to_string(row);
    auto items = storedValueItems(*this, line.cardId, hundredthsOf(line.charge, "充值金额"), line.operDate);
    items.push_back(storedValueHundredthsItem("Paid", hundredthsOf(line.paid, "实付金额")));
    items.push_back(storedValueTextItem("Remark", line.remark));
    items.push_back(storedValueNumberItem("Style", line.balanceStyle));
    const std::string beyond = balanceBoundRefusal();
    if (!values) return storedValueTopUpText(headOffice, n, items, false, beyond);
    storedValueParameters(items, *values);
    return storedValueRowText(std::string(headOffice ? "top-up, head office " : "top-up ") + n + "\n" + beyond,
                              [&] { return storedValueTopUpText(headOffice, n, items, true, beyond); });
}

std::string StoredValueBatch::conversion(int row, const StoredValueConversionLine& line,
                                         std::vector<sqldb::Value>* values) const {
    const std::string n = std::to_string(row);
    auto items = storedValueItems(*this, line.cardId, hundredthsOf(line.amount, "转换金额"), now);
    items.push_back(storedValueHundredthsItem("Points", hundredthsOf(line.points, "本次使用积分")));
    const std::string beyond = balanceBoundRefusal();
    const std::string pointsBeyond = PointBatch::beyondBound("%s");
    if (!values) return storedValueConversionText(headOffice, n, items, false, beyond, pointsBeyond);
    storedValueParameters(items, *values);
    return storedValueRowText(
        std::string(headOffice ? "conversion, head office " : "conversion ") + n + "\n" + beyond + "\n" + pointsBeyond,
        [&] { return storedValueConversionText(headOffice, n, items, true, beyond, pointsBeyond); });
}

}  // namespace QelMCardManage
