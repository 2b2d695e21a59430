// The inter-shop transfer monitor: each item line sent from one shop to
// another, and whether the receiving shop has confirmed it.
#include "RetailReports.h"

#include "QelRetailRpt/Bar.h"
#include "RetailQueryReport.h"
#include "RptModule.h"
#include "automation/Registry.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace {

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

class Rpt10601 : public RetailQueryReport {
public:
    Rpt10601() : RetailQueryReport(10601) {}

    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        if (!filter()) return refuse(bar, result);
        runGuarded(bar, result, [&] {
            SetHeaderVector(header);
            declareColumns(kTransferColumns);
            SetHeaderVector(nullptr);
            putDataRightWhere(kTransferRights);
            fetchRows("ZarMRetailRpt.GLData", bar, rs);
        });
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        writeRptProperties(*property, kTransferProperties);
    }
};

}  // namespace

void registerRpt10601() {
    registerReportClass("Rpt10601", [] { return std::make_shared<Rpt10601>(); });
    automation::Registry::instance().addClass<Rpt10601>("QelRetailRpt.Rpt10601");
}

}  // namespace QelRetailRpt
