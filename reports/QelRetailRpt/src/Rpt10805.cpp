// The salesclerk commission report: commission per salesclerk, item and
// sales document; grouping 2 moves the assembler pair to the front.
#include "RetailReports.h"

#include "QelRetailRpt/QueryReport.h"
#include "RetailQueryParts.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10805, salesclerk commission per sale line with subtotals per salesclerk
//   (GroupBy 0) or salesclerk and item (1) (101) and a total (102). Keys:
//   BDate, EDate, BItemNumber/EItemNumber, BSaleMan/ESaleMan,
//   BBusinessMan/EBusinessMan, BBranch/EBranch, BarCode, GroupBy,
//   DisSumOnly.
RetailReportQuery salesclerkCommission(const FilterReader& f, const RetailReportLogin& login, ado::Connection&) {
    // No from clause is written in this function, so the aliases used in these conditions (s, i,
    // b, h) must be the same ones the select list below uses. The two FBusinessMan bounds are
    // joined into one text, so filling in either of them is enough to make it non-empty.
    Conditions where;
    where.period(f, "s.FOperDate");
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.range("s.FSaleMan", f.text("BSaleMan"), f.text("ESaleMan"));
    where.noSource(f.text("BBusinessMan") + f.text("EBusinessMan"));
    where.range("s.FBranchNo", f.text("BBranch"), f.text("EBranch"));
    where.equal("s.FBarCode", f.text("BarCode"));
    where.rights(login, kBranchClass, "b");
    where.rights(login, kCashierClass, "h");
    // Only the value 1 splits the subtotals by item. Grouping 2 gets the same rows as 0, since its
    // difference lies only in the column order chosen by declareColumns.
    const bool byItem = f.number("GroupBy", 0) == 1;
    // The order of these 27 columns is binding: the subtotal and total rows below leave most of
    // their values unnamed, so each value has to stand at its column's place. The price subqueries
    // are scalar and must find at most one t_ItemPrice row per item and unit. Fretailprice carries
    // FTradePrice and Fsaleprice carries FSalePrice, which is how kCommissionColumns captions
    // them.
    const std::string lines =
        "s.FSaleMan as Fsalemanno, isnull(m.FSaleName, '') as Fsalemanname, i.FNumber as Fitemno, i.FName as "
        "Fitemname, isnull(s.FBarCode, '') as Fbarcode, isnull(u.FName, '') as FunitName, '' as FdivideType, '' as "
        "FreturnRate, b.FNumber as Fbranchno, b.FName as Fbranchname, s.FFlowNo as Fbillno, " +
        signedValue("FSaleQty", "FQty") + ", " + signedValue("FSaleMoney", "FSalemoney") +
        ", null as FdivideAmt, '' as FcustomerNo, '' as FcustomerName, isnull(s.FCardId, '') as FVipNo, "
        "isnull(c.FVipName, '') as FVipName, '' as FbusinessmanNo, '' as FbusinessmanName, (select p.FTradePrice from "
        "t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as Fretailprice, (select p.FSalePrice "
        "from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as Fsaleprice, (select p.FVipPrice "
        "from t_ItemPrice p where p.FItemID = s.FItemID and p.FUnitID = s.FUnitID) as FVipprice, '' as FEmpNo, '' as "
        "FEmpName, 1 as FSumSort, s.FOperDate as FSortDate";
    // Fills columns 12 to 25, from FQty to FEmpName, for both kinds of sum row. Prices stay null
    // because adding them up would mean nothing. A column added to the lines in this stretch needs
    // a value here too.
    const std::string sums =
        "sum(FQty) as FQty, sum(FSalemoney) as FSalemoney, null, '', '', '', '', '', '', null, "
        "null, null, '', ''";
    const std::string detail = "select * from #r";
    // Names go through max() because they are not grouping keys. A salesclerk with two lines of
    // item A and one of item B gets one subtotal row without byItem, and two with it. The mark 小计
    // stands in the eleventh column, Fbillno.
    const std::string subtotals = "select Fsalemanno, max(Fsalemanname), " +
                                  std::string(byItem ? "Fitemno, max(Fitemname)" : "'', ''") +
                                  ", '', '', '', '', '', '', '小计', " + sums +
                                  ", 101, null from #r group by Fsalemanno" + (byItem ? ", Fitemno" : "");
    // The mark 合计 takes the salesclerk number's place, where it would sort among the real numbers;
    // the leading case on 102 in the sort keeps this row last.
    const std::string total = "select '合计', '', '', '', '', '', '', '', '', '', '', " + sums + ", 102, null from #r";
    // Each salesclerk's (and item's) lines, then their subtotal; the total last.
    return withSums(lines, where, detail, subtotals, total, f.number("DisSumOnly", 0) != 0,
                    "case when FSumSort = 102 then 1 else 0 end, Fsalemanno, " +
                        std::string(byItem ? "Fitemno, " : "") + "FSumSort, FSortDate, Fbillno");
}

}  // namespace retailquery

