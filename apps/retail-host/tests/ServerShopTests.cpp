// retail-host with the shop's account set in a database of a PostgreSQL
// server: init with the demo there, a scripted run and the password
// command reaching it through the components' own connections, the server's
// password asked and never kept, and the clear refusals at init and at open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "HostProgramTest.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "ServerRights.h"
#include "host/PasswordHash.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "testsupport/PgCluster.h"
#include "tsql/Engine.h"

namespace {

namespace fs = std::filesystem;

class ServerShopInTheHost : public hosttest::HostProgramTest {
protected:
    ServerShopInTheHost() : HostProgramTest("retail-host-server") {}

    void SetUp() override { writeDemoSettings(); }

    testsupport::PgCluster& cluster = testsupport::PgCluster::shared();

    // The server's password for the runs that take no login (sync), from
    // the environment as libpq reads it, while the object lives.
    struct ServerPassword {
        explicit ServerPassword(const std::string& password) { ::setenv("PGPASSWORD", password.c_str(), 1); }
        ~ServerPassword() { ::unsetenv("PGPASSWORD"); }
        ServerPassword(const ServerPassword&) = delete;
        ServerPassword& operator=(const ServerPassword&) = delete;
    };

    // The connection string of a database of the cluster, without password.
    std::string connectionString(const std::string& database) const {
        return "Host=" + cluster.socketDirectory() + ";Port=" + cluster.port() + ";Database=" + database +
               ";User ID=" + cluster.user();
    }
    int initOnServer(const std::string& database, const std::string& input) {
        return run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                       "' --server '" + connectionString(database) + "'",
                   input);
    }
    std::string password() const { return cluster.password() + "\n"; }

    // One value of a T-SQL query on a database of the cluster, on a connection
    // kept per database while the test lasts: each connection costs the server
    // a process of its own. One made before the server last started went with it.
    std::string serverValue(const std::string& database, const std::string& query) {
        auto result = tsql::Engine::shared()->execute(serverConnection(database), query, {});
        const auto* rows = result.lastResultSet();
        return rows && rows->rowCount() ? rows->at(0, 0).toText() : "<none>";
    }
    // The test's own rows in a database: its references taken as they stand.
    void serverSeed(const std::string& database, const std::string& rows) {
        sqldb::DbConnection::CopiedAsHeld asTheTestWritesThem(serverConnection(database));
        tsql::Engine::shared()->execute(serverConnection(database), rows, {});
    }
    sqldb::PgConnection& serverConnection(const std::string& database) {
        auto& kept = connections[database];
        if (kept.connection && (!kept.connection->isOpen() || kept.start != cluster.starts())) kept.connection.reset();
        if (!kept.connection)
            kept = {std::make_unique<sqldb::PgConnection>(cluster.parameters(database)), cluster.starts()};
        return *kept.connection;
    }
    struct KeptConnection {
        std::unique_ptr<sqldb::PgConnection> connection;
        int start = 0;  // the server's start it was made in
    };
    std::map<std::string, KeptConnection> connections;

    std::string script(const std::string& name, const std::string& text) {
        fs::path p = dir.path() / name;
        std::ofstream(p) << text;
        return p.string();
    }
};

TEST_F(ServerShopInTheHost, InitMakesTheDemoThereAndTheHostRunsOnIt) {
    const std::string database = cluster.createDatabase("shop");
    ASSERT_EQ(initOnServer(database, password()), 0) << output;
    EXPECT_TRUE(has(database)) << output;
    EXPECT_FALSE(fs::exists(shop / "data" / "retail.db"));
    EXPECT_GT(std::stoi(serverValue(database, "select count(*) from T_Pos_VipRecord")), 1000);
    EXPECT_EQ(serverValue(database, "select count(*) from t_User where FName = 'demo'"), "1");
    EXPECT_EQ(serverValue("AcctCtl", "select FAcctName from t_ad_xwaccount_gl where FAcctNumber = '" + database + "'"),
              "零售门店");
    // The password was asked, and is kept nowhere.
    EXPECT_EQ(output.find(cluster.password()), std::string::npos);
    EXPECT_EQ(hosttest::fileText(shop / "shop.settings").find(cluster.password()), std::string::npos);
    EXPECT_EQ(hosttest::fileText(settingsFile()).find(cluster.password()), std::string::npos);
    EXPECT_NE(hosttest::fileText(shop / "shop.settings").find(database), std::string::npos);

    // A scripted run reads the item and saves a new barcode through the form's own connection.
    const std::string item = script("item.script", R"(
        expect form frmItem
        expect lblName.Caption 物料名称：矿泉水
        edit Spread 1 2 1
        edit Spread 3 2 6900000000077
        edit Spread 4 2 30
        click cmdOK
    )");
    ASSERT_EQ(run("run item 02.00007 --script '" + item + "' --shop '" + shop.string() + "' --user demo",
                  password() + "Pa55-w0rd!\n"),
              0)
        << output;
    EXPECT_TRUE(has("已保存物料 02.00007")) << output;
    EXPECT_EQ(serverValue(database, "select count(*) from t_ItemPrice where FBarCode = '6900000000077'"), "1");

    // The shop made last opens without --shop; the administrator gets a password.
    ASSERT_EQ(run("password administrator --user demo", password() + "Pa55-w0rd!\nAdm1n-pw!\nAdm1n-pw!\n"), 0)
        << output;
    EXPECT_EQ(run("--user administrator", password() + "Adm1n-pw!\nq\n"), 0) << output;
    EXPECT_TRUE(has("欢迎，administrator")) << output;
}

