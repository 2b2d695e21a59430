// The clerk's right on every road into the host: a second login, "clerk",
// in no group but every user's and with no rights granted, tries what the
// demo login (an administrator) may do. Each screen the host opens itself is
// refused, told as the console tells a refusal (naming the rights object),
// and leaves the account set as it was; granted its object, the clerk gets
// in. The table of the host's entries (HostEntries.h) is walked whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostEntries.h"
#include "HostProgramTest.h"
#include "Sorvin123/ServiceSettings.h"
#include "TableDigests.h"
#include "host/PasswordHash.h"
#include "sqldb/Database.h"
#include "system/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using retailhost::EntryId;
using retailhost::EntryRight;
using retailhost::HostEntry;

constexpr int Refused = 4;  // the exit code of a refused `run`

class EntryRightsInTheHost : public hosttest::HostProgramTest {
protected:
    EntryRightsInTheHost() : HostProgramTest("retail-host-rights") {}

    // What XDG_STATE_HOME was before the test (the test program's own place).
    const std::string stateBefore_ = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";

    void SetUp() override {
        // Account control's log and user dictionary stay in the test's folder.
        ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
        ::setenv("RETAIL_DRIVES_DIR", (dir.path() / "drives").c_str(), 1);
        writeDemoSettings();
        copyDemoShop();
        sys::SettingsStore(settingsFile())
            .setValue(Sorvin123::kServiceKey, Sorvin123::kCompanyPasswordKeyValue,
                      std::string(Sorvin123::kCompanyPasswordKey));
        // The clerk: every user's group only, no row in t_HostRight.
        const auto light = host::PasswordHash::make("Pa55-w0rd!", 1);
        sqldb::Database db((shop / "data" / "retail.db").string());
        const std::vector<sqldb::Value> clerk{light.hash, light.salt};
        db.query(
            "insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden, FPasswordHash, "
            "FPasswordSalt) values (1002, 'clerk', '店员', 0, 0, 0, ?, ?)",
            clerk);
        db.exec("insert into t_Group (FGroupID, FUserID) values (0, 1002)");
    }
    void TearDown() override {
        ::setenv("XDG_STATE_HOME", stateBefore_.c_str(), 1);
        ::unsetenv("RETAIL_DRIVES_DIR");
    }

    void grantClerk(int32_t group, int32_t object, int32_t access) {
        exec("insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (0, 1002, " +
             std::to_string(group) + ", " + std::to_string(object) + ", " + std::to_string(access) + ")");
    }
    // `retail-host run WHAT --script` as `user`.
    int runAs(const std::string& user, const std::string& what, const std::string& script) {
        const fs::path file = dir.path() / "run.script";
        std::ofstream(file) << script;
        return run("run " + what + " --script '" + file.string() + "' " + shopArgument() + " --user " + user,
                   "Pa55-w0rd!\n");
    }
    // The menu as `user`, the lines typed after the password.
    int menuAs(const std::string& user, const std::string& typed) {
        return run(shopArgument() + " --user " + user, "Pa55-w0rd!\n" + typed);
    }
    static std::string refusal(int32_t group, int32_t object) {
        return "权限对象 " + std::to_string(group) + "/" + std::to_string(object) + "，";
    }

    // Every row of every table of the shop's databases, a hash a table: what
    // a refused road must leave as it was. The login's own record in the
    // account-control database comes and goes, and leaves only its number
    // behind.
    using Snapshot = std::map<std::string, size_t>;
    Snapshot snapshot() {
        Snapshot tables;
        for (const char* file : {"retail.db", "acctctl.db"})
            if (fs::exists(shop / "data" / file))
                tables.merge(
                    hosttest::tableDigests(shop / "data" / file, hosttest::RowOrder::Ignored, std::string(file) + "."));
        return tables;
    }
    // The tables that differ from `before`.
    std::vector<std::string> changedSince(const Snapshot& before) {
        const Snapshot now = snapshot();
        std::vector<std::string> changed;
        for (const auto& [table, rows] : now)
            if (auto was = before.find(table); was == before.end() || was->second != rows) changed.push_back(table);
        for (const auto& [table, rows] : before)
            if (!now.count(table)) changed.push_back(table);
        return changed;
    }
    const std::vector<std::string> nothing{};
};

