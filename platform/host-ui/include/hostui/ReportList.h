#pragma once
// The host's report list ("ZarReport.Rpt"): lets the user choose one report
// of a group, through the dialog host's picker.
//   GroupID, rptType   the group to list and the report type (kept)
//   Show               lists the group's reports; returns when the user chose
//                      or cancelled
//   OK, Report         True and the chosen ReportObject after a choice;
//                      False and Nothing otherwise
#include <cstdint>
#include <memory>

#include "automation/ClassInfo.h"
#include "host/ReportObject.h"

namespace hostui {

class ReportList : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    int32_t groupID() const { return groupId_; }
    void setGroupID(int32_t v) { groupId_ = v; }
    int32_t rptType() const { return rptType_; }
    void setRptType(int32_t v) { rptType_ = v; }
    void show();
    bool ok() const { return report_ != nullptr; }
    std::shared_ptr<host::ReportObject> report() const { return report_; }

private:
    int32_t groupId_ = 0;
    int32_t rptType_ = 0;
    std::shared_ptr<host::ReportObject> report_;
};

}  // namespace hostui
