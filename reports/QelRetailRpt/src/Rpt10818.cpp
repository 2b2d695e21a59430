// The sales receipts statistics: per branch and day the top-ups, the POS
// sales and the takings of each pay way found in the period's day totals.
#include "RetailReports.h"

#include "QelRetailRpt/Bar.h"
#include "RetailQueryReport.h"
#include "RptModule.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "modRptFunctions.h"
#include "sqltext/SqlText.h"

namespace QelRetailRpt {

namespace {

constexpr RptColumn kReceiptsColumns[] = {{"分店编码$", "1", "FBranchShop"},
                                          {"分店名称$", "1", "FBranchName"},
                                          {"日期$", "1", "FOperDate"},
                                          {"后台充值金额$", "6", "FHtczAmt"},
                                          {"前台销售金额$", "6", "FSaleAmt"}};

const RptPropertyRow kReceiptsProperties[] = {
    {"Name", "销售收款统计表"},  {"RptProperty", int16_t{6}}, {"FrozenColumn", int16_t{0}},
    {"DetailRptID", int16_t{0}}, {"LongTime", false},         {"HasDefaultFilterOption", true},
    {"EnableSort", true},
};

constexpr int16_t kReceiptsEditions = 7;

std::string textOrEmpty(const automation::Variant& v) { return v.isEmptyOrNull() ? std::string() : v.toString(); }

class Rpt10818 : public RetailQueryReport {
public:
    Rpt10818() : RetailQueryReport(10818) {}

    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        if (!filter()) return refuse(bar, result);
        runGuarded(bar, result, [&] {
            SetHeaderVector(header);
            declareColumns(kReceiptsColumns);
            declarePayWayColumns();
            SetHeaderVector(nullptr);
            fetchRows("ZarMRetailRpt.GLData", bar, rs);
        });
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        writeRptProperties(*property, kReceiptsProperties);
    }

private:
    // The branch range of the pay-way query; the values enter as literals.
    std::string branchCondition() const {
        std::string condition;
        const std::string from = textOrEmpty(filterValue("BBranchNum", std::string()));
        const std::string to = textOrEmpty(filterValue("EBranchNum", std::string()));
        if (!from.empty()) condition = "a.fbranchno>=" + sqltext::SqlString(from);
        if (!to.empty())
            condition += (condition.empty() ? "" : " and ") + std::string("a.fbranchno<=") + sqltext::SqlString(to);
        return condition;
    }

    // One amount column per pay way of the period's day totals, under one
    // shared caption, then their renminbi total. The period is whole days:
    // the day totals of the last day count, whatever time of day they bear.
    void declarePayWayColumns() {
        const std::string condition = branchCondition();
        std::string sql =
            "select distinct a.fpayway,b.fpayname from t_pos_casherdaysum a left join t_pos_paymenttype b on "
            "a.fpayway=b.fpayway where a.foperdate >= " +
            sqltext::SqlString(filterDay("BDate")) + " and a.foperdate < " + sqltext::SqlString(filterDay("EDate", 1));
        if (!condition.empty()) sql += " and " + condition;
        auto ways = ExecRptSQL(sql);
        if (!ways || ways->state() == 0) return;
        std::string marks;
        for (; !ways->eof(); ways->moveNext()) marks += "+|";
        if (ways->recordCount() == 0) return;
        ways->moveFirst();
        std::string caption = GetLangText("前台收款金额") + marks;
        for (; !ways->eof(); ways->moveNext()) {
            AddHeaderColumn(caption, textOrEmpty(ways->value("fpayname")), "6",
                            "Col" + textOrEmpty(ways->value("fpayway")), true, kReceiptsEditions);
            caption.clear();
        }
        AddHeaderColumn("", GetLangText("收款金额(折合人民币)"), "6", "FRmbTotal", true, kReceiptsEditions);
    }
};

}  // namespace

void registerRpt10818() {
    registerReportClass("Rpt10818", [] { return std::make_shared<Rpt10818>(); });
    automation::Registry::instance().addClass<Rpt10818>("QelRetailRpt.Rpt10818");
}

}  // namespace QelRetailRpt
