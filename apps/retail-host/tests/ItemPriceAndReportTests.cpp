// The item price form and reports from the host's menu and from
// "retail-host run", on the demo shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

class ItemPricesInTheHost : public hosttest::HostProgramTest {
protected:
    ItemPricesInTheHost() : HostProgramTest("retail-host-items") {}

    void SetUp() override {
        writeDemoSettings();
        ASSERT_EQ(initDemo(), 0) << output;
    }

    std::string script(const std::string& name, const std::string& text) {
        auto p = dir.path() / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // The demo's mineral water (02.00007): two units, a saved price for one of them.
    std::vector<std::string> prices() {
        sqldb::Database db((shop / "data" / "retail.db").string());
        auto r = db.execute("select p.FUnitID || ' ' || p.FBarCode || ' ' || cast(p.FSalePrice as text) from t_ItemPrice p "
                            "join t_ICItem i on i.FItemID = p.FItemID where i.FNumber = '02.00007' order by p.FUnitID");
        std::vector<std::string> rows;
        for (size_t i = 0; i < r.lastResultSet()->rowCount(); ++i) rows.push_back(r.lastResultSet()->at(i, 0).toText());
        return rows;
    }
};

}  // namespace

TEST_F(ItemPricesInTheHost, RunDrivesTheFormAndTheHostSavesTheRows) {
    auto before = prices();
    ASSERT_EQ(before.size(), 1u);
    std::string s = script("item.script", R"(
        expect form frmItem
        expect lblName.Caption 物料名称：矿泉水
        edit Spread 1 2 1
        edit Spread 3 2 6900000000077
        edit Spread 4 2 30
        click cmdOK
    )");
    ASSERT_EQ(run("run item 02.00007 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"), 0)
        << output;
    EXPECT_TRUE(has("已保存物料 02.00007")) << output;
    auto after = prices();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1].find("6900000000077 30"), std::string::npos) << after[1];
}

TEST_F(ItemPricesInTheHost, ACancelledFormWritesNothingAndAnUnknownItemIsSaid) {
    auto before = prices();
    std::string s = script("cancel.script", "edit Spread 3 1 changed\nclick cmdCancel\n");
    ASSERT_EQ(run("run item 02.00007 --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"), 0)
        << output;
    EXPECT_EQ(prices(), before);
    EXPECT_EQ(run("run item NO-SUCH --script '" + s + "' --shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"), 2)
        << output;
    EXPECT_TRUE(has("没有这个物料: NO-SUCH")) << output;
}

TEST_F(ItemPricesInTheHost, TheMenuOpensTheFormAReportAndSurvivesFunctionsNotBuilt) {
    std::string input = "demo\nPa55-w0rd!\n"
                        "i\n02.00007\nexpect form frmItem\nclose\n"  // the item form, closed
                        "rpt10801\nanswer OK\n"                      // a report: the host viewer's notice
                        "20100108\n"                                 // the card desk is not built yet
                        "20080104\nanswer OK\n"                      // a host bill
                        "q\n";
    ASSERT_EQ(run("--shop '" + shop.string() + "'", input), 0) << output;
    EXPECT_TRUE(has("rpt10801  零售流水")) << output;
    EXPECT_TRUE(has("零售流水")) << output;
    EXPECT_TRUE(has("QelCardManage.Application")) << output;
    EXPECT_TRUE(has("1070002")) << output;
    EXPECT_EQ(output.find("!!"), std::string::npos) << output;
}
