// The retail configuration window (console function 20080110) run by
// script on the demo shop, and the store reading back what it saved.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HostProgram.h"
#include "HostProgramTest.h"
#include "ZarGlobal/CDataSource.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

// Changes one setting through the console's configuration window in a run of the host, then opens
// the same database from this process to see what was saved. store() sets process-wide state that
// TearDown takes back.
class RetailConfigInTheHost : public hosttest::HostProgramTest {
protected:
    RetailConfigInTheHost() : HostProgramTest("retail-host-config") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
    }

    // The configuration store on the shop's account set, in this process.
    automation::ObjectPtr store() {
        // The order matters: the host's setup, then the login as the monitor's data source and as
        // the current properties, and only then the component that is to work on them.
        retailhost::HostProgram::setUp();
        const std::string login =
            "ConnectString={Provider=SQLite;Data Source=" + (shop / "data" / "retail.db").string() +
            "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
            "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
        // Set only here, so a non-null source_ also tells TearDown that there is process-wide
        // state to undo.
        source_ = std::make_shared<ZarGlobal::CDataSource>();
        source_->setDsn(login);
        host::ProxyGlobal::instance()->setMonitor(source_);
        host::ShareProps::setCurrent(host::ShareProps::PropsString, login);
        return automation::CreateObject("QelMRetailConfig.RetailConfigMaintain");
    }

    void TearDown() override {
        // Still null when the test stopped before store(), for example at a failed ASSERT on the
        // run.
        if (!source_) return;
        host::ShareProps::clearCurrent();
        host::ProxyGlobal::instance()->setMonitor(nullptr);
    }

    std::shared_ptr<ZarGlobal::CDataSource> source_;
};

TEST_F(RetailConfigInTheHost, RunShowsThePosSettingsAndSavesAChangedValue) {
    const fs::path script = dir.path() / "config.script";
    // The first coordinate picks the column and the second the row: on row 9, column 1 holds the
    // key, column 2 the value and column 3 the caption. The edit therefore turns the value of
    // shift_ctrl from 0 to 1.
    std::ofstream(script) << R"script(
        expect form frmRetailConfig
        expect cell grdConfig 1 9 shift_ctrl
        expect cell grdConfig 2 9 0
        expect cell grdConfig 3 9 是否进行班次管理
        edit grdConfig 2 9 1
        click cmdOK
    )script";
    ASSERT_EQ(run("run 20080110 --script '" + script.string() + "' --shop '" + shop.string() + "' --user demo",
                  "Pa55-w0rd!\n"),
              0)
        << output;

    auto config = store();
    EXPECT_EQ(config->call("GetItemInfo", "POS", "shift_ctrl").toString(), "1");
    EXPECT_EQ(config->call("GetItemInfo", "POS", "shift_date").toString(), "0") << "only the changed value";

    sqldb::Database db((shop / "data" / "retail.db").string());
    // Sorted by number because the two lists are compared as joined text, where order counts as
    // much as content.
    const auto expected = db.query("select FNumber from t_Stock where FDeleted = 0 order by FNumber");
    std::string stocks, listed;
    for (size_t i = 0; i < expected.rowCount(); ++i) stocks += expected.at(i, 0).toText() + " ";
    auto list = config->call("GetStockList", "");
    auto& rs = automation::objectOf(list);
    for (; !rs.get("EOF").toBool(); rs.call("MoveNext")) listed += rs.get("Fields", "FNumber").toString() + " ";
    // Without this, two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(stocks.empty());
    EXPECT_EQ(listed, stocks);
}

}  // namespace
