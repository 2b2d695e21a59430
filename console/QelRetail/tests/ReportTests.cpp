// Reports opened by "RPT" ids in the host's report viewer, and the
// listeners' answers to the report control: the report list and drill-down.
#include <gtest/gtest.h>

#include "ConsoleStandIns.h"
#include "QelRetail/Application.h"
#include "QelRetail/RptEvent.h"
#include "QelRetail/TavEvent.h"
#include "host/ControlExtender.h"
#include "host/ReportCatalogue.h"
#include "host/ReportDefinitions.h"
#include "system/TemporarySettings.h"
#include "ui/Session.h"

using automation::Variant;
using consoletest::ConsoleHost;
using consoletest::Recorder;

namespace {

// Shared setup for the report tests. The host's ShowForm is replaced by one that captures the
// listener it is given, and a recording control stands in for the report control. A test opens a
// report, attaches the captured listener to the wrapped control, then raises control events
// through the wrapper and compares the journal.
class Reports : public ::testing::Test {
protected:
    Reports() {
        host::registerReportCatalogue();
        // The factory journals each creation, so a test can see that the catalogue was asked for
        // even when no report opens.
        host_.registry().add("QelReport.rpt", [this] {
            host_.journal.push_back("create QelReport.rpt");
            return std::make_shared<host::ReportCatalogue>();
        });
        host_.registry().add("QelConnection.AppConnection",
                             [] { return std::make_shared<automation::DynamicObject>(); });
        // The listener is the seventh argument of ShowForm. An argument of another type would be
        // stored as a null pointer, and the strong references kept here hold the listeners alive
        // until listeners_ is cleared.
        host_.mainApp->memberFn("ShowForm", [this](std::span<Variant> a) {
            listeners_.push_back(std::dynamic_pointer_cast<QelRetail::RptEvent>(a[6].toObject()));
            return Variant::nothing();
        });
        control_ = std::make_shared<Recorder>("ReportControl", host_.journal);
        // The recorder is told beforehand which members the listener uses on the control: one
        // method and one property.
        control_->member("ShowReport").property("SystemName");
        wrapper_ = std::make_shared<host::ControlExtender>(control_);
    }

    void openReport(const char* other) {
        auto para = lumo::Dictionary::create();
        para->setItem("OTHERPARAM", other);
        console_->callFunc(para, host_.mainApp);
    }

    // The report view form loads its control and hands it to its listener.
    void attach(const std::shared_ptr<QelRetail::RptEvent>& listener) {
        // Attaching has to come before afterShow, because the report is shown in the control that
        // was attached.
        EXPECT_TRUE(listener->attachObject(wrapper_));
        EXPECT_TRUE(listener->afterShow());
    }

    // Makes a separate object from a copy of the catalogue's definition. The lookup result is
    // dereferenced unchecked, so the id must be one the catalogue knows.
    static std::shared_ptr<host::ReportObject> report(int32_t id) {
        return std::make_shared<host::ReportObject>(*host::findReportDefinition(id));
    }

    sys::TemporarySettings settings_;
    ui::Session session_;
    ConsoleHost host_;
    std::shared_ptr<QelRetail::Application> console_ = std::make_shared<QelRetail::Application>();
    std::vector<std::shared_ptr<QelRetail::RptEvent>> listeners_;
    std::shared_ptr<Recorder> control_;
    std::shared_ptr<host::ControlExtender> wrapper_;
};

// The leading part shared by the expected ShowForm journal lines. Each test adds the report's
// caption, the True flag and the listener.
const std::string ShowForm = "XWMain.ShowForm(\"零售管理系统\", \"QelReportView.ReportView\", \"Report\", False, ";

TEST_F(Reports, AReportIdOpensTheReportInTheViewer) {
    // The blanks and lower case are deliberate: the log line must show the id trimmed and in
    // capitals.
    openReport(" rpt10803 ");
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"create QelReport.rpt", "log RPT10803 5 \"查询\"",
                                                      ShowForm + "\"零售汇总表\", True, <RptEvent>)"}));
    ASSERT_EQ(listeners_.size(), 1u);
    auto& l = *listeners_[0];
    EXPECT_EQ(l.groupID(), host::RetailReportGroup);
    EXPECT_EQ(l.reportType(), 0);
    EXPECT_EQ(l.systemName(), "零售管理系统");
}

