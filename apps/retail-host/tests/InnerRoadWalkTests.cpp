// The roads behind the entries, walked as three logins: "clerk", who holds
// no right but the one each walk grants to open the outer window; "reader",
// who may only read the member-card list (3819/70); and the demo login, an
// administrator. Every window one window opens from another (HostEntries.h,
// innerRoads) is reached by each gesture that opens it: an editor by 新增,
// 修改, a double click and Enter, in the list and in the search view; a picker
// by F7; a drill-down and the filter again from a report; a dialog by its
// button. Where the login lacks the road's right the window stays closed,
// the refusal names the rights object, and nothing is written; the demo
// login opens each. No secret (a card's password, a cashier's) appears in
// what any of them is shown or in the record of told messages. Then the
// terminal's verbs, every one, typed by the reader into the card list.
//
// The walk runs in the test's own process, so that the gate's own account
// of the rows it was asked about (innerRoadsAsked) shows each road with a
// right was reached. The rows that need no right (progress windows, the
// common dialogs) open for anyone and are met by the walks of every form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostEntries.h"
#include "InProcessRun.h"
#include "TableDigests.h"
#include "host/PasswordHash.h"
#include "sqldb/Database.h"
#include "ui/Application.h"
#include "ui/Session.h"

namespace {

using retailhost::EntryRight;
using retailhost::InnerRoad;
using RightKind = EntryRight::Kind;

// Secrets the shop holds, which no road may show: the password of the card
// the walks open and of the cashier whose editor they open.
constexpr const char* CardSecret = "Zq7x9K";
constexpr const char* CashierSecret = "Cw4s8P";

struct RoadGrant {
    int32_t group, object, access;
};

// One gesture on the outer window, and the row of the window it opens.
struct Gesture {
    const char* form;
    const char* openedAs;
    std::string gesture;  // on the outer window as `reach` left it
    std::string opened;   // allowed: sees it opened and closes it, back on the outer window
    std::string after{};  // allowed or refused: back to where the gestures act
};

// A window that opens others, with what opens it.
struct OuterWindow {
    std::string start;             // `run` WHAT
    std::vector<RoadGrant> entry;  // what opens it: all the clerk is granted
    std::string reach;             // from its start to where the gestures act
    std::vector<Gesture> gestures;
    std::string again;  // after each gesture: back to where the gestures act
    std::string leave;  // closes it
};

// The pickers' tools: each chooses what it lists (a card type, cards, a cashier) and changes none.
const std::string PickerTools = "[iRefresh 刷新] [iPrint 打印] [iPreview 预览] [iExit 关闭]";
const std::string CardPickerTools = "[iExplore 浏览 *] [iSearch 搜索] " + PickerTools;
const std::string CashierPickerTools =
    "[iNew 新增 -disabled] [iEdit 修改 -disabled] [iDel 删除 -disabled] [iRefresh 刷新] [iPrint 打印] "
    "[iPreview 预览] [iSeach 搜索] [iHideCol 设置] [iExport 引出] [iUForbid 禁用 -disabled] [iExit 退出]";
const std::string CardRow = "set txtQuery 8800000004\nfocus txtQuery\nkey {ENTER}\npick Ldg 1\n";
const std::string CardEditor = "expect form frmMCEdit\nread txtPwd.Text\nread txtPwd\nclick cmdCancel\n";

std::vector<OuterWindow> outerWindows(const std::string& notIssued, const std::string& salesFrom,
                                      const std::string& salesTo) {
    const std::string typeEditor = "expect form frmMCTypeEdit\nclick cmdCancel\n";
    // A base-data list: its editor by 新增 (where the list has it), 修改 and a double click.
    auto baseData = [](const std::string& start, const std::vector<RoadGrant>& entry, const char* list,
                       const char* editor, bool adds, bool modifies, const std::string& row) {
        const std::string edited = std::string("expect form ") + editor + "\nclick btnCancel\n";
        OuterWindow w{start, entry, std::string("expect form ") + list + "\n", {}, "", "click cmdOK\n"};
        if (adds) w.gestures.push_back({editor, "new", "click cmdAdd\n", edited});
        if (modifies) w.gestures.push_back({editor, "modify", "pick lvInfo " + row + "\nclick cmdModify\n", edited});
        w.gestures.push_back({editor, "modify", "pick lvInfo " + row + "\ndblclick lvInfo " + row + "\n", edited});
        return w;
    };
    return {
        {"run 20100102",
         {{3819, 70, 1}},
         "expect form frmMemberCard\n" + CardRow,
         {{"frmMCEdit", "new", "click tblViewItem iNew\n", "expect form frmMCEdit\nclick cmdCancel\n"},
          {"frmMCEdit", "modify", "click tblViewItem iEdit\n", CardEditor},
          {"frmMCEdit", "modify", "dblclick Ldg 1\n", CardEditor},
          {"frmMCEdit", "modify", "focus Ldg\nkey {ENTER}\n", CardEditor},
          {"frmMCEdit", "modify",
           "click tblViewItem iSearch\nset TxtItem 8800000004\nclick cmdSearch\ndblclick LdgF 1\n", CardEditor,
           "click tblViewItem iExplore\n"},
          {"frmDelete", "", "click tblViewItem iEnable\n", "expect form frmDelete\nclick btnCancel\n"},
          {"frmMCEdit", "issue",
           "set txtQuery " + notIssued + "\nfocus txtQuery\nkey {ENTER}\npick Ldg 1\nclick tblViewItem iExtandCard\n",
           "expect form frmMCEdit\nread txtPwd.Text\nclick cmdCancel\n"}},
         CardRow,
         "click tblViewItem iExit\n"},
        {"run 20100101",
         {{3819, 50, 1}},
         "expect form frmMCType\npick Ldg 1\n",
         {{"frmMCTypeEdit", "new", "click tblViewItem iNew\n", typeEditor},
          {"frmMCTypeEdit", "modify", "click tblViewItem iEdit\n", typeEditor},
          {"frmMCTypeEdit", "modify", "dblclick Ldg 1\n", typeEditor},
          {"frmMCTypeEdit", "modify", "focus Ldg\nkey {ENTER}\n", typeEditor}},
         "pick Ldg 1\n",
         "click tblViewItem iExit\n"},
        {"run 20100103",
         {{3819, 90, 32}},
         "expect form frmMemCardManage\n",
         {{"frmMemberCard", "pick", "focus itNumber\nkey {F7}\n",
           "expect form frmMemberCard\nexpect tblViewItem \"" + CardPickerTools +
               "\"\nclick tblViewItem iExit\nexpect form frmMemCardManage\n"},
          {"dlgPWD", "", "set itNumber 8800000004\nclick cmdSearch\nclick cmdStatus(6)\n",
           "expect form dlgPWD\nclick cmdCancel\n"},
          {"dlgChangeCard", "", "set itNumber 8800000004\nclick cmdSearch\nclick cmdStatus(3)\n",
           "expect form dlgChangeCard\nclick cmdCancel\n"}},
         "",
         "q\n"},
        {"run 20100105",
         {{3819, 60, 32}},
         "expect form frmBatchMakeCard\n",
         {{"frmMCType", "pick", "focus iptCard(1)\nkey {F7}\n",
           "expect form frmMCType\nexpect tblViewItem \"" + PickerTools + "\"\nclick tblViewItem iExit\n"}},
         "",
         "q\n"},
        {"run 20110726",
         {{3819, 80, 32}},
         "expect form frmCardTypeUp\nclick cmdSearch\nclick tblViewItem iSelAll\n",
         {{"frmCardUpType", "", "click tblViewItem iUpGrade\n", "expect form frmCardUpType\nclick cmdCancel\n"}},
         "",
         "click tblViewItem iExit\n"},
        baseData("run 20080201", {{3819, 20, 1}}, "frmPos", "frmPosEdit", false, false, "1"),
        baseData("run 20080209", {{3819, 140, 1}}, "frmPayMentType", "frmPayMentTypeEdit", false, true, "1"),
        baseData("run base 621", {{3819, 0, 32}}, "frmCounter", "frmCounterEdit", true, true, "1"),
        baseData("run base 622", {{3819, 0, 32}}, "frmShopEmployeer", "frmShopEmployeerEdit", true, true, "2"),
        baseData("run base 623", {{3819, 0, 32}}, "frmShopCompose", "frmShopComposeEdit", true, true, "2"),
        baseData("run base 625", {{3819, 0, 32}}, "frmNonExchInCome", "frmNonExchInComeEdit", true, true, "1"),
        baseData("run base 626", {{3819, 0, 32}}, "frmShoppeFee", "frmShoppeFeeEdit", true, true, "1"),
        {"run 20080203",
         {{3819, 130, 1}},
         "expect form frmCashier\n",
         {{"frmCashierEdit", "new", "click tblItem iNew\n", "expect form frmCashierEdit\nclick btnCancel\n"},
          {"frmCashierEdit", "modify", "pick lvInfo K_0101\nclick tblItem iEdit\n",
           "expect form frmCashierEdit\nread txtPassWord.Text\nread txtPassWord.Tag\nclick btnCancel\n"},
          {"frmCashierEdit", "modify", "dblclick lvInfo K_0101\n", "expect form frmCashierEdit\nclick btnCancel\n"}},
         "",
         "click tblItem iExit\n"},
        // The cashier picker of the editor: a clerk who may add cashiers may read them.
        {"run 20080203",
         {{3819, 130, 1 | 2}},
         "expect form frmCashier\nclick tblItem iNew\nexpect form frmCashierEdit\n",
         {{"frmCashier", "pick", "focus itSamePower\nkey {F7}\n",
           "expect form frmCashier\nexpect tblItem \"" + CashierPickerTools +
               "\"\nclick tblItem iExit\nexpect form frmCashierEdit\n"}},
         "",
         "click btnCancel\nclick tblItem iExit\n"},
        // A report's filter again: the clerk who may read the report may filter it.
        {"run rpt10901",
         {{3819, 10901, 1}},
         "expect form frmFilter10901\nclick VyxRptFilter OK\nexpect form frmReportView\n",
         {{"frmFilter#", "", "click cmdFilter\n", "expect form frmFilter10901\nclick cmdFilterCancel\n"}},
         "",
         "click cmdClose\n"},
        // A drill-down: the summary's right does not read the journal behind it.
        {"run rpt10803",
         {{3819, 10803, 1}},
         "expect form frmFilter10803\nset DtpBDate \"" + salesFrom + " 00:00:00\"\nset DtpEDate \"" + salesTo +
             " 23:59:59\"\nclick VyxRptFilter OK\nexpect lblName 零售汇总表\npick lvwRows 1\n",
         {{"frmReportView", "#", "click cmdDetail\n", "expect lblName 零售流水\nclick cmdClose\n"}},
         "expect lblName 零售汇总表\n",
         "click cmdClose\n"},
    };
}

class InnerRoadsInTheHost : public hosttest::InProcessHostTest {
protected:
    InnerRoadsInTheHost() : InProcessHostTest("retail-host-inner-roads") {}

