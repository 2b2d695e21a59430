// The report catalogue and public report data stand-ins.
#include <gtest/gtest.h>

#include "ado/Recordset.h"
#include "automation/DynamicObject.h"
#include "host/ControlEventInfo.h"
#include "host/ControlExtender.h"
#include "host/PublicReports.h"
#include "host/ReportCatalogue.h"

using automation::Variant;

// One catalogue object is asked three times, so each lookup must replace the result of the one
// before.
TEST(ReportCatalogue, FindsTheInstalledReports) {
    host::ReportCatalogue c;
    c.getRptByID(10805);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.groupID(), host::RetailReportGroup);
    EXPECT_EQ(c.report()->property("Name").toString(), "营业员提成表");
    EXPECT_EQ(c.report()->progID(), "QelRetailRpt.Application");
    c.getRptByID(10905);
    EXPECT_EQ(c.groupID(), host::MemberReportGroup);
    // An unknown number after two hits must clear the group and the report as well; otherwise the
    // caller would go on with report 10905.
    c.getRptByID(12345);
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.groupID(), 0);
    EXPECT_EQ(c.report(), nullptr);
}

TEST(ReportCatalogue, PublicReportDataNamesTheGuardingRight) {
    host::PublicReports p;
    // The result comes back as a general object, so the cast also checks that it really is a
    // recordset.
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(p.getReportByInterID("UserID=1", 10902));
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value("FObjectType").toLong(), 3819);
    EXPECT_EQ(rs->value("FObjectID").toLong(), 10902);
    EXPECT_EQ(rs->value("FName").toString(), "会员消费表");
    // An unknown report gives a recordset already at its end, not an error.
    auto none = std::dynamic_pointer_cast<ado::Recordset>(p.getReportByInterID("UserID=1", 1));
    EXPECT_TRUE(none->eof());
}

// Raises an event on the wrapper by name and reads it in a listener through the info object passed
// as the first argument.
TEST(ReportCatalogue, WrappedControlEventsReachTheListeners) {
    auto control = std::make_shared<automation::DynamicObject>("ReportControl");
    auto wrapper = std::make_shared<host::ControlExtender>(control);
    std::string seen;
    wrapper->events().connect("ObjectEvent", [&](std::span<Variant> a) {
        // Parameters are numbered from 0. Read as text, a parameter gives its value; taken as an
        // object, it gives its name. So "ShowDetailReport:2:Report" is the event, the value of
        // parameter 1 and the name of parameter 0.
        auto& info = automation::objectOf(a[0]);
        seen = info.get("Name").toString() + ":" + info.get("EventParameters", 1).toString() + ":" +
               automation::objectOf(info.get("EventParameters", 0)).get("Name").toString();
        automation::objectOf(info.get("EventParameters", 0)).let("Value", 9);
    });
    wrapper->raiseObjectEvent("ShowDetailReport", {{"Report", 1}, {"Row", 2}});
    EXPECT_EQ(seen, "ShowDetailReport:2:Report");
    EXPECT_EQ(automation::objectOf(wrapper->get("Object")).className(), "ReportControl");
}