TEST_F(Reports, AnUnknownReportIsLoggedAndNotShown) {
    // The catalogue is created and the request logged before the id turns out to be unknown, so
    // two journal lines are expected and no ShowForm.
    openReport("RPT99");
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"create QelReport.rpt", "log RPT99 5 \"查询\""}));
    EXPECT_TRUE(listeners_.empty());
}

TEST_F(Reports, AFailingCatalogueIsSaidAndOpensNothing) {
    host_.remove("QelReport.rpt");
    session_.script("expect dialog-contains 部件不能创建对象\nanswer OK");
    openReport("RPT10801");
    EXPECT_TRUE(session_.finished());
    // Not even the log line is written, so the failure to create the catalogue comes before the
    // logging.
    EXPECT_TRUE(host_.take().empty());
    EXPECT_TRUE(listeners_.empty());
}

TEST_F(Reports, TheListenerShowsTheReportInItsControl) {
    openReport("RPT10801");
    host_.take();
    attach(listeners_.at(0));
    // The order counts: the control has its system name before it is asked to show the report.
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"ReportControl.SystemName = \"零售管理系统\"",
                                                      "ReportControl.ShowReport(<Report>)"}));
}

TEST_F(Reports, ADetailReportOpensWithItsOwnIdAsTheGroupAndTypeZero) {
    openReport("RPT10803");
    attach(listeners_.at(0));
    host_.take();
    // The odd capitals check that event names are matched without regard to case. The report
    // passed in the event is the one that opens.
    wrapper_->raiseObjectEvent("ShowDETAILReport", {{"Report", Variant(report(10801))}});
    EXPECT_EQ(host_.take(), (std::vector<std::string>{ShowForm + "\"零售流水\", True, <RptEvent>)"}));
    ASSERT_EQ(listeners_.size(), 2u);
    // The first listener belongs to the retail group, but the detail listener must carry the
    // report's own number, 10801, as its group.
    EXPECT_EQ(listeners_[1]->groupID(), 10801);
    EXPECT_EQ(listeners_[1]->reportType(), 0);
    EXPECT_EQ(listeners_[1]->systemName(), "零售管理系统");
    EXPECT_EQ(listeners_[1]->report()->get("RptID").toLong(), 10801);
}

TEST_F(Reports, TheReportListOpensTheChosenReport) {
    auto first = std::make_shared<QelRetail::RptEvent>();
    // Type 3 is chosen because it differs from the 0 of a report opened by id, so the check on the
    // new listener shows that the type is carried over from this one.
    first->init(host_.mainApp, report(10901), host::MemberReportGroup, 3, "零售管理系统");
    attach(first);
    host_.take();
    // Two answers are scripted because the event is raised twice: the first picks a report, the
    // second cancels the list.
    session_.script("expect title 报表列表\nanswer \"10903 会员消费明细表\"\nanswer Cancel");
    wrapper_->raiseObjectEvent("RequestShowRptList");
    EXPECT_EQ(host_.take(), (std::vector<std::string>{ShowForm + "\"会员消费明细表\", True, <RptEvent>)"}));
    // The listener made by hand never went through ShowForm, so the one captured here is the
    // report chosen from the list.
    ASSERT_EQ(listeners_.size(), 1u);
    EXPECT_EQ(listeners_[0]->groupID(), host::MemberReportGroup);
    EXPECT_EQ(listeners_[0]->reportType(), 3);
    // Closed without a choice: nothing opens.
    wrapper_->raiseObjectEvent("requestshowrptlist");
    EXPECT_TRUE(host_.take().empty());
    EXPECT_TRUE(session_.finished());
    // The picker offered the member group only.
    EXPECT_EQ(session_.dialogs()[0].request.choices.size(), 6u);
}

