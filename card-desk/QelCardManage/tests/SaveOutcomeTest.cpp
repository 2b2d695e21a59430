// What the clerk is told after a save in the stored-value and points
// windows, and what stays on the page: the save's outcome first and on its
// own ("已保存", or at a branch sharing cards that head office has not taken
// it yet), the saved rows gone from the page whatever the page's query
// answers afterwards, so that the same operation cannot be saved twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "PointShop.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "automation/Registry.h"
#include "testsupport/ActionAtNotice.h"
#include "testsupport/PgCluster.h"
#include "ui/Session.h"

namespace {

using testsupport::ShopRole;

// C130: a stored-value card in use with 20.00 and 3000 points; type 01 turns
// every 100 points into 5.00.
std::string outcomeRows() {
    return deskRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, FDeleted, "
           "FResidualAmt, FAccNum, FDecNum, FVipStartDate, FVipEndDate) values ('C130', 'F130', '01', '郑十一', '0', "
           "0, '" +
           MemberCardCodec::EncryptAmount("20") +
           "', 3000, 0, '2023-01-01', '2024-12-31');\n"
           "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt) values ('01', 100, 5, 0);\n";
}

void openWindow(int window, int page) {
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", window, page);
}
constexpr int kPointWindow = 4, kStoredValueWindow = 5;

// The texts of the dialogs a session showed, one a line.
std::string dialogTexts(const ui::Session& session) {
    std::string texts;
    for (const auto& dialog : session.dialogs()) texts += dialog.request.text + "\n";
    return texts;
}

// A page of the stored-value window with one card's change typed in.
struct StoredValuePage {
    const char* what;
    const char* typeIn;    // from the search to the typed change
    const char* question;  // the save's question
    const char* refusal;   // the page's query without head office
    const char* grid;
    const char* journal;  // the change's rows in T_Pos_AddMoneyList
};

const StoredValuePage kStoredValuePages[] = {
    {"a top-up", "set itNo(1) C130\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 100\n", "是否确认【会员卡充值】?（共1张卡）",
     "充值需与总部联网", "vsDetail(1)", "other1 <> '积分转储值'"},
    {"points into stored value",
     "key ^{TAB}\nset itNo(2) C130\nclick cmdSearch(2)\nedit vsDetail(2) 3 1 100\ncell vsDetail(2) 1 1\n",
     "是否确认【积分转储值】?（共1张卡）", "积分转储值需与总部联网", "vsDetail(2)", "other1 = '积分转储值'"},
};

// Head office goes away while the clerk reads the question: a top-up is
// saved at the branch and waits for head office, which the clerk is told
// first; the page's query is refused without head office, and the saved row
// has left the grid, so an OK once head office is back saves nothing more.
TEST(SaveOutcome, AChangeSavedWhileHeadOfficeWentAwayLeavesThePageAndCannotBeSavedAgain) {
    auto& server = testsupport::PgCluster::shared();
    for (const auto& page : {kStoredValuePages[0]}) {
        SCOPED_TRACE(page.what);
        DeskShop shop(outcomeRows(), ShopRole::BranchSharedOnline, outcomeRows(), &server);
        testsupport::ServerBack serverBack(server);
        testsupport::ActionAtNotice away(page.question, [&] { server.stop(); });
        testsupport::ActionAtNotice back(page.refusal, [&] { server.start(); });
        ui::Session s(std::string(page.typeIn) + "click cmdOk\nexpect dialog " + page.question +
                      "\nanswer Yes\n"
                      "expect dialog-contains 本店数据已保存，但未能同步到总部数据库\nanswer OK\n"
                      "expect dialog-contains " +
                      page.refusal + "\nanswer OK\nexpect " + page.grid +
                      ".MaxRows 0\nclick cmdOk\nexpect dialog 没有需要保存的数据！\nanswer OK\nclick cmdCancel");
        openWindow(kStoredValueWindow, 0);
        EXPECT_TRUE(s.finished()) << dialogTexts(s);
        EXPECT_TRUE(away.done() && back.done());
        EXPECT_EQ(shop.value(std::string("select count(*) from T_Pos_AddMoneyList where ") + page.journal), "1");
        EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
        EXPECT_EQ(shop.headOfficeValue(std::string("select count(*) from T_Pos_AddMoneyList where ") + page.journal),
                  "1");
    }
}

// Points turned into stored value take points off the card: only head
// office may allow that, so a save that finds head office gone is refused
// with the page's head-office message, writes nothing, and keeps its row.
TEST(SaveOutcome, ASpendWhoseHeadOfficeWentAwayIsRefusedAndKeepsItsRow) {
    auto& server = testsupport::PgCluster::shared();
    const StoredValuePage& page = kStoredValuePages[1];
    DeskShop shop(outcomeRows(), ShopRole::BranchSharedOnline, outcomeRows(), &server);
    testsupport::ServerBack serverBack(server);
    testsupport::ActionAtNotice away(page.question, [&] { server.stop(); });
    ui::Session s(std::string(page.typeIn) + "click cmdOk\nexpect dialog " + page.question +
                  "\nanswer Yes\nexpect dialog-contains " + page.refusal + "\nanswer OK\nexpect " + page.grid +
                  ".MaxRows 1\nclick cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No");
    openWindow(kStoredValueWindow, 0);
    EXPECT_TRUE(s.finished()) << dialogTexts(s);
    server.start();
    EXPECT_EQ(shop.value(std::string("select count(*) from T_Pos_AddMoneyList where ") + page.journal), "0");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_HeadOfficeQueue"), "0");
    EXPECT_EQ(shop.headOfficeValue(std::string("select count(*) from T_Pos_AddMoneyList where ") + page.journal), "0");
}

// A save in a window whose page's query fails after the save landed.
struct SavedThenQueryFails {
    const char* what;
    int window, page;
    const char* script;  // up to the save's question, answered Yes
    const char* grid;
    const char* journal;  // counts the save's rows
};

const SavedThenQueryFails kSaves[] = {
    {"a top-up", kStoredValueWindow, 0,
     "set itNo(1) C130\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 100\nclick cmdOk\n"
     "expect dialog 是否确认【会员卡充值】?（共1张卡）\nanswer Yes\n",
     "vsDetail(1)", "select count(*) from T_Pos_AddMoneyList"},
    {"points awarded", kPointWindow, 0,
     "set itNo(0) P1\nclick cmdSearch(0)\nedit vsDetail(0) 3 1 5\nclick cmdOk\n"
     "expect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）\nanswer Yes\n",
     "vsDetail(0)", "select count(*) from T_Pos_VipGiftList"},
};

// The save is told first and on its own; the query that follows fails (the
// server shop's connection ends, the shop's file loses a table) and is told
// after it; the page holds none of the saved rows, and one save is written.
void checkSavedThenQueryFails(const SavedThenQueryFails& save, const std::function<void()>& breakQuery,
                              const std::function<std::string(const std::string&)>& value) {
    testsupport::ActionAtNotice broken("已保存", breakQuery);
    ui::Session s(std::string(save.script) + "expect dialog 已保存\nanswer OK\nanswer OK\nexpect " + save.grid +
                  ".MaxRows 0\nclose");
    openWindow(save.window, save.page);
    EXPECT_TRUE(s.finished()) << dialogTexts(s);
    EXPECT_TRUE(broken.done());
    const auto& dialogs = s.dialogs();
    ASSERT_GE(dialogs.size(), 3u) << dialogTexts(s);
    EXPECT_EQ(dialogs[dialogs.size() - 2].request.text, "已保存");
    EXPECT_NE(dialogs.back().request.text.find_first_not_of(' '), std::string::npos) << "the query's failure is told";
    EXPECT_EQ(value(save.journal), "1");
}

TEST(SaveOutcome, ASaveIsToldBeforeAFailureOfThePagesQueryOnAServerShop) {
    auto& server = testsupport::PgCluster::shared();
    for (const auto& save : kSaves) {
        SCOPED_TRACE(save.what);
        ServerDeskShop shop(server, outcomeRows() + pointRows());
        testsupport::ServerBack back(server);
        // The server goes away as the save is told: the page's query finds no connection.
        checkSavedThenQueryFails(
            save, [&] { server.stop(); },
            [&](const std::string& sql) {
                if (!server.running()) server.start();
                return shop.value(sql);
            });
    }
}

TEST(SaveOutcome, ASaveIsToldBeforeAFailureOfThePagesQueryOnTheShopsOwnFile) {
    for (const auto& save : kSaves) {
        SCOPED_TRACE(save.what);
        DeskShop shop(outcomeRows() + pointRows());
        checkSavedThenQueryFails(
            save, [&] { shop.raw("alter table T_Pos_VipRecord rename to T_Pos_VipRecord_Gone"); },
            [&](const std::string& sql) { return shop.value(sql); });
    }
}

// Two saves in one window with no search between them: each is an
// operation of its own and both stand (a second save taken for the first
// one tried again would be told as saved and write nothing), and the page
// the first save leaves holds only what its query found.
struct SavedTwice {
    const char* what;
    int window, page;
    const char* search;
    const char* first;   // typed and saved, its question answered Yes
    const char* second;  // the same without a search between
    std::string (*figures)(DeskShop&);
    const char* expected;
};

std::string balanceOf(DeskShop& shop, const char* card) {
    return MemberCardCodec::DecryptAmount(
        shop.value(std::string("select FResidualAmt from T_Pos_VipRecord where FCardId = '") + card + "'"));
}

// P2 holds 140 points here: enough for two redemptions of the offer of 30 and two deductions.
const char* const kTwiceRows = "update T_Pos_VipRecord set FAccNum = 200 where FCardId = 'P2';\n";

const SavedTwice kSavedTwice[] = {
    {"points awarded", kPointWindow, 0, "set itNo(0) P1\nclick cmdSearch(0)\n",
     "edit vsDetail(0) 3 1 5\nclick cmdOk\nexpect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     "edit vsDetail(0) 3 1 7\nclick cmdOk\nexpect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     [](DeskShop& shop) {
         return shop.value("select FAccNum from T_Pos_VipRecord where FCardId = 'P1'") + " " +
                shop.value("select count(*) from T_Pos_VipGiftList where FCardId = 'P1' and flag = 3");
     },
     "112 2"},
    {"points deducted", kPointWindow, 0, "click optPoint(1)\nset itNo(0) P2\nclick cmdSearch(0)\n",
     "edit vsDetail(0) 3 1 10\nclick cmdOk\nexpect dialog 是否确定对列表中会员进行积分冲减（共1张卡）\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     "edit vsDetail(0) 3 1 15\nclick cmdOk\nexpect dialog 是否确定对列表中会员进行积分冲减（共1张卡）\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     [](DeskShop& shop) {
         return shop.value("select FDecNum from T_Pos_VipRecord where FCardId = 'P2'") + " " +
                shop.value("select count(*) from T_Pos_VipGiftList where FCardId = 'P2' and flag = 1");
     },
     "85 2"},
    {"a gift redeemed", kPointWindow, 2, "set itNo(2) P2\nclick cmdSearch(2)\n",
     "expect cell vsDetail(2) 2 1 G12\ncheck vsDetail(2) 1 1\nclick cmdOk\n"
     "expect dialog 确定对会员[P2]的积分进行礼品兑换？\nanswer Yes\nexpect dialog 已保存\nanswer OK\n",
     "expect cell vsDetail(2) 2 1 G12\ncheck vsDetail(2) 1 1\nclick cmdOk\n"
     "expect dialog 确定对会员[P2]的积分进行礼品兑换？\nanswer Yes\nexpect dialog 已保存\nanswer OK\n",
     [](DeskShop& shop) {
         return shop.value("select FDecNum from T_Pos_VipRecord where FCardId = 'P2'") + " " +
                shop.value("select count(*) from T_Pos_VipGiftList where FCardId = 'P2' and flag = 2");
     },
     "120 2"},
    // The first save moves an offer of G13 to G12: the page's query finds
    // one offer of G13 now, and the page shows that one alone.
    {"gift offers", kPointWindow, 1, "set itNo(1) G13\nclick cmdSearch(1)\n",
     "edit vsDetail(1) 1 2 G12\ncell vsDetail(1) 7 2\nedit vsDetail(1) 10 2 01.02\nclick cmdOk\n"
     "expect dialog 确定保存礼品设置修改？\n"
     "answer Yes\nexpect dialog 已保存\nanswer OK\nexpect vsDetail(1).MaxRows 1\n",
     "edit vsDetail(1) 7 1 60\nclick cmdOk\nexpect dialog 确定保存礼品设置修改？\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     [](DeskShop& shop) {
         return shop.column(
             "select convert(varchar(10), FItemID) + ':' + FCardType + ':' + convert(varchar(10), "
             "FBranchID) + ':' + convert(varchar(10), FVipNum) + ' ' from T_Pos_VipGift order by "
             "FItemID, FCardType, FBranchID");
     },
     "12:05:4:500 12:06:4:10 12:All:3:30 13:05:3:60 "},
    {"a top-up", kStoredValueWindow, 0, "set itNo(1) C130\nclick cmdSearch(1)\n",
     "edit vsDetail(1) 3 1 100\nclick cmdOk\nexpect dialog 是否确认【会员卡充值】?（共1张卡）\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     "edit vsDetail(1) 3 1 50\nclick cmdOk\nexpect dialog 是否确认【会员卡充值】?（共1张卡）\nanswer Yes\n"
     "expect dialog 已保存\nanswer OK\n",
     [](DeskShop& shop) {
         return balanceOf(shop, "C130") + " " +
                shop.value("select count(*) from T_Pos_AddMoneyList where FCardId = 'C130'");
     },
     "170 2"},
    {"points into stored value", kStoredValueWindow, 0, "tab sstbStoreCard 2\nset itNo(2) C130\nclick cmdSearch(2)\n",
     "edit vsDetail(2) 3 1 100\ncell vsDetail(2) 1 1\nclick cmdOk\nexpect dialog 是否确认【积分转储值】?（共1张卡）\n"
     "answer Yes\nexpect dialog 已保存\nanswer OK\n",
     "edit vsDetail(2) 3 1 100\ncell vsDetail(2) 1 1\nclick cmdOk\nexpect dialog 是否确认【积分转储值】?（共1张卡）\n"
     "answer Yes\nexpect dialog 已保存\nanswer OK\n",
     [](DeskShop& shop) {
         return balanceOf(shop, "C130") + " " +
                shop.value("select FDecNum from T_Pos_VipRecord where FCardId = 'C130'");
     },
     "30 200"},
};

TEST(SaveOutcome, TwoSavesInOneWindowWithNoSearchBetweenBothStand) {
    for (const auto& save : kSavedTwice) {
        SCOPED_TRACE(save.what);
        DeskShop shop(outcomeRows() + pointRows() + kTwiceRows);
        ui::Session s(std::string(save.search) + save.first + save.second + "close");
        openWindow(save.window, save.page);
        EXPECT_TRUE(s.finished()) << dialogTexts(s);
        EXPECT_EQ(save.figures(shop), save.expected);
    }
}

}  // namespace
