#pragma once
// The listener that goes with every report form the console opens
// ("QelRetail.RptEvent"). The host's report view form hands it the wrapper
// around its loaded report control (AttachObject); the listener gives the
// control the system name, shows the report (AfterShow) and answers the
// control's requests, which arrive as the wrapper's ObjectEvent (see
// host/ControlExtender.h):
//   "RequestShowRptList"   the report list of the group; the chosen report
//                          opens as a further form;
//   "ShowDetailReport"     its first parameter's Value is the detail report,
//                          opened with its own RptID as the group and type 0.
// Event names compare without regard to case. Each further form gets a
// listener of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace QelRetail {

class RptEvent : public automation::Object {
public:
    ~RptEvent() override;
    const automation::ClassInfo& classInfo() const override;

    void init(automation::ObjectPtr oXWMain, automation::ObjectPtr reportObject, int32_t rptGrpID, int32_t rptType,
              const std::string& systemName);
    // Holds the control wrapper and listens to it; the parent window is not used.
    bool attachObject(const automation::ObjectPtr& loadCtl, const automation::Variant& parentWindow = {});
    // Shows the held report in the attached control.
    bool afterShow();

    int32_t groupID() const { return rptGrpID_; }
    int32_t reportType() const { return rptType_; }
    const std::string& systemName() const { return systemName_; }
    const automation::ObjectPtr& report() const { return report_; }
    // The held report's id (RptID), 0 without one: the viewer it opens in
    // is opened as that report's, whose right it needs.
    int32_t reportId() const;
    const automation::ObjectPtr& attached() const { return attached_; }

private:
    void onControlEvent(const automation::Variant& info);
    void passSystemName();
    void showReportList();
    void showChildReport(int32_t group, const automation::ObjectPtr& report, int32_t reportType, bool flag);
    automation::ObjectPtr reportControl() const;
    void detach();

    automation::ObjectPtr mainApp_;
    automation::ObjectPtr report_;
    int32_t rptGrpID_ = 0;
    int32_t rptType_ = 0;
    std::string systemName_;
    automation::ObjectPtr attached_;
    int cookie_ = 0;
};

}  // namespace QelRetail
