// The stored-value top-ups, one by one: member first or branch first.
#include "MemberReports.h"

namespace QelVipRpt {

namespace {

constexpr RptColumn kTopUpMemberFirst[] = {
    {"会员卡号$", "1", "FCardID"},       {"会员姓名$", "1", "FVipName"},
    {"卡类别$", "1", "FTypeName"},       {"充值金额$", "6", "FPlusAmt"},
    {"实付金额$", "6", "FPlusRealAmt"},  {"日期$", "1", "FOperDate"},
    {"操作员/收银员$", "1", "FOperman"}, {"备注$", "1", "FNote"},
};
// Not a reordering of the member list: FStockNo and FStockName come in and FNote drops out, which
// makes nine columns against eight.
constexpr RptColumn kTopUpBranchFirst[] = {
    {"分店编码$", "1", "FStockNo"},     {"分店名称$", "1", "FStockName"}, {"会员卡号$", "1", "FCardID"},
    {"会员姓名$", "1", "FVipName"},     {"卡类别$", "1", "FTypeName"},    {"充值金额$", "6", "FPlusAmt"},
    {"实付金额$", "6", "FPlusRealAmt"}, {"日期$", "1", "FOperDate"},      {"操作员/收银员$", "1", "FOperman"},
};

struct TopUpGrouping {
    const char* groupBy;
    // A view of one of the arrays above, which are static and so outlive it.
    std::span<const RptColumn> columns;
};
// The numbering is this report's own: "1" is branch first here, while report 10904 uses "1" for
// member first and "2" for branch first.
const TopUpGrouping kTopUpColumnLists[] = {{"0", kTopUpMemberFirst}, {"1", kTopUpBranchFirst}};

const RptPropertyRow kTopUpProperties[] = {
    {"Name", "充值流水表"},           {"FrozenColumn", int16_t{2}}, {"DetailRptID", int16_t{0}},
    {"HasDefaultFilterOption", true}, {"RptProperty", int16_t{6}},  {"LongTime", true},
};

const QueryReportDefinition kTopUpReport{.rptId = 10905,
                                         .dataService = kMemberDataService,
                                         .module = memberModule(),
                                         .properties = kTopUpProperties,
                                         .periodInTitle = true,
                                         .keepsRows = true};

class Rpt10905 : public QueryReport {
public:
    Rpt10905() : QueryReport(kTopUpReport) {}

protected:
    bool declareColumns() override {
        const std::string groupBy = filterText("GroupBy");
        // GroupBy "0" declares eight columns starting at FCardID, "1" declares nine starting at
        // FStockNo; other text, such as "2", falls through to false with nothing declared.
        for (const TopUpGrouping& g : kTopUpColumnLists)
            if (groupBy == g.groupBy) {
                declare(g.columns);
                return true;
            }
        return false;
    }
};

}  // namespace

void registerRpt10905() {
    QelRetailRpt::registerReportClass("Rpt10905", [] { return std::make_shared<Rpt10905>(); });
}

}  // namespace QelVipRpt
