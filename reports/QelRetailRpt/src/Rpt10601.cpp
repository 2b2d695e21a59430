// The inter-shop transfer monitor: each item line sent from one shop to
// another, and whether the receiving shop has confirmed it.
#include "RetailReports.h"

#include <string>

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "RptModule.h"
#include "automation/Registry.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10601, transfer monitor, one row per transfer
//   line. Keys: BDate, EDate, BBranchNum/EBranchNum (receiving),
//   BoutBranchNum/EoutBranchNum, BItemNumber/EItemNumber, disstatus 0/1/2;
//   the login's rights on both shops.
namespace {

constexpr int kTransferBill = 41;

// The branch of a warehouse: the warehouse itself when it is a branch
// (two characters), else the warehouse it lies under.
std::string branchOf(const char* warehouse, const char* parent, const char* as) {
    // Two joins settle the branch. With warehouse "so", parent "sop" and result "bo", a warehouse
    // numbered "01" yields itself, and one numbered "01.001" under "01" yields "01". The last
    // length test leaves the result null when the parent's own number is longer than two
    // characters, so a warehouse two levels below its branch finds none. The parent join comes
    // first because the second join refers to it.
    return std::string(" left join t_Stock ") + parent + " on " + parent + ".FItemID = " + warehouse +
           ".FParentID left join t_Stock " + as + " on " + as + ".FItemID = case when len(" + warehouse +
           ".FNumber) = 2 then " + warehouse + ".FItemID else " + parent + ".FItemID end and len(" + as +
           ".FNumber) = 2";
}

}  // namespace

// Builds the text and the bound values together. The status is checked before any SQL is put
// together, and the aliases used in the conditions (h, bo, bi, i) must be those of the select
// below.
RetailReportQuery transferMonitor(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    // A filter key read further down has to stand in this list too, so a new condition means a
    // change in both places.
    refuseUnknownKeys(f.dictionary(), 10601,
                      {"BDate", "EDate", "BBranchNum", "EBranchNum", "BoutBranchNum", "EoutBranchNum", "BItemNumber",
                       "EItemNumber", "disstatus"});
    // A missing status counts as 0, which adds no condition and shows confirmed and unconfirmed
    // lines alike; 1 keeps the unconfirmed ones, 2 the confirmed ones.
    const long long status = f.number("disstatus", 0);
    if (status < 0 || status > 2)
        automation::raise(kFailed, kSource, "过滤条件 disstatus 不是传输状态：" + f.text("disstatus"));
    // A null checker and a checker of 0 both mean unconfirmed. The status column, the confirmed
    // figures and the status filter share this one text, so a row's shown status cannot disagree
    // with the filter that let it in.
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
    // Confirmation belongs to the whole bill: a line of 5 shows 5 confirmed once the bill has a
    // checker, and 0 before. The bar code is picked by a max() subquery, because a join to the
    // prices could repeat a line having several codes. Lines whose branch is not found on either
    // side drop out, as do moves between two warehouses of one branch. The confirmation date stays
    // null while unconfirmed.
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
    // Only the conditions carry bound values; the bill type and the status are written into the
    // text itself. The values keep the order in which the conditions were added.
    q.values = where.values();
    return q;
}

}  // namespace retailquery

namespace {

// The third text of each row is a column alias of the select in transferMonitor, so renaming one
// means renaming the other. Dates carry "0", texts "1" and quantities "2" here.
constexpr RptColumn kTransferColumns[] = {
    {"日期$", "0", "Fdate"},
    {"单据号$", "1", "Fbillno"},
    {"调出分店$", "1", "FoutBranch"},
    {"调出仓库$", "1", "Foutstock", false},
    {"调入分店$", "1", "FinBranch"},
    {"调入仓库$", "1", "Finstock", false},
    {"商品编码$", "1", "FitemNum"},
    {"商品名称$", "1", "Fitemname"},
    {"规格型号$", "1", "Fmodel"},
    {"辅助属性$", "1", "Faux"},
    {"条形码$", "1", "Fbarcode", false},
    {"单位$", "1", "FunitName"},
    {"调出数量$", "2", "Foutqty"},
    {"目的店确认数量$", "2", "Fcheckqty"},
    {"传输状态$", "1", "Fstatus"},
    {"目的店确认时间$", "0", "Fcheckdate", false},
    {"目的店确认人员$", "1", "Fchecker", false},
};

constexpr RptRightsTable kTransferRights[] = {
    {"t_ls_branchshop", "bs", "46"}, {"t_ls_branchshop", "branchshop", "46"}, {"t_ls_cashier", "cashier", "49"}};

const RptPropertyRow kTransferProperties[] = {
    {"Name", "店间调拨监控表"},   {"RptProperty", int16_t{1}},
    {"FrozenColumn", int16_t{0}}, {"DetailRptID", int16_t{10601}},
    {"LongTime", true},           {"HasDefaultFilterOption", true},
    {"EnableSort", true},
};

// The number is the one transferMonitor is registered under below, and the tables above are tied
// to the report here.
const QueryReportDefinition kTransferReport{.rptId = 10601,
                                            .dataService = "ZarMRetailRpt.GLData",
                                            .module = retailModule(),
                                            .properties = kTransferProperties,
                                            .columns = kTransferColumns,
                                            .rightsTables = kTransferRights};

class Rpt10601 : public QueryReport {
public:
    Rpt10601() : QueryReport(kTransferReport) {}
};

}  // namespace

// The query goes in under the report's number and the class under its name, with a factory that
// makes a new object on each call. This report is also entered in the automation registry under
// its full dotted name.
void registerRpt10601() {
    retailquery::registerQuery(10601, retailquery::transferMonitor);
    registerReportClass("Rpt10601", [] { return std::make_shared<Rpt10601>(); });
    automation::Registry::instance().addClass<Rpt10601>("QelRetailRpt.Rpt10601");
}

}  // namespace QelRetailRpt