// 1. The clerk queries every pending edit, selects all and approves.
TEST_F(EntryRightsInTheHost, ApprovalNeedsTheHostsApprovalRight) {
    const std::string approve =
        "expect form frmMCCheck\nclick cmdQuery\nclick chkSel\nclick cmdCheck\n"
        "expect dialog 已保存\nanswer OK\nexpect fpCardList.MaxRows 0\nclick cmdCancel\n";
    const Snapshot before = snapshot();
    EXPECT_NE(runAs("clerk", "approval", approve), 0) << output;
    EXPECT_TRUE(has(refusal(3820, 10))) << output;
    EXPECT_EQ(one("select count(*) from T_Pos_VipRecordEdit where FApproveFlag = '0'"), "4");
    EXPECT_EQ(changedSince(before), nothing);

    grantClerk(3820, 10, 32);
    EXPECT_EQ(runAs("clerk", "approval", approve), 0) << output;
    EXPECT_EQ(one("select count(*) from T_Pos_VipRecordEdit where FApproveFlag = '0'"), "0");
}

// 2. The clerk lowers a retail price, by `run` and from the menu, where the
// search would list the items before the form opens.
TEST_F(EntryRightsInTheHost, ItemPricesNeedTheConsolesPriceRight) {
    const std::string price =
        "select p.FSalePrice from t_ItemPrice p join t_ICItem i on i.FItemID = p.FItemID "
        "where i.FNumber = '01.00001'";
    ASSERT_EQ(one(price), "9.8");
    const std::string lower = "edit Spread 4 1 0.01\nclick cmdOK\n";
    const Snapshot before = snapshot();
    EXPECT_NE(runAs("clerk", "item 01.00001", lower), 0) << output;
    EXPECT_TRUE(has(refusal(3819, 150))) << output;
    EXPECT_EQ(menuAs("clerk", "i 01.0000\nOK\nq\n"), 0) << output;
    EXPECT_TRUE(has(refusal(3819, 150))) << output;
    EXPECT_FALSE(has("01.00002")) << "the search listed the items:\n" << output;
    EXPECT_EQ(changedSince(before), nothing);

    grantClerk(3819, 150, 32);
    EXPECT_EQ(runAs("clerk", "item 01.00001", lower), 0) << output;
    EXPECT_EQ(one(price), "0.01");
}

// 3. The clerk hooks a purchase invoice with a receipt.
TEST_F(EntryRightsInTheHost, HookingNeedsTheHostsHookingRight) {
    const Snapshot before = snapshot();
    EXPECT_NE(runAs("clerk", "hook",
                    "expect form frmHook\npick cboHookType 采购发票\nset txtInvoice HK-PI-001\nclick cmdOpen\n"
                    "set txtInvoiceEntries 1:4\nset txtBillEntries HK-IN-001:1:4\nclick cmdHook\n"
                    "expect lblMessage \"已钩稽，钩稽组 1：HK-PI-001\"\nclick cmdClose\n"),
              0)
        << output;
    EXPECT_TRUE(has(refusal(3820, 20))) << output;
    EXPECT_EQ(one("select count(*) from ICHookRelations"), "0");
    EXPECT_EQ(changedSince(before), nothing);
}

// 4. The clerk adds a company with a password and an account set to it, and
// changes a setting of the server.
TEST_F(EntryRightsInTheHost, AccountControlNeedsTheHostsAccountControlRight) {
    const Snapshot before = snapshot();
    EXPECT_NE(runAs("clerk", "acctctl",
                    "expect form frmAcctCtl\nset txtCompanyNumber C1\nset txtCompanyName 公司\n"
                    "set txtCompanyPassword s3cret\nclick cmdAddCompany\nset txtAcctNumber C1.A1\n"
                    "set txtAcctName 账套\nclick cmdAddAccount\nset txtProfileKey K1\nset txtProfileValue V1\n"
                    "click cmdSetProfile\nclick cmdClose\n"),
              0)
        << output;
    EXPECT_TRUE(has(refusal(3820, 30))) << output;
    EXPECT_EQ(changedSince(before), nothing);
}