namespace {

// Each field name here must match an alias of the select list in salesclerkCommission. FSumSort
// and FSortDate are left out because they serve only to sort the rows.
constexpr RptColumn kCommissionColumns[] = {
    {"营业员编码$", "1", "Fsalemanno"},
    {"营业员名称$", "1", "Fsalemanname"},
    {"商品编码$", "1", "Fitemno"},
    {"商品名称$", "1", "Fitemname"},
    {"条形码$", "1", "Fbarcode"},
    {"单位$", "1", "FunitName"},
    {"提成类型$", "1", "FdivideType"},
    {"提成比率/金额$", "1", "FreturnRate"},
    {"分店编码$", "1", "Fbranchno"},
    {"分店名称$", "1", "Fbranchname"},
    {"销售单号$", "1", "Fbillno"},
    {"数量$", "2", "FQty"},
    {"销售金额$", "6", "FSalemoney"},
    {"提成金额$", "6", "FdivideAmt"},
    {"客户编码$", "1", "FcustomerNo", false},
    {"客户名称$", "1", "FcustomerName", false},
    {"会员卡号$", "1", "FVipNo", false},
    {"会员名称$", "1", "FVipName", false},
    {"业务员编码$", "1", "FbusinessmanNo", false},
    {"业务员名称$", "1", "FbusinessmanName", false},
    {"批发价$", "4", "Fretailprice", false},
    {"零售价$", "4", "Fsaleprice", false},
    {"会员价$", "4", "FVipprice", false},
};
// Kept apart from the main list so that the pair can be declared before or after it.
constexpr RptColumn kAssemblerColumns[] = {{"组装人员编码$", "1", "FEmpNo"}, {"组装人员名称$", "1", "FEmpName"}};

constexpr RptRightsTable kCommissionRights[] = {
    {"t_ls_branchshop", "bs", "46"}, {"t_ls_branchshop", "branchshop", "46"}, {"t_ls_cashier", "cashier", "49"}};

const RptPropertyRow kCommissionProperties[] = {
    {"Name", "营业员提成表"}, {"RptProperty", int16_t{6}},     {"FrozenColumn", int16_t{0}},
    {"LongTime", false},      {"DetailRptID", int16_t{10805}}, {"HasDefaultFilterOption", true},
    {"EnableSort", false},
};

// Sets no fixed column list, since the order depends on the filter and declareColumns decides it
// on each run.
const QueryReportDefinition kCommissionReport{.rptId = 10805,
                                              .dataService = "ZarMRetailRpt.GLData",
                                              .module = retailModule(),
                                              .properties = kCommissionProperties,
                                              .rightsTables = kCommissionRights};

class Rpt10805 : public QueryReport {
public:
    Rpt10805() : QueryReport(kCommissionReport) {}

protected:
    bool declareColumns() override {
        // Compared as a number: the text "2" counts as 2.
        const bool assemblersFirst = filterValue("GroupBy", std::string("0")).toDouble() == 2;
        // The two opposite tests declare the pair exactly once, whichever way the filter is set.
        if (assemblersFirst) declare(kAssemblerColumns);
        declare(kCommissionColumns);
        if (!assemblersFirst) declare(kAssemblerColumns);
        return true;
    }
};

}  // namespace

// The id 10805 ties the query to the definition's rptId: the query supplies the rows, the class
// the columns that show them.
void registerRpt10805() {
    retailquery::registerQuery(10805, retailquery::salesclerkCommission);
    registerReportClass("Rpt10805", [] { return std::make_shared<Rpt10805>(); });
}

}  // namespace QelRetailRpt
