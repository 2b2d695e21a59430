#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ComponentRegistry.h"
#include "HostProgramTest.h"
#include "sqldb/Database.h"

namespace {

namespace fs = std::filesystem;

using hosttest::fileText;

// The program run with its own settings file, the given standard input
// and arguments.
class RetailHost : public hosttest::HostProgramTest {
protected:
    RetailHost() : HostProgramTest("retail-host") {}

    void SetUp() override { writeDemoSettings("\"ShopName\"=\"测试门店\"\n"); }
};

}  // namespace

TEST_F(RetailHost, InitThenLoginListAndQuit) {
    ASSERT_EQ(initDemo(), 0) << output;
    EXPECT_TRUE(has("测试门店"));
    EXPECT_TRUE(fs::exists(shop / "shop.settings"));
    EXPECT_TRUE(fs::exists(shop / "data" / "retail.db"));
    EXPECT_TRUE(fs::exists(shop / "data" / "acctctl.db"));

    ASSERT_EQ(run("", "demo\nPa55-w0rd!\nl\nq\n"), 0) << output;  // the shop made last opens
    EXPECT_TRUE(has("欢迎，demo")) << output;
    EXPECT_TRUE(has("20100108  Stored value top-up")) << output;
    EXPECT_EQ(output.find("Pa55-w0rd!"), std::string::npos) << "the password is never shown";
    EXPECT_EQ(fileText(shop / "data" / "retail.db").find("Pa55-w0rd!"), std::string::npos)
        << "nor stored in the clear";
}

TEST_F(RetailHost, AWrongPasswordThreeTimesEndsTheProgram) {
    ASSERT_EQ(initDemo(), 0) << output;
    EXPECT_EQ(run("--shop '" + shop.string() + "'", "demo\nx\ndemo\ny\nadministrator\nz\n"), 1) << output;
    EXPECT_TRUE(has("用户名或密码不正确"));
    EXPECT_TRUE(has("administrator 还没有设置密码")) << "the demo's administrator has no password and cannot log in";
    EXPECT_TRUE(has("登录失败"));
}

TEST_F(RetailHost, TheEndOfTheInputEndsTheProgramCleanly) {
    ASSERT_EQ(initDemo(), 0) << output;
    EXPECT_EQ(run("--shop '" + shop.string() + "'", ""), 0) << output;
    EXPECT_EQ(run("--shop '" + shop.string() + "' --user demo", "Pa55-w0rd!\n"), 0) << output;
    EXPECT_TRUE(has("输入结束")) << output;
}

TEST_F(RetailHost, InitAsksForTheAdministratorsPasswordWithoutTheDemo) {
    EXPECT_EQ(run("init '" + shop.string() + "' --role head-office", "one\ntwo\nsecret\nsecret\n"), 0) << output;
    EXPECT_TRUE(has("两次输入的密码不一致"));
    EXPECT_TRUE(fs::exists(shop / "data" / "hqretail.db"));
    EXPECT_EQ(run("--shop '" + shop.string() + "'", "administrator\nsecret\nq\n"), 0) << output;
    EXPECT_TRUE(has("总部")) << output;
    EXPECT_TRUE(has("欢迎，administrator")) << output;

    EXPECT_EQ(run("init '" + shop.string() + "'", ""), 1) << "a shop is not made twice";
    EXPECT_TRUE(has("already"));
}

TEST_F(RetailHost, ABranchSharingCardsGetsItsHeadOfficeDatabase) {
    ASSERT_EQ(initDemo("--role branch-shared --branch-number 02 --branch-id 12 --head-office HQ/CENTRAL"), 0) << output;
    EXPECT_TRUE(fs::exists(shop / "data" / "hq" / "central.db"));
    sqldb::Database db((shop / "data" / "retail.db").string());
    auto value = [&](const char* category, const char* key) {
        auto r = db.execute("select FValue from t_SystemProfile where FCategory = ? and FKey = ?",
                            std::vector<sqldb::Value>{category, key});
        return r.lastResultSet()->at(0, 0).toText();
    };
    EXPECT_EQ(value("VIP", "PosSavingServerDb"), "HQ/CENTRAL/sa/");
    EXPECT_EQ(value("VIP", "SVCardShareType"), "1");
    EXPECT_EQ(value("IC", "g_branch_no"), "02");
    // Shared stored-value cards: head office holds the same cards with the same balances and points.
    auto cards = [](sqldb::Database& database) {
        auto r = database.execute("select FCardId, FResidualAmt, FAccNum, FDecNum from T_Pos_VipRecord order by FCardId");
        std::vector<std::string> rows;
        const auto* set = r.lastResultSet();
        for (size_t i = 0; i < set->rowCount(); ++i)
            rows.push_back(set->at(i, 0).toText() + " " + set->at(i, 1).toText() + " " + set->at(i, 2).toText() + " " +
                           set->at(i, 3).toText());
        return rows;
    };
    sqldb::Database headOffice((shop / "data" / "hq" / "central.db").string());
    auto branchCards = cards(db);
    EXPECT_GT(branchCards.size(), 1000u);
    EXPECT_EQ(branchCards, cards(headOffice));
    EXPECT_EQ(run("--shop '" + shop.string() + "'", "demo\nPa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("与总部共享储值卡")) << output;
}

TEST_F(RetailHost, RunsOneFunctionDrivenByAScript) {
    ASSERT_EQ(initDemo(), 0) << output;
    std::ofstream(dir.path() / "bill.script") << "expect dialog-contains 1070002\nanswer OK\n";
    int rc = run("run 20080104 --script '" + (dir.path() / "bill.script").string() + "' --shop '" + shop.string() +
                     "' --user demo",
                 "Pa55-w0rd!\n");
    const auto& built = retailhost::registeredComponents();
    if (std::find(built.begin(), built.end(), "QelRetail") == built.end()) {
        EXPECT_EQ(rc, 3) << output;
        EXPECT_TRUE(has("QelRetail.Application")) << output;
    } else {
        EXPECT_EQ(rc, 0) << output;
    }
    EXPECT_EQ(run("run 99 --script '" + (dir.path() / "bill.script").string() + "'", ""), 2);
}