TEST_F(ServerShopInTheHost, ServerProblemsAreSaidClearlyAndNothingIsMade) {
    const std::string database = cluster.createDatabase("refused");
    struct Case {
        std::string server;  // --server's text
        std::string input;
        std::string said;
    };
    const Case cases[] = {
        {connectionString(database), "wrong-password\n", "密码不对"},
        {connectionString(database), "", "没有输入数据库服务器的密码"},
        {connectionString("no_such_database"), password(), "没有数据库 no_such_database"},
        {"Host=" + cluster.socketDirectory() + ";Port=1;Database=x;User ID=u", "", "连不上数据库服务器"},
        {connectionString(database) + ";Password=" + cluster.password(), "", "不能含有密码"},
        {"Provider=SQLite;Data Source=x.db", "", "PostgreSQL 服务器的连接字符串"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(run("init '" + shop.string() + "' --server '" + c.server + "'", c.input), 1) << output;
        EXPECT_TRUE(has(c.said)) << output;
        EXPECT_EQ(output.find(cluster.password()), std::string::npos) << "the password is never shown";
        EXPECT_FALSE(fs::exists(shop));
    }
    // A database that is not empty is not touched.
    ASSERT_EQ(initOnServer(database, password()), 0) << output;
    const fs::path made = dir.path() / "made";
    fs::rename(shop, made);
    EXPECT_EQ(initOnServer(database, password()), 1) << output;
    EXPECT_TRUE(has("不是空的")) << output;
    EXPECT_FALSE(fs::exists(shop));

    // Opening the shop: the server stopped, then its database gone.
    const std::string open = "--shop '" + made.string() + "' --user demo";
    cluster.stop();
    EXPECT_EQ(run(open, password() + "Pa55-w0rd!\nq\n"), 1) << output;
    cluster.start();
    EXPECT_TRUE(has("连不上数据库服务器 PG-local")) << output;
    sqldb::PgConnection(cluster.parameters()).exec("DROP DATABASE \"" + database + "\" WITH (FORCE)");
    EXPECT_EQ(run(open, password() + "Pa55-w0rd!\nq\n"), 1) << output;
    EXPECT_TRUE(has("没有数据库 " + database)) << output;
    EXPECT_EQ(output.find(cluster.password()), std::string::npos);
}

TEST_F(ServerShopInTheHost, ASharingBranchGetsItsHeadOfficeOnTheServerAndTheSameCards) {
    const std::string headOffice = cluster.createDatabase("hq");
    ASSERT_EQ(run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --role branch-shared --branch-number 02 --branch-id 12 --head-office-server '" +
                      connectionString(headOffice) + "'",
                  password()),
              0)
        << output;
    sqldb::Database branch((shop / "data" / "retail.db").string());
    auto value = [&](const char* key) {
        return branch
            .query("select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = ?",
                   std::vector<sqldb::Value>{key})
            .at(0, 0)
            .toText();
    };
    // The link's setting names the server as the settings name it, and holds no password.
    EXPECT_EQ(value("PosSavingServerDb"), "PG-local/" + headOffice + "/" + cluster.user() + "/");
    EXPECT_NE(hosttest::fileText(settingsFile()).find("PG-local"), std::string::npos);
    EXPECT_EQ(hosttest::fileText(settingsFile()).find(cluster.password()), std::string::npos);
    const std::string cards = "select count(*) from T_Pos_VipRecord";
    EXPECT_EQ(serverValue(headOffice, cards), branch.query(cards).at(0, 0).toText());
    EXPECT_EQ(serverValue(headOffice,
                          "select FValue from t_SystemProfile where FCategory = 'VIP' and "
                          "FKey = 'SVCardShareType'"),
              "1");
    ASSERT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("与总部共享储值卡")) << output;

    // Another branch redeemed points of a card at head office: sync brings
    // the branch's copy in line. Without a login head office's password comes
    // from libpq, here from the environment.
    const ServerPassword serverPassword(cluster.password());
    const std::string card =
        branch.query("select min(FCardId) from T_Pos_VipRecord where FCardStatus = '0'").at(0, 0).toText();
    const std::string points = "select FDecNum from T_Pos_VipRecord where FCardId = '" + card + "'";
    serverValue(headOffice,
                "update T_Pos_VipRecord set FDecNum = isnull(FDecNum, 0) + 7 where FCardId = '" + card + "' select 1");
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("已使 1 张会员卡的本店数据与总部一致。")) << output;
    EXPECT_EQ(branch.query(points).at(0, 0).toReal(), std::stod(serverValue(headOffice, points)));
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("每张会员卡的本店数据都与总部一致。")) << output;

    // With the server away, a change that waits and the copies that cannot be
    // aligned are told with the server's own lines laid out as the dialogs lay
    // them out, never as "\n" and "\t".
    branch.exec(
        "insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement) values ('W1', 7, 'select 1')");
    cluster.stop();
    const int synced = run("sync " + shopArgument(), "");
    cluster.start();
    EXPECT_EQ(synced, 1) << output;
    EXPECT_TRUE(has("还有 1 笔操作等待发送到总部: 无法连接总部数据库。")) << output;
    EXPECT_TRUE(has("没有使会员卡的本店数据与总部一致: 无法连接总部数据库。")) << output;
    EXPECT_NE(output.find("\n    "), std::string::npos) << output;
    EXPECT_TRUE(has("Is the server running")) << output;
    EXPECT_FALSE(has("\\n")) << output;
    EXPECT_FALSE(has("\\t")) << output;
}

