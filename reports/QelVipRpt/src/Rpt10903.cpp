// The members' sale lines, item by item.
#include "MemberReports.h"

namespace QelVipRpt {

namespace {

constexpr RptColumn kSaleLineColumns[] = {
    {"会员编码$", "1", "FMemCardID"},
    {"会员姓名$", "1", "FMemName"},
    {"日期$", "1", "FOperDate"},
    {"销售单号$", "1", "FID"},
    {"商品编码$", "1", "FNumber"},
    {"商品名称$", "1", "FName"},
    {"规格型号$", "1", "FModel"},
    {"条形码$", "1", "FBrNo", false},
    {"辅助属性$", "1", "FAuxiName"},
    {"单位$", "1", "FUnitName"},
    {"数量$", "2", "FQty"},
    {"销售价$", "4", "FSalePrice"},
    {"销售金额$", "6", "FSaleAmount"},
    {"原价$", "4", "FPrice"},
    {"原价金额$", "6", "FAmount"},
    {"折让金额$", "6", "FDiscountAmount"},
    {"销售方式$", "1", "FSaleWay"},
    {"让利类型$", "1", "FDiscountType"},
    {"收银员名称$", "1", "FCashier"},
    {"POS机编码$", "1", "FPos", false},
};

const RptPropertyRow kSaleLineProperties[] = {
    {"Name", "会员消费明细表"},   {"RptProperty", int16_t{6}},
    {"FrozenColumn", int16_t{0}}, {"DetailRptID", int16_t{10903}},
    {"LongTime", true},           {"HasDefaultFilterOption", true},
    {"EnableSort", true},
};

const QueryReportDefinition kSaleLineReport{.rptId = 10903,
                                            .dataService = kMemberDataService,
                                            .module = memberModule(),
                                            .properties = kSaleLineProperties,
                                            .periodInTitle = true,
                                            .keepsRows = true};

class Rpt10903 : public QueryReport {
public:
    Rpt10903() : QueryReport(kSaleLineReport) {}

protected:
    bool declareColumns() override {
        declare(kSaleLineColumns);
        return true;
    }
};

}  // namespace

void registerRpt10903() {
    QelRetailRpt::registerReportClass("Rpt10903", [] { return std::make_shared<Rpt10903>(); });
}

}  // namespace QelVipRpt
