/*
 * Turns one bill's head and its share of the run's rows into a single SQL batch and runs it in a
 * write transaction. The id and number are drawn first, because the batch text carries them, and
 * the commit comes last. On a failure the head is reset, the batch is logged and the error goes on
 * to the caller.
 */
#include "OtherOutBillWriter.h"

#include "BillFailureLog.h"
#include "StockTexts.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"
#include "sqltext/SqlText.h"

namespace QelBusinessExchange {

namespace {

// Chooses the series the id and number are drawn from; the stored FTranType comes from the head
// instead.
constexpr int32_t kOtherOutTranType = 29;

std::string n(int32_t v) { return std::to_string(v); }

}  // namespace

OtherOutBillWriter::OtherOutBillWriter(std::string props) : props_(std::move(props)) {}

std::string OtherOutBillWriter::batchText(const OtherOutBillHead& head, int32_t billIndex,
                                          const std::vector<GiftDetailRow>& rows) const {
    const std::string id = n(head.FInterID);
    std::string entries, flags;
    int32_t entryId = 0;
    for (const auto& r : rows) {
        // The rows of all bills come in together, and entry numbers count only this bill's:
        // indexes 1, 2, 1 give bill 1 the entries 1 and 2.
        if (r.FBillIndex != billIndex) continue;
        ++entryId;
        entries +=
            "Insert Into ICStockBillEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FUnitID,FBatchNo,"
            "FAuxQty,FAuxPrice,FAmount,FQty,FPrice,FSecCoefficient,FSecQty,FNote) Values (" +
            SqlLiteral(head.FBrNo) + "," + id + "," + n(entryId) + "," + n(r.FItemID) + "," + n(r.FAuxPropID) + "," +
            n(r.FStockID) + "," + n(r.FUnitID) + "," + SqlLiteral(r.FBatchNo) + "," + sqltext::SqlNumber(r.FAuxQty) +
            "," + sqltext::SqlNumber(r.FAuxPrice) + "," + sqltext::SqlNumber(r.FAmount) + "," +
            sqltext::SqlNumber(r.FQty) + "," + sqltext::SqlNumber(r.FPrice) + "," +
            sqltext::SqlNumber(r.FSecCoefficient) + "," + sqltext::SqlNumber(r.FSecQty) + ",'')" + CrLf;
        // The ids are numbers the run read itself; a redemption flagged by
        // another run meanwhile refuses the bill.
        flags += "Update T_Pos_VipGiftList Set FFlag=1 Where FFlag=0 And FFlowID In(" + r.FFlowID + ")" + CrLf;
        // @@RowCount tells of the statement just before, so this must stay directly behind its
        // Update. With a flowCount of 3 and one redemption already flagged, the Update changes 2
        // rows and the error is raised.
        flags += "If @@RowCount<>" + n(r.flowCount) +
                 " RaisError('%s',16,1,'单据中的礼品兑换记录已生成过出库单，本单不再生成')" + CrLf;
    }
    std::string s = std::string("SET XACT_ABORT ON") + CrLf + CrLf;
    s += std::string("--插入其他出库单主表") + CrLf;
    s += "Insert Into ICStockBill(FBrNo,FInterID,FTranType,FBillNo,FROB,FDate,FSupplyID,FStatus,FCheckerID,FCheckDate,"
         "FDeptID,FBillerID,FEmpID,FUse) Values (" +
         SqlLiteral(head.FBrNo) + "," + id + "," + n(head.FTranType) + "," + SqlLiteral(head.FBillNo) + "," +
         n(head.FROB) + "," + SqlLiteral(head.FDate) + "," + n(head.FSupplyID) + "," + n(head.FStatus) + "," +
         n(head.FCheckerID) + "," + SqlLiteral(head.FCheckDate) + "," + n(head.FDeptID) + "," + n(head.FBillerID) +
         "," + n(head.FEmpID) + "," + SqlLiteral(head.FUse) + ")" + CrLf;
    s += std::string(CrLf) + "--插入其他出库单明细表" + CrLf + entries;
    s += std::string(CrLf) + "--记录已生成其他出库单据" + CrLf + flags;
    s += CrLf + BuildOtherOutStockSql(head.FInterID);
    s += std::string(CrLf) + "SET XACT_ABORT OFF";
    return s;
}

void OtherOutBillWriter::write(OtherOutBillHead& head, int32_t billIndex, const std::vector<GiftDetailRow>& rows) {
    // Declared outside the try so that the handler can log it; it is still empty when drawing the
    // id or number failed.
    std::string batch;
    try {
        host::WriteTransaction unit(host::AccountSet::open(props_));
        head.FInterID = GetNextBillID(kOtherOutTranType, true, props_);
        head.FBillNo = GetNewBillNo(kOtherOutTranType, true, props_);
        batch = batchText(head, billIndex, rows);
        executeBatchOrRaise(batch, props_);
        unit.commit();
    } catch (...) {
        // The unit has already been destroyed uncommitted when the handler begins. The error is
        // captured before anything else, so that the logging works from the saved copy and the
        // same error is raised again.
        auto error = automation::TrapError();
        head.FInterID = 0;
        head.FBillNo.clear();
        logFailedBill(error.description, batch);
        automation::RaiseAgain(error, "QelBusinessExchange.WriteOtherOutBills");
    }
}

}  // namespace QelBusinessExchange
