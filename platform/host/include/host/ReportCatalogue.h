#pragma once
// The host's report catalogue ("QelReport.rpt"): finds a report of the
// installation by its id (see ReportDefinitions.h).
//   NoFilter        taken and kept (the viewer opens the report without its
//                   filter form)
//   GetRptByID(Id)  OK True with GroupID and Report (a ReportObject) when
//                   the catalogue holds the id; OK False, GroupID 0 and
//                   Report Nothing when it does not
//
// registerReportCatalogue() registers this class and the public report
// data ("ZARMPUBLIC.Rpt", PublicReports.h); the report list, a window
// ("ZarReport.Rpt"), is hostui's (hostui/ReportList.h).
#include <cstdint>
#include <memory>

#include "automation/ClassInfo.h"
#include "host/ReportObject.h"

namespace host {

class ReportCatalogue : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    bool noFilter() const { return noFilter_; }
    void setNoFilter(bool v) { noFilter_ = v; }
    void getRptByID(int32_t id);
    bool ok() const { return report_ != nullptr; }
    int32_t groupID() const { return report_ ? report_->groupID() : 0; }
    std::shared_ptr<ReportObject> report() const { return report_; }

private:
    bool noFilter_ = false;
    std::shared_ptr<ReportObject> report_;
};

void registerReportCatalogue();

}  // namespace host
