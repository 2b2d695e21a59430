#pragma once
// The reports this installation offers in the host's report catalogue: the
// nine retail reports (10601, 10801 to 10805, 10808, 10809, 10818; group
// 108, run by "QelRetailRpt.Application") and the six member reports (10901
// to 10906; group 109, run by "QelVipRpt.Application"). Each report is its
// own object for the rights table: object group 3819, object id the report id.
#include <cstdint>
#include <span>
#include <string>

namespace host {

struct ReportDefinition {
    int32_t id = 0;
    const char* name = "";
    int32_t groupId = 0;
    const char* runnerProgId = "";
    int32_t objectType = 0;
    int32_t objectId = 0;
};

constexpr int32_t RetailReportGroup = 108;
constexpr int32_t MemberReportGroup = 109;

std::span<const ReportDefinition> reportDefinitions();
// nullptr for an id the catalogue does not hold.
const ReportDefinition* findReportDefinition(int32_t id);

}  // namespace host
