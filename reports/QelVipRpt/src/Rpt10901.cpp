// The monthly statement of the cards' stored value and points.
#include "MemberReports.h"

#include "QelMCardManage/AppProperties.h"

namespace QelVipRpt {

namespace {

// The columns are split into three tables so that the branch column can go between the date and
// the card number.
constexpr RptColumn kStatementLead[] = {{"日期$", "0", "FDate"}};
constexpr RptColumn kStatementBranch[] = {{"分店$", "1", "FBranchName"}};
// Each "+|" in a caption is matched by one following row with an empty caption: 期初+| has one,
// 本期+|+| has two. Keep the two in step when adding a column to a group.
constexpr RptColumn kStatementColumns[] = {
    {"会员卡号$", "1", "FCardId"},
    {"会员类别$", "1", "FCardType"},
    {"会员姓名$", "1", "FVipName"},
    {"变动类型$", "1", "DoType"},
    {"单据编号$", "1", "FBillNo"},
    {"期初+|", "6", "FCardAmount", true, "储值卡金额"},
    {"", "6", "FVipNum", true, "积分数额"},
    {"本期+|+|", "6", "FAdjustCardAmountAdd", true, "储值充值"},
    {"", "6", "FAdjustCardAmountDec", true, "储值消费"},
    {"", "6", "FAdjustVipNum", true, "积分调整额"},
    {"期末+|", "6", "FResidualCardAmount", true, "储值卡余额"},
    {"", "6", "FResidualVipNum", true, "积分余额"},
    {"收银/操作员$", "1", "FCashierName"},
};

const RptPropertyRow kStatementProperties[] = {
    {"Name", "储值积分变动表"},       {"FrozenColumn", int16_t{2}}, {"DetailRptID", int16_t{0}},
    {"HasDefaultFilterOption", true}, {"RptProperty", int16_t{3}},
};

// No columns are given here, since the set depends on a setting that declareColumns asks for.
const QueryReportDefinition kStatementReport{.rptId = 10901,
                                             .dataService = kMemberDataService,
                                             .module = memberModule(),
                                             .properties = kStatementProperties,
                                             .periodInTitle = false,
                                             .keepsRows = true};

class Rpt10901 : public QueryReport {
public:
    Rpt10901() : QueryReport(kStatementReport) {}

protected:
    // The order of the calls is the order of declaration: date, branch when cards are shared, then
    // the card number and the rest. The setting is asked on each call, not once at start.
    bool declareColumns() override {
        declare(kStatementLead);
        // The branch column is there wherever stored-value cards are shared.
        if (QelMCardManage::IsCardShareType()) declare(kStatementBranch);
        declare(kStatementColumns);
        return true;
    }
};

}  // namespace

// The name must be the one the catalogue lists for 10901.
void registerRpt10901() {
    QelRetailRpt::registerReportClass("Rpt10901", [] { return std::make_shared<Rpt10901>(); });
}

}  // namespace QelVipRpt
