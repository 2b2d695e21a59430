// The long batches of the bill exchange and the invoice hooking: FIFO stock
// deduction with cursors over #OutDetail, unhooking through #tmp tables, and
// temporary tables that belong to one connection.

#include <gtest/gtest.h>

#include "AccountSetTest.h"
#include "sqldb/DateTime.h"

using fixture::query;
using fixture::render;
using fixture::run;
using fixture::scalar;
using fixture::text;
using sqldb::DbError;
using sqldb::Value;

namespace {

// Appended right after "Where", hence the leading space. It picks one stock row by comparing seven
// columns with the variables, so @FSPID, @FBatchNo, @FKFDate and @FKFPeriod must be set from the
// wanted row first. The comparisons are plain equalities: a NULL on either side matches nothing,
// and the update would then change no row.
const std::string kSeven =
    " FItemID=@FItemID And FAuxPropID=@FAuxPropID And FStockID=@FStockID And FStockPlaceID=@FSPID And "
    "FBatchNo=@FBatchNo And FKFDate=@FKFDate And FKFPeriod=@FKFPeriod";

// The deduction text of an other stock-issue bill, line by line as the bill
// exchange writes it.
std::string otherOutStockSql(int interId) {
    std::string id = std::to_string(interId);
    // Left open after "@FQty," so that each use adds its own last value and the closing bracket.
    // FSQty takes the whole quantity of the bill entry and FQty the part taken from one batch; the
    // later split divides one by the other.
    std::string partColumns =
        "Insert #OutDetail(FDetailID,FItemID,FSPID,FBatchNo,FKFDate,FKFPeriod,FSQty,FQty) Values "
        "(@FDetailID,@FItemID,@FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FQty,";
    // The whole text is one batch, so these variables are shared by all its loops. Several are
    // reused with another meaning further down, and two such texts cannot be joined in one batch
    // because the names would be declared twice.
    const char* lines[] = {"Declare @FDate       SmallDateTime",
                           "Declare @FInterID    Int",
                           "Declare @FDetailID   Int",
                           "Declare @FItemID     Int",
                           "Declare @FAuxPropID  Int",
                           "Declare @FStockID    Int",
                           "Declare @FBatchMgr   Int",
                           "Declare @FBzqMgr     Int",
                           "Declare @FSPID       Int",
                           "Declare @FKFPeriod   Int",
                           "Declare @FQty       Decimal(18,10)",
                           "Declare @FBQty      Decimal(18,10)",
                           "Declare @FTQty      Decimal(18,10)",
                           "Declare @FTBatchNo  nvarchar(50)",
                           "Declare @FBatchNo   nvarchar(50)",
                           "Declare @FKFDate    varchar(20)",
                           "Declare @FPDate     DateTime",
                           "Declare @CurID      Int",
                           "Declare @Index      Int",
                           "Declare @FEntryID   Int"};
    std::string s;
    for (auto* l : lines) s += std::string(l) + "\r\n";
    s += "Select @FInterID=FInterID,@FDate=FDate From ICStockBill Where FInterID=" + id + "\r\n";
    s += "--产生一个临时批次\r\n";
    // Adding 100 and keeping the last two digits pads month and day with a zero: May gives 105 and
    // then 05. For 2024-05-10 the batch number is 202405100001.
    s += "Select @FTBatchNo=Cast(Year(@FDate) As varchar(4)) + Right(Cast(100+Month(@FDate) As varchar(4)),2) + "
         "Right(Cast(100+Day(@FDate) As varchar(4)),2) +'0001'\r\n";
    // A temporary table outlives its batch, so one left on the connection would make the Create
    // Table below fail.
    s += "If Object_ID('tempdb..#OutDetail') Is Not Null Drop Table #OutDetail\r\n";
    s += "--临时表，用于记录每个商品的扣批次明细\r\n";
    s += "Create Table #OutDetail(FDetailID Int,FItemID Int,FSPID Int,FBatchNO nvarchar(50),FKFDate varchar(20),"
         "FKFPeriod Int,FPDate varchar(20),FSQty decimal(18,10),FQty decimal(18,10))\r\n";
    // This cursor reads the bill's entries while only stock and #OutDetail change. The entries
    // themselves are rewritten after it is closed, so the loop never meets its own new rows.
    s += "Declare OutList Cursor For\r\nSelect B.FDetailID,B.FItemID,B.FAuxPropID,B.FDCStockID,B.FQty,C.FBatchManager,"
         "C.FISKFPeriod\r\nFrom ICStockBill            A\r\nInner Join ICStockBillEntry B On A.FInterID=B.FInterID\r\n"
         "Inner Join t_ICItem         C On B.FItemID=C.FItemID\r\nWhere A.FInterID=@FInterID\r\nOrder By "
         "B.FDetailID\r\n";
    s += "Open OutList\r\nFetch Next From OutList Into "
         "@FDetailID,@FItemID,@FAuxPropID,@FStockID,@FQty,@FBatchMgr,@FBzqMgr\r\n";
    // @FTQty counts down what is still to be deducted, while @FQty keeps the full quantity of the
    // entry for FSQty.
    s += "While @@Fetch_Status=0\r\nBegin\r\n  Set @FTQty=@FQty\r\n";
    s += "  --将对应仓库下所有库存明细列出来，按先后顺序扣取出库数量，直到扣够数量为止\r\n";
    // The order is by expiry, production date plus shelf life in days, and then by production date
    // and batch number. Rows at zero or below are passed over here and matter only in the shortage
    // step.
    s += "  Declare BatchStore Cursor For\r\n  Select FStockPlaceID As FSPID,FBatchNo,FKFDate,FKFPeriod,FQty\r\n"
         "  From ICInventory\r\n  Where FItemID=@FItemID And FStockID=@FStockID And FAuxPropID=@FAuxPropID And "
         "FQty>0\r\n"
         "  Order By DateAdd(Day,FKFPeriod,FKFDate),FKFDate,FBatchNo\r\n";
    s += "  Open BatchStore\r\n  Fetch Next From BatchStore Into @FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FBQty\r\n";
    // For an entry of 8 with batches of 5 and 10, the first is too small: it drops to 0, a part of
    // 5 is recorded and 3 remain. The second covers the 3 and keeps 7.
    s += "  While @@Fetch_Status=0\r\n  Begin\r\n    If @FBQty>=@FTQty\r\n    Begin\r\n";
    s += "      --该批次数量充足，全从该批次扣减\r\n";
    s += "      Update ICInventory Set FQty=FQty - @FTQty Where" + kSeven + "\r\n";
    // The part has to be recorded before @FTQty is set to 0, since the insert reads it.
    s += "      --记录多批次出库明细\r\n      " + partColumns + "@FTQty)\r\n      Set @FTQty=0\r\n    End\r\n";
    s += "    Else\r\n    Begin\r\n      --该批次数量不够，全部出完\r\n";
    s += "      Update ICInventory Set FQty=0 Where" + kSeven + "\r\n";
    s += "      --记录多批次出库明细\r\n      " + partColumns + "@FBQty)\r\n";
    s += "      --更新未扣减数量\r\n      Set @FTQty=@FTQty-@FBQty\r\n    End\r\n";
    // Without the Break, the next batch would satisfy @FBQty>=0 and add a part of quantity zero.
    s += "    If @FTQty<=0 Break\r\n    Fetch Next From BatchStore Into "
         "@FSPID,@FBatchNo,@FKFDate,@FKFPeriod,@FBQty\r\n  End\r\n";
    // The cursor is declared anew for each bill entry, so its name must be freed here or the
    // second declaration would fail.
    s += "  Close BatchStore\r\n  DealLocate BatchStore\r\n";
    s += "  --总库存不够分配，将剩余的数量全算到最后一个上\r\n  If @FTQty>0\r\n  Begin\r\n";
    // There is no FQty>0 in this test: a row already emptied still counts as a place to book the
    // shortage on.
    s += "    If Exists(Select * From ICInventory Where FItemID=@FItemID And FStockID=@FStockID And "
         "FAuxPropID=@FAuxPropID)\r\n";
    // The reversed order picks the batch that expires last, and its quantity may go below zero.
    // The select also reloads the variables that the update's condition and the lookup in
    // #OutDetail depend on.
    s += "    Begin\r\n      Select Top 1 "
         "@FSPID=FStockPlaceID,@FBatchNo=FBatchNo,@FKFDate=FKFDate,@FKFPeriod=FKFPeriod\r\n"
         "      From ICInventory\r\n      Where FItemID=@FItemID And FStockID=@FStockID And FAuxPropID=@FAuxPropID\r\n"
         "      Order By DateAdd(Day,FKFPeriod,FKFDate) Desc,FKFDate Desc,FBatchNo Desc\r\n";
    s += "      Update ICInventory Set FQty=FQty-@FTQty Where" + kSeven + "\r\n    End\r\n    Else\r\n";
    // With no stock row at all, the part goes to place 0. The made-up batch number is used only
    // for items managed by batch, and the date comes from GetDate(), not from the bill; stored in
    // a varchar(20) it reads like "May 15 2024 10:30AM".
    s += "      Select @FSPID=0,@FBatchNo=(Case When @FBatchMgr=1 Then @FTBatchNo Else '' End),@FKFDate=(Case When "
         "@FBzqMgr=1 Then GetDate() Else '' End),@FKFPeriod=0\r\n";
    // The batch that takes the shortage may already have a part for this entry. Its quantity is
    // then raised, so that one batch gives one entry line: 7 taken plus 2 short becomes a single
    // part of 9.
    s +=
        "    If Exists(Select * From #OutDetail Where FDetailID=@FDetailID And FSPID=@FSPID And FBatchNo=@FBatchNo And "
        "FKFDate=@FKFDate And FKFPeriod=@FKFPeriod)\r\n";
    s += "      Update #OutDetail Set FQty=FQty+@FTQty Where FDetailID=@FDetailID And FSPID=@FSPID And "
         "FBatchNo=@FBatchNo "
         "And FKFDate=@FKFDate And FKFPeriod=@FKFPeriod\r\n";
    s += "    Else\r\n      " + partColumns + "@FTQty)\r\n  End\r\n";
    // @@Fetch_Status is shared by all cursors of the connection and still holds the result of the
    // inner loop. This fetch must stay last in the body so that the outer While tests its own
    // cursor.
    s +=
        "  Fetch Next From OutList Into @FDetailID,@FItemID,@FAuxPropID,@FStockID,@FQty,@FBatchMgr,@FBzqMgr\r\nEnd\r\n";
    s += "Close OutList\r\nDealLocate OutList\r\n";
    s += "If Exists(Select * From #OutDetail)\r\nBegin\r\n  --处理保质期\r\n";
    s += "  Update A Set FPDate=DateAdd(Day,A.FKFPeriod,A.FKFDate)\r\n  From #OutDetail A Inner Join t_IcItem B On "
         "A.FItemID=B.FItemID\r\n  Where B.FISKFPeriod=1 And IsNull(A.FKFDate,'')>''\r\n";
    // An empty text would turn into 1900-01-01 once it reached a datetime, so entries without a
    // production date get NULL in both columns.
    s += "  Update A Set FKFDate=Null,FPDate=Null\r\n  From #OutDetail A Inner Join t_IcItem B On "
         "A.FItemID=B.FItemID\r\n"
         "  Where IsNull(A.FKFDate,'')=''\r\n";
    s += "  --处理一行对应多个明细的明细行\r\n";
    // The order by FDetailID keeps the parts of one entry together, which the change of @CurID
    // below relies on.
    s += "  Declare OutBatch Cursor For Select FDetailId,FSPID,FBatchNO,FKFDate,FKFPeriod,FPDate,FSQty,FQty From "
         "#OutDetail Order By FDetailID\r\n  Open OutBatch\r\n";
    // From here the two quantities change roles: @FTQty holds the whole entry (FSQty) and @FQty
    // the part.
    s += "  Fetch Next From OutBatch Into @FDetailId,@FSPID,@FBatchNO,@FKFDate,@FKFPeriod,@FPDate,@FTQty,@FQty\r\n";
    // An original entry is deleted only when the next FDetailID appears, after all its parts have
    // been copied from it. @Index is 0 at the first change, when there is nothing to delete yet.
    s += "  Select @CurID=0,@Index=0\r\n  While @@Fetch_Status=0\r\n  Begin\r\n    If @CurID<>@FDetailId\r\n    "
         "Begin\r\n"
         "      If @Index>0 Delete ICStockBillEntry Where FDetailID=@CurID\r\n      Set @CurID=@FDetailId\r\n"
         "      Set @Index=@Index+1\r\n    End\r\n";
    // The originals are still there, so new lines are numbered past the highest one. With three
    // entries the first part becomes number 4; the final numbers are given at the end.
    s += "    Select @FEntryID=max(FentryID)+1 From ICStockBillEntry Where FInterID=@FInterID\r\n";
    s += "    Insert Into ICStockBillEntry(FBrNo,FInterID,FEntryID,FItemID,FAuxPropID,FDCStockID,FDVStockID,FSnListID,"
         "FDCSPID,FUnitID,FBatchNo,FKFDate,FKFPeriod,FPeriodDate,FNote,FAuxPrice,FAmount,FQty,FAuxQty,FConsignPrice,"
         "FConsignAmount,FDiscountRate,FDiscountAmount)\r\n";
    // Amounts and the auxiliary quantity are shared out by part over whole, while prices and the
    // discount rate are copied as they are. An amount of 80 for 8 pieces gives 80*5/8=50 and
    // 80*3/8=30.
    s += "    Select "
         "FBrNo,FInterID,@FEntryID,FItemID,FAuxPropID,FDCStockID,FDVStockID,FSnListID,@FSPID,FUnitID,@FBatchNO,"
         "@FKFDate,@FKFPeriod,@FPDate,FNote,FAuxPrice,FAmount*@FQty/@FTQty,@FQty,FAuxQty*@FQty/@FTQty,FConsignPrice,"
         "FConsignAmount*@FQty/@FTQty,FDiscountRate,FDiscountAmount*@FQty/@FTQty\r\n";
    s += "    From ICStockBillEntry\r\n    Where FDetailId=@CurID\r\n";
    s += "    Fetch Next From OutBatch Into @FDetailId,@FSPID,@FBatchNO,@FKFDate,@FKFPeriod,@FPDate,@FTQty,@FQty\r\n  "
         "End\r\n";
    // No further change of FDetailID follows the last entry, so its original is removed here,
    // after the loop.
    s += "  Close OutBatch\r\n  DealLocate OutBatch\r\n  Delete ICStockBillEntry Where FDetailID=@CurID\r\n";
    // Numbers the remaining lines from 1 without gaps, in the order of FDetailID. The inserts
    // above leave that column to the table, so the order is that of the copies as long as its
    // values grow.
    s += "  --重新更新行号\r\n  Declare ListNo Cursor For Select FDetailID From ICStockBillEntry Where "
         "FInterID=@FInterID "
         "Order By FDetailID\r\n  Open ListNo\r\n  Fetch Next From ListNo Into @FDetailID\r\n  Set @Index=0\r\n";
    s += "  While @@Fetch_Status=0\r\n  Begin\r\n    Set @Index=@Index+1\r\n"
         "    Update ICStockBillEntry Set FEntryID=@Index Where FDetailID=@FDetailID\r\n"
         "    Fetch Next From ListNo Into @FDetailID\r\n  End\r\n  Close ListNo\r\n  DealLocate ListNo\r\nEnd\r\n";
    s += "If Object_ID('tempdb..#OutDetail') Is Not Null Drop Table #OutDetail\r\n";
    return s;
}

// Runs the long batches on a stock-issue bill whose three entries cover the three cases: item 11
// needs two batches, item 10 is covered by one stock row, and item 12 has no stock.
class StockBatches : public fixture::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // inserts would run on a database that may not be there.
        if (IsSkipped()) return;
        // B2 is inserted before B1 although it expires later, so a deduction in order of insertion
        // would give a different result.
        run(*db,
            "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate,FCheckerID) values "
            "(1001,29,'QOUT1001','2024-05-10',16394)\r\n"
            "insert into ICStockBillEntry (FInterID,FEntryID,FItemID,FDCStockID,FQty,FAuxQty,FAmount) values "
            "(1001,1,11,4,8,8,80), (1001,2,10,4,3,3,30), (1001,3,12,4,2,2,20)\r\n"
            "insert into ICInventory (FBrNo,FItemID,FStockID,FBatchNo,FKFDate,FKFPeriod,FQty) values "
            "('0',11,4,'B2','2024-02-01',365,10), ('0',11,4,'B1','2024-01-01',365,5)");
    }
};

