// The inter-shop transfer monitor (10601). A transfer is an entry of a
// warehouse-transfer bill whose sending warehouse belongs to one branch and
// whose receiving warehouse to another; the receiving shop has confirmed
// it when the bill is audited.
#include <string>

#include "RetailQueryParts.h"

namespace host::retailquery {

namespace {

constexpr int kTransferBill = 41;

// The branch of a warehouse: the warehouse itself when it is a branch
// (two characters), else the warehouse it lies under.
std::string branchOf(const char* warehouse, const char* parent, const char* as) {
    return std::string(" left join t_Stock ") + parent + " on " + parent + ".FItemID = " + warehouse +
           ".FParentID left join t_Stock " + as + " on " + as + ".FItemID = case when len(" + warehouse +
           ".FNumber) = 2 then " + warehouse + ".FItemID else " + parent + ".FItemID end and len(" + as +
           ".FNumber) = 2";
}

}  // namespace

RetailReportQuery transferMonitor(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    refuseUnknownKeys(f.dictionary(), 10601,
                      {"BDate", "EDate", "BBranchNum", "EBranchNum", "BoutBranchNum", "EoutBranchNum", "BItemNumber",
                       "EItemNumber", "disstatus"});
    const long long status = f.number("disstatus", 0);
    if (status < 0 || status > 2)
        automation::raise(kFailed, kSource, "过滤条件 disstatus 不是传输状态：" + f.text("disstatus"));
    const std::string audited = "isnull(h.FCheckerID, 0) <> 0";

    Conditions where;
    where.period(f, "h.FDate");
    where.range("bi.FNumber", f.text("BBranchNum"), f.text("EBranchNum"));
    where.range("bo.FNumber", f.text("BoutBranchNum"), f.text("EoutBranchNum"));
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    // Both shops are under the user's data rights.
    where.rights(login, kBranchClass, "bo");
    where.rights(login, kBranchClass, "bi");

    RetailReportQuery q;
    q.sql =
        "select h.FDate as Fdate, h.FBillNo as Fbillno, bo.FName as FoutBranch, so.FName as Foutstock, bi.FName as "
        "FinBranch, si.FName as Finstock, i.FNumber as FitemNum, i.FName as Fitemname, isnull(i.FModel, '') as "
        "Fmodel, isnull(a.FName, '') as Faux, isnull((select max(p.FBarCode) from t_ItemPrice p where p.FItemID = "
        "e.FItemID and p.FUnitID = e.FUnitID), '') as Fbarcode, isnull(u.FName, '') as FunitName, e.FQty as "
        "Foutqty, case when " +
        audited + " then e.FQty else 0 end as Fcheckqty, case when " + audited +
        " then '已传输' else '未传输' end as Fstatus, case when " + audited +
        " then h.FCheckDate end as Fcheckdate, case when " + audited +
        " then isnull(c.FName, '') else '' end as Fchecker, 0 as FSumSort"
        " from ICStockBill h join ICStockBillEntry e on e.FInterID = h.FInterID"
        " left join t_Stock so on so.FItemID = e.FSCStockID" +
        branchOf("so", "sop", "bo") + " left join t_Stock si on si.FItemID = e.FDCStockID" +
        branchOf("si", "sip", "bi") +
        " left join t_ICItem i on i.FItemID = e.FItemID left join t_MeasureUnit u on u.FMeasureUnitID = e.FUnitID"
        " left join t_AuxItem a on a.FItemID = e.FAuxPropID left join t_User c on c.FUserID = h.FCheckerID"
        " where h.FTranType = " +
        std::to_string(kTransferBill) +
        " and isnull(h.FCancellation, 0) = 0 and bo.FItemID is not null and bi.FItemID is not null and bo.FItemID "
        "<> bi.FItemID" +
        where.text() +
        (status == 1   ? " and not (" + audited + ")"
         : status == 2 ? " and " + audited
                       : std::string()) +
        " order by h.FDate, h.FBillNo, e.FEntryID";
    q.values = where.values();
    return q;
}

}  // namespace host::retailquery
