/*
 * Turns gift redemptions of a date range into other-out bills, and builds the query that lists
 * items short of stock for the same range. Both start from unconverted rows with a non-zero item
 * and share one date filter, so they cover the same redemptions. run() reads the rows, merges
 * them, builds bill heads from the merged rows and hands heads and rows to one writer, keeping the
 * tally in the caller's RunCount.
 */
#include "GiftBillRun.h"

#include "BillGrouping.h"
#include "OtherOutBillWriter.h"
#include "RunStopCause.h"
#include "ShortageList.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "modPublic.h"
#include "ui/Texts.h"
#include "vb/Format.h"

namespace QelBusinessExchange {

GiftBillRun::GiftBillRun(std::string props, PosRange range, int32_t customerId, int32_t departmentId)
    : props_(std::move(props)), range_(std::move(range)), customerId_(customerId), departmentId_(departmentId) {}

// The argument is the column prefix with its dot, "A." or empty. The end is exclusive and is the
// day after the last one, so redemptions at any hour of the last day are included.
std::string GiftBillRun::dateFilter(const std::string& a) const {
    return a + "FOperDate>=" + SqlLiteral(range_.startDay) + " And " + a + "FOperDate<" + SqlLiteral(range_.endNextDay);
}

std::string GiftBillRun::shortageSql() const {
    return std::string("Set NoCount On\r\n") +
           "--获取所有未生成其他出库单的POS明细数据，汇总起来插入临时表\r\n"
           "If Object_ID('tempdb..#PosDetail') Is Not Null Drop Table #PosDetail\r\n"
           "If Object_ID('tempdb..#StoreDetail') Is Not Null Drop Table #StoreDetail\r\n\r\n"
           "Select FBranchID As FStockID,FItemID,FAuxPropID,Sum(FItemNum)As FQty_Out\r\n"
           "Into #PosDetail\r\n"
           "From T_Pos_VipGiftList\r\n"
           "Where FItemID<>0 and FFlag=0 And " +
           dateFilter("") +
           "\r\n"
           "Group By FBranchId,FItemID,FAuxPropID\r\n\r\n"
           "--对应库存写入临时表\r\n" +
           ShortageList::kStoreDetail +
           "\r\n"
           "Set NoCount Off\r\n\r\n"
           "--获取库存不足的列表\r\n"
           "Select C.FName As FStoreName,D.FNumber As FItemNO,D.FName As FItemName,E.FName As FAuxPropName,F.FName As "
           "FUnitName,A.FQty_Out,IsNull(B.FQty,0) As FStore\r\n" +
           ShortageList::joins(true) +
           "Where A.FQty_Out>IsNull(B.FQty,0)\r\n"
           "Order By A.FStockID,A.FItemID,A.FAuxPropID\r\n\r\n" +
           ShortageList::kDropTemps;
}

void GiftBillRun::run(bool byDay, RunCount& count, std::string& firstBillNo, const FailureReport& onFailure) {
    std::string sql =
        "Select A.FFlowID,A.FOperDate As FDate,A.FBranchID As FStockID,A.FItemID,A.FAuxPropID,A.FItemNum As FQty,"
        "A.FItemNum As FAuxQty,\r\n"
        "0 As FPrice,0 As FAuxPrice,0 As FAmount,B.FUnitID,B.FSecUnitID,B.FSecCoefficient,B.FSecCoefficient*A.FItemNum "
        "As FSecQty\r\n"
        "From T_Pos_VipGiftList A\r\n"
        "Inner Join t_IcItem    B On A.FItemID=B.FItemID\r\n"
        "Where A.FItemID<>0 and A.FFlag=0 And " +
        dateFilter("A.") + "\r\nOrder By A.FOperDate,A.FFlowID";
    std::vector<GiftDetailRow> raw;
    for (auto rs = queryRows(sql, props_); !rs->eof(); rs->moveNext()) {
        GiftDetailRow r;
        r.FFlowID = std::to_string(longOf(rs->value("FFlowID")));
        r.FDate = vb::Format(rs->value("FDate"), "yyyy-mm-dd");
        r.FStockID = longOf(rs->value("FStockID"));
        r.FItemID = longOf(rs->value("FItemID"));
        r.FAuxPropID = longOf(rs->value("FAuxPropID"));
        // A Null quantity counts as 0 and the row is still kept.
        r.FQty = rs->value("FQty").isEmptyOrNull() ? 0 : rs->value("FQty").toDouble();
        r.FAuxQty = r.FQty;
        r.FUnitID = longOf(rs->value("FUnitID"));
        r.FSecUnitID = longOf(rs->value("FSecUnitID"));
        r.FSecCoefficient = rs->value("FSecCoefficient").isEmptyOrNull() ? 0 : rs->value("FSecCoefficient").toDouble();
        // Worked out again from the two values above instead of read from the query's FSecQty, so
        // a Null coefficient gives 0 here.
        r.FSecQty = r.FSecCoefficient * r.FQty;
        raw.push_back(std::move(r));
    }
    // Set before the early return, so the caller can tell an empty range from a run in which no
    // bill succeeded.
    count.foundRows = !raw.empty();
    if (raw.empty()) return;
    auto rows = MergeGiftRows(raw, byDay, GetServerTime("yyyy-mm-dd", props_));
    raw.clear();
    auto heads = BuildGiftBillHeads(rows, byDay, customerId_, departmentId_);
    OtherOutBillWriter writer(props_);
    for (std::size_t h = 0; h < heads.size(); ++h) {
        // Stands outside the try, so an error raised here ends the run and is not counted as a
        // failed bill.
        stopRunIfAsked(count);
        try {
            writer.write(heads[h], static_cast<int32_t>(h + 1), rows);
            // Needs count.written to be 0 on entry. If the first bill fails and the second
            // succeeds, firstBillNo is the second's number.
            if (count.written++ == 0) firstBillNo = heads[h].FBillNo;
        } catch (...) {
            auto error = automation::TrapError();
            ++count.failed;
            // A cause every later bill would meet stops the run with one message.
            if (stopsTheRun(error)) {
                // The failing bill is already in count.failed. Raising from inside the handler
                // leaves the loop, so onFailure is not called for this bill and later heads are
                // not tried.
                count.stopped = true;
                automation::raise(
                    automation::err::InvalidCall, "QelBusinessExchange.WriteOtherOutBills",
                    ui::uiText("共生成 [{}] 张单据，其余的单据没有生成：", {std::to_string(count.written)}) +
                        host::toldFailure(error));
            }
            // Other failures concern this bill alone: it is reported if a callback was given, and
            // the loop goes on.
            if (onFailure) onFailure(heads[h], error.description);
        }
    }
}

}  // namespace QelBusinessExchange