TEST_P(StockBatches, FifoDeductionSplitsEntriesPerBatch) {
    std::string batch = "SET XACT_ABORT ON\r\n\r\n" + otherOutStockSql(1001) + "\r\nSET XACT_ABORT OFF";
    run(*db, batch);
    // Stock: the batch expiring first is used up, the rest comes from the next one.
    EXPECT_EQ(render(query(*db, "select FItemID, FBatchNo, FQty from ICInventory order by FItemID, FBatchNo")),
              "10||97;11|B1|0;11|B2|7");
    // Entries: item 11 split into its two batches, item 10 kept whole, item 12 (no stock at all)
    // booked on stock place 0 with the bill date as production date.
    EXPECT_EQ(
        render(query(*db,
                     "select FEntryID, FItemID, FBatchNo, FKFDate, FKFPeriod, FPeriodDate, FQty, FAmount, FAuxQty "
                     "from ICStockBillEntry where FInterID=1001 order by FEntryID")),
        "1|11|B1|2024-01-01|365|2024-12-31 00:00:00.000|5|50|5;"
        "2|11|B2|2024-02-01|365|2025-01-31 00:00:00.000|3|30|3;"
        "3|10||NULL|0|NULL|3|30|3;"
        "4|12||May 15 2024 10:30AM|0|2024-05-15 10:30:00.000|2|20|2");
    // The batch drops its table itself at the end; otherwise it would still be visible on this
    // connection.
    EXPECT_EQ(text(scalar(*db, "select object_id('tempdb..#OutDetail')")), "NULL");
    // Running the same text again works: its cursors were deallocated.
    run(*db,
        "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate) values (1002,29,'QOUT1002','2024-05-11')\r\n"
        "insert into ICStockBillEntry (FInterID,FEntryID,FItemID,FDCStockID,FQty,FAmount) values (1002,1,11,4,9,90)");
    // B1 is at 0 and is skipped, B2 gives its 7, and the missing 2 are booked on B2 as the batch
    // that expires last, which leaves it at -2.
    run(*db, "SET XACT_ABORT ON\r\n\r\n" + otherOutStockSql(1002) + "\r\nSET XACT_ABORT OFF");
    EXPECT_EQ(render(query(*db, "select FBatchNo, FQty from ICInventory where FItemID=11 order by FBatchNo")),
              "B1|0;B2|-2");
}

