#pragma once
// Whether the logged-in user may open a report of the catalogue: the
// report's own object (ReportDefinitions.h) asked of the security service
// with the read right, which tells a refusal through the host's notices. A
// report the catalogue does not hold is refused and told as well: nobody
// knows what guards it.
//
//   if (!host::mayReadReport(10801, "QelReportView.ReportView.Detail")) return;
#include <cstdint>
#include <string>

namespace host {

bool mayReadReport(int32_t reportId, const std::string& source);

}  // namespace host
