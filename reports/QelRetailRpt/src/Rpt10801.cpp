// The retail journal: one row per POS sale line, and an amount column for
// every period field the service adds.
#include "RetailReports.h"

#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/QueryReport.h"
#include "QelRetailRpt/SaleLineColumns.h"
#include "RetailQueryParts.h"
#include "RptModule.h"
#include "modRptFunctions.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

namespace retailquery {

// The query of 10801, retail journal, one row per sale line (FSumSort 1): FID, FOperDate,
//   FNumber, FName, FModel, FBrNo, FAuxiName, FAuxPropName, FUnitName, FQty,
//   FSalePrice, FSaleAmount, FPrice, FAmount, FDiscRate, FDiscountAmount,
//   FSaleWay, FDiscountType, FCashierID, FCashier, Fstocknum, Fstockname,
//   FPos, FMemo, FVoucherNo. Returns count negative. Keys: BDate, EDate,
//   BLowNo (ticket number contains), BItemNumber/EItemNumber,
//   BStockNumber/EStockNumber and BStockNum/EStockNum (the branch's
//   warehouse), BCashier, BSaler, BPos, BMCNumber, BBrand (contains),
//   BBranchNum/EBranchNum, AuxPropName.
RetailReportQuery retailJournal(const FilterReader& f, const RetailReportLogin&, ado::Connection&) {
    Conditions where;
    where.period(f, "s.FOperDate");
    where.contains("s.FFlowNo", f.text("BLowNo"));
    where.range("i.FNumber", f.text("BItemNumber"), f.text("EItemNumber"));
    where.range("b.FNumber", f.text("BStockNumber"), f.text("EStockNumber"));
    where.range("b.FNumber", f.text("BStockNum"), f.text("EStockNum"));
    where.equal("s.FCashierNo", f.text("BCashier"));
    where.equal("s.FSaleMan", f.text("BSaler"));
    where.equal("s.FPosNo", f.text("BPos"));
    where.equal("s.FCardId", f.text("BMCNumber"));
    where.contains("i.FBrand", f.text("BBrand"));
    where.range("s.FBranchNo", f.text("BBranchNum"), f.text("EBranchNum"));
    where.equal("a.FName", f.text("AuxPropName"));
    RetailReportQuery q;
    q.sql =
        "select s.FFlowNo as FID, convert(varchar(19), s.FOperDate, 120) as FOperDate, i.FNumber, i.FName, "
        "i.FModel, s.FBarCode as FBrNo, isnull(a.FName, '') as FAuxiName, isnull(a.FName, '') as FAuxPropName, "
        "u.FName as FUnitName, " +
        signedValue("FSaleQty", "FQty") + ", s.FSalePrice, " + signedValue("FSaleMoney", "FSaleAmount") +
        ", s.FPrice, " + signedValue("FAmount", "FAmount") + ", s.FDiscRate, " +
        signedValue("FDiscountAmount", "FDiscountAmount") +
        ", case s.FSellWay when 'B' then '退货' else '销售' end as FSaleWay, isnull(s.FDiscountType, '') as "
        "FDiscountType, s.FCashierNo as FCashierID, isnull(h.FCashierName, '') as FCashier, b.FNumber as "
        "Fstocknum, b.FName as Fstockname, s.FPosNo as FPos, isnull(s.FMemo, '') as FMemo, isnull(s.FOldFlowNo, "
        "'') as FVoucherNo, 1 as FSumSort" +
        kSaleLines + where.text() + " order by s.FOperDate, s.FFlowNo, s.FComNo";
    q.values = where.values();
    return q;
}

}  // namespace retailquery

namespace {

constexpr RptColumn kJournalLead[] = {{"单据编号$", "1", "FID"}, {"日期$", "1", "FOperDate"}};
constexpr RptColumn kJournalDiscountRate[] = {{"折扣率%$", "2", "FDiscRate"}};
constexpr RptColumn kJournalTail[] = {
    {"收银员编码$", "1", "FCashierID"},    {"收银员名称$", "1", "FCashier"},   {"仓库编码$", "1", "Fstocknum", false},
    {"仓库名称$", "1", "Fstockname"},      {"POS机编码$", "1", "FPos", false}, {"备注$", "1", "FMemo"},
    {"原单号$", "1", "FVoucherNo", false},
};
constexpr auto kJournalColumns =
    joinColumns(kJournalLead, kSaleLineItemColumns, kJournalDiscountRate, kSaleLineTermColumns, kJournalTail);

const RptPropertyRow kJournalProperties[] = {
    {"Name", "零售流水"},         {"RptProperty", int16_t{6}},
    {"FrozenColumn", int16_t{0}}, {"DetailRptID", int16_t{10801}},
    {"LongTime", true},           {"HasDefaultFilterOption", true},
    {"EnableSort", true},
};

// The period of an amount field ("FAmount20240301" is of 20240301), or
// nothing for a field that is no period amount.
bool periodOfAmountField(const std::string& name, std::string& period) {
    if (name.find("FAmount") == std::string::npos || vb::UCase(name) == "FAMOUNT") return false;
    period = vb::Replace(name, "FAmount", "");
    return vb::IsDate(automation::Variant(period)) || IsAllDigits(period);
}

const QueryReportDefinition kJournalReport{.rptId = 10801,
                                           .dataService = "QelMRetailRpt.GLData",
                                           .module = retailModule(),
                                           .properties = kJournalProperties,
                                           .columns = kJournalColumns};

class Rpt10801 : public QueryReport {
public:
    Rpt10801() : QueryReport(kJournalReport) {}

protected:
    void afterFetch(ado::Recordset& rows) override {
        if (rows.eof()) return;
        for (size_t i = 0; i < rows.fieldCount(); ++i) {
            const std::string name = rows.fieldInfo(i).name;
            std::string period;
            // The report has no grouping choice, so the period part of
            // the caption is empty.
            if (periodOfAmountField(name, period)) declare({"$", "6", name.c_str()});
        }
    }
};

}  // namespace

void registerRpt10801() {
    retailquery::registerQuery(10801, retailquery::retailJournal);
    registerReportClass("Rpt10801", [] { return std::make_shared<Rpt10801>(); });
}

}  // namespace QelRetailRpt