TEST_P(StockBatches, UnhookingThroughTemporaryTables) {
    // Bill entry 2 also has a relation in group 8. It must survive, because only group 7 is
    // unhooked.
    run(*db,
        "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate,FHookInterID,FHookStatus) values "
        "(2001,21,'XOUT2001','2024-05-01',7,2)\r\n"
        "insert into ICStockBillEntry (FInterID,FEntryID,FItemID,FDCStockID,FQty,FAllHookQTY,FHookStatus) values "
        "(2001,1,10,3,5,5,2), (2001,2,12,3,4,4,2)\r\n"
        "insert into ICHookRelations (FGroupNo,FHookType,FIBTag,FIBInterID,FEntryID,FHookQty) values "
        "(7,1,0,500,1,9), (7,1,1,2001,1,5), (7,1,1,2001,2,4), (8,1,1,2001,2,1)");
    // The quantities are copied with their sign turned, so the update that follows unhooks by
    // adding: 5 + (-5) = 0. This has to happen before the relations of the group are deleted.
    run(*db,
        "select FIBInterID FInterID ,FHookQty*(-1) FHookQty,FEntryID into #tmpInterID\r\n"
        "from  ICHookRelations where FIBTag=0 and FGroupNo=7\r\n"
        "select FIBInterID FInterID ,FHookQty*(-1) FHookQty,FEntryID into #tmpSTInterID\r\n"
        "from  ICHookRelations where FIBTag=1 and FGroupNo=7");
    // The temporary tables live on the connection, from batch to batch.
    run(*db,
        " Update u1 Set u1.FAllHookQTY=u1.FAllHookQTY+t2.FHookQty \r\n From #tmpSTInterID t2 \r\n"
        "  inner join ICStockBillEntry u1 on t2.FInterID=u1.FInterID and t2.FEntryID=u1.FEntryID ");
    run(*db,
        " Update t1 Set t1.FHookInterID=0 ,t1.FHookStatus=case when Round(t1.FAllHookQTY,6)=0 then 0 else 1 end\r\n"
        " from ICStockBillEntry t1 inner join #tmpSTInterID t2 on t2.FinterID=t1.FInterID and t2.FEntryID=t1.FEntryID");
    // The condition 0=0 always holds, so @Status ends as 0 whatever the minimum was. The distinct
    // matters because #tmpSTInterID holds two rows for bill 2001.
    run(*db,
        "declare @Status int \r\nselect @Status=Min(isnull(u.FHookStatus,0)) from ICStockBillEntry u inner join "
        "t_stock s "
        "on u.FDCStockID=s.FItemID \r\n inner join #tmpSTInterID t on u.FInterID=t.FInterID where s.FTypeID<>502 \r\n"
        "select @Status =(case when 0=0 then 0 when @Status<2 then 1 else 2 end )\r\n"
        "Update t1 Set t1.FHookInterID=0,t1.FHookStatus= @Status \r\n From ICStockBill t1 inner join (select distinct "
        "FInterID from #tmpSTInterID) t2 on t2.FInterID=t1.FInterID");
    run(*db, "Delete From ICHookRelations Where FGroupNo=7");
    run(*db, "drop table #tmpInterID\r\ndrop table #tmpSTInterID\r\n");
    EXPECT_EQ(render(query(*db,
                           "select FEntryID, FAllHookQTY, FHookStatus, FHookInterID from ICStockBillEntry "
                           "where FInterID=2001 order by FEntryID")),
              "1|0|0|0;2|0|0|0");
    EXPECT_EQ(render(query(*db, "select FHookInterID, FHookStatus from ICStockBill where FInterID=2001")), "0|0");
    EXPECT_EQ(render(query(*db, "select FGroupNo from ICHookRelations")), "8");
    EXPECT_THROW(run(*db, "select * from #tmpSTInterID"), DbError);
}