// 5. The clerk opens the member reports; granted one of them, only that one.
TEST_F(EntryRightsInTheHost, AReportNeedsItsOwnRightFromTheCatalogue) {
    const std::string open = "expect form frmFilter10905\nclick cmdFilterCancel\n";
    const Snapshot before = snapshot();
    // A script that leaves the refusal unanswered is refused all the same, with the one code of a refusal.
    EXPECT_EQ(runAs("clerk", "rpt10905", open), Refused) << output;
    EXPECT_TRUE(has(refusal(3819, 10905))) << output;
    EXPECT_EQ(menuAs("clerk", "rpt10901\nOK\nq\n"), 0) << output;
    EXPECT_TRUE(has(refusal(3819, 10901))) << output;
    EXPECT_FALSE(has("frmFilter10901")) << output;
    // Nothing opened, so the console logged no query either.
    EXPECT_EQ(changedSince(before), nothing);

    grantClerk(3819, 10905, 1);
    EXPECT_EQ(runAs("clerk", "rpt10905", open), 0) << output;
    EXPECT_EQ(runAs("clerk", "rpt10901", "expect dialog-contains " + refusal(3819, 10901) + "\nanswer OK\n"), Refused)
        << output;
}

// A drill-down opens another report: the clerk who may read the retail
// summary is refused the journal behind it until granted the journal too.
TEST_F(EntryRightsInTheHost, ADrillDownNeedsTheDetailReportsOwnRight) {
    const std::string from = one("select min(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    const std::string to = one("select max(substr(FOperDate, 1, 10)) from T_Pos_SaleList");
    const std::string summary = "expect form frmFilter10803\nset DtpBDate \"" + from + " 00:00:00\"\nset DtpEDate \"" +
                                to + " 23:59:59\"\nclick VyxRptFilter OK\nexpect lblName 零售汇总表\npick lvwRows 1\n";
    grantClerk(3819, 10803, 1);
    const Snapshot before = snapshot();
    EXPECT_EQ(runAs("clerk", "rpt10803",
                    summary + "click cmdDetail\nexpect dialog-contains " + refusal(3819, 10801) +
                        "\nanswer OK\nexpect lblName 零售汇总表\nclick cmdClose\n"),
              0)
        << output;
    // Only what opening the summary writes: the console's line, the filter kept for the clerk.
    EXPECT_EQ(changedSince(before), (std::vector<std::string>{"retail.db.t_HostLog", "retail.db.t_HostUserProfile"}));

    grantClerk(3819, 10801, 1);
    EXPECT_EQ(runAs("clerk", "rpt10803",
                    summary + "click cmdDetail\nexpect lblName 零售流水\nclick cmdClose\nclick cmdClose\n"),
              0)
        << output;
}

// Disabling and restoring change a record: a clerk who may only read a list
// is refused them, told the object and the modify right, and nothing is
// written; granted the modify right, the same command goes through.
TEST_F(EntryRightsInTheHost, DisablingARecordNeedsTheRightToModifyIt) {
    struct Row {
        const char* run;
        int32_t object;
        int32_t opens;  // the access that opens the window
        std::string before, act, allowed, leave;
        std::string state;  // the flag the command sets
    };
    const std::string card =
        "expect form frmMemberCard\nset txtQuery 8800000002\nfocus txtQuery\nkey {ENTER}\npick Ldg 1\n";
    const Row rows[] = {
        {"20100102", 70, 1, card, "click tblViewItem iDisable\n",
         "expect dialog-contains 您是否确定禁用会员卡【8800000002\nanswer Yes\nexpect dialog "
         "会员卡【8800000002】已禁用。\n"
         "answer OK\n",
         "click tblViewItem iExit\n", "select FDeleted from T_Pos_VipRecord where FCardId = '8800000002'"},
        {"20100102", 70, 1, "expect form frmMemberCard\n", "click tblViewItem iEnable\n",
         "expect form frmDelete\ncheck lv 8800000003\nclick btnOK\nexpect dialog "
         "会员卡【8800000003】已反禁用。\nanswer "
         "OK\nclick btnCancel\n",
         "click tblViewItem iExit\n", "select FDeleted from T_Pos_VipRecord where FCardId = '8800000003'"},
        {"20080203", 130, 1, "expect form frmCashier\npick lvInfo K_0101\n", "click tblItem iUForbid\n", "answer Yes\n",
         "click tblItem iExit\n", "select Status from T_Pos_cashier where FCashierNo = '0101'"},
        {"base 622", 0, 32, "expect form frmShopEmployeer\npick lvInfo K_0993\n", "click cmdDisable\n", "answer Yes\n",
         "click cmdOK\n", "select Status from T_Pos_ShopMan where FSaleId = '0993'"},
    };
    // A salesclerk with no sales yet, whom the window lets disable.
    exec("insert into T_Pos_ShopMan (FSaleId, FSaleName, Status, Memo) values ('0993', '钱七', '0', '')");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.run) + ": " + row.act);
        exec("delete from t_HostRight");
        grantClerk(3819, row.object, row.opens);
        const std::string was = one(row.state);
        const Snapshot before = snapshot();
        EXPECT_EQ(runAs("clerk", row.run,
                        row.before + row.act + "expect dialog-contains " + refusal(3819, row.object) +
                            "权限 4，\nanswer OK\n" + row.leave),
                  0)
            << output;
        EXPECT_EQ(changedSince(before), nothing);

        exec("delete from t_HostRight");
        grantClerk(3819, row.object, row.opens | 4);
        EXPECT_EQ(runAs("clerk", row.run, row.before + row.act + row.allowed + row.leave), 0) << output;
        EXPECT_NE(one(row.state), was);
    }
}

