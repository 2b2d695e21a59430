/*
 * Fetches a report by number from the catalogue and shows it in the host's report form, with a new
 * RptEvent as that form's listener. Opening by id passes through showReportView() to
 * showHostForm(), so a main object must be held by then. The listener is initialised before
 * ShowForm, because the host receives it in that call.
 */
#include "ReportOpening.h"

#include "HostServices.h"
#include "QelRetail/ICData.h"
#include "QelRetail/RptEvent.h"
#include "automation/Registry.h"

namespace QelRetail {

void openReportById(int32_t reportId, int32_t reportType, bool noFilter) {
    if (reportId <= 0) return;
    automation::ObjectPtr catalogue = automation::CreateObject("QelReport.rpt");
    // Logged before the lookup, so a request for a report that is not found still leaves its line.
    writeTransLog("RPT" + std::to_string(reportId), 5, "查询");
    catalogue->let("NoFilter", noFilter);
    catalogue->call("GetRptByID", reportId);
    automation::Variant ok = catalogue->get("OK");
    // Null counts as not found; then no form is shown and no error is raised.
    if (!ok.isNull() && ok.toBool()) {
        // getICData() also replaces the shared instance with a newly read one.
        std::string systemName = getICData()->systemName();
        int32_t group = catalogue->get("GroupID").toLong();
        automation::ObjectPtr report = catalogue->get("Report").toObject();
        showReportView(systemName, group, report, reportType, true);
    }
}

void showReportView(const std::string& systemName, int32_t group, const automation::ObjectPtr& report,
                    int32_t reportType, bool flag) {
    auto listener = std::make_shared<RptEvent>();
    listener->init(heldMainApp(), report, group, reportType, systemName);
    showHostForm("QelReportView.ReportView", "Report", false, reportName(automation::objectOf(report)), flag, listener);
}

automation::Variant showHostForm(const std::string& formProgId, const std::string& classWord, bool flag1,
                                 const std::string& caption, bool flag2, const automation::ObjectPtr& listener) {
    automation::ObjectPtr mainApp = heldMainApp();
    if (!mainApp) automation::raise(automation::err::ObjectNotSet, "QelRetail.ShowHostForm");
    return mainApp->call("ShowForm", std::string(ICData::SystemNameText), formProgId, classWord, flag1, caption, flag2,
                         listener);
}

std::string reportName(automation::Object& report) { return report.get("Property", "Name").toString(); }

}  // namespace QelRetail