// A second branch made with a branch number or id head office has given
// already would mix its journals and totals with the first's: refused.
TEST_F(ServerShopInTheHost, ABranchWhoseNumberOrIdHeadOfficeHasGivenIsNotMade) {
    const std::string headOffice = cluster.createDatabase("hqtwo");
    const std::string join = " --role branch-shared --head-office-server '" + connectionString(headOffice) + "'";
    ASSERT_EQ(run("init '" + shop.string() + "' --branch-number 02 --branch-id 12" + join,
                  password() + "Adm1n-pw!\nAdm1n-pw!\n"),
              0)
        << output;
    for (const char* taken : {"--branch-number 02 --branch-id 12", "--branch-number 03 --branch-id 12",
                              "--branch-number 02 --branch-id 13"}) {
        SCOPED_TRACE(taken);
        const fs::path second = dir.path() / "second";
        EXPECT_EQ(run("init '" + second.string() + "' --demo --demo-settings '" +
                          (dir.path() / "demo.settings").string() + "' " + taken + join,
                      password()),
                  1)
            << output;
        EXPECT_TRUE(has("已经有编号 02、ID 12 的分店")) << output;
        EXPECT_FALSE(fs::exists(second / "shop.settings"));
    }
    EXPECT_EQ(serverValue(headOffice, "select count(*) from T_Pos_BranchLink"), "1");

    // Branches made before head office kept its registry (their rows taken
    // away here): the first one's sync records it under its number, id and
    // key; a second one with the same number and id is refused at its sync
    // and sends nothing.
    const ServerPassword serverPassword(cluster.password());
    const std::string registered =
        "select count(*) from T_Pos_BranchLink where FBranchNo = '02' and FBranchID = 12 and FBranchKey <> ''";
    serverValue(headOffice, "delete from T_Pos_BranchLink select 1");
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_EQ(serverValue(headOffice, registered), "1");
    serverValue(headOffice, "delete from T_Pos_BranchLink select 1");
    const fs::path second = dir.path() / "second";
    // (The server's password comes from the environment now.)
    ASSERT_EQ(run("init '" + second.string() + "' --branch-number 02 --branch-id 12" + join, "Adm1n-pw!\nAdm1n-pw!\n"),
              0)
        << output;
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("分店编号 02 或分店 ID 12 已经属于另一个分店：本店没有向总部发送任何操作")) << output;
    EXPECT_FALSE(has("发送到总部。")) << output;
    EXPECT_EQ(run("sync --shop '" + second.string() + "'", ""), 0) << output;
    EXPECT_EQ(serverValue(headOffice, registered), "1");
}

// A branch whose init stops after head office was reached (no administrator's
// password given) is not made, and head office keeps its number and id free
// for the same init given the password.
TEST_F(ServerShopInTheHost, ABranchNotMadeLeavesItsNumberAndIdFreeAtHeadOffice) {
    const std::string headOffice = cluster.createDatabase("hqfree");
    const std::string init = "init '" + shop.string() +
                             "' --branch-number 02 --branch-id 12 --role branch-shared --head-office-server '" +
                             connectionString(headOffice) + "'";
    EXPECT_EQ(run(init, password()), 1) << output;
    EXPECT_TRUE(has("系统管理员的密码没有设置，没有建立门店。")) << output;
    EXPECT_FALSE(fs::exists(shop / "shop.settings"));
    // Nothing at all is made at head office: the next init finds it empty.
    EXPECT_EQ(sqldb::PgConnection(cluster.parameters(headOffice))
                  .query("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public'")
                  .at(0, 0)
                  .toText(),
              "0");
    ASSERT_EQ(run(init, password() + "Adm1n-pw!\nAdm1n-pw!\n"), 0) << output;
    EXPECT_EQ(serverValue(headOffice, "select FBranchNo + '/' + cast(FBranchID as varchar(10)) from T_Pos_BranchLink"),
              "02/12");
}

// The same for the demo: a retry after a refusal makes head office's cards
// with the branch's, so that the branch serves every card its list shows.
TEST_F(ServerShopInTheHost, ABranchNotMadeLeavesHeadOfficeEmptyForTheDemo) {
    const std::string headOffice = cluster.createDatabase("hqempty");
    const std::string init = "init '" + shop.string() +
                             "' --branch-number 02 --branch-id 12 --role branch-shared --head-office-server '" +
                             connectionString(headOffice) + "'";
    EXPECT_EQ(run(init, password()), 1) << output;
    ASSERT_EQ(run(init + " --demo --demo-settings '" + (dir.path() / "demo.settings").string() + "'", password()), 0)
        << output;
    const std::string cards = "select count(*) from T_Pos_VipRecord";
    EXPECT_GT(std::stoi(serverValue(headOffice, cards)), 1000);
    EXPECT_EQ(serverValue(headOffice, cards), one(cards));
}

