// The cashier journal: one row per payment of the POS tickets of a period.
// Also the detail of a cashier summary row.
#include "RetailReports.h"

#include "QelRetailRpt/Bar.h"
#include "RetailQueryReport.h"
#include "RptModule.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace {

constexpr RptColumn kCashierJournalColumns[] = {
    {"单据编号$", "1", "FID"},
    {"日期$", "1", "FOperDate"},
    {"销售方式$", "1", "FSaleWay"},
    {"单据金额$", "6", "FSaleAmount"},
    {"付款方式$", "1", "FPayWay"},
    {"汇率$", "8", "FExchangeRate"},
    {"付款金额$", "6", "FPayAmount"},
    {"折合人民币$", "6", "FPayRmbAmount"},
    {"付款卡(券)号$", "1", "FPayCardNo"},
    {"收银员编码$", "1", "FCashierID", false},
    {"收银员$", "1", "FCashier"},
    {"POS机编码$", "1", "FPosID", false},
    {"POS机名称$", "1", "FPos"},
    {"备注$", "1", "FMemo"},
    {"原单号$", "1", "FVoucherNo", false},
};

// The payments are the cashiers' and the branches' data: the journal shows
// the login only what its data rights allow.
constexpr RptRightsTable kCashierJournalRights[] = {{"t_stock", "stock", "5"},
                                                    {"t_ls_branchshop", "bs", "46"},
                                                    {"t_ls_branchshop", "t1", "46"},
                                                    {"t_ls_branchshop", "t2", "46"},
                                                    {"t_ls_cashier", "cashier", "49"}};

const RptPropertyRow kCashierJournalProperties[] = {
    {"Name", "收银流水"}, {"RptProperty", int16_t{6}},      {"FrozenColumn", int16_t{0}}, {"DetailRptID", int16_t{0}},
    {"LongTime", true},   {"HasDefaultFilterOption", true}, {"EnableSort", true},
};

class Rpt10802 : public RetailQueryReport {
public:
    Rpt10802() : RetailQueryReport(10802) {}

    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        if (!filter()) return refuse(bar, result);
        runGuarded(bar, result, [&] {
            SetHeaderVector(header);
            declareColumns(kCashierJournalColumns);
            SetHeaderVector(nullptr);
            putDataRights();
            fetchRows("QelMRetailRpt.GLData", bar, rs);
        });
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        writeRptProperties(*property, kCashierJournalProperties);
    }

private:
    void putDataRights() {
        putDataRightWhere(kCashierJournalRights);
        filter()->setItem("ItemClassList", GetAuthrizeItemClassList());
    }
};

}  // namespace

void registerRpt10802() {
    registerReportClass("Rpt10802", [] { return std::make_shared<Rpt10802>(); });
}

}  // namespace QelRetailRpt
