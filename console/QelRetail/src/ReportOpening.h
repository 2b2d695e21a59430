#pragma once
// Opening reports in the host's report viewer: the report is fetched from
// the host report catalogue ("QelReport.rpt") and shown through the held
// host main object's ShowForm in the report view form, with a listener
// (RptEvent) that answers the report control's requests.
#include <cstdint>
#include <string>

#include "automation/Object.h"

namespace QelRetail {

// Nothing for an id of 0 or less; otherwise writes the log line "RPT<id>"
// and shows the report when the catalogue finds it. Errors go to the caller.
void openReportById(int32_t reportId, int32_t reportType, bool noFilter);
void showReportView(const std::string& systemName, int32_t group, const automation::ObjectPtr& report,
                    int32_t reportType, bool flag);
// ShowForm of the held host main object (error 91 when none is held).
automation::Variant showHostForm(const std::string& formProgId, const std::string& classWord, bool flag1,
                                 const std::string& caption, bool flag2, const automation::ObjectPtr& listener);

// report.Property("Name").
std::string reportName(automation::Object& report);

}  // namespace QelRetail