    void SetUp() override {
        InProcessHostTest::SetUp();
        const auto hash = host::PasswordHash::make("Pa55-w0rd!", 1);
        sqldb::Database db((shop / "data" / "retail.db").string());
        for (const auto& [id, name] : {std::pair{1002, "clerk"}, std::pair{1003, "reader"}}) {
            db.query(
                "insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden, FPasswordHash, "
                "FPasswordSalt) values (" +
                    std::to_string(id) + ", '" + name + "', '店员', 0, 0, 0, ?, ?)",
                std::vector<sqldb::Value>{hash.hash, hash.salt});
            db.exec("insert into t_Group (FGroupID, FUserID) values (0, " + std::to_string(id) + ")");
        }
        db.exec(std::string("update T_Pos_VipRecord set password = '") + CardSecret + "' where FCardId = '8800000004'");
        db.exec(std::string("update T_Pos_cashier set FCashierPw = '") + CashierSecret + "' where FCashierNo = '0101'");
    }

    void grant(int32_t user, const std::vector<RoadGrant>& grants) {
        exec("delete from t_HostRight where FOwnerID = " + std::to_string(user));
        for (const RoadGrant& g : grants)
            exec("insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (0, " +
                 std::to_string(user) + ", " + std::to_string(g.group) + ", " + std::to_string(g.object) + ", " +
                 std::to_string(g.access) + ")");
    }

