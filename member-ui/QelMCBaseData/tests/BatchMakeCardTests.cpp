// Batch card making: the number rule (check digits, face numbers, the
// length estimate) and runs of the window.
#include <gtest/gtest.h>

#include <functional>

#include "BatchWindow.h"
#include "CardNumberRule.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "frmBatchMakeCard.h"
#include "ui/Application.h"
#include "ui/Session.h"

using namespace QelMCBaseData;

TEST(CardNumberRule, EanCheckDigits) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"4017072", "40170725"},            // EAN-8 data digits
        {"40170720", "40170725"},           // the last character is replaced
        {"400638133393", "4006381333931"},  // EAN-13
        {"6901234567892", "6901234567892"},
        {"6901234567890", "6901234567892"},
        {"123456", "123456"},  // other lengths unchanged
        {"12345678901234", "12345678901234"},
        {"A006381", "A006381"},  // not all digits
    };
    for (const Case& c : cases) EXPECT_EQ(appendCheckDigit(c.code), c.expected) << c.code;
}

TEST(CardNumberRule, FaceNumbersKeepTheirWidthAndCountExactly) {
    EXPECT_EQ(faceNumber("", "0001", 4), "0001");
    EXPECT_EQ(faceNumber("", addToNumber("0001", 1), 4), "0002");
    EXPECT_EQ(faceNumber("", addToNumber("9", 1), 1), "10");
    EXPECT_EQ(faceNumber("A", addToNumber("1", 5), 1), "A6");
    // Twenty digits stay exact (a double would round them).
    EXPECT_EQ(addToNumber("99999999999999999998", 1), "99999999999999999999");
    EXPECT_EQ(addToNumber("12345678901234567890", 10), "12345678901234567900");
    EXPECT_EQ(addToNumber("999", 1), "1000");
    EXPECT_EQ(*excludedDigits("1,4"), (std::vector<std::string>{"1", "4"}));
    EXPECT_FALSE(excludedDigits("1,,4"));
    EXPECT_FALSE(excludedDigits("12"));
    struct Case {
        const char* prefix;
        const char* start;
        int64_t count, step;
        int random;
        bool ean;
        int64_t expected;
    };
    const Case cases[] = {
        {"", "123456", 1, 1, 2, true, 8},  // 8 is no EAN data length
        {"", "123456789012", 1, 1, 0, true, 13}, {"", "1234567", 1, 1, 0, true, 8},
        {"AB", "1", 1000, 1, 0, false, 6},        // count x step is longer than the start
        {"", "1", 100000, 100000, 0, false, 11},  // 10^10 in 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruleLength(c.prefix, c.start, c.count, c.step, c.random, c.ean), c.expected) << c.start;
}

TEST(BatchMakeCard, ARunWithPrefixStepExclusionAndCheckDigit) {
    MemberUiShop shop(memberCardRows());
    {
        ui::Session s("expect dialog 制卡成功,共生成了2张会员卡\nanswer OK\n");
        auto w = batchWindow();
        w->card(5).setText("A");
        w->card(6).setText("1");
        w->IntStep.setValue(5);
        w->IntCardCount.setValue(2);
        w->chkCardNumExp.setValue(1);
        w->IntExpNum.setText("6");
        w->card(8).setText("20");
        w->cmdOK.userClick();
        EXPECT_EQ(w->madeCards(), 2);
    }
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId in ('A1', 'A11')").toInteger(), 2);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId = 'A6'").toInteger(), 0);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList where FCardId in ('A1', 'A11')").toInteger(), 2);
    EXPECT_EQ(
        shop.value("select convert(varchar(10), FOperDate, 120) from T_Pos_VipRecord where FCardId = 'A1'").text(),
        "2024-01-01");
    {
        ui::Session s("expect dialog 制卡成功,共生成了1张会员卡\nanswer OK\n");
        auto w = batchWindow();
        w->card(6).setText("400638133393");
        w->chkEANCheck.setValue(1);
        w->cmdOK.userClick();
    }
    EXPECT_EQ(shop.value("select FCardFlowno from T_Pos_VipRecord where FCardId = '4006381333931'").text(),
              "400638133393");
}

