// The members' sale lines, item by item.
#include "MemberReports.h"

#include "QelRetailRpt/SaleLineColumns.h"

namespace QelVipRpt {

namespace {

// The columns that identify member and sale, placed ahead of the item columns shared through
// SaleLineColumns.h.
constexpr RptColumn kMemberSaleLead[] = {
    {"会员编码$", "1", "FMemCardID"},
    {"会员姓名$", "1", "FMemName"},
    {"日期$", "1", "FOperDate"},
    {"销售单号$", "1", "FID"},
};
// The till number is declared but not visible, because its fourth field is false.
constexpr RptColumn kMemberSaleTail[] = {{"收银员名称$", "1", "FCashier"}, {"POS机编码$", "1", "FPos", false}};
// Joined at compile time into one table with static lifetime, in the order of the arguments. A
// change to the shared item or term columns therefore changes this report too.
constexpr auto kSaleLineColumns = QelRetailRpt::joinColumns(kMemberSaleLead, QelRetailRpt::kSaleLineItemColumns,
                                                            QelRetailRpt::kSaleLineTermColumns, kMemberSaleTail);

const RptPropertyRow kSaleLineProperties[] = {
    {"Name", "会员消费明细表"},   {"RptProperty", int16_t{6}},
    {"FrozenColumn", int16_t{0}}, {"DetailRptID", int16_t{10903}},
    {"LongTime", true},           {"HasDefaultFilterOption", true},
    {"EnableSort", true},
};

// The column set is fixed, so it is given here and the class needs no declareColumns of its own.
const QueryReportDefinition kSaleLineReport{.rptId = 10903,
                                            .dataService = kMemberDataService,
                                            .module = memberModule(),
                                            .properties = kSaleLineProperties,
                                            .columns = kSaleLineColumns,
                                            .periodInTitle = true,
                                            .keepsRows = true};

// Adds nothing but the definition; the behaviour is all QueryReport's.
class Rpt10903 : public QueryReport {
public:
    Rpt10903() : QueryReport(kSaleLineReport) {}
};

}  // namespace

void registerRpt10903() {
    QelRetailRpt::registerReportClass("Rpt10903", [] { return std::make_shared<Rpt10903>(); });
}

}  // namespace QelVipRpt