// A demo branch joining a head office that holds other cards than the
// demo's would list 3,000 cards head office refuses: it is not made, and
// head office stays as it was. One joining the demo's head office is made.
TEST_F(ServerShopInTheHost, ADemoBranchJoiningAHeadOfficeWithoutItsCardsIsNotMade) {
    const std::string headOffice = cluster.createDatabase("hqother");
    const std::string demo = " --demo --demo-settings '" + (dir.path() / "demo.settings").string() + "'";
    ASSERT_EQ(run("init '" + (dir.path() / "hq").string() + "' --role head-office --server '" +
                      connectionString(headOffice) + "'",
                  password() + "Adm1n-pw!\nAdm1n-pw!\n"),
              0)
        << output;
    serverSeed(headOffice,
               "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, FResidualAmt, "
               "FDeleted) values ('5500000001', '01', '赵六', '2099-12-31', '0', '0', 0)");
    const std::string join = " --role branch-shared --head-office-server '" + connectionString(headOffice) + "'" + demo;
    EXPECT_EQ(run("init '" + shop.string() + "' --branch-number 02 --branch-id 12" + join, password()), 1) << output;
    EXPECT_TRUE(has("没有本店演示数据中的 3000 张会员卡")) << output;
    EXPECT_FALSE(fs::exists(shop));
    EXPECT_EQ(serverValue(headOffice, "select count(*) from T_Pos_VipRecord"), "1");
    EXPECT_EQ(serverValue(headOffice, "select count(*) from T_Pos_BranchLink"), "0");

    const std::string demoHeadOffice = cluster.createDatabase("hqdemo");
    const std::string joinDemo =
        " --role branch-shared --head-office-server '" + connectionString(demoHeadOffice) + "'" + demo;
    ASSERT_EQ(run("init '" + shop.string() + "' --branch-number 02 --branch-id 12" + joinDemo, password()), 0)
        << output;
    EXPECT_EQ(
        run("init '" + (dir.path() / "b03").string() + "' --branch-number 03 --branch-id 13" + joinDemo, password()), 0)
        << output;
}

// Head office makes a card type and cards: sync and the start-up send take
// in what the branch lacks and say how many; a top-up of such a card then
// lands at both.
TEST_F(ServerShopInTheHost, CardsAndTypesMadeAtHeadOfficeReachTheBranch) {
    const std::string headOffice = cluster.createDatabase("hqcards");
    ASSERT_EQ(run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --role branch-shared --branch-number 02 --branch-id 12 --head-office-server '" +
                      connectionString(headOffice) + "'",
                  password()),
              0)
        << output;
    const ServerPassword serverPassword(cluster.password());
    auto makeCard = [&](const std::string& card) {
        serverValue(headOffice,
                    "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, "
                    "FResidualAmt, FDeleted) values ('" +
                        card + "', '77', '赵六', '2099-12-31', '0', '0', 0) select 1");
    };
    serverValue(headOffice,
                "insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('77', "
                "'黑卡', '0', '1', '1') insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('77', "
                "0, 10, 1) select 1");
    makeCard("5500000001");
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("已从总部取来本店没有的 1 个会员卡类别和 1 张会员卡。")) << output;
    EXPECT_EQ(one("select FCardType || '/' || FCardStatus from T_Pos_VipRecord where FCardId = '5500000001'"), "77/0");
    EXPECT_EQ(one("select count(*) from T_Pos_VipSet where FTypeId = '77'"), "1");
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    EXPECT_TRUE(has("本店已有总部的每个会员卡类别和每张会员卡。")) << output;

    makeCard("5500000002");
    ASSERT_EQ(run(shopArgument() + " --user demo", "Pa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("已从总部取来本店没有的 0 个会员卡类别和 1 张会员卡。")) << output;
    EXPECT_EQ(one("select count(*) from T_Pos_VipRecord"),
              serverValue(headOffice, "select count(*) from T_Pos_VipRecord"));
}

// A branch's folder copied elsewhere is a second installation under the
// branch's number: refused at its first sync and start-up send, told why,
// with nothing sent, while the first goes on; the copy takes over only on
// the clerk's word, and the first is refused from then on.
TEST_F(ServerShopInTheHost, ACopiedBranchIsAnotherInstallationThatHeadOfficeRefuses) {
    const std::string headOffice = cluster.createDatabase("hqcopy");
    ASSERT_EQ(run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --role branch-shared --branch-number 02 --branch-id 12 --head-office-server '" +
                      connectionString(headOffice) + "'",
                  password()),
              0)
        << output;
    const ServerPassword serverPassword(cluster.password());
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    const fs::path copy = dir.path() / "copy";
    fs::copy(shop, copy, fs::copy_options::recursive);
    const std::string copyArgument = "--shop '" + copy.string() + "'";
    sqldb::Database((copy / "data" / "retail.db").string())
        .exec(
            "insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement) values ('COPY-1', 7, 'select "
            "1')");
    const std::string sentCopy = "select count(*) from T_Pos_VipOperation where FOperationID = 'COPY-1'";

    EXPECT_EQ(run("sync " + copyArgument, ""), 1) << output;
    EXPECT_TRUE(has("分店编号 02 或分店 ID 12 已经属于另一个分店：本店没有向总部发送任何操作")) << output;
    EXPECT_FALSE(has("发送到总部。")) << output;
    EXPECT_EQ(run(copyArgument + " --user demo", "Pa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("已经属于另一个分店")) << output;
    EXPECT_EQ(serverValue(headOffice, sentCopy), "0");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 0) << output;

    EXPECT_EQ(run("sync --take-over " + copyArgument + " --user demo", "Pa55-w0rd!\n"), 0) << output;
    EXPECT_TRUE(has("已把 1 笔操作发送到总部。")) << output;
    EXPECT_EQ(serverValue(headOffice, sentCopy), "1");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("交给了另一个安装")) << output;
}

