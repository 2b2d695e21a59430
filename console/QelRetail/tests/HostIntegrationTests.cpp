// The console inside this system's host: a shop's account set, a logged-in
// user, the real rights table, transaction log, bill screens, main object
// and application connection.
#include <gtest/gtest.h>

#include "HostServices.h"
#include "QelRetail/Application.h"
#include "QelRetail/ICData.h"
#include "QelRetail/Registration.h"
#include "host/AccountSet.h"
#include "host/HostMainObject.h"
#include "host/HostScreens.h"
#include "host/HostSession.h"
#include "host/ReportCatalogue.h"
#include "host/RightsTable.h"
#include "host/SecurityInfo.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "hostui/RetailConfigManage.h"
#include "lumo/Dictionary.h"
#include "system/TemporarySettings.h"
#include "testsupport/ShopFixture.h"
#include "ui/Session.h"

using automation::Variant;

namespace {

// A clerk (user 20) whose group may run the top-up (3819/120) and who may
// read the member cards (3819/70) and the retail journal (3819/10801),
// nothing else.
constexpr const char* kClerk = R"(
insert into t_UserGroup (FGroupID, FName, FDescription, FIsAdmin) values (5, '店员', '', 0);
insert into t_User (FUserID, FName, FForbidden, FGroupID) values (20, 'clerk', 0, 5);
insert into t_Group (FGroupID, FUserID) values (5, 20);
insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (1, 5, 3819, 120, 32);
insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (0, 20, 3819, 70, 1);
insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (0, 20, 3819, 10801, 1);
update t_SystemProfile set FValue = '2013' where FCategory = 'IC' and FKey = 'CurrentYear';
)";

class InTheHost : public ::testing::Test {
protected:
    InTheHost() : shop_(testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone, kClerk)) {
        static bool registered = [] {
            hostui::registerPlatform();
            host::registerReportCatalogue();
            hostui::registerRetailConfigManage();
            QelRetail::registerClasses();
            return true;
        }();
        (void)registered;
        host::ShopConnection connection;
        connection.connectString = "Provider=SQLite;Data Source=" + shop_.shop().path().string();
        connection.accountSetName = "演示账套";
        auto user =
            host::RightsTable(*host::AccountSet::open("ConnectString={" + connection.connectString + "}")).findUser(20);
        props_ = host::HostSession::begin(connection, *user);
        host::HostScreens::clear();
    }
    ~InTheHost() override {
        host::HostSession::end();
        QelRetail::holdMainApp(nullptr);
    }

    void call(const char* key, const char* value) {
        auto para = lumo::Dictionary::create();
        para->setItem(key, value);
        console_->callFunc(para, Variant(host::HostSession::mainObject()));
    }
    std::string scalar(const std::string& sql) {
        auto result = shop_.shop().run(sql);
        auto* rows = result.lastResultSet();
        return rows && rows->rowCount() ? rows->at(0, 0).toText() : std::string("<no row>");
    }

    sys::TemporarySettings settings_;
    ui::Session session_;
    testsupport::ShopFixture shop_;
    std::string props_;
    std::shared_ptr<QelRetail::Application> console_ = std::make_shared<QelRetail::Application>();
};

TEST_F(InTheHost, AGrantedFunctionWhoseComponentIsNotBuiltShowsTheErrorAndReturns) {
    session_.script("answer OK");
    call("FUNCID", "20100108");
    EXPECT_TRUE(session_.finished());
    ASSERT_EQ(session_.dialogs().size(), 1u);  // the error dialog: the component cannot be created
    EXPECT_FALSE(console_->busy());
}

TEST_F(InTheHost, ARefusedRightIsToldByTheSecurityServiceOnly) {
    session_.script("answer OK");
    call("FUNCID", "20100101");  // card types: the clerk has no right 3819/50
    ASSERT_EQ(session_.dialogs().size(), 1u);
    EXPECT_EQ(session_.dialogs()[0].request.title, host::SecurityInfo::RefusalTitle);
    EXPECT_TRUE(host::HostScreens::requests().empty());
}

TEST_F(InTheHost, ABillWithoutACheckOpensTheHostBillScreen) {
    session_.script("answer OK");
    call("FUNCID", "20080104");
    auto requests = host::HostScreens::requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "bill");
    EXPECT_NE(requests[0].target.find("1070002"), std::string::npos);
}

TEST_F(InTheHost, AReportOpensInTheHostReportViewerAndIsLogged) {
    // The viewer opens and makes the report's runner, which this program
    // does not link: the viewer tells so and closes.
    session_.script("expect dialog-contains QelRetailRpt.Application\nanswer OK");
    call("OTHERPARAM", "RPT10801");
    EXPECT_TRUE(session_.finished());
    EXPECT_TRUE(host::HostScreens::requests().empty());
    EXPECT_EQ(scalar("select count(*) from t_HostLog where FSource = 1 and FFunctionID = 'RPT10801' and FType = 5 "
                     "and FUserID = 20"),
              "1");
}

// The viewer shows a report only with its own right, whichever road asked
// for it: the clerk may not read the cashiers' journal.
TEST_F(InTheHost, TheViewerRefusesAReportTheClerkMayNotRead) {
    session_.script("expect dialog-contains 权限对象 3819/10802，\nanswer OK");
    call("OTHERPARAM", "RPT10802");
    EXPECT_TRUE(session_.finished());
    EXPECT_EQ(session_.dialogs().size(), 1u);
}

TEST_F(InTheHost, TheRetailConfigurationSaysItIsNotAvailableYet) {
    host::ShareProps::clearCurrent();
    session_.script("expect dialog " + std::string(hostui::RetailConfigManage::NotAvailableText) + "\nanswer OK");
    // As administrator, who holds every right.
    auto admin = host::RightsTable(*host::AccountSet::open(props_)).findUser(16394);
    host::ShopConnection connection;
    connection.connectString = "Provider=SQLite;Data Source=" + shop_.shop().path().string();
    host::HostSession::begin(connection, *admin);
    call("FUNCID", "20080110");
    EXPECT_TRUE(session_.finished());
    EXPECT_EQ(scalar("select count(*) from t_HostLog where FSource = 1 and FFunctionID = 'SYS009'"), "2");
}

TEST_F(InTheHost, InventoryFactsFromTheAccountSet) {
    call("FUNCID", "0");  // hands the console the host main object
    EXPECT_EQ(console_->getPeriodString(), "2013");
    auto facts = QelRetail::getICData();
    EXPECT_EQ(facts->userID, 20);
    EXPECT_EQ(facts->userName, "clerk");
    EXPECT_FALSE(facts->existBills());
    EXPECT_EQ(facts->auditChoice(), 0);
    EXPECT_TRUE(session_.dialogs().empty());
}

}  // namespace
