#include "SaleBillWriter.h"

#include <iterator>
#include <string_view>

#include "BillFailureLog.h"
#include "InvoiceText.h"
#include "RunStopCause.h"
#include "StockTexts.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/BulkWrites.h"
#include "host/FailureCauses.h"
#include "host/WriteTransaction.h"
#include "modPublic.h"
#include "sqldb/Database.h"
#include "vb/Strings.h"

namespace QelBusinessExchange {

namespace {

constexpr int32_t kSaleTranType = 21;
constexpr int32_t kInvoiceTranType = 80;

// Ticket slots of a bill's In list: a bill holds at most 500 POS rows (or
// one longer ticket alone), so every bill's tickets fit in 512 and every
// bill's batch is one text, read and planned once per connection. The slots
// left hold NULL, which no ticket number equals: SQLite files each slot's
// value in the In list's index once per bill, and a NULL goes in without the
// case-insensitive comparisons that a ticket number repeated into it took.
constexpr std::size_t kTicketSlots = 512;
// Yet filing 512 slots was most of what a bill of a few tickets cost its
// rows' statement (each slot about a thousand instructions). So the batch
// holds that statement once for each of these sizes and once for the full
// one, and a bill takes the first In list its tickets fit in: one text and
// one plan still, and the lists not taken are never filled.
constexpr std::size_t kShortSlots[] = {8, 32, 128, 256};
constexpr std::size_t kShortSlotCount = [] {
    std::size_t n = 0;
    for (std::size_t slots : kShortSlots) n += slots;
    return n;
}();

// The bill's values, set from the batch's first parameters; the rest of the
// batch names them, never their values.
const char* const kBillValues[] = {"@BillBrNo nvarchar(max)", "@BillInterID Int",
                                   "@BillTranType Int",       "@BillNo nvarchar(max)",
                                   "@BillDate nvarchar(max)", "@BillSupplyID Int",
                                   "@BillSaleStyle Int",      "@BillStatus Int",
                                   "@BillCheckerID Int",      "@BillCheckDate nvarchar(max)",
                                   "@BillDeptID Int",         "@BillBillerID Int",
                                   "@BillEmpID Int",          "@BillExplanation nvarchar(max)",
                                   "@InvoiceInterID Int",     "@InvoiceNo nvarchar(max)",
                                   "@BillTickets Int"};
constexpr std::size_t kBillValueCount = std::size(kBillValues);

// The batch's work tables, made once when the connection is opened: every
// bill's batch then empties them (identity restarted) where it needs them,
// without asking whether each is there yet, and leaves its rows to the next.
std::string workTablesText() {
    return KeptWorkTableSql("#BillRows",
                            "FIndex Int Identity(1,1),FFlowNo varchar(40),FStockID Int,FItemID Int,FAuxPropID Int,"
                            "FUnitID Int,FSecSaleQty decimal(28,10),FSaleQty decimal(28,10),FSecSalePrice "
                            "decimal(28,10),FSourceAmount decimal(28,10)") +
           KeptWorkTableSql("#BillTickets", "FIndex Int Identity(1,1),FFlowNo varchar(40)") +
           KeptWorkTableSql("#SplitRows", "FNo Int Identity(1,1),FIndex Int Unique") + SaleStockWorkTablesSql();
}

// A text value as the batch took it when values were written into it: trimmed.
sqldb::Value textValue(const std::string& text) { return sqldb::Value(vb::Trim(text)); }

std::size_t ticketSlots(std::size_t tickets) {
    std::size_t slots = kTicketSlots;
    while (slots < tickets) slots *= 2;
    return slots;
}

// Where a bill's tickets go among the values: after the bill's values, in
// the first In list they fit in.
std::size_t ticketsAt(std::size_t tickets) {
    std::size_t at = kBillValueCount;
    for (std::size_t slots : kShortSlots) {
        if (tickets <= slots) return at;
        at += slots;
    }
    return at;
}

}  // namespace

SaleBillWriter::SaleBillWriter(std::string props, bool refuseShortage)
    : props_(std::move(props)), refuseShortage_(refuseShortage) {}

std::string SaleBillWriter::batchText(int16_t rob, std::size_t ticketSlots) const {
    const std::string robText = std::to_string(rob);
    std::string s;
    auto line = [&s](const std::string& l) { s += l + CrLf; };
    line("SET XACT_ABORT ON");
    line("");
    line("--单据的值");
    std::string declare = "Declare ";
    std::string set = "Select ";
    for (const char* value : kBillValues) {
        std::string name(value, std::string_view(value).find(' '));
        declare += (declare.size() > 8 ? "," : "") + std::string(value);
        set += (set.size() > 7 ? "," : "") + name + "=?";
    }
    line(declare);
    line(set);
    line("");
    line("--单据的POS明细");
    line("Truncate Table #BillRows");
    // The whole ticket, also its rows past the run's range: a ticket is converted once.
    auto billRows = [&](std::size_t slotCount) {
        std::string slots = "?";
        for (std::size_t i = 1; i < slotCount; ++i) slots += ",?";
        line(
            "   Insert Into #BillRows(FFlowNo,FStockID,FItemID,FAuxPropID,FUnitID,FSecSaleQty,FSaleQty,FSecSalePrice,"
            "FSourceAmount)");
        line("   Select A.FFlowNo,A.FBranchId,A.FItemID,A.FAuxPropID,A.FUnitID,A.FSecSaleQty*" + robText +
             ",A.FSaleQty*" + robText + ",A.FSecSalePrice,A.FSecSalePrice*A.FSecSaleQty*" + robText);
        line("   From T_Pos_SaleList A");
        line("   Where A.FFlowNo In(" + slots + ") And " + PosSelection::direction("A") + "=" + robText);
        line("   Order By A.FFlowNo,A.FComNo,A.FSaleID");
    };
    std::string otherwise;
    for (std::size_t slots : kShortSlots) {
        line(otherwise + "If @BillTickets<=" + std::to_string(slots));
        billRows(slots);
        otherwise = "Else ";
    }
    line("Else");
    billRows(ticketSlots);
    // The rows come ticket by ticket: a ticket's first row stands for it,
    // without sorting the rows again to find the tickets. The bill's tickets
    // are taken once, in the order of their rows, for the questions and
    // records of tickets below.
    line("--单据的POS单");
    line("Truncate Table #BillTickets");
    line(
        "Insert Into #BillTickets(FFlowNo) Select R.FFlowNo From #BillRows R Where Not Exists(Select 1 From #BillRows "
        "Q Where Q.FIndex=R.FIndex-1 And Q.FFlowNo=R.FFlowNo) Order By R.FIndex");
    line("--POS单已由其他任务生成单据时不再生成");
    // Asked ticket by ticket of this bill (index lookups), so that its cost
    // does not grow with the tickets and bills already converted.
    line(
        "If Exists(Select 1 From #BillTickets R Where Exists(Select 1 From T_Pos_Build_Bill P Where P.FFlowNo=R.FFlowNo "
        "And Exists(Select 1 From ICStockBill S Where S.FBillNo=P.FBillNo And S.FTranType=21 And S.FROB=" +
        robText + ")))");
    line("   RaisError('%s',16,1,'单据中的POS单已生成过单据，本单不再生成')");
    line("If Not Exists(Select 1 From #BillRows) RaisError('%s',16,1,'单据没有可生成的POS明细')");
    line("");
    line("--插入销售出库单主表");
    line(
        "Insert Into ICStockBill(FBrNo,FInterID,FTranType,FBillNo,FROB,FDate,FSupplyID,FSaleStyle,FStatus,FCheckerID,"
        "FCheckDate,FDeptID,FBillerID,FEmpID,FExplanation,FFManagerID,FSManagerID,FVchInterID,FRelateBrID,FBrID) "
        "Values (@BillBrNo,@BillInterID,@BillTranType,@BillNo," +
        robText +
        ",@BillDate,@BillSupplyID,@BillSaleStyle,@BillStatus,@BillCheckerID,@BillCheckDate,@BillDeptID,"
        "@BillBillerID,@BillEmpID,@BillExplanation,0,0,0,0,0)");
    line("");
    line("--插入销售出库单明细表");
    std::string entryNo = "FIndex";
    if (rob == 1) {
        // The rows of batch and shelf-life items (of a quantity other than 0)
        // are split by batch into new entries at the end of the bill, after
        // the others. So the others are numbered first, in their order, and
        // the split ones after them: the entries need no numbering again.
        // The split rows in order, each with its number among them (FNo): a
        // row finds how many come before it with one look-up.
        line("Truncate Table #SplitRows");
        line(
            "Insert Into #SplitRows(FIndex) Select B.FIndex From #BillRows B Inner Join t_ICItem C On "
            "C.FItemID=B.FItemID Where B.FSaleQty<>0 And (IsNull(C.FBatchManager,0)=1 Or IsNull(C.FISKFPeriod,0)=1) "
            "Order By B.FIndex");
        line("Declare @BillOrdered Int");
        line("Select @BillOrdered=Count(*) From #BillRows");
        line("Select @BillOrdered=@BillOrdered-Count(*) From #SplitRows");
        entryNo =
            "(Case When S.FIndex Is Null Then B.FIndex-IsNull((Select Top 1 P.FNo From #SplitRows P Where "
            "P.FIndex<B.FIndex Order By P.FIndex Desc),0) Else @BillOrdered+S.FNo End)";
    }
    // An audited bill with an amount other than 0 gets its invoice, which
    // sets every entry's invoiced quantity and hook figures: the entries are
    // written with them at once, in the hook group the invoice will take.
    // The invoice then sets them only on the entries split by batch.
    line("Declare @BillGroupNo Int");
    line("Declare @BillHooked Int");
    line("Select @BillGroupNo=IsNull(Max(FGroupNo),0)+1 From ICHookRelations");
    line("Set @BillHooked=0");
    line(
        "If @BillTranType=21 And @BillCheckerID<>0 And Exists(Select 1 From #BillRows Where "
        "Convert(Decimal(20,2),FSourceAmount)<>0) Set @BillHooked=1");
    const std::string entryColumns =
        "FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FUnitID,FBatchNo,FAuxPrice,FAmount,FQty,FAuxQty,"
        "FConsignPrice,FConsignAmount,FDiscountRate,FDiscountAmount,FNote,FDVStockID,FSnListID";
    const std::string entryValues = "@BillBrNo,@BillInterID," + entryNo +
                                    ",B.FItemID,B.FAuxPropID,B.FStockID,B.FUnitID,'',0,0,B.FSaleQty,B.FSecSaleQty,"
                                    "B.FSecSalePrice,B.FSourceAmount,0,0,'',0,0";
    const std::string entryRows = rob == 1
                                      ? "From #BillRows B Left Join #SplitRows S On S.FIndex=B.FIndex Order By B.FIndex"
                                      : "From #BillRows B Order By B.FIndex";
    line("If @BillHooked=1");
    line("   Insert Into ICStockBillEntry(" + entryColumns +
         ",FAuxQtyInvoice,FQtyInvoice,FAllHookQTY,FCurrentHookQTY,FAllHookAmount,FCurrentHookAmount,FHookInterID,"
         "FHookStatus)");
    line("   Select " + entryValues + ",B.FSecSaleQty,B.FSaleQty,B.FSaleQty,B.FSaleQty,0,0,@BillGroupNo,2 " +
         entryRows);
    line("Else");
    line("   Insert Into ICStockBillEntry(" + entryColumns + ")");
    line("   Select " + entryValues + " " + entryRows);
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
    // The bill's tickets (recorded after the invoice).
    line("Where FFlowNo In(Select FFlowNo From #BillTickets)");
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
    line("If @Notes<>'' UpDate ICStockBill Set FExplanation=FExplanation + ' ' + @Notes Where FInterID=@BillInterID");
    line("");
    s += rob == 1 ? BuildSaleStockSql("@BillInterID", refuseShortage_, "@BillOrdered", "#BillRows", true)
                  : BuildReturnStockSql("@BillInterID");
    s += CrLf;
    s += CrLf;
    s += BuildInvoiceSql("@BillInterID", kInvoiceTranType, "@InvoiceInterID", "@InvoiceNo");
    s += CrLf;
    // The tickets are recorded once, with the invoice's number when the bill
    // has an invoice (a row of it carries money), not recorded and then
    // given the number.
    line("--记录已生成销售单据");
    line("Declare @BillInvoiceNo nvarchar(50)");
    line("Set @BillInvoiceNo=''");
    line("If " + InvoiceCondition("@BillInterID") + " Set @BillInvoiceNo=@InvoiceNo");
    line(
        "Insert Into T_Pos_Build_Bill(FFlowNo,FBillNo,FInvoice) Select R.FFlowNo,@BillNo,@BillInvoiceNo From "
        "#BillTickets R Order By R.FIndex");
    // No invoice after all (its split entries' amounts all came to 0): the
    // entries keep no invoiced quantity or hook figures.
    line("If @BillHooked=1 And Not Exists(Select 1 From ICSale Where FInterID=@InvoiceInterID)");
    line(
        "   Update ICStockBillEntry Set FAuxQtyInvoice=0,FQtyInvoice=0,FAllHookQTY=0,FCurrentHookQTY=0,"
        "FAllHookAmount=0,FCurrentHookAmount=0,FHookInterID=0,FHookStatus=0 Where FInterID=@BillInterID");
    s += "SET XACT_ABORT OFF";
    return s;
}

std::string SaleBillWriter::SentBatch::logText() const {
    if (!text) return {};
    std::string list;
    bool first = true;
    auto add = [&](std::size_t i) {
        const auto& v = values[i];
        list += (first ? "" : ",") + (v.isText() ? SqlLiteral(v.text(), true, false, false) : v.toText());
        first = false;
    };
    for (std::size_t i = 0; i < kBillValueCount && i < values.size(); ++i) add(i);
    for (std::size_t i = ticketsAt; i < ticketsAt + tickets && i < values.size(); ++i) add(i);
    return *text + CrLf + "--参数:" + list;
}

std::vector<sqldb::Value> SaleBillWriter::batchValues(const SaleBillHead& head, const std::vector<std::string>& flowNos,
                                                      int32_t invoiceId, const std::string& invoiceNo) {
    std::vector<sqldb::Value> values{textValue(head.FBrNo),
                                     head.FInterID,
                                     head.FTranType,
                                     textValue(head.FBillNo),
                                     textValue(head.FDate),
                                     head.FSupplyID,
                                     head.FSaleStyle,
                                     head.FStatus,
                                     head.FCheckerID,
                                     textValue(head.FCheckDate),
                                     head.FDeptID,
                                     head.FBillerID,
                                     head.FEmpID,
                                     textValue(head.FExplanation),
                                     invoiceId,
                                     textValue(invoiceNo)};
    values.emplace_back(static_cast<int32_t>(flowNos.size()));
    values.resize(kBillValueCount + kShortSlotCount + ticketSlots(flowNos.size()));
    std::size_t at = ticketsAt(flowNos.size());
    for (const auto& f : flowNos) values[at++] = textValue(f);
    return values;
}

const std::string& SaleBillWriter::batchOf(int16_t rob, std::size_t tickets) {
    const std::size_t slots = ticketSlots(tickets);
    auto& text = texts_[{rob, slots}];
    if (text.empty()) text = batchText(rob, slots);
    return text;
}

void SaleBillWriter::openConnection() {
    if (connection_) return;
    // The work tables and journals in memory saved a third of the run's
    // system calls. The log is copied into the file every 8000 pages (32 MB
    // on disk) instead of every 1000: consecutive bills write the same last
    // pages of the tables and their indexes, which every copy wrote again.
    auto connection = host::openForBulkWrites(props_, 8000);
    // On this connection, which every bill's batch runs on, and outside
    // the bills' transaction: a bill rolled back keeps them.
    host::runSql(*connection, workTablesText());
    connection_ = std::move(connection);
}

void SaleBillWriter::writeInUnit(SaleBillHead& head, const std::vector<std::string>& flowNos, SentBatch& sent) {
    head.FInterID = GetNextBillID(kSaleTranType, true, props_);
    head.FBillNo = GetNewBillNo(kSaleTranType, true, props_);
    int32_t invoiceId = GetNextBillID(kInvoiceTranType, true, props_);
    std::string invoiceNo = GetNewBillNo(kInvoiceTranType, true, props_);
    sent.text = &batchOf(head.FROB, flowNos.size());
    sent.values = batchValues(head, flowNos, invoiceId, invoiceNo);
    sent.ticketsAt = ticketsAt(flowNos.size());
    sent.tickets = flowNos.size();
    executeBatchOrRaise(*sent.text, sent.values, props_);
}

void SaleBillWriter::write(SaleBillHead& head, const std::vector<std::string>& flowNos) {
    SentBatch sent;
    try {
        openConnection();
        host::WriteTransaction unit(connection_);
        writeInUnit(head, flowNos, sent);
        unit.commit();
    } catch (...) {
        auto error = automation::TrapError();
        connection_.reset();
        head.FInterID = 0;
        head.FBillNo.clear();
        logFailedBill(error.description, sent.logText());
        automation::RaiseAgain(error, "QelBusinessExchange.WriteSaleBills");
    }
}

void SaleBillWriter::writeTogether(std::span<SaleBill> bills, const Written& onWritten, const Failed& onFailed) {
    bool together = false;
    if (bills.size() > 1) {
        try {
            openConnection();
            host::WriteTransaction unit(connection_);
            SentBatch sent;
            for (auto& bill : bills) writeInUnit(bill.head, bill.flowNos, sent);
            unit.commit();
            together = true;
        } catch (...) {
            // Which bill failed, and why, the bills written one by one tell;
            // nothing of the group stays.
            const automation::ErrorState error = automation::TrapError();
            connection_.reset();
            for (auto& bill : bills) {
                bill.head.FInterID = 0;
                bill.head.FBillNo.clear();
            }
            // A cause that stands for every bill (another writer holding the
            // shop, a full disk, a record the run's choices name gone) would
            // meet each bill in turn, each after its own wait: the group
            // failed as a whole.
            if (stopsTheRun(error)) {
                if (onFailed)
                    for (const auto& bill : bills) onFailed(bill.head, error.description);
                return;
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
