// What members bought in a period, by card, consuming branch, card type or
// salesclerk.
#include "MemberReports.h"

#include "QelMCardManage/AppProperties.h"
#include "automation/ErrorTrap.h"
#include "vb/Numbers.h"

namespace QelVipRpt {

namespace {

constexpr RptColumn kPurchaseBranch = {"消费分店$", "1", "FBranchName"};
constexpr RptColumn kPurchaseCard = {"会员卡号$", "1", "FVipNo"};
constexpr RptColumn kPurchaseName = {"会员姓名$", "1", "FVipName"};
constexpr RptColumn kPurchaseType = {"卡类别$", "1", "Ftype_name"};
constexpr RptColumn kPurchaseSums[] = {
    {"原价金额$", "6", "FAmount"},
    {"销售金额$", "6", "FpayAmount"},
    {"折让金额$", "6", "FDiscountAmount"},
    {"累计消费次数$", "1", "ftimes"},
};
constexpr RptColumn kPurchaseContacts[] = {
    {"会员生日$", "0", "vip_birthday", false},
    {"会员手机号$", "1", "vip_mobile", false},
    {"固定电话$", "1", "FVipTel", false},
    {"地址$", "1", "FVipAdd", false},
};
constexpr RptColumn kPurchaseSalesclerk = {"业务员$", "1", "FEmpName", false};

// The leading columns of a grouping; nullptr stands for the branch column,
// which only head office sharing stored-value cards shows.
struct PurchaseGrouping {
    const char* groupBy;
    RptColumn first;
    const RptColumn* rest[3];
};
const PurchaseGrouping kPurchaseGroupings[] = {
    {"0", {"会员卡号$", "1", "FNo"}, {&kPurchaseName, &kPurchaseType, nullptr}},
    {"1", {"消费分店$", "1", "FNo"}, {&kPurchaseCard, &kPurchaseName, &kPurchaseType}},
    {"2", {"卡类别$", "1", "FNo"}, {nullptr, &kPurchaseCard, &kPurchaseName}},
    {"3", {"业务员$", "1", "FNo"}, {nullptr, &kPurchaseCard, &kPurchaseName}},
};

const RptPropertyRow kPurchaseProperties[] = {
    {"Name", "会员消费表"},           {"FrozenColumn", int16_t{2}}, {"DetailRptID", int16_t{0}},
    {"HasDefaultFilterOption", true}, {"RptProperty", int16_t{3}},
};

const QueryReportDefinition kPurchaseReport{.rptId = 10902,
                                            .dataService = kMemberDataService,
                                            .module = memberModule(),
                                            .properties = kPurchaseProperties,
                                            .periodInTitle = true,
                                            .keepsRows = true};

class Rpt10902 : public QueryReport {
public:
    Rpt10902() : QueryReport(kPurchaseReport) {}

protected:
    bool declareColumns() override {
        const std::string groupBy = filterText("GroupBy");
        const bool branchColumn = !QelMCardManage::IsBranch() && QelMCardManage::IsCardShareType();
        for (const PurchaseGrouping& g : kPurchaseGroupings) {
            if (groupBy != g.groupBy) continue;
            declare(g.first);
            for (const RptColumn* c : g.rest) {
                if (c) declare(*c);
                else if (branchColumn) declare(kPurchaseBranch);
            }
            declare(kPurchaseSums);
            const double group = vb::Val(groupBy);
            if (group == 1) declare(kPurchaseContacts);
            if (group != 3) declare(kPurchaseSalesclerk);
            return true;
        }
        return false;
    }

    // The procedure takes the end as exclusive: it gets the day after the
    // chosen end, and the filter gets the chosen end back whether the call
    // succeeds or fails (a failing call must not move the end on at every
    // Refresh).
    void fetch(const std::shared_ptr<QelRetailRpt::Bar>& bar, std::shared_ptr<ado::Recordset>& rs) override {
        auto& f = *filter();
        const automation::Date end = f.getValue("EDate", std::string()).toDate();
        f.setItem("EDate", automation::Variant(automation::Date{end.serial + 1}));
        try {
            fetchRows(bar, rs);
        } catch (...) {
            auto error = automation::TrapError();
            f.setItem("EDate", automation::Variant(end));
            automation::RaiseAgain(error, error.source);
        }
        f.setItem("EDate", automation::Variant(end));
    }
};

}  // namespace

void registerRpt10902() {
    QelRetailRpt::registerReportClass("Rpt10902", [] { return std::make_shared<Rpt10902>(); });
}

}  // namespace QelVipRpt