// Head office's server asks for a password libpq does not have: asked once
// at the start of the run (sync, and the login's run), kept nowhere.
TEST_F(ServerShopInTheHost, HeadOfficesPasswordIsAskedOnceAtStartAndKeptNowhere) {
    const std::string headOffice = cluster.createDatabase("hqasks");
    ASSERT_EQ(run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --role branch-shared --branch-number 02 --branch-id 12 --head-office-server '" +
                      connectionString(headOffice) + "'",
                  password()),
              0)
        << output;
    ASSERT_EQ(run("sync " + shopArgument(), password()), 0) << output;
    EXPECT_EQ(count("总部数据库服务器"), 1u) << output;
    EXPECT_FALSE(has("要求输入密码")) << output;
    EXPECT_TRUE(has("每张会员卡的本店数据都与总部一致。")) << output;
    ASSERT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\n" + password() + "q\n"), 0) << output;
    EXPECT_EQ(count("总部数据库服务器"), 1u) << output;
    EXPECT_FALSE(has("要求输入密码")) << output;
    EXPECT_EQ(hosttest::fileText(settingsFile()).find(cluster.password()), std::string::npos);
    for (const auto& file : fs::recursive_directory_iterator(shop)) {
        if (!file.is_regular_file()) continue;
        EXPECT_EQ(hosttest::fileText(file.path()).find(cluster.password()), std::string::npos) << file.path();
    }
    // Without it nothing is asked twice, and the send says why it waits.
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("要求输入密码")) << output;
}