TEST_P(StockBatches, InvoicesHookedAndStockBillsDeletedByGroup) {
    // Bill 3001 is chosen by its type 100 and 3003 by its relation with tag 4. Bill 3002 is in the
    // same group but meets neither condition, so it keeps both its row and its checker.
    run(*db,
        "insert into ICStockBill (FInterID,FTranType,FBillNo,FDate,FHookInterID,FCheckerID) values "
        "(3001,100,'B1','2024-05-01',7,1), (3002,21,'B2','2024-05-01',7,1), (3003,29,'B3','2024-05-01',7,1)\r\n"
        "insert into ICHookRelations (FGroupNo,FHookType,FIBTag,FIBInterID) values (7,1,4,3003)");
    run(*db,
        "Update ICStockBill Set FCheckerID =0 where FHookInterID=7 And (FTranType in(100,101,102)  or FInterID "
        "in(select FIBInterID from ICHookRelations where FGroupno=7 and FIBTag=4))\r\n"
        "Delete ICStockBill  where FHookInterID=7 And (FTranType in(100,101,102)  or FInterID in(select FIBInterID "
        "from ICHookRelations where FGroupno=7 and FIBTag=4))\r\n");
    EXPECT_EQ(render(query(*db, "select FInterID, FCheckerID from ICStockBill where FInterID > 3000")), "3002|1");
    run(*db,
        "insert into ICPurchaseEntry (FInterID,FEntryID,FItemID,FAmountMust,FDeductTax,FNoMust) values "
        "(500,1,10,5,1,2), (501,1,10,5,1,2)\r\n"
        "select 500 as FInterID, 1 as FEntryID into #tmpInterID");
    // The update depends on the setting being 1, and the join with #tmpInterID limits it to
    // invoice 500; the identical entry of 501 shows that nothing else is touched.
    run(*db,
        "if(select FValue from t_systemprofile where FKey='ClearExpenseWhenUnHook' and FCategory='IC')=1 \r\n"
        "update t1 set t1.FAmountMust=0, t1.FDeductTax = 0,FNoMust=0 from ICPurchaseEntry t1, #tmpInterID  t2 where "
        "t1.FInterID=t2.FInterID");
    EXPECT_EQ(render(query(*db, "select FInterID, FAmountMust, FNoMust from ICPurchaseEntry order by FInterID")),
              "500|0|0;501|5|2");
}

