// The gifts members took for their points: item first, member first or
// branch first.
#include "MemberReports.h"

namespace QelVipRpt {

namespace {

// The three lists hold the same thirteen fields with the same format codes; only the order and the
// two FStockNo and FStockName captions differ. A field added to one list does not appear under the
// other groupings.
constexpr RptColumn kGiftItemFirst[] = {
    {"商品编码$", "1", "FNumber"},    {"商品名称$", "1", "FName"},     {"规格型号$", "1", "FModel"},
    {"辅助属性$", "1", "FAuxiName"},  {"单位$", "1", "FUnitName"},     {"兑换数量$", "2", "FQty"},
    {"使用积分$", "2", "FVipNum"},    {"兑换日期$", "1", "FOperDate"}, {"会员卡号$", "1", "FCardID"},
    {"会员姓名$", "1", "FVipName"},   {"卡类别$", "1", "FTypeName"},   {"仓库编码$", "1", "FStockNo"},
    {"仓库名称$", "1", "FStockName"},
};
constexpr RptColumn kGiftMemberFirst[] = {
    {"会员卡号$", "1", "FCardID"},    {"会员姓名$", "1", "FVipName"}, {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},      {"规格型号$", "1", "FModel"},   {"辅助属性$", "1", "FAuxiName"},
    {"单位$", "1", "FUnitName"},      {"兑换数量$", "2", "FQty"},     {"使用积分$", "2", "FVipNum"},
    {"兑换日期$", "1", "FOperDate"},  {"卡类别$", "1", "FTypeName"},  {"仓库编码$", "1", "FStockNo"},
    {"仓库名称$", "1", "FStockName"},
};
// FStockNo and FStockName lead here and are captioned as the branch, where the other two lists
// caption the same fields as the warehouse.
constexpr RptColumn kGiftBranchFirst[] = {
    {"分店编码$", "1", "FStockNo"},  {"分店名称$", "1", "FStockName"}, {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},     {"规格型号$", "1", "FModel"},     {"辅助属性$", "1", "FAuxiName"},
    {"单位$", "1", "FUnitName"},     {"兑换数量$", "2", "FQty"},       {"使用积分$", "2", "FVipNum"},
    {"兑换日期$", "1", "FOperDate"}, {"会员卡号$", "1", "FCardID"},    {"会员姓名$", "1", "FVipName"},
    {"卡类别$", "1", "FTypeName"},
};

struct GiftGrouping {
    const char* groupBy;
    std::span<const RptColumn> columns;
};
// The keys are compared as whole text, so "1" finds its list and "01" does not.
const GiftGrouping kGiftColumnLists[] = {{"0", kGiftItemFirst}, {"1", kGiftMemberFirst}, {"2", kGiftBranchFirst}};

// FrozenColumn 2 fits all three lists because each opens with a number and its name: FNumber and
// FName, FCardID and FVipName, FStockNo and FStockName.
const RptPropertyRow kGiftProperties[] = {
    {"Name", "礼品兑换表"},           {"FrozenColumn", int16_t{2}}, {"DetailRptID", int16_t{0}},
    {"HasDefaultFilterOption", true}, {"RptProperty", int16_t{6}},  {"LongTime", true},
};

const QueryReportDefinition kGiftReport{.rptId = 10904,
                                        .dataService = kMemberDataService,
                                        .module = memberModule(),
                                        .properties = kGiftProperties,
                                        .periodInTitle = true,
                                        .keepsRows = true};

class Rpt10904 : public QueryReport {
public:
    Rpt10904() : QueryReport(kGiftReport) {}

protected:
    bool declareColumns() override {
        const std::string groupBy = filterText("GroupBy");
        // GroupBy "1" passes over the first row, declares the member list from FCardID on and ends
        // the loop.
        for (const GiftGrouping& g : kGiftColumnLists)
            if (groupBy == g.groupBy) {
                declare(g.columns);
                return true;
            }
        // An empty GroupBy or "3" gets here with no column declared, so a refused grouping leaves
        // no partial header.
        return false;
    }
};

}  // namespace

void registerRpt10904() {
    QelRetailRpt::registerReportClass("Rpt10904", [] { return std::make_shared<Rpt10904>(); });
}

}  // namespace QelVipRpt
