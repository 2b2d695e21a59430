// The host's small windows: the report list and the retail configuration
// window without its store.
#include <gtest/gtest.h>

#include "automation/Registry.h"
#include "host/ReportDefinitions.h"
#include "hostui/ReportList.h"
#include "hostui/RetailConfigManage.h"
#include "ui/Session.h"

// One list object is shown twice, and the script's two answers serve the two calls in order:
// choice 2 yields report 10801, then Cancel must turn ok() back to false although a report was
// picked before.
TEST(ReportList, OffersTheGroupAndReturnsTheChoice) {
    ui::Session s("answer 2\nanswer Cancel");
    hostui::ReportList list;
    list.setGroupID(host::RetailReportGroup);
    list.show();
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list.report()->rptID(), 10801);
    list.show();
    EXPECT_FALSE(list.ok());
    EXPECT_EQ(s.dialogs()[0].request.choices.size(), 9u);
}

TEST(RetailConfigManage, SaysItIsNotAvailableWithoutTheStore) {
    automation::Registry::Override o;
    // The class has to be gone before the window is shown; the script's one OK then answers the
    // one notice.
    o.remove("QelMRetailConfig.RetailConfigMaintain");
    ui::Session s("answer OK");
    hostui::RetailConfigManage().showRetailConfig();
    ASSERT_EQ(s.dialogs().size(), 1u);
    EXPECT_EQ(s.dialogs()[0].request.text, hostui::RetailConfigManage::NotAvailableText);
}