// How the walk reaches an entry: `retail-host run <road> --script`, the
// menu (road "menu": typed after the login), the password command, or not
// at all for a command that takes no login.
struct Walk {
    EntryId entry;
    std::string road;
    std::string opened;      // as the demo login: the script or lines that see it open and close it
    std::string reportId{};  // a report's id, whose object the clerk is refused
};

const std::vector<Walk>& walks() {
    static const std::vector<Walk> all = {
        {EntryId::Function, "20100103", "expect form frmMemCardManage\nclick cmdCancel\n"},
        {EntryId::ItemPrices, "item 01.00001", "expect form frmItem\nclick cmdCancel\n"},
        {EntryId::Report, "rpt10901", "expect form frmFilter10901\nclick cmdFilterCancel\n", "10901"},
        {EntryId::BaseData, "base 621", "expect form frmCounter\nclick cmdOK\n"},
        {EntryId::Approval, "approval", "expect form frmMCCheck\nclick cmdCancel\n"},
        {EntryId::Hooking, "hook", "expect form frmHook\nclick cmdClose\n"},
        {EntryId::AccountControl, "acctctl", "expect form frmAcctCtl\nclick cmdClose\n"},
        {EntryId::Tools, "tools", "expect form frmTools\nclick cmdClose\n"},
        {EntryId::Lookup, "lookup", "expect form frmLookup\nclick cmdClose\n"},
        {EntryId::Requests, "menu", "requests\n"},
        {EntryId::MenuHelp, "menu", "help\n"},
        {EntryId::MenuList, "menu", "l\n"},
        {EntryId::MenuQuit, "menu", "q\n"},
        {EntryId::Menu, "menu", ""},
        {EntryId::Password, "password", ""},
        {EntryId::Init, "", ""},
        {EntryId::Sync, "", ""},
        {EntryId::TakeOver, "take-over", ""},
        {EntryId::OutOfUse, "out-of-use", ""},
        {EntryId::Functions, "", ""},
        {EntryId::AccountControlService, "", ""},
        {EntryId::Help, "", ""},
    };
    return all;
}

