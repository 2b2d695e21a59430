#include "StockTexts.h"

#include <initializer_list>

namespace QelBusinessExchange {

namespace {

class Text {
public:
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
};

const char* const kSeven =
    " FItemID=@FItemID And FAuxPropID=@FAuxPropID And FStockID=@FStockID And FStockPlaceID=@FSPID And "
    "FBatchNo=@FBatchNo And FKFDate=@FKFDate And FKFPeriod=@FKFPeriod";

const char* const kLatestRow = "Order By DateAdd(Day,FKFPeriod,FKFDate) Desc,FKFDate Desc,FBatchNo Desc";

void opening(Text& t, int32_t interId, bool returnBill) {
    t.lines({"Declare @FDate       SmallDateTime", "Declare @FInterID    Int", "Declare @FDetailID   Int",
             "Declare @FItemID     Int", "Declare @FAuxPropID  Int", "Declare @FStockID    Int",
             "Declare @FBatchMgr   Int", "Declare @FBzqMgr     Int", "Declare @FSPID       Int",
             "Declare @FKFPeriod   Int", "Declare @FQty        Decimal(28,10)", "Declare @FBQty       Decimal(28,10)",
             "Declare @FTQty       Decimal(28,10)", "Declare @FTBatchNo   nvarchar(50)",
             "Declare @FBatchNo    nvarchar(200)", "Declare @FKFDate     varchar(20)"});
    if (!returnBill)
        t.lines({"Declare @FPDate      DateTime", "Declare @CurID       Int", "Declare @Index       Int",
                 "Declare @FEntryID    Int", "Declare @FShortMsg   nvarchar(400)"});
    t(std::string("Select @FInterID=FInterID,@FDate=FDate From ICStockBill Where ") +
      (returnBill ? "FTranType=21 And " : "") + "FInterID=" + std::to_string(interId));
    t("--产生一个临时批次");
    t("Select @FTBatchNo=Cast(Year(@FDate) As varchar(4)) + Right(Cast(100+Month(@FDate) As varchar(4)),2) + "
      "Right(Cast(100+Day(@FDate) As varchar(4)),2) +'0001'");
}

// What the bill needs per warehouse, item and auxiliary property, with the
// positive stock there and the number of stock rows.
void stockNeed(Text& t) {
    t.raw(KeptWorkTableSql("#StockNeed",
                           "FStockID Int,FItemID Int,FAuxPropID Int,FQty Decimal(28,10),FPlain Int,"
                           "FStore Decimal(28,10),FRows Int"));
    t("Insert Into #StockNeed(FStockID,FItemID,FAuxPropID,FQty,FPlain,FStore,FRows)");
    t("Select B.FDCStockID As FStockID,B.FItemID,B.FAuxPropID,Sum(B.FQty) As FQty,");
    t("Max(Case When IsNull(C.FBatchManager,0)=0 And IsNull(C.FISKFPeriod,0)=0 Then 1 Else 0 End) As FPlain,");
    t("Convert(Decimal(28,10),0) As FStore,0 As FRows");
    t("From ICStockBillEntry B Inner Join t_ICItem C On B.FItemID=C.FItemID");
    t("Where B.FInterID=@FInterID And B.FQty<>0");
    t("Group By B.FDCStockID,B.FItemID,B.FAuxPropID");
    t("Update N Set");
    t("FStore=IsNull((Select Sum(V.FQty) From ICInventory V Where V.FStockID=N.FStockID And V.FItemID=N.FItemID And "
      "V.FAuxPropID=N.FAuxPropID And V.FQty>0),0),");
    t("FRows=(Select Count(*) From ICInventory V Where V.FStockID=N.FStockID And V.FItemID=N.FItemID And "
      "V.FAuxPropID=N.FAuxPropID)");
    t("From #StockNeed N");
}

void refuseShortage(Text& t) {
    t("--库存不足，不能出库");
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
    t("  Order By DateAdd(Day,FKFPeriod,FKFDate),FKFDate,FBatchNo");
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
    t("Update A Set A.FQty=A.FQty-N.FQty");
    t("From ICInventory A Inner Join #StockNeed N On A.FStockID=N.FStockID And A.FItemID=N.FItemID And "
      "A.FAuxPropID=N.FAuxPropID");
    t("Where N.FPlain=1 And N.FRows=1");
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
}

// Entries taken batch by batch and split into one entry per batch.
void batchEntries(Text& t, bool batchItemsOnly) {
    const std::string part =
        "Insert #OutDetail(FDetailID,FItemID,FSPID,FBatchNo,FKFDate,FKFPeriod,FSQty,FQty) Values "
        "(@FDetailID,@FItemID,@FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FQty,";
    t("--临时表，用于记录每个商品的扣批次明细");
    t.raw(KeptWorkTableSql("#OutDetail",
                           "FDetailID Int,FItemID Int,FSPID Int,FBatchNO nvarchar(200),FKFDate varchar(20),"
                           "FKFPeriod Int,FPDate varchar(20),FSQty decimal(28,10),FQty decimal(28,10)"));
    t("Declare OutList Cursor For");
    t("Select B.FDetailID,B.FItemID,B.FAuxPropID,B.FDCStockID,B.FQty,C.FBatchManager,C.FISKFPeriod");
    t("From ICStockBill            A");
    t("Inner Join ICStockBillEntry B On A.FInterID=B.FInterID");
    t("Inner Join t_ICItem         C On B.FItemID=C.FItemID");
    t(std::string("Where A.FInterID=@FInterID And B.FQty<>0") +
      (batchItemsOnly ? " and (isnull(C.FBatchManager,0)=1 or isnull(C.FISKFPeriod,0)=1)" : ""));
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
    t("If Exists(Select * From #OutDetail)");
    t("Begin");
    t("  --处理保质期");
    t("  Update A Set FPDate=DateAdd(Day,A.FKFPeriod,A.FKFDate)");
    t("  From #OutDetail A Inner Join t_IcItem B On A.FItemID=B.FItemID");
    t("  Where B.FISKFPeriod=1 And IsNull(A.FKFDate,'')<>''");
    t("  Update A Set FKFDate=Null,FPDate=Null");
    t("  From #OutDetail A Inner Join t_IcItem B On A.FItemID=B.FItemID");
    t("  Where IsNull(A.FKFDate,'')=''");
    t("  --处理一行对应多个明细的明细行");
    t("  Declare OutBatch Cursor For Select FDetailId,FSPID,FBatchNO,FKFDate,FKFPeriod,FPDate,FSQty,FQty From "
      "#OutDetail "
      "Order By FDetailID");
    t("  Open OutBatch");
    t("  Fetch Next From OutBatch Into @FDetailId,@FSPID,@FBatchNO,@FKFDate,@FKFPeriod,@FPDate,@FTQty,@FQty");
    t("  Select @CurID=0,@Index=0");
    t("  Select @FEntryID=IsNull(Max(FEntryID),0) From ICStockBillEntry Where FInterID=@FInterID");
    t("  While @@Fetch_Status=0");
    t("  Begin");
    t("    If @CurID<>@FDetailId");
    t("    Begin");
    t("      If @Index>0 Delete ICStockBillEntry Where FDetailID=@CurID");
    t("      Set @CurID=@FDetailId");
    t("      Set @Index=@Index+1");
    t("    End");
    t("    Set @FEntryID=@FEntryID+1");
    t("    Insert Into "
      "ICStockBillEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FDVStockID,FSnListID,FDCSPID,"
      "FUnitID,FBatchNo,FKFDate,FKFPeriod,FPeriodDate,FNote,FAuxPrice,FAmount,FQty,FAuxQty,FConsignPrice,"
      "FConsignAmount,FDiscountRate,FDiscountAmount,FPrice,FSecCoefficient,FSecQty)");
    t("    Select FBrNo,FInterID,@FEntryID,FItemID,FAuxPropID,FDCStockID,FDVStockID,FSnListID,@FSPID,FUnitID,@FBatchNO,"
      "@FKFDate,@FKFPeriod,@FPDate,FNote,FAuxPrice,FAmount*@FQty/@FTQty,@FQty,FAuxQty*@FQty/@FTQty,FConsignPrice,"
      "FConsignAmount*@FQty/@FTQty,FDiscountRate,FDiscountAmount*@FQty/@FTQty,FPrice,FSecCoefficient,"
      "FSecQty*@FQty/@FTQty");
    t("    From ICStockBillEntry");
    t("    Where FDetailId=@CurID");
    t("    Fetch Next From OutBatch Into @FDetailId,@FSPID,@FBatchNO,@FKFDate,@FKFPeriod,@FPDate,@FTQty,@FQty");
    t("  End");
    t("  Close OutBatch");
    t("  DealLocate OutBatch");
    t("  Delete ICStockBillEntry Where FDetailID=@CurID");
    t("  --重新更新行号");
    t.raw(KeptWorkTableSql("#EntryNo", "FIndex Int Identity(1,1),FDetailID Int"));
    t("  Insert Into #EntryNo(FDetailID) Select FDetailID From ICStockBillEntry Where FInterID=@FInterID Order By "
      "FDetailID");
    t("  Update E Set FEntryID=N.FIndex From ICStockBillEntry E Inner Join #EntryNo N On N.FDetailID=E.FDetailID");
    t("  Truncate Table #EntryNo");
    t("End");
    t("Truncate Table #OutDetail");
}

}  // namespace

std::string KeptWorkTableSql(const std::string& name, const std::string& columns) {
    return "If Object_ID('tempdb.." + name + "') Is Null Create Table " + name + "(" + columns + ")\r\n" +
           "Truncate Table " + name + "\r\n";
}

std::string BuildOtherOutStockSql(int32_t interId) {
    Text t;
    opening(t, interId, false);
    stockNeed(t);
    refuseShortage(t);
    batchEntries(t, false);
    t("Truncate Table #StockNeed");
    return t.str();
}

std::string BuildSaleStockSql(int32_t interId, bool refuse) {
    Text t;
    opening(t, interId, false);
    stockNeed(t);
    if (refuse) refuseShortage(t);
    plainItems(t);
    batchEntries(t, true);
    t("UPDATE b set b.FKFDate=NULL");
    t("from ICStockBillEntry B Inner Join t_ICItem  C On B.FItemID=C.FItemID");
    t("Where B.FInterID=@FInterID And isnull(C.FISKFPeriod,0)=0 AND b.FKFDate=''");
    t("Truncate Table #StockNeed");
    return t.str();
}

std::string BuildReturnStockSql(int32_t interId) {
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
