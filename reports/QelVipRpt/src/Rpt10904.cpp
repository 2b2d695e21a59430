// The gifts members took for their points: item first, member first or
// branch first.
#include "QelRetailRpt/ReportClasses.h"
#include "VipQueryReport.h"

namespace QelVipRpt {

namespace {

constexpr VipColumn kGiftItemFirst[] = {
    {"商品编码$", "1", "FNumber"},    {"商品名称$", "1", "FName"},     {"规格型号$", "1", "FModel"},
    {"辅助属性$", "1", "FAuxiName"},  {"单位$", "1", "FUnitName"},     {"兑换数量$", "2", "FQty"},
    {"使用积分$", "2", "FVipNum"},    {"兑换日期$", "1", "FOperDate"}, {"会员卡号$", "1", "FCardID"},
    {"会员姓名$", "1", "FVipName"},   {"卡类别$", "1", "FTypeName"},   {"仓库编码$", "1", "FStockNo"},
    {"仓库名称$", "1", "FStockName"},
};
constexpr VipColumn kGiftMemberFirst[] = {
    {"会员卡号$", "1", "FCardID"},    {"会员姓名$", "1", "FVipName"}, {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},      {"规格型号$", "1", "FModel"},   {"辅助属性$", "1", "FAuxiName"},
    {"单位$", "1", "FUnitName"},      {"兑换数量$", "2", "FQty"},     {"使用积分$", "2", "FVipNum"},
    {"兑换日期$", "1", "FOperDate"},  {"卡类别$", "1", "FTypeName"},  {"仓库编码$", "1", "FStockNo"},
    {"仓库名称$", "1", "FStockName"},
};
constexpr VipColumn kGiftBranchFirst[] = {
    {"分店编码$", "1", "FStockNo"},  {"分店名称$", "1", "FStockName"}, {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},     {"规格型号$", "1", "FModel"},     {"辅助属性$", "1", "FAuxiName"},
    {"单位$", "1", "FUnitName"},     {"兑换数量$", "2", "FQty"},       {"使用积分$", "2", "FVipNum"},
    {"兑换日期$", "1", "FOperDate"}, {"会员卡号$", "1", "FCardID"},    {"会员姓名$", "1", "FVipName"},
    {"卡类别$", "1", "FTypeName"},
};

struct GiftGrouping {
    const char* groupBy;
    std::span<const VipColumn> columns;
};
const GiftGrouping kGiftColumnLists[] = {{"0", kGiftItemFirst}, {"1", kGiftMemberFirst}, {"2", kGiftBranchFirst}};

const VipPropertyRow kGiftProperties[] = {
    {"Name", "礼品兑换表"},           {"FrozenColumn", int16_t{2}}, {"DetailRptID", int16_t{0}},
    {"HasDefaultFilterOption", true}, {"RptProperty", int16_t{6}},  {"LongTime", true},
};

class Rpt10904 : public VipQueryReport {
public:
    Rpt10904() : VipQueryReport(10904, kGiftProperties, true) {}

protected:
    bool declareColumns() override {
        const std::string groupBy = filterText("GroupBy");
        for (const GiftGrouping& g : kGiftColumnLists)
            if (groupBy == g.groupBy) {
                declare(g.columns);
                return true;
            }
        return false;
    }
};

}  // namespace

void registerRpt10904() {
    QelRetailRpt::registerReportClass("Rpt10904", [] { return std::make_shared<Rpt10904>(); });
}

}  // namespace QelVipRpt
