/*
 * Keeps the fixed table of known reports, which the catalogue, the recordset lookup and the rights
 * check search by id.
 */
#include "host/ReportDefinitions.h"

#include <algorithm>

namespace host {

namespace {

constexpr const char* RetailRunner = "QelRetailRpt.Application";
constexpr const char* MemberRunner = "QelVipRpt.Application";
constexpr int32_t ReportRightsGroup = 3819;

// The id is given twice, the second time as the object id that mayReadReport passes to the access
// check. Ids must be unique, since the search stops at the first match.
constexpr ReportDefinition retail(int32_t id, const char* name) {
    return ReportDefinition{id, name, RetailReportGroup, RetailRunner, ReportRightsGroup, id};
}
constexpr ReportDefinition member(int32_t id, const char* name) {
    return ReportDefinition{id, name, MemberReportGroup, MemberRunner, ReportRightsGroup, id};
}

const ReportDefinition definitions[] = {
    retail(10601, "店间调拨监控表"), retail(10801, "零售流水"),         retail(10802, "收银流水"),
    retail(10803, "零售汇总表"),     retail(10804, "收银汇总表"),       retail(10805, "营业员提成表"),
    retail(10808, "促销销售查询表"), retail(10809, "收银员让利查询表"), retail(10818, "销售收款统计表"),
    member(10901, "储值积分变动表"), member(10902, "会员消费表"),       member(10903, "会员消费明细表"),
    member(10904, "礼品兑换表"),     member(10905, "充值流水表"),       member(10906, "商品零售价格资料表"),
};

}  // namespace

std::span<const ReportDefinition> reportDefinitions() { return definitions; }

const ReportDefinition* findReportDefinition(int32_t id) {
    auto it = std::find_if(std::begin(definitions), std::end(definitions),
                           [&](const ReportDefinition& d) { return d.id == id; });
    // The pointer refers to the static table, so it stays valid for the program's life and must
    // not be deleted. Null means an unknown id.
    return it == std::end(definitions) ? nullptr : &*it;
}

}  // namespace host