TEST_F(Reports, OtherEventsAreIgnored) {
    openReport("RPT10801");
    attach(listeners_.at(0));
    host_.take();
    // An event the listener does not handle must leave the journal empty and raise no error.
    wrapper_->raiseObjectEvent("Click", {{"Row", 3}});
    EXPECT_TRUE(host_.take().empty());
}

TEST_F(Reports, AListenerThatEndsStopsListening) {
    openReport("RPT10801");
    attach(listeners_.at(0));
    // Two owners have to let go: this list and the arguments recorded by the main object's
    // ShowForm. The wrapper outlives both, so the event raised below checks that it no longer
    // reaches the listener.
    listeners_.clear();
    host_.mainApp->clearCalls();  // the form that held the listener has closed
    host_.take();
    wrapper_->raiseObjectEvent("ShowDetailReport", {{"Report", Variant(report(10802))}});
    EXPECT_TRUE(host_.take().empty());
}

TEST_F(Reports, LateBoundListenersFromTheRegistry) {
    automation::ObjectPtr l = automation::CreateObject("QelRetail.RptEvent");
    // Drives the listener by member name, as a late-bound host does. Init takes the main object,
    // report, group, type and system name in that order.
    l->call("Init", host_.mainApp, Variant(report(10804)), 108, 2, "零售管理系统");
    EXPECT_TRUE(l->call("AttachObject", wrapper_, Variant::nothing()).toBool());
    EXPECT_TRUE(l->call("AfterShow").toBool());

    automation::ObjectPtr t = automation::CreateObject("QelRetail.TavEvent");
    EXPECT_TRUE(t->call("AttachObject", wrapper_, Variant::nothing()).toBool());
    EXPECT_TRUE(t->call("AfterShow").toBool());
    EXPECT_TRUE(t->get("DataSrv").isNothing());
    // A call to a member the object does not have must pass without an error, and the attachment
    // must still stand afterwards.
    t->call("Foo");
    EXPECT_EQ(std::dynamic_pointer_cast<QelRetail::TavEvent>(t)->attached(), wrapper_);
}

// A report form's listener holds the host main object; when the host closes
// its forms, listener and main object go (nothing keeps the other alive).
TEST(ReportListeners, GoWithTheHostThatShowedThem) {
    // Weak references are kept outside the block, so they observe the two objects without
    // prolonging them. The strong references, including the copied call list and the wrapper, all
    // end with the block.
    std::weak_ptr<automation::Object> listener, mainApp;
    {
        sys::TemporarySettings settings;
        ui::Session session;
        ConsoleHost host;
        host::registerReportCatalogue();
        host.registry().add("QelReport.rpt", [] { return std::make_shared<host::ReportCatalogue>(); });
        host.registry().add("QelConnection.AppConnection",
                            [] { return std::make_shared<automation::DynamicObject>(); });
        host.mainApp->member("ShowForm", Variant::nothing());
        auto console = std::make_shared<QelRetail::Application>();
        auto para = lumo::Dictionary::create();
        para->setItem("OTHERPARAM", "RPT10801");
        console->callFunc(para, host.mainApp);
        auto shown = host.mainApp->callsOf("ShowForm");
        ASSERT_EQ(shown.size(), 1u);
        auto control = std::make_shared<Recorder>("ReportControl", host.journal);
        control->property("SystemName");
        auto attached = std::make_shared<host::ControlExtender>(control);
        ASSERT_TRUE(shown[0].args[6].obj()->call("AttachObject", attached).toBool());
        listener = shown[0].args[6].obj();
        mainApp = host.mainApp;
    }
    EXPECT_TRUE(listener.expired());
    EXPECT_TRUE(mainApp.expired());
}

}  // namespace
