#include "SaleBillWriter.h"

#include "BillFailureLog.h"
#include "InvoiceText.h"
#include "StockTexts.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"

namespace QelBusinessExchange {

namespace {

constexpr int32_t kSaleTranType = 21;
constexpr int32_t kInvoiceTranType = 80;

// The bill's tickets for its In list, the last one repeated up to the next
// power of two: the engine keeps a text's parse and plans by its shape, and
// a list of every length would make each bill's batch a shape of its own.
// A ticket named twice selects the same rows.
std::string flowList(const std::vector<std::string>& flowNos) {
    std::string list;
    for (const auto& f : flowNos) list += (list.empty() ? "" : ",") + SqlLiteral(f);
    std::size_t slots = 1;
    while (slots < flowNos.size()) slots *= 2;
    for (std::size_t i = flowNos.size(); i < slots && !flowNos.empty(); ++i) list += "," + SqlLiteral(flowNos.back());
    return list;
}

}  // namespace

SaleBillWriter::SaleBillWriter(std::string props, bool refuseShortage)
    : props_(std::move(props)), refuseShortage_(refuseShortage) {}

std::string SaleBillWriter::batchText(const SaleBillHead& head, const std::vector<std::string>& flowNos,
                                      int32_t invoiceId, const std::string& invoiceNo) const {
    const std::string id = std::to_string(head.FInterID);
    const std::string rob = std::to_string(head.FROB);
    const std::string billNo = SqlLiteral(head.FBillNo);
    std::string s;
    auto line = [&s](const std::string& l) { s += l + CrLf; };
    line("SET XACT_ABORT ON");
    line("");
    line("--单据的POS明细");
    s += KeptWorkTableSql(
        "#BillRows",
        "FIndex Int Identity(1,1),FFlowNo varchar(40),FStockID Int,FItemID Int,FAuxPropID Int,FUnitID Int,"
        "FSecSaleQty decimal(28,10),FSaleQty decimal(28,10),FSecSalePrice decimal(28,10),FSourceAmount decimal(28,10)");
    line(
        "Insert Into #BillRows(FFlowNo,FStockID,FItemID,FAuxPropID,FUnitID,FSecSaleQty,FSaleQty,FSecSalePrice,"
        "FSourceAmount)");
    line("Select A.FFlowNo,A.FBranchId,A.FItemID,A.FAuxPropID,A.FUnitID,A.FSecSaleQty*" + rob + ",A.FSaleQty*" + rob +
         ",A.FSecSalePrice,A.FSecSalePrice*A.FSecSaleQty*" + rob);
    line("From T_Pos_SaleList A");
    // The whole ticket, also its rows past the run's range: a ticket is converted once.
    line("Where A.FFlowNo In(" + flowList(flowNos) + ") And " + PosSelection::direction("A") + "=" + rob);
    line("Order By A.FFlowNo,A.FComNo,A.FSaleID");
    line("--POS单已由其他任务生成单据时不再生成");
    // Asked ticket by ticket of this bill (index lookups), so that its cost
    // does not grow with the tickets and bills already converted.
    line(
        "If Exists(Select 1 From #BillRows R Where Exists(Select 1 From T_Pos_Build_Bill P Where P.FFlowNo=R.FFlowNo "
        "And Exists(Select 1 From ICStockBill S Where S.FBillNo=P.FBillNo And S.FTranType=21 And S.FROB=" +
        rob + ")))");
    line("   RaisError('%s',16,1,'单据中的POS单已生成过单据，本单不再生成')");
    line("If Not Exists(Select 1 From #BillRows) RaisError('%s',16,1,'单据没有可生成的POS明细')");
    line("");
    line("--插入销售出库单主表");
    line(
        "Insert Into ICStockBill(FBrNo,FInterID,FTranType,FBillNo,FROB,FDate,FSupplyID,FSaleStyle,FStatus,FCheckerID,"
        "FCheckDate,FDeptID,FBillerID,FEmpID,FExplanation,FFManagerID,FSManagerID,FVchInterID,FRelateBrID,FBrID) "
        "Values (" +
        SqlLiteral(head.FBrNo) + "," + id + "," + std::to_string(head.FTranType) + "," + billNo + "," + rob + "," +
        SqlLiteral(head.FDate) + "," + std::to_string(head.FSupplyID) + "," + std::to_string(head.FSaleStyle) + "," +
        std::to_string(head.FStatus) + "," + std::to_string(head.FCheckerID) + "," + SqlLiteral(head.FCheckDate) + "," +
        std::to_string(head.FDeptID) + "," + std::to_string(head.FBillerID) + "," + std::to_string(head.FEmpID) + "," +
        SqlLiteral(head.FExplanation) + ",0,0,0,0,0)");
    line("");
    line("--插入销售出库单明细表");
    line(
        "Insert Into ICStockBillEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FUnitID,FBatchNo,FAuxPrice,"
        "FAmount,FQty,FAuxQty,FConsignPrice,FConsignAmount,FDiscountRate,FDiscountAmount,FNote,FDVStockID,FSnListID)");
    line("Select " + SqlLiteral(head.FBrNo) + "," + id +
         ",FIndex,FItemID,FAuxPropID,FStockID,FUnitID,'',0,0,FSaleQty,FSecSaleQty,FSecSalePrice,FSourceAmount,0,0,'',0,"
         "0 "
         "From #BillRows Order By FIndex");
    line("");
    line("--记录已生成销售单据");
    line("Insert Into T_Pos_Build_Bill(FFlowNo,FBillNo,FInvoice) Select FFlowNo," + billNo +
         ",'' From #BillRows Group By FFlowNo");
    line("Truncate Table #BillRows");
    line("");
    line("--更新单据摘要");
    line("Declare @FPayNote nvarchar(100)");
    line("Declare @Notes    nvarchar(255)");
    line("Set @Notes=''");
    line("--获取多种付款方式明细汇总");
    line("Declare NoteList Cursor For");
    line("Select B.FPayName + ':' + Cast(Convert(Decimal(18,2),A.FAmount) As nvarchar(20)) As FPayNote");
    line("From (");
    line("Select FPayWay,Sum(FPayAmount) As FAmount");
    line("From T_Pos_PayList");
    line("Where FFlowNo In(Select FFlowNo From T_Pos_Build_Bill Where FBillNo=" + billNo + ")");
    line("Group By FPayWay");
    line(")A");
    line("Left Join T_Pos_PaymentType B On A.FPayWay=B.FPayWay");
    line("Open NoteList");
    line("Fetch Next From NoteList Into @FPayNote");
    line("While @@Fetch_Status=0");
    line("Begin");
    line("if @Notes='' Set @Notes=@FPayNote Else Set @Notes=@Notes + ',' + @FPayNote");
    line("Fetch Next From NoteList Into @FPayNote");
    line("End");
    line("Close NoteList");
    line("DealLocate NoteList");
    line("If @Notes<>'' UpDate ICStockBill Set FExplanation=FExplanation + ' ' + @Notes Where FInterID=" + id);
    line("");
    s += head.FROB == 1 ? BuildSaleStockSql(head.FInterID, refuseShortage_) : BuildReturnStockSql(head.FInterID);
    s += CrLf;
    s += CrLf;
    s += BuildInvoiceSql(head.FInterID, head.FBillNo, kInvoiceTranType, invoiceId, invoiceNo);
    s += CrLf;
    s += "SET XACT_ABORT OFF";
    return s;
}

void SaleBillWriter::writeInUnit(SaleBillHead& head, const std::vector<std::string>& flowNos, std::string& batch) {
    head.FInterID = GetNextBillID(kSaleTranType, true, props_);
    head.FBillNo = GetNewBillNo(kSaleTranType, true, props_);
    int32_t invoiceId = GetNextBillID(kInvoiceTranType, true, props_);
    std::string invoiceNo = GetNewBillNo(kInvoiceTranType, true, props_);
    batch = batchText(head, flowNos, invoiceId, invoiceNo);
    executeBatchOrRaise(batch, props_);
}

void SaleBillWriter::write(SaleBillHead& head, const std::vector<std::string>& flowNos) {
    std::string batch;
    try {
        if (!connection_) connection_ = host::AccountSet::open(props_);
        host::WriteTransaction unit(connection_);
        writeInUnit(head, flowNos, batch);
        unit.commit();
    } catch (...) {
        auto error = automation::TrapError();
        connection_.reset();
        head.FInterID = 0;
        head.FBillNo.clear();
        logFailedBill(error.description, batch);
        automation::RaiseAgain(error, "QelBusinessExchange.WriteSaleBills");
    }
}

void SaleBillWriter::writeTogether(std::span<SaleBill> bills, const Written& onWritten, const Failed& onFailed) {
    bool together = false;
    if (bills.size() > 1) {
        try {
            if (!connection_) connection_ = host::AccountSet::open(props_);
            host::WriteTransaction unit(connection_);
            std::string batch;
            for (auto& bill : bills) writeInUnit(bill.head, bill.flowNos, batch);
            unit.commit();
            together = true;
        } catch (...) {
            // Which bill failed, and why, the bills written one by one tell;
            // nothing of the group stays.
            automation::TrapError();
            connection_.reset();
            for (auto& bill : bills) {
                bill.head.FInterID = 0;
                bill.head.FBillNo.clear();
            }
        }
    }
    if (together) {
        if (onWritten)
            for (const auto& bill : bills) onWritten(bill.head);
        return;
    }
    for (auto& bill : bills) {
        try {
            write(bill.head, bill.flowNos);
        } catch (...) {
            auto error = automation::TrapError();
            if (onFailed) onFailed(bill.head, error.description);
            continue;
        }
        if (onWritten) onWritten(bill.head);
    }
}

}  // namespace QelBusinessExchange
