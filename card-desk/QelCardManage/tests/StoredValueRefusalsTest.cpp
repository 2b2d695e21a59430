// What the stored-value window tells the clerk where it once said nothing
// or too little: a card found but lost, points below the conversion
// ladder's first step, a type without a ladder.
#include <gtest/gtest.h>

#include <string>

#include "DeskShop.h"
#include "automation/Registry.h"
#include "ui/Session.h"

namespace {

// The window opens on the top-up page, so a script for page 2 begins with one Ctrl+Tab. The
// session holding the script is made before this call.
void openStoredValueWindow() { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 5, 0); }

}  // namespace

TEST(StoredValueRefusals, ASearchForACardThatIsNotInUseSaysItsStatus) {
    DeskShop shop(deskRows());
    struct Case {
        const char* page;
        const char* typed;
        const char* message;
    };
    // C300 is looked up by its number and by its mobile, and the message names the card both
    // times, not what was typed. C999 matches no card and gets the general message. The verb at
    // the end of a status message follows the page: 充值 on page 1, 积分转储值 on page 2.
    const Case cases[] = {
        {"1", "C300", "会员卡C300的状态是“挂失”，不能充值！"},
        {"1", "13900000003", "会员卡C300的状态是“挂失”，不能充值！"},
        {"1", "C400", "会员卡C400的状态是“作废”，不能充值！"},
        {"2", "C300", "会员卡C300的状态是“挂失”，不能积分转储值！"},
        {"1", "C999", "没有符合条件的会员卡存在！"},
    };
    for (const Case& c : cases) {
        ui::Session s(std::string(c.page == std::string("2") ? "key ^{TAB}\n" : "") + "set itNo(" + c.page + ") " +
                      c.typed + "\nclick cmdSearch(" + c.page + ")\nexpect dialog " + c.message +
                      "\nanswer OK\nexpect vsDetail(" + c.page + ").MaxRows 0\nclick cmdCancel\n");
        openStoredValueWindow();
        EXPECT_TRUE(s.finished()) << c.typed;
    }
}

TEST(StoredValueRefusals, PointsBelowTheLaddersFirstStepAreRefusedNotDropped) {
    DeskShop shop(deskRows() +
                  "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt) values "
                  "('01', 100, 0, 1), ('01', 50, 0, 0.4);\n");
    struct Case {
        const char* ladder;  // SQL run before the window opens
        const char* typed;
        const char* message;
    };
    // The 40 points typed are fewer than C100 has left, so it is the ladder that refuses them: its
    // lowest step is 50. The second case empties the ladder in the shop both cases share, so it
    // has to stay last.
    const Case cases[] = {
        {"", "40", "本次使用积分低于积分转储值的最低积分50，不能转换！"},
        {"delete from T_Pos_VipPointToAmt", "40", "这张卡的会员类别没有可用的积分转储值设置，不能转换！"},
    };
    for (const Case& c : cases) {
        if (*c.ladder) shop.run(c.ladder);
        ui::Session s(std::string(R"(
            key ^{TAB}
            set itNo(2) C100
            click cmdSearch(2)
            edit vsDetail(2) 3 1 )") +
                      c.typed + R"(
            cell vsDetail(2) 1 1
            expect dialog )" +
                      c.message + R"(
            answer OK
            expect cell vsDetail(2) 4 1 0.00
            click cmdCancel
        )");
        openStoredValueWindow();
        EXPECT_TRUE(s.finished()) << c.message;
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
    }
}
