// The cashier summary: the takings of each cashier (and day), one amount
// column per pay way used in the period, read from the cashier day totals.
#include "RetailReports.h"

#include "QelRetailRpt/Bar.h"
#include "RetailQueryReport.h"
#include "RptModule.h"
#include "automation/Error.h"
#include "modRptFunctions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

namespace {

const RptPropertyRow kCashierSummaryProperties[] = {
    {"Name", "收银汇总表"},          {"RptProperty", int16_t{2}},      {"FrozenColumn", int16_t{0}}, {"LongTime", true},
    {"DetailRptID", int16_t{10802}}, {"HasDefaultFilterOption", true}, {"EnableSort", false},
};

constexpr RptColumn kCashierColumns[] = {{"收银员编码$", "1", "FID"}, {"收银员名称$", "1", "FCashierName"}};
constexpr RptColumn kDayColumn = {"日期$", "1", "FOperDate"};
constexpr RptColumn kClosingColumns[] = {
    {"收款金额(折合人民币)$", "6", "FRmbTotal"}, {"首笔交易$", "1", "FBDate"}, {"末笔交易$", "1", "FEDate"}};

std::string payWayText(const automation::Variant& v) { return v.isEmptyOrNull() ? std::string() : v.toString(); }

class Rpt10804 : public RetailQueryReport {
public:
    Rpt10804() : RetailQueryReport(10804) {}

    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        runGuarded(bar, result, [&] {
            SetHeaderVector(header);
            const std::string groupBy = filterValue("GroupBy", std::string("0")).toString();
            const bool showByDay = filterValue("ShowByDay", std::string("0")).toBool();
            if (groupBy == "0") declareColumns(kCashierColumns);
            if (showByDay) declareColumn(kDayColumn);
            declarePayWayColumns();
            declareColumns(kClosingColumns);
            SetHeaderVector(nullptr);
            fetchRows("QelMRetailRpt.GLData", bar, rs);
        });
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        writeRptProperties(*property, kCashierSummaryProperties);
    }

private:
    // One amount column per pay way of the period's day totals but gift
    // vouchers, in the order the database gives them.
    void declarePayWayColumns() {
        const std::string from = filterDay("BDate");
        const std::string to = filterDay("EDate");
        auto ways = ExecRptSQL(
            " select distinct c.FPayWay as PayWay,i.FPayName as PayName from T_Pos_CasherDaysum c\r\n"
            " left join T_Pos_PaymentType i  on i.FPayWay=c.FPayWay where c.foperdate>='" +
            from + "' and  c.foperdate<='" + to + "'");
        if (!ways || ways->state() == 0 || ways->eof()) return;
        for (ways->moveFirst(); !ways->eof(); ways->moveNext()) {
            const std::string way = payWayText(ways->value("PayWay"));
            if (vb::UCase(vb::RTrim(way)) == "GIF") continue;
            // A code without a payment type (uploaded by a terminal, or its
            // type deleted) is captioned with the code itself, so that one
            // unknown code does not hide every cashier's takings.
            const automation::Variant name = ways->value("PayName");
            const std::string caption = vb::Trim(name.isNull() ? way : name.toString()) + "$";
            declareColumn({caption.c_str(), "6", ("Col" + way).c_str()});
        }
    }
};

}  // namespace

void registerRpt10804() {
    registerReportClass("Rpt10804", [] { return std::make_shared<Rpt10804>(); });
}

}  // namespace QelRetailRpt
