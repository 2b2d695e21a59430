// Batch card making started again over a rule whose cards partly exist (a
// run broken off): one question, then the run skips every card that exists
// and makes the missing ones; and the boxes inside the rule's sentences are
// named by their fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BatchWindow.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "testsupport/LeaveForm.h"
#include "ui/Session.h"

TEST(BatchMakeCardResumed, ARunStartedAgainAsksOnceAndMakesOnlyTheMissingCards) {
    MemberUiShop shop(memberCardRows());
    auto run = [](int count, const std::string& script) {
        ui::Session s(script);
        auto w = batchWindow();
        w->card(5).setText("R");
        w->card(6).setText("0001");
        w->card(8).setText("20");
        w->IntCardCount.setValue(count);
        w->cmdOK.userClick();
        EXPECT_TRUE(s.finished()) << script;
        return w->madeCards();
    };
    // A run of six was broken off after three cards, one of them deleted
    // since; R0005 is taken as a card number by another card.
    EXPECT_EQ(run(3, "expect dialog 制卡成功,共生成了3张会员卡\nanswer OK\n"), 3);
    shop.run("delete from T_Pos_VipRecord where FCardId = 'R0002'");
    shop.run(
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values ('R0005', 'X5', '01', '9')");
    // Started again for the cards still missing: one question, whatever exists after it is skipped, and the
    // clerk told how many numbers were passed over.
    auto startedAgain = [&](int count, const std::string& answer, const std::string& told) {
        return run(count, "expect dialog 会员卡号R0001已存在，是否继续!\nanswer " + answer + "\nexpect dialog " + told +
                              "\nanswer OK\n");
    };
    EXPECT_EQ(startedAgain(3, "Yes", "制卡成功,共生成了3张会员卡,跳过了3个已存在的卡号"), 3);
    // R0001 to R0006 but R0005, whose card number another card holds.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardFlowno like 'R%'").toInteger(), 5);
    EXPECT_EQ(shop.value("select max(FCardFlowno) from T_Pos_VipRecord where FCardFlowno like 'R%'").text(), "R0006");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList where FCardId like 'R%'").toInteger(), 6)
        << "each card made has its opening top-up (R0002 twice: once deleted)";
    // No stops the run at the first card that exists, as before.
    EXPECT_EQ(startedAgain(8, "No", "制卡中止,共生成了0张会员卡,还有8张没有生成"), 0);
}

TEST(BatchMakeCardResumed, ARefusalNamesTheFieldOfABoxInsideASentence) {
    MemberUiShop shop(memberCardRows());
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"set chkCardNumExp 1\nfocus IntExpNum\ntype 1,2,34", "【不包含的数字】最多只能输入5个字符，输入的内容过长。"},
        {"set optCardNum(1) 1\nset IntRandomLen 0", "【随机数位数】的值不能小于1。"},
    };
    for (const Case& c : cases) {
        ui::Session s(std::string(c.typed) + "\nexpect dialog " + c.message + "\nanswer OK\n");
        auto w = batchWindow();
        w->card(6).setText("1");
        w->show(ui::vbModeless);
        s.run();
        EXPECT_TRUE(s.finished()) << c.message;
        EXPECT_EQ(w->madeCards(), 0);
        testsupport::leaveForm(s, *w);
    }
}
