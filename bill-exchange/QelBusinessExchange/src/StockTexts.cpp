#include "StockTexts.h"

#include <initializer_list>

namespace QelBusinessExchange {

namespace {

class Text {
public:
    Text() = default;
    explicit Text(bool tablesMade) : tablesMade_(tablesMade) {}
    // A work table emptied for this bill; made first where the connection
    // may not have it yet.
    Text& workTable(const std::string& name, const char* columns, const char* indexed = "") {
        return raw(tablesMade_ ? "Truncate Table " + name + "\r\n" : KeptWorkTableSql(name, columns, indexed));
    }
    Text& operator()(const std::string& line) {
        text_ += line;
        text_ += "\r\n";
        return *this;
    }
    Text& raw(const std::string& text) {
        text_ += text;
        return *this;
    }
    Text& lines(std::initializer_list<const char*> lines) {
        for (const char* l : lines) (*this)(l);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    bool tablesMade_ = false;
};

const char* const kStockNeedColumns =
    "FStockID Int,FItemID Int,FAuxPropID Int,FQty Decimal(28,10),FPlain Int,FStore Decimal(28,10),FRows Int";
const char* const kOutNeedColumns =
    "FDetailID Int,FItemID Int,FAuxPropID Int,FStockID Int,FQty decimal(28,10),FBatchMgr Int,FBzqMgr Int,"
    "FBefore decimal(28,10),FRest decimal(28,10)";
const char* const kOutStoreColumns =
    "FIndex Int Identity(1,1),FStockID Int,FItemID Int,FAuxPropID Int,FSPID Int,FBatchNo nvarchar(200),"
    "FKFDate varchar(20),FKFPeriod Int,FQty decimal(28,10),FBefore decimal(28,10),FTake decimal(28,10)";
const char* const kOutStoreIndexed = "FStockID,FItemID,FAuxPropID";
const char* const kOutDetailColumns =
    "FIndex Int Identity(1,1),FDetailID Int,FItemID Int,FSPID Int,FBatchNO nvarchar(200),FKFDate varchar(20),"
    "FKFPeriod Int,FPDate varchar(20),FSQty decimal(28,10),FQty decimal(28,10)";
const char* const kOutDetailIndexed = "FDetailID";

const char* const kSeven =
    " FItemID=@FItemID And FAuxPropID=@FAuxPropID And FStockID=@FStockID And FStockPlaceID=@FSPID And "
    "FBatchNo=@FBatchNo And FKFDate=@FKFDate And FKFPeriod=@FKFPeriod";

// First-expiring and last-expiring stock rows; rows alike in dates and
// batch are told apart by their stock place, so that every form of the
// deduction takes them in the same order.
const char* const kFirstRow = "DateAdd(Day,V.FKFPeriod,V.FKFDate),V.FKFDate,V.FBatchNo,V.FStockPlaceID";
const char* const kLastRow =
    "DateAdd(Day,V.FKFPeriod,V.FKFDate) Desc,V.FKFDate Desc,V.FBatchNo Desc,V.FStockPlaceID Desc";
const char* const kLatestRow =
    "Order By DateAdd(Day,FKFPeriod,FKFDate) Desc,FKFDate Desc,FBatchNo Desc,FStockPlaceID Desc";

void opening(Text& t, const std::string& interId, bool returnBill) {
    t.lines({"Declare @FDate       SmallDateTime", "Declare @FInterID    Int", "Declare @FDetailID   Int",
             "Declare @FItemID     Int", "Declare @FAuxPropID  Int", "Declare @FStockID    Int",
             "Declare @FBatchMgr   Int", "Declare @FBzqMgr     Int", "Declare @FSPID       Int",
             "Declare @FKFPeriod   Int", "Declare @FQty        Decimal(28,10)", "Declare @FBQty       Decimal(28,10)",
             "Declare @FTQty       Decimal(28,10)", "Declare @FTBatchNo   nvarchar(50)",
             "Declare @FBatchNo    nvarchar(200)", "Declare @FKFDate     varchar(20)"});
    if (!returnBill)
        t.lines({"Declare @FPDate      DateTime", "Declare @CurID       Int", "Declare @Index       Int",
                 "Declare @FEntryID    Int", "Declare @FShortMsg   nvarchar(400)", "Declare @FEntries    Int",
                 "Declare @FKept       Int", "Declare @FRenumber   Int", "Declare @FShortage   Int",
                 "Declare @FPlainRest  Int"});
    t(std::string("Select @FInterID=FInterID,@FDate=FDate From ICStockBill Where ") +
      (returnBill ? "FTranType=21 And " : "") + "FInterID=" + interId);
    t("--产生一个临时批次");
    t("Select @FTBatchNo=Cast(Year(@FDate) As varchar(4)) + Right(Cast(100+Month(@FDate) As varchar(4)),2) + "
      "Right(Cast(100+Day(@FDate) As varchar(4)),2) +'0001'");
}

// What the bill needs per warehouse, item and auxiliary property, with the
// positive stock there and the number of stock rows. Summed from the rows
// the entries were just written from (billRows) where the batch has them:
// a narrow work table read in order, rather than each wide entry looked up
// again through the bill's index.
void stockNeed(Text& t, const std::string& billRows) {
    t.workTable("#StockNeed", kStockNeedColumns);
    // The stock of each group is looked up as the group is written, not by
    // a second pass over the work table.
    const std::string stock = billRows.empty() ? "B.FDCStockID" : "B.FStockID";
    const std::string qty = billRows.empty() ? "B.FQty" : "B.FSaleQty";
    t("Insert Into #StockNeed(FStockID,FItemID,FAuxPropID,FQty,FPlain,FStore,FRows)");
    t("Select " + stock + " As FStockID,B.FItemID,B.FAuxPropID,Sum(" + qty + ") As FQty,");
    t("Max(Case When IsNull(C.FBatchManager,0)=0 And IsNull(C.FISKFPeriod,0)=0 Then 1 Else 0 End) As FPlain,");
    t("IsNull((Select Sum(V.FQty) From ICInventory V Where V.FStockID=" + stock +
      " And V.FItemID=B.FItemID And V.FAuxPropID=B.FAuxPropID And V.FQty>0),0) As FStore,");
    t("(Select Count(*) From ICInventory V Where V.FStockID=" + stock +
      " And V.FItemID=B.FItemID And V.FAuxPropID=B.FAuxPropID) As FRows");
    if (billRows.empty()) {
        t("From ICStockBillEntry B Inner Join t_ICItem C On B.FItemID=C.FItemID");
        t("Where B.FInterID=@FInterID And B.FQty<>0");
    } else {
        t("From " + billRows + " B Inner Join t_ICItem C On B.FItemID=C.FItemID");
        t("Where B.FSaleQty<>0");
    }
    t("Group By " + stock + ",B.FItemID,B.FAuxPropID");
}

// Whether any group is short and whether any plain item has no stock row or
// several, read in one pass over the work table: the statements for those
// cases run only when they have something to do.
void needCases(Text& t) {
    t("Select @FShortage=Max(Case When FQty>FStore Then 1 Else 0 End),@FPlainRest=Max(Case When FPlain=1 And "
      "FRows<>1 Then 1 Else 0 End) From #StockNeed");
}

void refuseShortage(Text& t, bool known) {
    t("--库存不足，不能出库");
    if (known) t("If @FShortage=1");
    t("Select Top 1 @FShortMsg='仓库['+IsNull(S.FName,Cast(N.FStockID As varchar(20)))+']的货品['+IsNull(I.FNumber,'')+"
      "' '+IsNull(I.FName,'')+']库存不足：需要'+Cast(Convert(Decimal(18,2),N.FQty) As varchar(30))+'，库存'+"
      "Cast(Convert(Decimal(18,2),N.FStore) As varchar(30))");
    t("From #StockNeed N");
    t("Left Join t_Stock S On S.FItemID=N.FStockID");
    t("Left Join t_ICItem I On I.FItemID=N.FItemID");
    t("Where N.FQty>N.FStore");
    t("Order By N.FStockID,N.FItemID,N.FAuxPropID");
    t("If @FShortMsg Is Not Null RaisError('%s',16,1,@FShortMsg)");
}

// The rest of @FTQty onto the row of the key that expires last.
void restOnLatestRow(Text& t, const char* indent) {
    std::string in = indent;
    t(in + "Select Top 1 @FSPID=FStockPlaceID,@FBatchNo=FBatchNo,@FKFDate=FKFDate,@FKFPeriod=FKFPeriod");
    t(in + "From ICInventory");
    t(in + "Where FItemID=@FItemID And FStockID=@FStockID And FAuxPropID=@FAuxPropID");
    t(in + kLatestRow);
    t(in + "Update ICInventory Set FQty=FQty-@FTQty Where" + kSeven);
}

void openBatchStore(Text& t) {
    t("  --将对应仓库下所有库存明细列出来，按先后顺序扣取出库数量，直到扣够数量为止");
    t("  Declare BatchStore Cursor For");
    t("  Select FStockPlaceID As FSPID,FBatchNo,FKFDate,FKFPeriod,FQty");
    t("  From ICInventory");
    t("  Where FItemID=@FItemID And FStockID=@FStockID And FAuxPropID=@FAuxPropID And FQty>0");
    t("  Order By DateAdd(Day,FKFPeriod,FKFDate),FKFDate,FBatchNo,FStockPlaceID");
    t("  Open BatchStore");
    t("  Fetch Next From BatchStore Into @FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FBQty");
}

void closeBatchStore(Text& t) {
    t("    If @FTQty<=0 Break");
    t("    Fetch Next From BatchStore Into @FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FBQty");
    t("  End");
    t("  Close BatchStore");
    t("  DealLocate BatchStore");
}

// Plain items of a sales-out bill: the whole quantity of a warehouse, item
// and auxiliary property comes off its stock once, first-expiring row first.
void plainItems(Text& t) {
    t("--先计算无保质期管理，无批号管理，且在即时库存表存在的商品");
    // The stock rows found from the work table through the stock index,
    // each changed where it is found (no second copy of the table joined
    // to it by row).
    t("Update ICInventory Set FQty=ICInventory.FQty-N.FQty");
    t("From #StockNeed N");
    t("Where N.FPlain=1 And N.FRows=1 And ICInventory.FStockID=N.FStockID And ICInventory.FItemID=N.FItemID And "
      "ICInventory.FAuxPropID=N.FAuxPropID");
    t("If @FPlainRest=1");
    t("Begin");
    t("--再插入无保质期管理，无批号管理的商品，且在即时库存表不存在的");
    t("INSERT INTO dbo.ICInventory (FBrNo, FItemID, FBatchNo, FStockID, FQty, FBal, FStockPlaceID, FKFPeriod, FKFDate, "
      "FQtyLock, FAuxPropID, FSecQty)");
    t("Select '',N.FItemID,'',N.FStockID,-N.FQty,0,0,0,'',0,N.FAuxPropID,0 From #StockNeed N Where N.FPlain=1 And "
      "N.FRows=0");
    t("--一个商品有多条库存记录时，按先后顺序扣减");
    t("Declare PlainList Cursor For Select FStockID,FItemID,FAuxPropID,FQty From #StockNeed Where FPlain=1 And "
      "FRows>1");
    t("Open PlainList");
    t("Fetch Next From PlainList Into @FStockID,@FItemID,@FAuxPropID,@FTQty");
    t("While @@Fetch_Status=0");
    t("Begin");
    openBatchStore(t);
    t("  While @@Fetch_Status=0");
    t("  Begin");
    t("    If @FBQty>=@FTQty");
    t("    Begin");
    t(std::string("      Update ICInventory Set FQty=FQty - @FTQty Where") + kSeven);
    t("      Set @FTQty=0");
    t("    End");
    t("    Else");
    t("    Begin");
    t(std::string("      Update ICInventory Set FQty=0 Where") + kSeven);
    t("      Set @FTQty=@FTQty-@FBQty");
    t("    End");
    closeBatchStore(t);
    t("  If @FTQty>0");
    t("  Begin");
    restOnLatestRow(t, "    ");
    t("  End");
    t("  Fetch Next From PlainList Into @FStockID,@FItemID,@FAuxPropID,@FTQty");
    t("End");
    t("Close PlainList");
    t("DealLocate PlainList");
    t("End");
}

// The entries a deduction takes batch by batch (batch and shelf-life items
// of a sales-out bill, every entry of an other issue), quantity 0 left out.
// Where the first entries (orderedEntries) are known to be whole ones, only
// those after them are read, through the bill's index by entry number.
std::string takenEntries(bool batchItemsOnly, const std::string& orderedEntries) {
    return std::string("B.FInterID=@FInterID") + (orderedEntries.empty() ? "" : " And B.FEntryID>" + orderedEntries) +
           " And B.FQty<>0" +
           (batchItemsOnly ? " and (isnull(C.FBatchManager,0)=1 or isnull(C.FISKFPeriod,0)=1)" : "");
}

// Entry by entry through cursors: kept for bills with a negative entry,
// which gives stock back to the first positive row instead of taking it,
// so that the running sums of the set-based form do not describe it.
void cursorParts(Text& t, bool batchItemsOnly, const std::string& orderedEntries) {
    const std::string part =
        "Insert #OutDetail(FDetailID,FItemID,FSPID,FBatchNo,FKFDate,FKFPeriod,FSQty,FQty) Values "
        "(@FDetailID,@FItemID,@FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FQty,";
    t("Declare OutList Cursor For");
    t("Select B.FDetailID,B.FItemID,B.FAuxPropID,B.FDCStockID,B.FQty,C.FBatchManager,C.FISKFPeriod");
    t("From ICStockBill            A");
    t("Inner Join ICStockBillEntry B On A.FInterID=B.FInterID");
    t("Inner Join t_ICItem         C On B.FItemID=C.FItemID");
    t("Where " + takenEntries(batchItemsOnly, orderedEntries));
    t("Order By B.FDetailID");
    t("Open OutList");
    t("Fetch Next From OutList Into @FDetailID,@FItemID,@FAuxPropID,@FStockID,@FQty,@FBatchMgr,@FBzqMgr");
    t("While @@Fetch_Status=0");
    t("Begin");
    t("  Set @FTQty=@FQty");
    openBatchStore(t);
    t("  While @@Fetch_Status=0");
    t("  Begin");
    t("    If @FBQty>=@FTQty");
    t("    Begin");
    t("      --该批次数量充足，全从该批次扣减");
    t(std::string("      Update ICInventory Set FQty=FQty - @FTQty Where") + kSeven);
    t("      --记录多批次出库明细");
    t("      " + part + "@FTQty)");
    t("      Set @FTQty=0");
    t("    End");
    t("    Else");
    t("    Begin");
    t("      --该批次数量不够，全部出完");
    t(std::string("      Update ICInventory Set FQty=0 Where") + kSeven);
    t("      --记录多批次出库明细");
    t("      " + part + "@FBQty)");
    t("      --更新未扣减数量");
    t("      Set @FTQty=@FTQty-@FBQty");
    t("    End");
    closeBatchStore(t);
    t("  --总库存不够分配，将剩余的数量全算到最后一个上");
    t("  If @FTQty>0");
    t("  Begin");
    t("    If Exists(Select * From ICInventory Where FItemID=@FItemID And FStockID=@FStockID And "
      "FAuxPropID=@FAuxPropID)");
    t("    Begin");
    restOnLatestRow(t, "      ");
    t("    End");
    t("    Else");
    t("      Select @FSPID=0,@FBatchNo=(Case When @FBatchMgr=1 Then @FTBatchNo Else '' End),@FKFDate=(Case When "
      "@FBzqMgr=1 Then Convert(varchar(10),GetDate(),120) Else '' End),@FKFPeriod=0");
    t("    If Exists(Select * From #OutDetail Where FDetailID=@FDetailID And FSPID=@FSPID And FBatchNo=@FBatchNo And "
      "FKFDate=@FKFDate And FKFPeriod=@FKFPeriod)");
    t("      Update #OutDetail Set FQty=FQty+@FTQty Where FDetailID=@FDetailID And FSPID=@FSPID And FBatchNo=@FBatchNo "
      "And FKFDate=@FKFDate And FKFPeriod=@FKFPeriod");
    t("    Else");
    t("      " + part + "@FTQty)");
    t("  End");
    t("  Fetch Next From OutList Into @FDetailID,@FItemID,@FAuxPropID,@FStockID,@FQty,@FBatchMgr,@FBzqMgr");
    t("End");
    t("Close OutList");
    t("DealLocate OutList");
}

const char* const kNeedKey = "N.FStockID=S.FStockID And N.FItemID=S.FItemID And N.FAuxPropID=S.FAuxPropID";

// All entries at once. Per warehouse, item and auxiliary property the
// entries (in entry order) and the positive stock rows (first-expiring
// first) each cover a stretch of one running sum; an entry's parts are
// where its stretch meets the rows' stretches, which is what taking the
// entries one by one, row after row, gives. What no positive row covers
// falls on the row that expires last, or on stock place 0 without a row.
void setParts(Text& t, bool batchItemsOnly, const std::string& orderedEntries) {
    t("--每个明细及同一仓库货品在其之前的明细数量");
    t.workTable("#OutNeed", kOutNeedColumns);
    // Each entry with what the entries before it of its warehouse, item and
    // property come to, as it is written.
    t("Insert Into #OutNeed(FDetailID,FItemID,FAuxPropID,FStockID,FQty,FBatchMgr,FBzqMgr,FBefore,FRest)");
    t("Select B.FDetailID,B.FItemID,B.FAuxPropID,B.FDCStockID,B.FQty,C.FBatchManager,C.FISKFPeriod,");
    t("IsNull(Sum(B.FQty) Over (Partition By B.FDCStockID,B.FItemID,B.FAuxPropID Order By B.FDetailID Rows Between "
      "Unbounded Preceding And 1 Preceding),0),0");
    t("From ICStockBillEntry B Inner Join t_ICItem C On B.FItemID=C.FItemID");
    t("Where " + takenEntries(batchItemsOnly, orderedEntries));
    t("--将对应仓库下所有库存明细列出来，按先后顺序排列");
    t.workTable("#OutStore", kOutStoreColumns, kOutStoreIndexed);
    t("Insert Into #OutStore(FStockID,FItemID,FAuxPropID,FSPID,FBatchNo,FKFDate,FKFPeriod,FQty,FBefore,FTake)");
    t("Select V.FStockID,V.FItemID,V.FAuxPropID,V.FStockPlaceID,V.FBatchNo,V.FKFDate,V.FKFPeriod,V.FQty,0,0");
    t("From (Select Distinct FStockID,FItemID,FAuxPropID From #OutNeed) N");
    t("Inner Join ICInventory V On V.FStockID=N.FStockID And V.FItemID=N.FItemID And V.FAuxPropID=N.FAuxPropID");
    t("Where V.FQty>0");
    t(std::string("Order By V.FStockID,V.FItemID,V.FAuxPropID,") + kFirstRow);
    t("Update S Set FBefore=IsNull((Select Sum(N.FQty) From #OutStore N Where " + std::string(kNeedKey) +
      " And N.FIndex<S.FIndex),0) From #OutStore S");
    t("--记录多批次出库明细：明细与各批次重叠的数量");
    t("Insert #OutDetail(FDetailID,FItemID,FSPID,FBatchNo,FKFDate,FKFPeriod,FSQty,FQty)");
    t("Select N.FDetailID,N.FItemID,S.FSPID,S.FBatchNo,S.FKFDate,S.FKFPeriod,N.FQty,");
    t("(Case When S.FBefore+S.FQty<N.FBefore+N.FQty Then S.FBefore+S.FQty Else N.FBefore+N.FQty End)-"
      "(Case When S.FBefore>N.FBefore Then S.FBefore Else N.FBefore End)");
    t("From #OutNeed N Inner Join #OutStore S On " + std::string(kNeedKey));
    t("Where S.FBefore<N.FBefore+N.FQty And N.FBefore<S.FBefore+S.FQty");
    t("Order By N.FDetailID,S.FIndex");
    t("--按先后顺序扣减各批次");
    t("Update S Set FTake=(Case When N.FQty-S.FBefore>=S.FQty Then S.FQty When N.FQty>S.FBefore Then "
      "N.FQty-S.FBefore Else 0 End)");
    t("From #OutStore S Inner Join (Select FStockID,FItemID,FAuxPropID,Sum(FQty) As FQty From #OutNeed Group By "
      "FStockID,FItemID,FAuxPropID) N On " +
      std::string(kNeedKey));
    t("Update ICInventory Set FQty=ICInventory.FQty-S.FTake");
    t("From #OutStore S");
    t("Where S.FTake>0 And ICInventory.FItemID=S.FItemID And ICInventory.FAuxPropID=S.FAuxPropID And "
      "ICInventory.FStockID=S.FStockID And ICInventory.FStockPlaceID=S.FSPID And ICInventory.FBatchNo=S.FBatchNo And "
      "ICInventory.FKFDate=S.FKFDate And ICInventory.FKFPeriod=S.FKFPeriod");
    t("Update N Set FRest=N.FQty-IsNull((Select Sum(D.FQty) From #OutDetail D Where D.FDetailID=N.FDetailID),0) "
      "From #OutNeed N");
    t("If Exists(Select 1 From #OutNeed Where FRest>0)");
    t("Begin");
    t("  --总库存不够分配，将剩余的数量全算到最后一个上");
    t.raw(KeptWorkTableSql("#OutLast",
                           "FIndex Int Identity(1,1),FStockID Int,FItemID Int,FAuxPropID Int,FSPID Int,"
                           "FBatchNo nvarchar(200),FKFDate varchar(20),FKFPeriod Int"));
    t("  Insert Into #OutLast(FStockID,FItemID,FAuxPropID,FSPID,FBatchNo,FKFDate,FKFPeriod)");
    t("  Select V.FStockID,V.FItemID,V.FAuxPropID,V.FStockPlaceID,V.FBatchNo,V.FKFDate,V.FKFPeriod");
    t("  From (Select Distinct FStockID,FItemID,FAuxPropID From #OutNeed Where FRest>0) N");
    t("  Inner Join ICInventory V On V.FStockID=N.FStockID And V.FItemID=N.FItemID And V.FAuxPropID=N.FAuxPropID");
    t(std::string("  Order By V.FStockID,V.FItemID,V.FAuxPropID,") + kLastRow);
    t("  Delete S From #OutLast S Where Exists(Select 1 From #OutLast N Where " + std::string(kNeedKey) +
      " And N.FIndex<S.FIndex)");
    t("  Update D Set FQty=D.FQty+N.FRest");
    t("  From #OutDetail D Inner Join #OutNeed N On D.FDetailID=N.FDetailID");
    t("  Inner Join #OutLast S On " + std::string(kNeedKey));
    t("  Where N.FRest>0 And D.FSPID=S.FSPID And D.FBatchNo=S.FBatchNo And D.FKFDate=S.FKFDate And "
      "D.FKFPeriod=S.FKFPeriod");
    t("  Insert #OutDetail(FDetailID,FItemID,FSPID,FBatchNo,FKFDate,FKFPeriod,FSQty,FQty)");
    t("  Select N.FDetailID,N.FItemID,S.FSPID,S.FBatchNo,S.FKFDate,S.FKFPeriod,N.FQty,N.FRest");
    t("  From #OutNeed N Inner Join #OutLast S On " + std::string(kNeedKey));
    t("  Where N.FRest>0 And Not Exists(Select 1 From #OutDetail D Where D.FDetailID=N.FDetailID And "
      "D.FSPID=S.FSPID And D.FBatchNo=S.FBatchNo And D.FKFDate=S.FKFDate And D.FKFPeriod=S.FKFPeriod)");
    t("  Order By N.FDetailID");
    t("  Update V Set FQty=V.FQty-S.FRest");
    t("  From ICInventory V Inner Join (Select L.FStockID,L.FItemID,L.FAuxPropID,L.FSPID,L.FBatchNo,L.FKFDate,"
      "L.FKFPeriod,Sum(N.FRest) As FRest From #OutNeed N Inner Join #OutLast L On N.FStockID=L.FStockID And "
      "N.FItemID=L.FItemID And N.FAuxPropID=L.FAuxPropID Where N.FRest>0 Group By L.FStockID,L.FItemID,"
      "L.FAuxPropID,L.FSPID,L.FBatchNo,L.FKFDate,L.FKFPeriod) S");
    t("  On V.FItemID=S.FItemID And V.FAuxPropID=S.FAuxPropID And V.FStockID=S.FStockID And V.FStockPlaceID=S.FSPID "
      "And V.FBatchNo=S.FBatchNo And V.FKFDate=S.FKFDate And V.FKFPeriod=S.FKFPeriod");
    t("  --不存在库存记录时记在仓位0上");
    t("  Insert #OutDetail(FDetailID,FItemID,FSPID,FBatchNo,FKFDate,FKFPeriod,FSQty,FQty)");
    t("  Select N.FDetailID,N.FItemID,0,(Case When N.FBatchMgr=1 Then @FTBatchNo Else '' End),(Case When "
      "N.FBzqMgr=1 Then Convert(varchar(10),GetDate(),120) Else '' End),0,N.FQty,N.FRest");
    t("  From #OutNeed N");
    t("  Where N.FRest>0 And Not Exists(Select 1 From ICInventory V Where V.FItemID=N.FItemID And "
      "V.FStockID=N.FStockID And V.FAuxPropID=N.FAuxPropID)");
    t("  Order By N.FDetailID");
    t("  Truncate Table #OutLast");
    t("End");
}

// Entries taken batch by batch and split into one entry per batch.
void batchEntries(Text& t, bool batchItemsOnly, const std::string& orderedEntries, const std::string& billRows) {
    t("--临时表，用于记录每个商品的扣批次明细");
    // Looked up by entry: what each entry's parts come to, whether an entry
    // already has a part of a batch; each bill's few parts kept in order of
    // their entry.
    t.workTable("#OutDetail", kOutDetailColumns, kOutDetailIndexed);
    // A negative entry taken batch by batch; asked of the rows the entries
    // were written from where the batch has them (a narrow table, the item
    // looked up for a negative row only).
    if (billRows.empty())
        t("If Exists(Select 1 From ICStockBillEntry B Inner Join t_ICItem C On B.FItemID=C.FItemID Where " +
          takenEntries(batchItemsOnly, {}) + " And B.FQty<0)");
    else
        t("If Exists(Select 1 From " + billRows +
          " B Inner Join t_ICItem C On B.FItemID=C.FItemID Where B.FSaleQty<0" +
          (batchItemsOnly ? " and (isnull(C.FBatchManager,0)=1 or isnull(C.FISKFPeriod,0)=1)" : "") + ")");
    t("Begin");
    cursorParts(t, batchItemsOnly, orderedEntries);
    t("End");
    t("Else");
    t("Begin");
    setParts(t, batchItemsOnly, orderedEntries);
    t("End");
    t("Select @FEntries=Count(*) From ICStockBillEntry Where FInterID=@FInterID");
    // The entries were numbered 1 to n, the first ones (orderedEntries) in
    // the order they were written. When the split ones held the last
    // numbers, the others keep theirs and the new entries are numbered after
    // them as they are written, in the order of their ids; otherwise every
    // entry is numbered again in the order of its id once they are written.
    t("Select @FKept=@FEntries-Count(Distinct FDetailID) From #OutDetail");
    t("Set @FRenumber=0");
    t("If @FKept>" + (orderedEntries.empty() ? std::string("@FEntries") : orderedEntries) +
      " Or Exists(Select 1 From ICStockBillEntry Where FInterID=@FInterID And FEntryID>@FKept And FDetailID Not "
      "In(Select FDetailID From #OutDetail))");
    t("  Set @FRenumber=1");
    t("If Exists(Select * From #OutDetail)");
    t("Begin");
    t("  --处理保质期");
    // The few parts are read in turn and their item looked up, rather than
    // joined to the items and written back through a copy of their rows.
    t("  Update #OutDetail Set FPDate=DateAdd(Day,FKFPeriod,FKFDate)");
    t("  Where IsNull(FKFDate,'')<>'' And Exists(Select 1 From t_IcItem B Where B.FItemID=#OutDetail.FItemID And "
      "B.FISKFPeriod=1)");
    t("  Update #OutDetail Set FKFDate=Null,FPDate=Null");
    t("  Where IsNull(FKFDate,'')='' And Exists(Select 1 From t_IcItem B Where B.FItemID=#OutDetail.FItemID)");
    t("  --处理一行对应多个明细的明细行：每个批次一行，数量和金额按比例");
    t("  Insert Into "
      "ICStockBillEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FDVStockID,FSnListID,FDCSPID,"
      "FUnitID,FBatchNo,FKFDate,FKFPeriod,FPeriodDate,FNote,FAuxPrice,FAmount,FQty,FAuxQty,FConsignPrice,"
      "FConsignAmount,FDiscountRate,FDiscountAmount,FPrice,FSecCoefficient,FSecQty)");
    t("  Select E.FBrNo,E.FInterID,(Case When @FRenumber=1 Then 0 Else @FKept+Row_Number() Over (Order By "
      "D.FDetailID,D.FIndex) End),E.FItemID,E.FAuxPropID,E.FDCStockID,E.FDVStockID,E.FSnListID,D.FSPID,E.FUnitID,"
      "D.FBatchNO,D.FKFDate,D.FKFPeriod,D.FPDate,E.FNote,E.FAuxPrice,E.FAmount*D.FQty/D.FSQty,D.FQty,"
      "E.FAuxQty*D.FQty/D.FSQty,E.FConsignPrice,E.FConsignAmount*D.FQty/D.FSQty,E.FDiscountRate,"
      "E.FDiscountAmount*D.FQty/D.FSQty,E.FPrice,E.FSecCoefficient,E.FSecQty*D.FQty/D.FSQty");
    t("  From #OutDetail D Inner Join ICStockBillEntry E On E.FDetailID=D.FDetailID");
    t("  Order By D.FDetailID,D.FIndex");
    // The split entries as one list, read once, rather than the work table
    // looked through again for every entry of the bill.
    t("  Delete E From ICStockBillEntry E Where E.FInterID=@FInterID And E.FDetailID In(Select D.FDetailID From "
      "#OutDetail D)");
    t("End");
    t("--重新更新行号");
    // Entries before the first split one keep their numbers and are not written again.
    t("If @FRenumber=1");
    t("  Update E Set FEntryID=N.FNo From ICStockBillEntry E Inner Join (Select FDetailID,Row_Number() Over (Order "
      "By FDetailID) As FNo From ICStockBillEntry Where FInterID=@FInterID) N On N.FDetailID=E.FDetailID Where "
      "E.FEntryID<>N.FNo");
}

}  // namespace

std::string KeptWorkTableSql(const std::string& name, const std::string& columns, const std::string& indexed) {
    const std::string create = "Create Table " + name + "(" + columns + ")";
    if (indexed.empty())
        return "If Object_ID('tempdb.." + name + "') Is Null " + create + "\r\n" + "Truncate Table " + name + "\r\n";
    // The index is named after its columns ("A,B" gives IX_Table_A_B).
    std::string indexName = "IX_" + name.substr(1) + "_" + indexed;
    for (char& c : indexName)
        if (c == ',') c = '_';
    return "If Object_ID('tempdb.." + name + "') Is Null\r\nBegin\r\n" + create + "\r\nCreate Index " + indexName +
           " On " + name + "(" + indexed + ")\r\nEnd\r\nTruncate Table " + name + "\r\n";
}

std::string BuildOtherOutStockSql(int32_t interId) {
    Text t;
    opening(t, std::to_string(interId), false);
    stockNeed(t, {});
    refuseShortage(t, false);
    batchEntries(t, false, {}, {});
    return t.str();
}

std::string BuildSaleStockSql(int32_t interId, bool refuse) {
    return BuildSaleStockSql(std::to_string(interId), refuse, {}, {});
}

std::string SaleStockWorkTablesSql() {
    return KeptWorkTableSql("#StockNeed", kStockNeedColumns) + KeptWorkTableSql("#OutNeed", kOutNeedColumns) +
           KeptWorkTableSql("#OutStore", kOutStoreColumns, kOutStoreIndexed) +
           KeptWorkTableSql("#OutDetail", kOutDetailColumns, kOutDetailIndexed);
}

std::string BuildSaleStockSql(const std::string& interId, bool refuse, const std::string& orderedEntries,
                              const std::string& billRows, bool tablesMade) {
    Text t(tablesMade);
    opening(t, interId, false);
    stockNeed(t, billRows);
    needCases(t);
    if (refuse) refuseShortage(t, true);
    plainItems(t);
    batchEntries(t, true, orderedEntries, billRows);
    // Entries written from the bill's rows carry no production date, and
    // their parts by batch none that is empty (an empty one was made NULL
    // above): none can hold ''.
    if (billRows.empty()) {
        t("UPDATE b set b.FKFDate=NULL");
        t("from ICStockBillEntry B Inner Join t_ICItem  C On B.FItemID=C.FItemID");
        t("Where B.FInterID=@FInterID And isnull(C.FISKFPeriod,0)=0 AND b.FKFDate=''");
    }
    return t.str();
}

std::string BuildReturnStockSql(int32_t interId) { return BuildReturnStockSql(std::to_string(interId)); }

std::string BuildReturnStockSql(const std::string& interId) {
    Text t;
    opening(t, interId, true);
    const std::string writeBack =
        "    Update ICStockBillEntry Set FBatchNo=@FBatchNo,FKFDate=(Case When @FBzqMgr=1 Then @FKFDate Else Null End),"
        "FKFPeriod=@FKFPeriod,FPeriodDate=(Case When @FBzqMgr=1 Then DateAdd(Day,@FKFPeriod,@FKFDate) Else Null End) "
        "Where FDetailID=@FDetailID";
    t("Declare BackList Cursor For");
    t("Select B.FDetailID,B.FItemID,B.FAuxPropID,B.FDCStockID,B.FQty,C.FBatchManager,C.FISKFPeriod");
    t("From ICStockBill            A");
    t("Inner Join ICStockBillEntry B On A.FInterID=B.FInterID");
    t("Inner Join t_ICItem         C On B.FItemID=C.FItemID");
    t("Where A.FInterID=@FInterID");
    t("Order By B.FDetailID");
    t("Open BackList");
    t("Fetch Next From BackList Into @FDetailID,@FItemID,@FAuxPropID,@FStockID,@FQty,@FBatchMgr,@FBzqMgr");
    t("While @@Fetch_Status=0");
    t("Begin");
    t("  Set @FQty=Abs(@FQty)");
    t("  --获取最近库存");
    t("  If Exists(Select * From ICInventory Where FItemID=@FItemID And FStockID=@FStockID And "
      "FAuxPropID=@FAuxPropID)");
    t("  Begin");
    t("    --存在商品的库存记录,直接添加库存");
    t("    Select Top 1 @FSPID=FStockPlaceID,@FBatchNo=FBatchNo,@FKFDate=FKFDate,@FKFPeriod=FKFPeriod");
    t("    From ICInventory");
    t("    Where FItemID=@FItemID And FStockID=@FStockID And FAuxPropID=@FAuxPropID");
    t(std::string("    ") + kLatestRow);
    t(std::string("    Update ICInventory Set FQty=FQty + @FQty Where") + kSeven);
    t("    --反写单据明细仓位、批次、保质期、有效期字段");
    t(writeBack);
    t("  End");
    t("  Else");
    t("  Begin");
    t("    --不存在商品的库存记录,添加库存记录");
    t("    Set @FKFDate=''");
    t("    If @FBzqMgr=1 Set @FKFDate=convert(varchar(10),@FDate,120)");
    t("    Select @FSPID=0,@FBatchNo=(Case When @FBatchMgr=1 Then @FTBatchNo Else '' End),@FKFPeriod=0");
    t("    Insert Into ICInventory(FBrNo,FItemID,FBatchNo,FStockID,FQty,FBal,FStockPlaceID,FKFPeriod,FKFDate,FQtyLock,"
      "FAuxPropID,FSecQty)");
    t("    Values ('0',@FItemID,@FBatchNo,@FStockID,@FQty,0,0,0,@FKFDate,0,@FAuxPropID,0)");
    t("    --反写单据明细仓位、批次、保质期、有效期字段");
    t(writeBack);
    t("  End");
    t("  Fetch Next From BackList Into @FDetailID,@FItemID,@FAuxPropID,@FStockID,@FQty,@FBatchMgr,@FBzqMgr");
    t("End");
    t("Close BackList");
    t("DealLocate BackList");
    return t.str();
}

}  // namespace QelBusinessExchange