TEST(BatchMakeCard, TakenNumbersAskAndARunEndedEarlySaysWhatItMade) {
    MemberUiShop shop(memberCardRows());
    shop.run(
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus) values "
        "('0002', 'X2', '01', '9'), ('X3', '0003', '01', '9')");
    {
        // 0002 is taken as a card number (its face number is free), 0003 as a face number.
        ui::Session s(R"(
            expect dialog 会员卡号0002已存在，是否继续!
            answer No
            expect dialog 制卡中止,共生成了1张会员卡,还有4张没有生成
            answer OK
        )");
        auto w = batchWindow();
        w->card(6).setText("0001");
        w->IntCardCount.setValue(5);
        w->cmdOK.userClick();
    }
    EXPECT_EQ(
        shop.value("select count(*) from T_Pos_VipRecord where FCardType = '02' and FCardId like '000%'").toInteger(),
        1);
    {
        // With random digits that cannot find a free number, the run gives up, and says what it made in the same box.
        ui::Session s(R"(
            expect dialog "会员卡号9加随机数后的卡号都已存在，不能再生成新卡！\n制卡中止,共生成了0张会员卡,还有1张没有生成"
            answer OK
        )");
        auto w = batchWindow();
        w->card(6).setText("9");
        w->optRandom.setValue(true);
        w->IntRandomLen.setValue(1);
        for (int d = 0; d <= 9; ++d)
            shop.run("insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus) values ('9" + std::to_string(d) +
                     "', '01', '9')");
        w->setRandomTries(20);
        w->cmdOK.userClick();
    }
}

TEST(BatchMakeCard, ARuleWhoseNumbersAllHoldAnExcludedDigitStopsAndSaysSo) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        expect dialog "连续100000个卡面卡号都含有不生成的数字，不能再生成新卡！\n制卡中止,共生成了0张会员卡,还有1张没有生成"
        answer OK
    )");
    auto w = batchWindow();
    w->card(5).setText("Y");
    w->card(6).setText("10");
    w->IntStep.setValue(10);
    w->chkCardNumExp.setValue(1);
    w->IntExpNum.setText("0");
    w->cmdOK.userClick();
    EXPECT_EQ(w->madeCards(), 0);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId like 'Y%'").toInteger(), 0);
}

// A run that reaches the longest card number makes what fits and says in
// one message that it stopped, why, and how many it did not make.
TEST(BatchMakeCard, ARunPastTheLongestCardNumberSaysWhatItMadeAndWhatNot) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        expect dialog "卡号已经超过20位，不能再生成新卡！\n制卡中止,共生成了1张会员卡,还有1张没有生成"
        answer OK
    )");
    auto w = batchWindow();
    w->card(6).setText("99999999999999999999");
    w->IntCardCount.setValue(2);
    w->cmdOK.userClick();
    EXPECT_EQ(w->madeCards(), 1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId = '99999999999999999999'").toInteger(), 1);
}

TEST(BatchMakeCard, NegativeOrNonNumericOpeningsAreRefusedAtTheirBoxes) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        set iptCard(8) -50
        click cmdOK
        expect dialog 【初始金额】的值必须在0至100000000之间。
        answer OK
        expect iptCard(8) 0
        set iptCard(7) abc
        click cmdOK
        expect dialog “abc”不是数字，【初始积分】需要输入数字。
        answer OK
        expect iptCard(7) 0
    )");
    auto w = batchWindow();
    w->card(6).setText("1");
    w->show(ui::vbModeless);
    s.run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(w->madeCards(), 0);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardFlowno = '1'").toInteger(), 0);
}

TEST(BatchMakeCard, RuleChecks) {
    MemberUiShop shop(memberCardRows());
    struct Case {
        const char* what;
        std::function<void(frmBatchMakeCard&)> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"no start", [](frmBatchMakeCard&) {}, "开始号不能为空!"},
        {"prefix holds an excluded digit",
         [](frmBatchMakeCard& w) {
             w.card(5).setText("A1");
             w.card(6).setText("1");
             w.chkCardNumExp.setValue(1);
             w.IntExpNum.setText("1");
         },
         "前缀中不能包含1，请修改!"},
        {"bad exclusion",
         [](frmBatchMakeCard& w) {
             w.card(6).setText("1");
             w.chkCardNumExp.setValue(1);
             w.IntExpNum.setText("12");
         },
         "格式错误，只支持从0到9的整数，请重新输入!"},
        {"too long",
         [](frmBatchMakeCard& w) {
             w.card(6).setText("12345678901234567890");
             w.optRandom.setValue(true);
         },
         "会员卡号支持最长20位，您设置的规则超出最长卡位限制，请更改卡号生成规则后再试。！"},
    };
    for (const Case& c : cases) {
        ui::Session s(std::string("expect dialog ") + c.message + "\nanswer OK\n");
        auto w = batchWindow();
        c.setUp(*w);
        EXPECT_FALSE(w->validateRule()) << c.what;
    }
}

