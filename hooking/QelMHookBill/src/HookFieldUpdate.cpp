/*
 * Carries one hooking or unhooking into the invoice and stock-bill tables through a chain of SQL
 * updates. The rows come from #tmpInterID (invoice entries) and #tmpSTInterID (stock-bill
 * entries), which must already be filled on the same connection. Entries go before headers, and
 * cumulative quantities before statuses, because later statements read back what earlier ones
 * stored. The string helpers build the CASE expressions that these statements share.
 */
#include "QelMHookBill/HookBillSaveData.h"
#include "TwoDigits.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "automation/Object.h"
#include "lumo/Dictionary.h"

namespace QelMHookBill {
namespace {

// Tax that hooked amounts leave out: only invoices of transaction types 76 and 86.
std::string taxOf(const std::string& column) {
    // Needs u1 as the entry and v1 as the header. A null tax counts as 0, otherwise it would turn
    // the whole amount null. For type 76, FAmount 117 with FTaxAmount 17 leaves 100.
    return "(case when v1.FTranType in (76,86) then isnull(u1." + column + ",0) else 0 end)";
}

// The cumulative amount after adding q: all of it once the entry is complete,
// 0 once nothing is left, else the old value plus q's share.
std::string cumulativeAmount(const std::string& target, const std::string& amount, const std::string& tax,
                             const std::string& newQty) {
    // Taking the full amount at completion absorbs the cent rounding: FQty 3, amount 100 and three
    // hooks of 1 give 33.33, 66.66, then 100 instead of 99.99. FHookQty is added in both
    // directions, so unhooking needs negative quantities: -1 from the complete entry gives
    // 100-33.33=66.67.
    return "u1." + target + "=(case when round(" + newQty + "-u1.FQty,6)=0 then u1." + amount + "-" + tax +
           " when round(" + newQty + ",6)=0 then 0 else u1." + target + "+cast((u1." + amount + "-" + tax +
           ")*(t2.FHookQty/u1.FQty) as decimal(18,2)) end)";
}

// 2 once the whole quantity is hooked, 0 when nothing is, else 1.
std::string entryStatus(const std::string& alias) {
    // Compares magnitudes, so negative entries follow the same scale: FQty -5 gives 0 at 0, 1 at
    // -2 and 2 at -5.
    return "(case when round(" + alias + ".FAllHookQTY,6)=0 then 0 when round(abs(" + alias + ".FAllHookQTY)-abs(" +
           alias + ".FQty),6)=0 then 2 else 1 end)";
}

}  // namespace

// nHookInterID picks the direction: above 0 it is the new group to write, 0 undoes the group named
// in dctInfo. The method returns true or raises; its catch passes the description on but undoes
// none of the updates already executed.
bool HookBillSaveData::UpdateHookBill(const std::shared_ptr<ado::Connection>& connection,
                                      const std::string& sInvoiceTable,
                                      const std::shared_ptr<lumo::Dictionary>& dctInfo, int32_t nHookInterID) {
    automation::CallScope scope(*this, "UpdateHookBill");
    try {
        if (!connection || !dctInfo) automation::raise(-1, "", "缺少参数：cn/dctInfo");
        if (nHookInterID < 0) refuse("钩稽组号不正确，不能更新钩稽信息！");
        // The name is pasted into the SQL as the header table and, with Entry appended, as the
        // entry table, so only these two exact spellings get through.
        if (sInvoiceTable != "ICPurchase" && sInvoiceTable != "ICSale") refuse("发票类型不正确，不能更新钩稽信息！");
        auto& cn = *connection;
        const std::string& T = sInvoiceTable;
        // When unhooking, the group is read from GroupNo, then FGroupNo, then taken as 0. The
        // lookups below must skip it, or the group being removed would be found again as the
        // latest one.
        const bool hooking = nHookInterID > 0;
        const std::string n = std::to_string(nHookInterID);
        // The group that goes when unhooking: its rows are still in ICHookRelations.
        const std::string removed =
            hooking ? std::string("0")
                    : sqlInteger(dctInfo->getValue("GroupNo", dctInfo->getValue("FGroupNo", automation::Variant(0))),
                                 "GroupNo");
        const std::string start = sqlDate(requiredItem(*dctInfo, "StartDate"));
        // The window ends before the day after EndDate, so a time of day on the last day still
        // counts: with an EndDate of 31 January, a bill of 31 January 15:30 is inside.
        const std::string dayAfterEnd = sqlDayAfter(requiredItem(*dctInfo, "EndDate"));
        const std::string window = "  Where v1.FDate<'" + dayAfterEnd + "' " + "  and  v1.FDate>='" + start + "' ";
        // v1 is joined even where no date is checked, because the tax expression reads
        // v1.FTranType.
        const std::string joins = std::string(" From #tmpInterID t2 ") + kCrLf + "  inner join " + T +
                                  "Entry u1 on t2.FInterID=u1.FInterID and t2.FEntryID=u1.FEntryID " + kCrLf +
                                  "  inner join " + T + " v1 on v1.FInterID=u1.FInterID";
        // Within one UPDATE the right-hand sides see the old values, so step 1 passes
        // FAllHookQTY+FHookQty as the new quantity. Step 2 passes plain FAllHookQTY, which holds
        // the sum by then; adding again would count the hook twice.
        const std::string stdTax = taxOf("FStdTaxAmount"), tax = taxOf("FTaxAmount");

        // 1. Invoice entries, cumulative.
        cn.execute(" Update u1 Set u1.FAllHookQTY=u1.FAllHookQTY+t2.FHookQty ," +
                   cumulativeAmount("FStdAllHookAmount", "FStdAmount", stdTax, "u1.FAllHookQTY+t2.FHookQty") + "," +
                   cumulativeAmount("FAllHookAmount", "FAmount", tax, "u1.FAllHookQTY+t2.FHookQty") + kCrLf + joins);
        // 2. Invoice entries of the current period (after step 1: complete is FAllHookQTY = FQty).
        cn.execute(" Update u1 Set " + std::string(kCrLf) + " u1.FCurrentHookQTY=u1.FCurrentHookQTY+t2.FHookQty," +
                   cumulativeAmount("FStdCurrentHookAmount", "FStdAmount", stdTax, "u1.FAllHookQTY") + "," +
                   cumulativeAmount("FCurrentHookAmount", "FAmount", tax, "u1.FAllHookQTY") + kCrLf + joins + kCrLf +
                   window);
        // 3. Invoice entry status and group: the new group, or the latest one left.
        const std::string entryGroup =
            hooking ? n
                    : "isnull((select max(r.FGroupNo) from ICHookRelations r where r.FIBTag=0 and "
                      "r.FIBInterID=t1.FInterID and r.FEntryID=t1.FEntryID and r.FGroupNo<>" +
                          removed + "),0)";
        // Needs the FAllHookQTY stored by step 1. When unhooking, an entry in groups 5, 8 and 11
        // that loses 11 falls back to 8, one that loses 5 keeps 11, and one with no group left
        // gets 0.
        cn.execute(" update t1 set t1.FHookInterID=" + entryGroup + ",t1.FhookStatus=" + entryStatus("t1") + kCrLf +
                   " from " + T +
                   "Entry t1 inner join #tmpInterID t2 on t2.FinterID=t1.FInterID and t2.FEntryID=t1.FEntryID");
        // 4. Invoice headers.
        const std::string invoices =
            " From " + T + " t1 inner join (select distinct FInterID from #tmpInterID) t2 on t2.FInterID=t1.FInterID";
        // The lowest entry status decides, so step 3 must have run: 2 and 2 give 2, 2 and 1 give
        // 1, and one entry at 0 or null gives 0.
        const std::string headerStatus =
            "(select min(isnull(FHookStatus,0)) from " + T + "Entry  where FInterID=t2.FInterID ) ";
        if (hooking) {
            const std::string period = sqlInteger(requiredItem(*dctInfo, "CurYear"), "CurYear") + "-" +
                                       twoDigits(requiredItem(*dctInfo, "CurPeriod").toLong());
            cn.execute(" Update t1 Set t1.FHookerID=" + std::to_string(login().userID()) + ",t1.FYearPeriod ='" +
                       period + "', t1.FHookInterID=" + n + ",t1.FHookStatus=" + headerStatus + kCrLf + invoices);
        } else {
            // Each invoice takes the latest group left on it, with that group's hooker and period.
            cn.execute(
                " Update t1 Set t1.FHookInterID=isnull((select max(r.FGroupNo) from ICHookRelations r where "
                "r.FIBTag=0 and r.FIBInterID=t1.FInterID and r.FGroupNo<>" +
                removed + "),0),t1.FHookStatus=" + headerStatus + kCrLf + invoices);
            // Kept apart from the statement before because it looks up rows by the FHookInterID
            // just stored there; merged, it would still see the old group. Without a matching row
            // the hooker becomes 0 and the period empty.
            cn.execute(
                " Update t1 Set t1.FHookerID=isnull((select max(r.FHookerID) from ICHookRelations r where "
                "r.FIBTag=0 and r.FIBInterID=t1.FInterID and r.FGroupNo=t1.FHookInterID),0)," +
                std::string("t1.FYearPeriod=isnull((select max(Convert(Varchar(4),r.FYear)+'-'+Convert(Varchar(2),"
                            "r.FPeriod)) from ICHookRelations r where r.FIBTag=0 and r.FIBInterID=t1.FInterID "
                            "and r.FGroupNo=t1.FHookInterID),'')") +
                kCrLf + invoices);
        }
        // 5. Stock-bill entries, cumulative quantity.
        const std::string stockJoins =
            std::string(" From #tmpSTInterID t2 inner join ICStockBill v1 on t2.FInterID=v1.FInterID ") + kCrLf +
            "  inner join ICStockBillEntry u1 on t2.FInterID=u1.FInterID and t2.FEntryID=u1.FEntryID ";
        // Begins with "and", so it must follow an existing condition; step 6 supplies Where 1=1
        // for that.
        const std::string stockWindow = "  and v1.FDate<'" + dayAfterEnd + "'" + "  and v1.FDate>='" + start + "'";
        cn.execute(" Update u1 Set u1.FAllHookQTY=u1.FAllHookQTY+t2.FHookQty " + std::string(kCrLf) +
                   " From #tmpSTInterID t2 " + kCrLf +
                   "  inner join ICStockBillEntry u1 on t2.FInterID=u1.FInterID and t2.FEntryID=u1.FEntryID ");
        // 6. Stock-bill entries of the current period.
        cn.execute(" Update u1 Set " + std::string(kCrLf) + " u1.FCurrentHookQTY=u1.FCurrentHookQTY+t2.FHookQty" +
                   kCrLf + stockJoins + kCrLf + " Where 1=1" + stockWindow);
        // 7 and 8. Purchase receipts: hooked amounts (after step 5).
        const std::string receiptAmount =
            "(case when round(u1.FAllHookQTY-u1.FQty,6)=0 then u1.FAmount when round(u1.FAllHookQTY,6)=0 then 0 ";
        // receiptAmount is an open CASE that each statement closes with its own else branch, since
        // the running column differs. FQty 8, FAmount 50 and a first hook of 3 add 50*(3/8)=18.75.
        cn.execute(" Update u1 Set u1.FAllHookAmount=" + receiptAmount + kCrLf +
                   "else u1.FAllHookAmount+cast(u1.FAmount*(t2.FHookQty/u1.FQty) as decimal(18,2)) end) " + kCrLf +
                   stockJoins + kCrLf + "where v1.FTranType=1");
        cn.execute(" Update u1 Set " + std::string(kCrLf) + " u1.FCurrentHookAmount=" + receiptAmount + kCrLf +
                   "else u1.FCurrentHookAmount+cast(u1.FAmount*(t2.FHookQty/u1.FQty) as decimal(18,2)) end)" + kCrLf +
                   stockJoins + kCrLf + "where v1.FTranType=1" + kCrLf + stockWindow);
        // 9. Stock-bill entry status and group.
        const std::string stockEntryGroup =
            hooking ? n
                    : "isnull((select max(r.FGroupNo) from ICHookRelations r where r.FIBTag=1 and "
                      "r.FIBInterID=t1.FInterID and r.FEntryID=t1.FEntryID and r.FGroupNo<>" +
                          removed + "),0)";
        cn.execute(" Update t1 Set t1.FHookInterID=" + stockEntryGroup + " ,t1.FHookStatus=" + entryStatus("t1") +
                   kCrLf +
                   " from ICStockBillEntry t1 inner join #tmpSTInterID t2 on t2.FinterID=t1.FInterID and "
                   "t2.FEntryID=t1.FEntryID");
        // 10. Stock-bill headers, each from its own entries: 0 when none is
        // hooked, else 2 when every entry outside stocks of type 502 is complete.
        const std::string stockGroup =
            hooking ? n
                    : "isnull((select max(r.FGroupNo) from ICHookRelations r where r.FIBTag=1 and "
                      "r.FIBInterID=t1.FInterID and r.FGroupNo<>" +
                          removed + "),0)";
        // Needs the entry statuses of step 9. Entries at 2 and 1 give 1; one at 2 beside an
        // unhooked one in a type 502 stock gives 2. If all entries lie in such stocks, min is null
        // and isnull makes it 2, provided something is hooked.
        cn.execute(" Update t1 Set t1.FHookInterID=" + stockGroup +
                   ",t1.FHookStatus=(case when not exists(select 1 from "
                   "ICStockBillEntry u where u.FInterID=t1.FInterID and round(u.FAllHookQTY,6)<>0) then 0 " +
                   "when isnull((select min(isnull(u.FHookStatus,0)) from ICStockBillEntry u inner join t_stock s on "
                   "u.FDCStockID=s.FItemID where u.FInterID=t1.FInterID and s.FTypeID<>502),2)<2 then 1 else 2 end)" +
                   kCrLf +
                   " From ICStockBill t1 inner join (select distinct FInterID from #tmpSTInterID) t2 on "
                   "t2.FInterID=t1.FInterID");
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        raiseMemberError("HookBillSaveData::UpdateHookBill", error.description);
    }
}

}  // namespace QelMHookBill
