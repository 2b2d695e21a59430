// The promotion sales query: sale lines sold under a promotion, one by one
// or summed by promotion type, brand or main supplier.
#include "RetailReports.h"

#include "RetailQueryReport.h"
#include "automation/Registry.h"
#include "modRptFunctions.h"

namespace QelRetailRpt {

namespace {

// The grouping column of each grouping code of the grouped view.
constexpr RptColumn kPromotionGroupColumns[] = {
    {"促销类型$", "1", "FDiscType"}, {"品牌$", "1", "FBrand"}, {"供应商$", "1", "FSupply"}};
constexpr RptColumn kPromotionDocumentColumns[] = {{"促销单号$", "1", "FBillNo"},
                                                   {"促销类型$", "1", "FDiscType"},
                                                   {"分店$", "1", "FStock"},
                                                   {"零售单号$", "1", "FFlowNo"},
                                                   {"销售时间$", "1", "FOperDate"}};
constexpr RptColumn kPromotionItemColumns[] = {{"商品编码$", "1", "FNumber"},
                                               {"商品名称$", "1", "FName"},
                                               {"规格型号$", "1", "FModel"},
                                               {"辅助属性$", "1", "FAuxiName"},
                                               {"条形码$", "1", "FBarcode"}};
constexpr RptColumn kPromotionAmountColumns[] = {
    {"数量$", "2", "FQty"},      {"销售价$", "4", "FSalePrice"}, {"销售金额$", "6", "FSaleAmount"},
    {"原价$", "4", "FOldPrice"}, {"原价金额$", "6", "FAmount"},  {"让利金额$", "6", "FDiscAmt"}};
constexpr RptColumn kPromotionTrailingColumns[] = {{"销售方式$", "1", "FSaleWay"}, {"收银员$", "1", "FCashier"},
                                                   {"营业员$", "1", "FSaleman"},   {"POS机$", "1", "FPosNo"},
                                                   {"会员卡号$", "1", "FVipNo"},   {"会员姓名$", "1", "FVipName"},
                                                   {"供应商$", "1", "FSupply"},    {"品牌$", "1", "FBrand"}};

constexpr RptRightsTable kPromotionRights[] = {
    {"t_ls_branchshop", "bs", "46"}, {"t_ls_branchshop", "branchshop", "46"}, {"t_ls_cashier", "cashier", "49"}};

const RptPropertyRow kPromotionProperties[] = {
    {"Name", "促销销售查询表"},      {"RptProperty", int16_t{6}},      {"FrozenColumn", int16_t{0}}, {"LongTime", true},
    {"DetailRptID", int16_t{10808}}, {"HasDefaultFilterOption", true}, {"EnableSort", false},
};

class Rpt10808 : public RetailQueryReport {
public:
    Rpt10808() : RetailQueryReport(10808) {}

    void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                    std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) override {
        if (!filter()) return refuse(bar, result);
        runGuarded(bar, result, [&] {
            SetHeaderVector(header);
            const bool grouped = filterValue("ByLevel", int32_t{1}).toLong() != 0;
            const int32_t grouping = filterValue("Groupby", int32_t{1}).toLong();
            if (grouped) {
                // A grouping outside the list shows no grouping column; the
                // report still runs.
                if (grouping >= 0 && grouping < static_cast<int32_t>(std::size(kPromotionGroupColumns)))
                    declareColumn(kPromotionGroupColumns[grouping]);
            } else {
                declareColumns(kPromotionDocumentColumns);
            }
            declareColumns(kPromotionItemColumns);
            declareColumn({grouped ? "单位(基本)$" : "单位$", "1", "FUnitName"});
            declareColumns(kPromotionAmountColumns);
            if (!grouped) declareColumns(kPromotionTrailingColumns);
            SetHeaderVector(nullptr);
            putDataRightWhere(kPromotionRights);
            fetchRows("ZarMRetailRpt.GLData", bar, rs);
        });
    }
    void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) override {
        writeRptProperties(*property, kPromotionProperties);
    }
};

}  // namespace

void registerRpt10808() {
    registerReportClass("Rpt10808", [] { return std::make_shared<Rpt10808>(); });
    automation::Registry::instance().addClass<Rpt10808>("QelRetailRpt.Rpt10808");
}

}  // namespace QelRetailRpt
