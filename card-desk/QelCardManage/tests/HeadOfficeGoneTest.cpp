// Head office going away in the middle of a clerk's work at a branch that
// shares cards: a points check that cannot ask head office says so (not
// that the card is short of points), and at the card desk an operation that
// landed leaves the page before the card is read again.
#include <gtest/gtest.h>

#include <string>

#include "DeskShop.h"
#include "PointShop.h"
#include "automation/Registry.h"
#include "testsupport/ActionAtNotice.h"
#include "testsupport/PgCluster.h"
#include "ui/Session.h"

namespace {

using testsupport::ShopRole;

// The server stops while the clerk reads the save's question: the check of
// head office's points finds no head office, and the clerk is told that,
// with nothing written.
TEST(HeadOfficeGone, APointsCheckThatCannotReachHeadOfficeSaysSo) {
    const struct {
        const char* what;
        const char* script;
        const char* question;
        const char* told;
        const char* then;  // what the window says after it
        const char* journalFlag;
    } cases[] = {
        {"a deduction", "click optPoint(1)\nset itNo(0) P2\nclick cmdSearch(0)\nedit vsDetail(0) 3 1 5\nclick cmdOk\n",
         "是否确定对列表中会员进行积分冲减", "检测到未联上总部数据库，请联网后再冲减积分！", "", "1"},
        {"a redemption", "tab sstbPoint 2\nset itNo(2) P2\nclick cmdSearch(2)\ncheck vsDetail(2) 1 1\nclick cmdOk\n",
         "确定对会员[P2]的积分进行礼品兑换？", "礼品兑换需与总部联网，请联网后再兑换！",
         "expect dialog 保存数据失败！\nanswer OK\n", "2"},
    };
    auto& server = testsupport::PgCluster::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeskShop shop(pointRows(), ShopRole::BranchSharedOnline, pointRows(), &server);
        testsupport::ServerBack back(server);
        testsupport::ActionAtNotice away(c.question, [&] { server.stop(); });
        ui::Session s(std::string(c.script) + "expect dialog " + c.question + "\nanswer Yes\nexpect dialog " + c.told +
                      "\nanswer OK\n" + c.then + "close\nanswer No\n");
        automation::CreateObject("QelCardManage.Application")->call("ShowForm", 4, 0);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(
            shop.value(std::string("select count(*) from T_Pos_VipGiftList where flag = '") + c.journalFlag + "'"),
            "0");
    }
}

// A card reported lost at the branch; head office refuses the change (its
// log cannot take the row), and while the clerk reads that the change waits
// for head office, the branch's card table goes away: reading the card
// again fails, and the card as it was shown has left the page, its
// operations off.
TEST(HeadOfficeGone, ACardOperationThatLandedLeavesTheDeskWhateverReadingTheCardAgainAnswers) {
    DeskShop shop(deskRows(), ShopRole::BranchSharedOnline, deskRows() + "drop table t_Log;");
    testsupport::ActionAtNotice broken("本店数据已保存",
                                       [&] { shop.raw("alter table T_Pos_VipRecord rename to T_Pos_VipRecord_Gone"); });
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(0)
        expect dialog 挂失后会员卡【C100】将暂停使用，是否继续？
        answer Yes
        expect dialog-contains 本店数据已保存，但未能同步到总部数据库
        answer OK
        expect dialog 会员卡(C100)挂失操作成功！
        answer OK
        answer OK
        expect itItem(0) ""
        expect itItem(6) ""
        expect disabled cmdStatus(0)
        expect disabled cmdStatus(1)
        click cmdCancel
    )");
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", 1);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(broken.done());
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord_Gone where FCardId = 'C100'"), "2");
}

}  // namespace