// The openings are counted in whole cents, rounded on the digits typed
// (halves away from zero): every card and its journal agree to the cent.
TEST(BatchMakeCard, OpeningsTypedWithAHalfCentGoAwayFromZero) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("expect dialog 制卡成功,共生成了1张会员卡\nanswer OK\n");
    auto w = batchWindow();
    w->card(6).setText("7001");
    w->card(7).setText("0.125");
    w->card(8).setText("1.005");
    w->cmdOK.userClick();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId = '7001'").text()),
              "1.01");
    EXPECT_EQ(shop.value("select FAccNum from T_Pos_VipRecord where FCardId = '7001'").toReal(), 0.13);
    EXPECT_EQ(shop.value("select FPlusAmt from T_Pos_AddMoneyList where FCardId = '7001'").toReal(), 1.01);
    EXPECT_EQ(shop.value("select FVipNum from T_Pos_VipGiftList where FCardId = '7001'").toReal(), 0.13);
}

// A batch typed and not yet made into cards is asked about on every road
// that closes the window (取消, the close box, q): 取消 keeps the window with
// what was typed, 否 closes it with no card made, 是 makes the cards as 制卡
// does; once a run has made them, nothing is asked. A run that ends with
// nobody left to ask names the window.
TEST(BatchMakeCard, ABatchTypedIsAskedAboutOnEveryRoadThatClosesTheWindow) {
    MemberUiShop shop(memberCardRows());
    for (const char* road : {"click cmdCancel", "close", "q"}) {
        SCOPED_TRACE(road);
        ui::Session s(std::string("set iptCard(5) Q\nset iptCard(6) 1\nset IntCardCount 2\n") + road +
                      "\nexpect dialog 数据已经修改，是否保存？\nanswer Cancel\nexpect iptCard(6) 1\n" + road +
                      "\nexpect dialog 数据已经修改，是否保存？\nanswer No\n");
        auto w = batchWindow();
        w->show(ui::vbModeless);
        s.run();
        EXPECT_TRUE(s.finished());
        EXPECT_FALSE(w->isLoaded());
    }
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId like 'Q%'").toInteger(), 0);

    ui::Session s(R"(
        set iptCard(5) Q
        set iptCard(6) 1
        set IntCardCount 2
        close
        expect dialog 数据已经修改，是否保存？
        answer Yes
        expect dialog 制卡成功,共生成了2张会员卡
        answer OK
    )");
    auto w = batchWindow();
    w->show(ui::vbModeless);
    s.run();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId in ('Q1', 'Q2')").toInteger(), 2);

    // A run made the cards: closing asks nothing; then typed again, the
    // end of the input names the window it leaves.
    ui::Session after(R"(
        set iptCard(5) R
        set iptCard(6) 1
        click cmdOK
        expect dialog 制卡成功,共生成了1张会员卡
        answer OK
    )");
    w = batchWindow();
    w->show(ui::vbModeless);
    after.run();
    EXPECT_FALSE(w->holdsTypedWork());
    after.run("set iptCard(6) 5\n");
    EXPECT_NE(ui::app().typedWorkLeft().find("批量制卡"), std::string::npos) << ui::app().typedWorkLeft();
    after.run("click cmdCancel\nexpect dialog 数据已经修改，是否保存？\nanswer No\n");
    EXPECT_FALSE(w->isLoaded());
}

// 取消 waits on no box's check whatever the card type box holds: a text it
// does not take keeps no clerk in the window; what was typed is asked about
// (否 lets it go), and no card is made.
TEST(BatchMakeCard, CancelLeavesOverACardTypeTheBoxRefuses) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        focus iptCard(1)
        type 没有这种卡
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    auto w = batchWindow();
    w->show(ui::vbModeless);
    s.run();
    EXPECT_EQ(s.dialogs().size(), 1u) << "the box's refusal was told";
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(w->madeCards(), 0);
}