TEST_F(EntryRightsInTheHost, EveryEntryIsRefusedToTheClerkAndOpensForTheDemoLogin) {
    using Kind = EntryRight::Kind;
    for (const HostEntry& entry : retailhost::hostEntries()) {
        SCOPED_TRACE(entry.name);
        auto walk = std::find_if(walks().begin(), walks().end(), [&](const Walk& w) { return w.entry == entry.id; });
        ASSERT_NE(walk, walks().end()) << "an entry of the host the walk does not know";
        const Kind kind = entry.right.kind;
        if (walk->road.empty()) {
            EXPECT_TRUE(kind == Kind::NoLogin || kind == Kind::Nothing) << "a login's entry the walk skips";
            continue;
        }
        const Snapshot before = snapshot();
        if (walk->road == "password") {
            EXPECT_EQ(run("password demo " + shopArgument() + " --user clerk", "Pa55-w0rd!\nNew-pa55!\nNew-pa55!\n"), 1)
                << output;
            EXPECT_TRUE(has("只有管理员组的用户可以设置别人的密码")) << output;
            EXPECT_EQ(changedSince(before), nothing);
            // The clerk keeps the password the walk logs in with.
            EXPECT_EQ(run("password clerk " + shopArgument() + " --user demo", "Pa55-w0rd!\nPa55-w0rd!\nPa55-w0rd!\n"),
                      0)
                << output;
            continue;
        }
        if (walk->road == "take-over") {
            // Which installation head office knows is the branch
            // administrator's word: the clerk is refused, both ways, and
            // nothing is read or sent; the demo login gets past the right (this
            // shop shares no cards: said so).
            for (const char* how : {"--take-over", "--hand-over"}) {
                EXPECT_EQ(run(std::string("sync ") + how + " " + shopArgument() + " --user clerk", "Pa55-w0rd!\n"),
                          Refused)
                    << output;
                EXPECT_TRUE(has(refusal(entry.right.group, entry.right.objectId))) << output;
                EXPECT_EQ(changedSince(before), nothing);
                EXPECT_EQ(run(std::string("sync ") + how + " " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 1)
                    << output;
                EXPECT_TRUE(has("这个门店不与总部共享会员卡")) << output;
                EXPECT_FALSE(has("权限对象")) << output;
            }
            continue;
        }
        if (walk->road == "out-of-use") {
            // A command without windows: the refusal printed, its own exit code.
            EXPECT_EQ(run("out-of-use " + shopArgument() + " --user clerk", "Pa55-w0rd!\n"), Refused) << output;
            EXPECT_TRUE(has(refusal(entry.right.group, entry.right.objectId))) << output;
            EXPECT_EQ(changedSince(before), nothing);
            EXPECT_EQ(run("out-of-use " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 0) << output;
            EXPECT_TRUE(has("没有落在停用会员卡上的充值或积分。")) << output;
            continue;
        }
        if (walk->road == "menu") {
            EXPECT_EQ(menuAs("clerk", walk->opened + "OK\nq\n"), 0) << output;
            const bool guarded = kind == Kind::Object;
            EXPECT_EQ(has(refusal(entry.right.group, entry.right.objectId)), guarded) << output;
            EXPECT_EQ(changedSince(before), nothing);
            EXPECT_EQ(menuAs("demo", walk->opened + "q\n"), 0) << output;
            EXPECT_FALSE(has("权限对象")) << output;
            continue;
        }
        // A function's own object comes from the console's table, a report's
        // from the catalogue; each refusal ends `run` with the one code.
        const std::string told = kind == Kind::Console  ? refusal(3819, 90)
                                 : kind == Kind::Report ? refusal(3819, std::stoi(walk->reportId))
                                                        : refusal(entry.right.group, entry.right.objectId);
        EXPECT_EQ(runAs("clerk", walk->road, "expect dialog-contains " + told + "\nanswer OK\n"), Refused) << output;
        EXPECT_EQ(changedSince(before), nothing);
        EXPECT_EQ(runAs("demo", walk->road, walk->opened), 0) << output;
    }
}

}  // namespace