TEST_F(ServerShopInTheHost, HeadOfficeItselfOnTheServer) {
    const std::string database = cluster.createDatabase("hqself");
    ASSERT_EQ(run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --role head-office --server '" + connectionString(database) + "'",
                  password()),
              0)
        << output;
    EXPECT_GT(std::stoi(serverValue(database, "select count(*) from T_Pos_VipRecord")), 1000);
    ASSERT_EQ(run(shopArgument(), password() + "demo\nPa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("（总部）")) << output;
    EXPECT_TRUE(has("欢迎，demo")) << output;
}

// A shop moved for good, by the branch's administrator only: the copy of
// branch 04's folder takes it over, handing head office what the folder kept
// waiting (+50, queued before the copy was made). The old place, refused
// from then on, says why (its windows too), drops what head office holds
// and names what it still keeps (+30, queued after the copy), which its
// administrator hands over for the new place to copy in. Each is named
// (card, amount, when), once on every side, and the new place's card and
// journal are head office's.
TEST_F(ServerShopInTheHost, ATakeOverNeedsAnAdministratorAndStrandsNoWaitingChangeOrJournalRow) {
    const std::string headOffice = cluster.createDatabase("hqmove");
    ASSERT_EQ(run("init '" + shop.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --role branch-shared --branch-number 04 --branch-id 14 --head-office-server '" +
                      connectionString(headOffice) + "'",
                  password()),
              0)
        << output;
    lightenDemoPassword();
    {
        // A clerk of the branch: every user's group only.
        const auto light = host::PasswordHash::make("Pa55-w0rd!", 1);
        sqldb::Database db((shop / "data" / "retail.db").string());
        db.query(
            "insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden, FPasswordHash, "
            "FPasswordSalt) values (1002, 'clerk', '店员', 0, 0, 0, ?, ?)",
            std::vector<sqldb::Value>{light.hash, light.salt});
        db.exec("insert into t_Group (FGroupID, FUserID) values (0, 1002)");
    }
    const ServerPassword serverPassword(cluster.password());
    ASSERT_EQ(run("sync " + shopArgument(), ""), 0) << output;
    const std::string card =
        one("select r.FCardId from T_Pos_VipRecord r, T_Pos_VipType t where t.FTypeId = r.FCardType and "
            "t.FSavingFlag = '1' and r.FCardStatus = '0' and r.FDeleted = 0 and r.FVipEndDate > date('now', '+1 day') "
            "order by r.FCardId limit 1");
    sqldb::PgConnection admin(cluster.parameters(headOffice));
    // A top-up at a shop; head office refusing it (its log table away) keeps it waiting there. Its operation.
    auto topUp = [&](const fs::path& at, const std::string& amount, bool headOfficeRefuses) {
        if (headOfficeRefuses) admin.exec(R"(ALTER TABLE "t_Log" RENAME TO "t_Log_away")");
        const fs::path file = dir.path() / "topup.script";
        std::ofstream(file) << "set itNo(1) " + card + "\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 " + amount +
                                   "\nclick cmdOk\nanswer Yes\nexpect dialog-contains " +
                                   (headOfficeRefuses ? "本店数据已保存" : "已保存") + "\nanswer OK\nclick cmdCancel\n";
        EXPECT_EQ(run("run 20100108 --script '" + file.string() + "' --shop '" + at.string() + "' --user demo",
                      "Pa55-w0rd!\n"),
                  0)
            << output;
        if (headOfficeRefuses) admin.exec(R"(ALTER TABLE "t_Log_away" RENAME TO "t_Log")");
        return sqldb::Database((at / "data" / "retail.db").string())
            .query("select FOperationID from T_Pos_AddMoneyList where FCardId = ? order by FFlowID desc limit 1",
                   std::vector<sqldb::Value>{card})
            .at(0, 0)
            .toText();
    };
    auto onCopy = [&](const std::string& sql) {
        const auto set = sqldb::Database((dir.path() / "copy" / "data" / "retail.db").string()).query(sql);
        return set.rowCount() ? set.at(0, 0).toText() : std::string("<none>");
    };
    auto heldAt = [&](const std::string& operation) {
        return serverValue(headOffice,
                           "select count(*) from T_Pos_AddMoneyList where FOperationID = '" + operation + "'");
    };
    const std::string fifty = topUp(shop, "50", true);
    const fs::path copy = dir.path() / "copy";
    fs::copy(shop, copy, fs::copy_options::recursive);
    const std::string copyArgument = "--shop '" + copy.string() + "'";
    const std::string thirty = topUp(shop, "30", true);
    ASSERT_EQ(heldAt(fifty) + heldAt(thirty), "00");
    ASSERT_EQ(one("select count(*) from T_Pos_HeadOfficeQueue"), "2");
    const std::string key = "select FBranchKey from T_Pos_BranchLink where FBranchNo = '04'";
    const std::string keyBefore = serverValue(headOffice, key);

    // A clerk of the branch may not take it over: refused, nothing sent.
    EXPECT_EQ(run("sync --take-over " + copyArgument + " --user clerk", "Pa55-w0rd!\n"), 4) << output;
    EXPECT_TRUE(has("权限对象 3820/70，")) << output;
    EXPECT_EQ(serverValue(headOffice, key), keyBefore);
    EXPECT_EQ(heldAt(fifty), "0");

    ASSERT_EQ(run("sync --take-over " + copyArgument + " --user demo", "Pa55-w0rd!\n"), 0) << output;
    EXPECT_TRUE(has("总部已把本店记为分店 04 的这一个安装")) << output;
    EXPECT_TRUE(has("本店交给总部的 1 笔操作：")) << output;
    EXPECT_TRUE(has("会员卡【" + card + "】储值 +50.00 元")) << output;
    EXPECT_TRUE(has("retail-host sync --hand-over")) << output;
    EXPECT_EQ(heldAt(fifty), "1");
    EXPECT_EQ(serverValue(headOffice, "select FUserName from T_Pos_BranchTakeOver where FBranchNo = '04'"), "demo");

    // The old place: refused; what head office holds leaves its queue; the rest is named with its road.
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("交给了另一个安装")) << output;
    EXPECT_TRUE(has("总部已经有本店等待发送的 1 笔操作")) << output;
    EXPECT_TRUE(has("本店还有 1 笔操作没有发送到总部：")) << output;
    EXPECT_TRUE(has("会员卡【" + card + "】储值 +30.00 元")) << output;
    EXPECT_FALSE(has("+50.00")) << output;
    EXPECT_EQ(heldAt(thirty), "0");
    // Its stored-value window says so too, not that head office must be reached first.
    {
        const fs::path file = dir.path() / "search.script";
        std::ofstream(file)
            << "set itNo(1) " + card +
                   "\nclick cmdSearch(1)\nexpect dialog-contains 交给了另一个安装\nanswer OK\nclick cmdCancel\n";
        EXPECT_EQ(
            run("run 20100108 --script '" + file.string() + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 0)
            << output;
        EXPECT_FALSE(has("请联网后再充值")) << output;
    }

    // Handing over is the administrator's too.
    EXPECT_EQ(run("sync --hand-over " + shopArgument() + " --user clerk", "Pa55-w0rd!\n"), 4) << output;
    EXPECT_EQ(heldAt(thirty), "0");
    const std::string waiting = one("select FOperationID || char(9) || FStatement from T_Pos_HeadOfficeQueue");
    ASSERT_EQ(run("sync --hand-over " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 0) << output;
    EXPECT_TRUE(has("已把 1 笔操作交给总部：")) << output;
    EXPECT_TRUE(has("会员卡【" + card + "】储值 +30.00 元")) << output;
    EXPECT_EQ(heldAt(thirty), "1");
    EXPECT_EQ(one("select count(*) from T_Pos_HeadOfficeQueue"), "0");
    // A hand-over killed after head office took the change, before it left
    // the queue: run again, it is no change handed over now.
    const auto tab = waiting.find('\t');
    sqldb::Database((shop / "data" / "retail.db").string())
        .query("insert into T_Pos_HeadOfficeQueue (FOperationID, FOperation, FStatement) values (?, 2, ?)",
               std::vector<sqldb::Value>{waiting.substr(0, tab), waiting.substr(tab + 1)});
    ASSERT_EQ(run("sync --hand-over " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 0) << output;
    EXPECT_FALSE(has("已把 1 笔操作交给总部")) << output;
    EXPECT_TRUE(has("总部已经有 1 笔等待交出的操作（之前已交给总部）")) << output;
    EXPECT_EQ(heldAt(thirty), "1");
    EXPECT_EQ(one("select count(*) from T_Pos_HeadOfficeQueue"), "0");
    EXPECT_EQ(run("sync " + shopArgument(), ""), 1) << output;
    EXPECT_FALSE(has("没有发送到总部")) << output;

    ASSERT_EQ(run("sync " + copyArgument, ""), 0) << output;
    EXPECT_TRUE(has("会员卡【" + card + "】储值 +30.00 元")) << output;
    // Every change once on every side; the new place's card and journal are head office's.
    for (const auto& operation : {fifty, thirty}) {
        EXPECT_EQ(heldAt(operation), "1") << operation;
        EXPECT_EQ(onCopy("select count(*) from T_Pos_AddMoneyList where FOperationID = '" + operation + "'"), "1")
            << operation;
    }
    const std::string journal = "select sum(FPlusAmt) from T_Pos_AddMoneyList where FCardId = '" + card + "'";
    EXPECT_EQ(std::stod(serverValue(headOffice, journal)), std::stod(onCopy(journal)));
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  onCopy("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'")),
              MemberCardCodec::DecryptAmount(
                  serverValue(headOffice, "select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'")));
}

// A chain whose shops log in to the server as logins of their own, made by
// the server's administrator: `init` checks every right the new shop's
// login needs on each database before it makes anything, names the missing
// one and leaves nothing behind; given the rights the docs list (the
// statements ServerRights renders), it makes the shop, and the branch lives
// on them: head office's card taken in, topped up, sent, synchronised.
TEST_F(ServerShopInTheHost, InitChecksEveryRightOfItsLoginsBeforeItMakesAnything) {
    sqldb::PgConnection admin(cluster.parameters());
    // The account-control catalogue as the server's own login made it.
    ASSERT_EQ(initOnServer(cluster.createDatabase("first"), password()), 0) << output;
    fs::remove_all(shop);
    const std::string suffix = cluster.createDatabase("rights");
    const std::string clerk = "clerk_" + suffix, branch = "branch02_" + suffix;
    admin.exec("CREATE ROLE \"" + clerk + "\" LOGIN PASSWORD 'Clerk-pw-1'");
    admin.exec("CREATE ROLE \"" + branch + "\" LOGIN PASSWORD 'Branch-pw-1'");
    const std::string clerksDatabase = "shop_" + suffix;
    admin.exec("CREATE DATABASE \"" + clerksDatabase + "\" OWNER \"" + clerk + "\"");
    auto as = [&](const std::string& database, const std::string& login) {
        return "Host=" + cluster.socketDirectory() + ";Port=" + cluster.port() + ";Database=" + database +
               ";User ID=" + login;
    };
    auto tablesOf = [&](const std::string& database) {
        return sqldb::PgConnection(cluster.parameters(database))
            .query("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public'")
            .at(0, 0)
            .toText();
    };
    const std::string demo = " --demo --demo-settings '" + (dir.path() / "demo.settings").string() + "'";
    const std::string initClerk =
        "init '" + shop.string() + "'" + demo + " --server '" + as(clerksDatabase, clerk) + "'";
    EXPECT_EQ(run(initClerk, "Clerk-pw-1\n"), 1) << output;
    EXPECT_TRUE(has("上的数据库“AcctCtl”没有给用户“" + clerk + "”")) << output;
    EXPECT_TRUE(has("权限")) << output;
    EXPECT_TRUE(has("docs/branches.md")) << output;
    EXPECT_FALSE(fs::exists(shop));
    EXPECT_EQ(tablesOf(clerksDatabase), "0");
    sqldb::PgConnection(cluster.parameters("AcctCtl")).exec(retailhost::ServerRights::accountControlGrants(clerk));
    ASSERT_EQ(run(initClerk, "Clerk-pw-1\n"), 0) << output;
    EXPECT_GT(std::stoi(serverValue(clerksDatabase, "select count(*) from T_Pos_VipRecord")), 1000);

    // A sharing branch whose own login reaches a head office another login made.
    const std::string headOffice = cluster.createDatabase("hqrights");
    ASSERT_EQ(run("init '" + (dir.path() / "hq").string() + "' --role head-office --server '" +
                      connectionString(headOffice) + "'",
                  password() + "Adm1n-pw!\nAdm1n-pw!\n"),
              0)
        << output;
    serverValue(
        headOffice,
        "insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values ('01', '储值卡', "
        "'0', '1', '1') insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FVipEndDate, FCardStatus, "
        "FResidualAmt, FDeleted) values ('5500000001', '01', '赵六', '2099-12-31', '0', '0', 0) select 1");
    // Head office as an earlier version left it and its own login's upgrade
    // kept it: two salesclerks sharing a name, which it names, and so no unique
    // index of the names. The branch's login owns none of head office's tables
    // and may not read the salesclerks: it leaves them to head office's own
    // login and works on.
    sqldb::PgConnection(cluster.parameters(headOffice))
        .exec(R"(DROP INDEX "T_Pos_ShopMan$UX_T_Pos_ShopMan_FSaleName"; )"
              R"(INSERT INTO "T_Pos_ShopMan" ("FSaleId", "FSaleName") VALUES ('0001', '张伟'), ('0002', '张伟'))");
    const fs::path branchShop = dir.path() / "b02";
    const std::string initBranch = "init '" + branchShop.string() +
                                   "' --role branch-shared --branch-number 02 --branch-id 12 --head-office-server '" +
                                   as(headOffice, branch) + "'";
    EXPECT_EQ(run(initBranch, "Branch-pw-1\nAdm1n-pw!\nAdm1n-pw!\n"), 1) << output;
    EXPECT_TRUE(has("上的数据库“" + headOffice + "”没有给用户“" + branch + "”")) << output;
    EXPECT_TRUE(has("权限")) << output;
    EXPECT_FALSE(fs::exists(branchShop / "shop.settings"));
    EXPECT_EQ(serverValue(headOffice, "select count(*) from T_Pos_BranchLink"), "0");
    sqldb::PgConnection(cluster.parameters(headOffice)).exec(retailhost::ServerRights::headOfficeGrants(branch));
    ASSERT_EQ(run(initBranch, "Branch-pw-1\nAdm1n-pw!\nAdm1n-pw!\n"), 0) << output;

    const ServerPassword serverPassword("Branch-pw-1");
    const std::string branchArgument = "--shop '" + branchShop.string() + "'";
    ASSERT_EQ(run("sync " + branchArgument, ""), 0) << output;
    EXPECT_TRUE(has("已从总部取来本店没有的 1 个会员卡类别和 1 张会员卡。")) << output;
    const fs::path script = dir.path() / "topup.script";
    std::ofstream(script) << "set itNo(1) 5500000001\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 10\nclick "
                             "cmdOk\nanswer Yes\nexpect dialog 已保存\nanswer OK\nclick cmdCancel\n";
    ASSERT_EQ(run("run 20100108 --script '" + script.string() + "' " + branchArgument + " --user administrator",
                  "Adm1n-pw!\n"),
              0)
        << output;
    EXPECT_EQ(serverValue(headOffice, "select count(*) from T_Pos_AddMoneyList where FCardId = '5500000001'"), "1");
    ASSERT_EQ(run("sync " + branchArgument, ""), 0) << output;
    EXPECT_TRUE(has("没有等待发送到总部的操作。")) << output;
    EXPECT_FALSE(has("权限")) << output;
    // The branch moved for good, and its list of money on cards out of use, on the same rights.
    const fs::path moved = dir.path() / "b02-moved";
    fs::copy(branchShop, moved, fs::copy_options::recursive);
    ASSERT_EQ(run("sync --take-over --shop '" + moved.string() + "' --user administrator", "Adm1n-pw!\n"), 0) << output;
    EXPECT_FALSE(has("权限")) << output;
    ASSERT_EQ(run("out-of-use --shop '" + moved.string() + "' --user administrator", "Adm1n-pw!\n"), 0) << output;
    EXPECT_TRUE(has("没有落在停用会员卡上的充值或积分。")) << output;

    // A login that may not make databases, on a server without the
    // account-control catalogue: told to ask the administrator for it; one
    // the administrator owns is refused by the right it lacks; one made as
    // the docs say, owned by the login, makes the shop.
    const std::string lone = "lone_" + suffix, lonesDatabase = "lone_shop_" + suffix;
    admin.exec("DROP DATABASE \"AcctCtl\" WITH (FORCE)");
    admin.exec("CREATE ROLE \"" + lone + "\" LOGIN PASSWORD 'Lone-pw-1'");
    admin.exec("CREATE DATABASE \"" + lonesDatabase + "\" OWNER \"" + lone + "\"");
    const ServerPassword lonesPassword("Lone-pw-1");
    const fs::path loneShop = dir.path() / "lone";
    const std::string initLone = "init '" + loneShop.string() + "' --server '" + as(lonesDatabase, lone) + "'";
    EXPECT_EQ(run(initLone, "Adm1n-pw!\nAdm1n-pw!\n"), 1) << output;
    EXPECT_TRUE(has("请数据库管理员建立这个空数据库，由用户“" + lone + "”所有：\n  createdb -O " + lone + " AcctCtl"))
        << output;
    admin.exec("CREATE DATABASE \"AcctCtl\"");
    EXPECT_EQ(run(initLone, "Adm1n-pw!\nAdm1n-pw!\n"), 1) << output;
    EXPECT_TRUE(has("上的数据库“AcctCtl”没有给用户“" + lone + "”")) << output;
    admin.exec("DROP DATABASE \"AcctCtl\" WITH (FORCE)");
    admin.exec("CREATE DATABASE \"AcctCtl\" OWNER \"" + lone + "\"");
    EXPECT_EQ(run(initLone, "Adm1n-pw!\nAdm1n-pw!\n"), 0) << output;
}

// What docs/branches.md says is what the program does: the statements that
// give a new shop's logins the rights init checks, and what each operation
// that needs head office says when head office does not answer.
TEST(BranchDocs, TheDocsGiveTheRightsInitChecksAndWhatEachOperationDoesWithoutHeadOffice) {
    const std::string page = hosttest::fileText(fs::path(RETAIL_TREE) / "docs" / "branches.md");
    EXPECT_NE(page.find(retailhost::ServerRights::accountControlGrants("clerk")), std::string::npos)
        << retailhost::ServerRights::accountControlGrants("clerk");
    EXPECT_NE(page.find(retailhost::ServerRights::headOfficeGrants("branch02")), std::string::npos)
        << retailhost::ServerRights::headOfficeGrants("branch02");
    // The card desk says the text of its status operations for its change of
    // card too: the text of a change of card is no window's.
    for (int16_t operation = QelMCardManage::PointsDeduction; operation < QelMCardManage::CardChange; ++operation)
        EXPECT_NE(page.find("\"" + QelMCardManage::HeadOfficeRefusal(operation) + "\""), std::string::npos)
            << QelMCardManage::HeadOfficeRefusal(operation);
    EXPECT_EQ(page.find(QelMCardManage::HeadOfficeRefusal(QelMCardManage::CardChange)), std::string::npos);
    EXPECT_NE(page.find("createdb -O clerk AcctCtl"), std::string::npos);
    // Every text the page quotes in Chinese is one of the program's sources.
    std::string sources;
    for (const char* folder : {"member-services", "card-desk", "member-ui", "apps/retail-host/src", "platform/host"})
        for (const auto& file : fs::recursive_directory_iterator(fs::path(RETAIL_TREE) / folder))
            if (file.path().extension() == ".cpp" && file.path().string().find("/tests/") == std::string::npos)
                sources += hosttest::fileText(file.path());
    for (size_t open = page.find('"'); open != std::string::npos; open = page.find('"', open + 1)) {
        const size_t close = page.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::string quoted = page.substr(open + 1, close - open - 1);
        if (std::any_of(quoted.begin(), quoted.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            EXPECT_NE(sources.find(quoted), std::string::npos) << quoted;
        open = close;
    }
    EXPECT_EQ(page.find("top-ups and awards wait in the queue"), std::string::npos);
}

}  // namespace