    // Each table's rows, a hash a table: what a refused road leaves as it was.
    std::map<std::string, size_t> snapshot() {
        return hosttest::tableDigests(shop / "data" / "retail.db", hosttest::RowOrder::AsStored);
    }
    // The tables written since `before`, but the lines a window's opening logs, the filters it keeps and
    // the rights the test grants.
    std::vector<std::string> written(const std::map<std::string, size_t>& before) {
        std::vector<std::string> changed;
        for (const auto& [table, rows] : snapshot())
            if (table != "t_HostLog" && table != "t_HostUserProfile" && table != "t_HostRight" &&
                before.at(table) != rows)
                changed.push_back(table);
        return changed;
    }

    // What each login read and the record of what it was told hold no secret.
    void expectNoSecret(const std::string& where) {
        std::string told;
        if (const char* record = std::getenv("RETAIL_TOLD_MESSAGES")) told = hosttest::fileText(record);
        for (const char* secret : {CardSecret, CashierSecret}) {
            EXPECT_FALSE(has(secret)) << where << ": " << secret << " shown\n" << output;
            EXPECT_EQ(told.find(secret), std::string::npos) << where << ": " << secret << " recorded";
        }
    }

    static const InnerRoad& row(const Gesture& g) {
        const InnerRoad* road = nullptr;
        for (const InnerRoad& r : retailhost::innerRoads())
            if (std::string_view(r.form) == g.form && std::string_view(r.openedAs) == g.openedAs) road = &r;
        if (!road) throw std::logic_error(std::string("no row ") + g.form + " " + g.openedAs);
        return *road;
    }
    // The right a gesture's window needs, as the refusal names it; none for a row that needs none.
    static std::optional<RoadGrant> needed(const Gesture& g, const std::string& start) {
        const EntryRight& r = row(g).right;
        if (r.kind == RightKind::Object) return RoadGrant{r.group, r.objectId, r.access};
        // The report the road opens: a drill-down's detail, else the report run.
        if (r.kind == RightKind::Report)
            return RoadGrant{
                3819, std::string_view(g.openedAs) == "#" ? 10801 : std::stoi(start.substr(start.find("rpt") + 3)),
                r.access};
        return std::nullopt;
    }
    static bool holds(const std::vector<RoadGrant>& grants, const RoadGrant& need) {
        return std::any_of(grants.begin(), grants.end(), [&](const RoadGrant& g) {
            return g.group == need.group && g.object == need.object && (g.access & need.access) == need.access;
        });
    }
    // The window's script for a login that holds `grants` (all rights: the demo login).
    static std::string walk(const OuterWindow& w, const std::optional<std::vector<RoadGrant>>& grants) {
        std::string script = w.reach;
        for (const Gesture& g : w.gestures) {
            const std::optional<RoadGrant> need = needed(g, w.start);
            const bool refused = grants && need && !holds(*grants, *need);
            script += g.gesture;
            script += refused ? "expect dialog-contains \"权限对象 " + std::to_string(need->group) + "/" +
                                    std::to_string(need->object) + "，权限 " + std::to_string(need->access) +
                                    "，\"\nanswer OK\n"
                              : g.opened;
            script += g.after + w.again;
        }
        return script + w.leave;
    }
};

TEST_F(InnerRoadsInTheHost, EachWindowFromAWindowNeedsItsRightAndShowsNoSecret) {
    const std::string notIssued =
        one("select min(FCardId) from T_Pos_VipRecord where FCardStatus = '9' and FDeleted = 0");
    const auto windows = outerWindows(notIssued, one("select min(substr(FOperDate, 1, 10)) from T_Pos_SaleList"),
                                      one("select max(substr(FOperDate, 1, 10)) from T_Pos_SaleList"));
    // Every row with a right has a gesture that reaches it.
    std::set<std::string> walked;
    for (const OuterWindow& w : windows)
        for (const Gesture& g : w.gestures) walked.insert(std::string(g.form) + "|" + g.openedAs);
    for (const InnerRoad& r : retailhost::innerRoads())
        if (r.right.kind != RightKind::Nothing)
            EXPECT_TRUE(walked.count(std::string(r.form) + "|" + r.openedAs)) << r.form << " " << r.openedAs;

    // The clerk and the reader first, who write nothing (but the lines a
    // window's opening logs), then the demo login, who opens every one.
    const auto before = snapshot();
    for (const OuterWindow& w : windows) {
        SCOPED_TRACE(w.start + " " + w.reach);
        grant(1002, {});
        EXPECT_EQ(runHere(w.start, "answer OK\n", "clerk"), retailhost::FormRun::RefusedExitCode) << output;
        grant(1002, w.entry);
        EXPECT_EQ(runHere(w.start, walk(w, w.entry), "clerk"), 0) << walk(w, w.entry) << output;
        EXPECT_FALSE(has("!!")) << output;
        expectNoSecret("clerk: " + w.start);
        grant(1002, {});
        if (w.start != "run 20100102") continue;
        const std::vector<RoadGrant> reads{{3819, 70, 1}};
        grant(1003, reads);
        EXPECT_EQ(runHere(w.start, walk(w, reads), "reader"), 0) << output;
        EXPECT_FALSE(has("!!")) << output;
        expectNoSecret("reader: " + w.start);
    }
    EXPECT_EQ(written(before), std::vector<std::string>{});
    for (const OuterWindow& w : windows) {
        SCOPED_TRACE(w.start + " " + w.reach);
        EXPECT_EQ(runHere(w.start, walk(w, std::nullopt)), 0) << walk(w, std::nullopt) << output;
        EXPECT_FALSE(has("!!")) << output;
        expectNoSecret("demo: " + w.start);
    }
    for (const std::string& road : walked)
        EXPECT_TRUE(retailhost::innerRoadsAsked().count(road)) << road << ": the gate was never asked";
}

// Every verb of the terminal, typed by the reader into the card list: the
// roads to the editor are refused whatever verb takes them, `open` opens no
// form by its class, `wait` moves no date, and nothing is written.
TEST_F(InnerRoadsInTheHost, EveryTerminalVerbOfAReaderIsRefusedWhereItWouldChange) {
    grant(1003, {{3819, 70, 1}});
    const auto before = snapshot();
    // The list is cut to one card first: the terminal shows what changed after each line.
    const std::string typed =
        "20100102\n"
        "set txtQuery 8800000004\nkey {ENTER}\n"
        "help\nhelp Ldg\nshow\nread Ldg 1 2\nread txtQuery.Text\n"
        "clipboard 8800000004\nfocus txtQuery\nkey ^a\nkey ^v\nkey ^a\nkey ^c\n"
        "selecttext txtQuery 0 10\ntype 8800000004\nkey {ENTER}\n"
        "pick Ldg 1\ndblclick Ldg 1\nOK\nfocus Ldg\nkey {ENTER}\nOK\n"
        "click tblViewItem iEdit\nOK\nclick tblViewItem iNew\nOK\nclick tblViewItem iDel\nOK\n"
        "click tblViewItem iDisable\nOK\nclick tblViewItem iEnable\nOK\n"
        "click tblViewItem iExport\nOK\ntab SSTabAttrRal 1\nexpand tv Root\ncollapse tv Root\n"
        "open frmMCEdit\nopen frmMCEdit.txtPwd\nwait 999999999\ndoevents\npopup\n"
        "nav adoMC next\nedit Ldg 1 1 x\ncheck Ldg 1\ncell Ldg 1 1\nsort Ldg 2\n"
        "click tblViewItem iExit\nq\n";
    EXPECT_EQ(menuHere("reader", typed), 0) << output;
    EXPECT_EQ(count("权限对象 3819/70，"), 8u) << output;
    EXPECT_TRUE(has("没有可以用“open”打开的窗体“frmMCEdit”")) << output;
    EXPECT_FALSE(has("frmMCEdit\"")) << "the editor was shown:\n" << output;
    EXPECT_EQ(written(before), std::vector<std::string>{});
    EXPECT_EQ(one("select count(*) from t_HostLog where FDate > datetime('now', 'localtime', '+1 hour')"), "0");
    expectNoSecret("reader at the terminal");
}

// A password typed into the card desk's 设置密码 dialog while a refusal waits
// for its answer is told back, and recorded, masked: at the terminal ("not
// an answer here") and in a script's failure.
TEST_F(InnerRoadsInTheHost, APasswordTypedWhileABoxWaitsIsToldMasked) {
    const std::string dialog =
        "set itNumber 8800000004\nclick cmdSearch\nclick cmdStatus(6)\nexpect form dlgPWD\nclick cmdOK\n";
    EXPECT_EQ(menuHere("demo", "20100103\n" + dialog + "set txtPWD(1) Sec9r7\nOK\nclick cmdCancel\nq\nq\n"), 0)
        << output;
    EXPECT_TRUE(has("“set txtPWD(1) ******”不是这里的回答。")) << output;
    EXPECT_FALSE(has("Sec9r7")) << output;
    EXPECT_EQ(runHere("run 20100103", "expect form frmMemCardManage\n" + dialog + "set txtPWD(1) Sec9r7\n"), 1)
        << output;
    EXPECT_TRUE(has("“set txtPWD(1) ******”：还有对话框要回答")) << output;
    EXPECT_FALSE(has("Sec9r7")) << output;
    const char* record = std::getenv("RETAIL_TOLD_MESSAGES");
    ASSERT_NE(record, nullptr);
    const std::string told = hosttest::fileText(record);
    EXPECT_NE(told.find("******"), std::string::npos) << told;
    EXPECT_EQ(told.find("Sec9r7"), std::string::npos) << told;
}

// A secret typed on every road of the script driver and of the terminal,
// each its own: a line naming a password box before its dialog opens, after
// it closed, by its form's name, in upper case, with a quote left open or a
// word too many; an expectation of what the box holds or contains; an
// answer, a command and a line that is no command while the focus is in the
// box. None of them is in what the program printed, in the record of told
// messages, or in any file of the test's folders (the shop's database and
// its log among them); and the program's own words stay whole.
TEST_F(InnerRoadsInTheHost, ATypedSecretIsInNoOutputAndNoFileWhateverTheRoad) {
    const std::string desk = "expect form frmMemCardManage\n";
    const std::string dialog = "set itNumber 8800000004\nclick cmdSearch\nclick cmdStatus(6)\nexpect form dlgPWD\n";
    const std::string refused = dialog + "focus txtPWD(0)\ntype 12\nclick cmdOK\nexpect dialog 原密码错误！\n";
    struct Road {
        std::string what, before, line;  // the line types {s}
    };
    const Road scripted[] = {
        {"run 20100103", desk, "set txtPWD(1) {s}"},
        {"run 20100103", desk, "set dlgPWD.txtPWD(1).Text {s}"},
        {"run 20100103", desk, "set TXTPWD(2) \"{s}"},
        {"run 20100103", desk + dialog + "click cmdCancel\n" + desk, "set txtPWD(1) {s}"},
        {"run 20100103", dialog, "expect contains txtPWD(0) {s}"},
        {"run 20100103", dialog, "expect txtPWD(2).Text {s}"},
        {"run 20100103", dialog, "set txtPWD(1) {s} x"},
        {"run 20100103", dialog + "focus txtPWD(0)\n", "{s}"},
        {"run 20100103", refused, "answer {s}"},
        {"run 20100103", refused, "type {s}"},
        {"run 20100103", refused, "key {{s}}"},
        {"run acctctl", "expect form frmAcctCtl\n", "set txtListPassword {s} x"},
    };
    std::vector<std::string> secrets;
    auto secret = [&] { return secrets.emplace_back("Zq7S" + std::to_string(secrets.size()) + "w"); };
    std::string printed;
    for (const Road& r : scripted) {
        const std::string line = hosttest::replaced(r.line, "{s}", secret());
        SCOPED_TRACE(line);
        EXPECT_EQ(runHere(r.what, r.before + line + "\n"), 1) << output;
        // Quoted with the words before the secret as typed, the secret's word masked.
        const size_t typedAt = r.line.find("{s}"), wordAt = r.line.rfind(' ', typedAt);
        EXPECT_TRUE(has("“" + r.line.substr(0, wordAt == std::string::npos ? 0 : wordAt + 1) + "******")) << output;
        printed += output;
    }
    // The program's words around a typed word stay whole.
    EXPECT_NE(printed.find("用法: “set txtListPassword <text>”"), std::string::npos) << printed;
    EXPECT_NE(printed.find("“txtPWD(0)”是“”，其中没有“******”"), std::string::npos) << printed;

    std::string typed = "20100103\nset txtPWD(1) " + secret() + "\n" + dialog + "expect contains txtPWD(0) " +
                        secret() + "\nexpect txtPWD(1).Text " + secret() + "\nfocus txtPWD(0)\n" + secret() +
                        "\ntype 12\nclick cmdOK\nanswer " + secret() + "\n" + secret() + "\nset txtPWD(2) " + secret() +
                        "\nOK\nclick cmdCancel\nset txtPWD(2) " + secret() + "\nq\nq\n";
    EXPECT_EQ(menuHere("demo", typed), 0) << output;
    EXPECT_TRUE(has("“set txtPWD(2) ******”不是这里的回答")) << output;
    printed += output;

    std::string told;
    if (const char* record = std::getenv("RETAIL_TOLD_MESSAGES")) told = hosttest::fileText(record);
    EXPECT_NE(told.find("******"), std::string::npos) << told;
    std::vector<std::string> files{"the told messages"};
    std::vector<std::string> texts{told};
    std::vector<std::filesystem::path> places{dir.path()};
    if (const char* sandbox = std::getenv("RETAIL_TEST_SANDBOX")) places.emplace_back(sandbox);
    for (const auto& place : places)
        for (const auto& e : std::filesystem::recursive_directory_iterator(place))
            if (e.is_regular_file() && e.path().filename() != "here.script") {
                files.push_back(e.path().string());
                texts.push_back(hosttest::fileText(e.path()));
            }
    for (const std::string& s : secrets) {
        EXPECT_EQ(printed.find(s), std::string::npos) << s << " printed";
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].find(s), std::string::npos) << s << " in " << files[i];
    }
}

