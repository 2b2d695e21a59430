/*
 * Looks up a report by id for callers that create the catalogue by program id, and registers it
 * beside the recordset-based lookup.
 */
#include "host/ReportCatalogue.h"

#include "automation/Registry.h"
#include "host/PublicReports.h"

namespace host {

const automation::ClassInfo& ReportCatalogue::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ReportCatalogue>("Rpt", [](auto& c) {
        c.property("NoFilter", &ReportCatalogue::noFilter, &ReportCatalogue::setNoFilter);
        c.method("GetRptByID", &ReportCatalogue::getRptByID);
        c.property("OK", &ReportCatalogue::ok);
        c.property("GroupID", &ReportCatalogue::groupID);
        c.property("Report", &ReportCatalogue::report);
    });
    return info;
}

void ReportCatalogue::getRptByID(int32_t id) {
    const ReportDefinition* d = findReportDefinition(id);
    // An unknown id clears report_, so the result of an earlier call doesn't linger. Callers must
    // check the outcome after each call.
    report_ = d ? std::make_shared<ReportObject>(*d) : nullptr;
}

void registerReportCatalogue() {
    auto& r = automation::Registry::instance();
    r.addClass<ReportCatalogue>("QelReport.rpt");
    r.addClass<PublicReports>("ZARMPUBLIC.Rpt");
}

}  // namespace host
