// The retail summary: the POS lines of a period summed per item, grouped
// first by what the filter's grouping code names.
#include "RetailReports.h"

#include "QelRetailRpt/Bar.h"
#include "RetailQueryReport.h"
#include "RptModule.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace {

// The grouping column of each code ("GroupBy"); code 0 (by item) has
// none. A code means the same at head office and at a branch.
constexpr const char* kSummaryGroupCaptions[] = {nullptr,   "收银员$", "商品类别$", "营业员$",
                                                 "会员卡$", "供应商$", "品牌$",     "会员类别$"};

constexpr RptColumn kSummaryColumns[] = {
    {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},
    {"规格型号$", "1", "FModel"},
    {"辅助属性$", "1", "FAuxPropName"},
    {"条形码$", "1", "FBrNo"},
    {"单位(基本)$", "1", "FUnitName"},
    {"销售数量$", "2", "FSaleQty"},
    {"平均售价$", "4", "FSalePrice"},
    {"销售金额$", "6", "FSaleAmt"},
    {"退货数量$", "2", "FRetQty"},
    {"退货金额$", "6", "FRetAmt"},
    {"赠送数量$", "2", "FGivQty"},
    {"数量小计$", "6", "FTotalQty"},
    {"金额小计$", "6", "FTotalAmt"},
    {"天数$", "2", "FTotalDay"},
    {"日均销售量$", "2", "FAvgDaySaleQty"},
    {"日均销售额$", "6", "FAvgDaySaleAmt"},
};

const RptPropertyRow kSummaryProperties[] = {
    {"Name", "零售汇总表"},          {"RptProperty", int16_t{2}}, {"FrozenColumn", int16_t{0}},
    {"DetailRptID", int16_t{10801}}, {"LongTime", true},          {"HasDefaultFilterOption", true},
    {"EnableSort", false},
};

// The code of a grouping text ("0" to "7"), -1 for any other text.
int summaryGroupCode(const std::string& text) {
    for (int code = 0; code < static_cast<int>(std::size(kSummaryGroupCaptions)); ++code)
        if (text == std::to_string(code)) return code;
    return -1;
}

class Rpt10803 : public RetailQueryReport {
public:
    Rpt10803() : RetailQueryReport(10803) {}

    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        if (!filter()) return refuse(bar, result);
        const automation::Variant groupBy = filter()->getValue("GroupBy", automation::Variant());
        const int code = summaryGroupCode(groupBy.isEmptyOrNull() ? std::string() : groupBy.toString());
        // A grouping the report does not list ends the run without a word.
        if (code < 0) return refuse(bar, result);
        runGuarded(bar, result, [&] {
            SetHeaderVector(header);
            if (kSummaryGroupCaptions[code]) declareColumn({kSummaryGroupCaptions[code], "1", "FNo"});
            declareColumns(kSummaryColumns);
            SetHeaderVector(nullptr);
            fetchRows("QelMRetailRpt.GLData", bar, rs);
        });
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        writeRptProperties(*property, kSummaryProperties);
    }
};

}  // namespace

void registerRpt10803() {
    registerReportClass("Rpt10803", [] { return std::make_shared<Rpt10803>(); });
}

}  // namespace QelRetailRpt
