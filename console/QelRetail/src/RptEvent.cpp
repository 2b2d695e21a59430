/*
 * Serves one report form: it connects to the loaded control's "ObjectEvent", gives the control its
 * system name and report, and opens further forms when the control asks for a report list or a
 * detail report. init() has to supply the report and attachObject() the control before afterShow()
 * can show anything. A child report gets a listener of its own with the same main object and
 * system name, so it can open children in turn.
 */
#include "QelRetail/RptEvent.h"

#include "LateBound.h"
#include "QelRetail/ICData.h"
#include "ReportOpening.h"
#include "automation/Registry.h"

namespace QelRetail {

RptEvent::~RptEvent() { detach(); }

const automation::ClassInfo& RptEvent::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<RptEvent>("RptEvent", [](auto& c) {
        c.method("AfterShow", &RptEvent::afterShow);
        c.method("AttachObject", &RptEvent::attachObject);
        c.method("Init", &RptEvent::init);
        c.property("RptID", &RptEvent::reportId);
    });
    return info;
}

// Gives 0 when there is no report, when the report has no RptID member, and when the id is empty
// or Null, so callers get a number in each of these cases.
int32_t RptEvent::reportId() const {
    if (!report_ || !report_->hasMember("RptID")) return 0;
    const automation::Variant id = report_->get("RptID");
    return id.isEmptyOrNull() ? 0 : id.toLong();
}

void RptEvent::init(automation::ObjectPtr oXWMain, automation::ObjectPtr reportObject, int32_t rptGrpID,
                    int32_t rptType, const std::string& systemName) {
    mainApp_ = std::move(oXWMain);
    report_ = std::move(reportObject);
    rptGrpID_ = rptGrpID;
    rptType_ = rptType;
    systemName_ = systemName;
}

bool RptEvent::attachObject(const automation::ObjectPtr& loadCtl, const automation::Variant&) {
    // The old connection goes first; otherwise events of the earlier control would still reach
    // this listener, and its cookie would be overwritten and lost.
    detach();
    attached_ = loadCtl;
    if (attached_) {
        // The wrapper raises to its listeners while it lives; this listener
        // is held by the host's form, so a weak hold avoids a cycle.
        std::weak_ptr<RptEvent> self = this->self<RptEvent>();
        cookie_ = attached_->events().connect("ObjectEvent", [self](std::span<automation::Variant> args) {
            // The lock keeps the listener alive while it handles the event and yields nothing once
            // it has been released. An event without arguments is skipped, as there is no info
            // object to read.
            if (auto me = self.lock(); me && !args.empty()) me->onControlEvent(args[0]);
        });
    }
    // Runs for an empty control too, where held() raises error 91, so attaching nothing does not
    // return true.
    passSystemName();
    return true;
}

bool RptEvent::afterShow() {
    reportControl()->call("ShowReport", report_);
    return true;
}

// The attached object is a wrapper; the report control itself is its "Object" property.
automation::ObjectPtr RptEvent::reportControl() const { return held(held(attached_)->get("Object")); }

void RptEvent::passSystemName() { reportControl()->let("SystemName", getICData()->systemName()); }

void RptEvent::onControlEvent(const automation::Variant& info) {
    automation::Object& event = automation::objectOf(info);
    // Lower-cased so that the names match in any ASCII case. Names other than the two below are
    // ignored.
    std::string name = automation::asciiLowerCopy(event.get("Name").toString());
    if (name == "requestshowrptlist") {
        showReportList();
    } else if (name == "showdetailreport") {
        // The first event parameter's Value is the detail report object itself, so no catalogue
        // lookup is needed.
        automation::ObjectPtr detail = held(held(event.get("EventParameters", 0))->get("Value"));
        showChildReport(detail->get("RptID").toLong(), detail, 0, true);
    }
}

void RptEvent::showReportList() {
    automation::ObjectPtr list = automation::CreateObject("ZarReport.Rpt");
    list->let("GroupID", rptGrpID_);
    list->let("rptType", rptType_);
    list->call("Show");
    automation::Variant ok = list->get("OK");
    // OK is read after Show returns. Null or False opens nothing.
    if (!ok.isNull() && ok.toBool()) showChildReport(rptGrpID_, list->get("Report").toObject(), rptType_, true);
}

void RptEvent::showChildReport(int32_t group, const automation::ObjectPtr& report, int32_t reportType, bool flag) {
    auto listener = std::make_shared<RptEvent>();
    listener->init(mainApp_, report, group, reportType, systemName_);
    held(automation::Variant(mainApp_))
        ->call("ShowForm", systemName_, "QelReportView.ReportView", "Report", false,
               reportName(automation::objectOf(report)), flag, listener);
}

// A zero cookie means not connected, so a repeated call, such as the destructor's after an earlier
// detach, does nothing.
void RptEvent::detach() {
    if (attached_ && cookie_) attached_->events().disconnect(cookie_);
    cookie_ = 0;
}

}  // namespace QelRetail