TEST(TemporaryTables, BelongToOneConnection) {
    auto set = fixture::accountSet();
    auto* first = &set.db();
    // Copied now because the path is needed again after the account set has been closed.
    auto path = set.path().string();
    {
        // A second connection to the same database file, kept in its own block so that it is gone
        // before the file is opened again.
        sqldb::Database second(path);
        run(*first,
            "select FItemID, FNumber into #shops from t_Stock where FDeleted = 0\r\n"
            "create table #tmpPur(FInterID int not null ) \r\ninsert #tmpPur values (1)");
        EXPECT_EQ(text(scalar(*first, "select count(*) from #shops")), "3");
        EXPECT_EQ(text(scalar(*first, "select object_id('tempdb..#tmpPur')")) == "NULL", false);
        // The other connection sees the shared tables but not the temporary ones.
        EXPECT_EQ(text(scalar(second, "select count(*) from t_Stock")), "4");
        EXPECT_EQ(text(scalar(second, "select object_id('tempdb..#shops')")), "NULL");
        EXPECT_THROW(run(second, "select * from #shops"), DbError);
        // The same name makes a separate table here: 5 rows on this connection, still 3 on the
        // first.
        run(second, "create table #shops (x int) insert into #shops values (1), (2), (3), (4), (5)");
        EXPECT_EQ(text(scalar(second, "select count(*) from #shops")), "5");
        EXPECT_EQ(text(scalar(*first, "select count(*) from #shops")), "3");
        // A failed batch takes its temporary table with it.
        EXPECT_THROW(run(*first, "create table #gone (x int) select 1/0"), DbError);
        EXPECT_EQ(text(scalar(*first, "select object_id('tempdb..#gone')")), "NULL");
    }
    set.close();
    // A fresh connection to the same file must find no trace of the temporary tables.
    sqldb::Database again(path);
    EXPECT_EQ(text(scalar(again, "select object_id('tempdb..#shops')")), "NULL");
}

// Each TEST_P of StockBatches runs once per backend; the TEST on temporary tables above is outside
// this and opens its databases itself.
INSTANTIATE_TEST_SUITE_P(Backends, StockBatches, fixture::bothBackends(), fixture::backendName);

}  // namespace