// A refused function opens nothing and says nothing of working a form; `run`
// ends with the one code of a refusal whether the script answers it or not,
// and whatever its later lines hold (a quote left open).
TEST_F(InnerRoadsInTheHost, ARefusalIsTheFirstAndLastWordOfARefusedFunction) {
    grant(1002, {});
    EXPECT_EQ(menuHere("clerk", "20100102\nOK\nq\n"), 0) << output;
    EXPECT_TRUE(has("权限对象 3819/70，")) << output;
    EXPECT_FALSE(has("输入界面命令操作窗体")) << output;
    for (const std::string script : {"answer OK\n", "expect form frmMemberCard\nq\n", "answer OK\ntype \"abc\n"}) {
        EXPECT_EQ(runHere("run 20100102", script, "clerk"), retailhost::FormRun::RefusedExitCode) << script << output;
        EXPECT_EQ(runHere("run rpt10901", script, "clerk"), retailhost::FormRun::RefusedExitCode) << script << output;
    }
}

// F7 in 礼品设置's 会员类别 cell opens the card-type picker, not the
// maintenance window: it chooses a type (Enter or a double click) and has no
// 新增, 修改 or 删除.
TEST_F(InnerRoadsInTheHost, TheGiftSettingsCardTypeCellPicksATypeOnly) {
    const std::string offers = one("select count(*) from T_Pos_VipGift");
    const std::string added = std::to_string(std::stoi(offers) + 1);
    EXPECT_EQ(
        runHere("run 20100107", "expect form frmPointManage\ntab sstbPoint 1\nclick cmdAdd(1)\ncell vsDetail(1) 6 " +
                                    added + "\nkey {F7}\nexpect form frmMCType\nexpect tblViewItem \"" + PickerTools +
                                    "\"\nfocus Ldg\nkey {DOWN}\nkey {ENTER}\n"
                                    "expect form frmPointManage\nexpect cell vsDetail(1) 6 " +
                                    added + " 普通会员卡\nq\nanswer No\n"),
        0)
        << output;
    EXPECT_EQ(one("select count(*) from T_Pos_VipGift"), offers);
}

// A window opened from another without a row of the table opens nothing,
// and the clerk is told so.
TEST(InnerRoadGate, AWindowWithoutARowOpensNothing) {
    ui::Session s("expect dialog-contains 没有登记\nanswer OK\n");
    retailhost::guardInnerRoads();
    auto outer = std::make_shared<ui::Form>("frmOuter");
    outer->setCaption("列表");
    outer->show();
    auto inner = std::make_shared<ui::Form>("frmNowhere");
    inner->setCaption("无名窗口");
    inner->show(ui::vbModal);
    ui::app().setOpenGate(nullptr);
    EXPECT_FALSE(inner->isLoaded());
    EXPECT_TRUE(inner->refusedToOpen());
    ASSERT_EQ(ui::app().dialogLog().size(), 1u);
    EXPECT_EQ(ui::app().dialogLog()[0].request.text, "没有打开“无名窗口”：从“列表”打开它的路没有登记它要的权限。");
}

}  // namespace
