// The points window at a branch sharing its cards with head office: a
// deduction and a redemption need head office and land on both databases,
// each followed there by one t_Log row; without head office nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DeskShop.h"
#include "PointShop.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "automation/Registry.h"
#include "testsupport/ActionAtNotice.h"
#include "ui/Session.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"

namespace {

using testsupport::ShopRole;

void openBranchPointWindow(int page) {
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", 4, page);
}

// Head office already knows P2's points at branch 11.
std::string headOfficePointRows() {
    return pointRows() +
           "insert into T_Pos_VipConsume (FCardId, Fbranchid, FBranchno, FVipCurAccNum, FVipAccNum, FVipMinusTotalNum, "
           "FComFlag) values ('P2', 11, '01', 100, 100, 60, '0');\n";
}

constexpr const char* kBranchDeductAndRedeem = R"(
    expect hidden optPoint(2)
    click optPoint(1)
    set itNo(0) P2
    click cmdSearch(0)
    edit vsDetail(0) 3 1 5
    click cmdOk
    expect dialog 是否确定对列表中会员进行积分冲减（共1张卡）
    answer Yes
    expect dialog 已保存
    answer OK
    tab sstbPoint 2
    set itNo(2) P2
    click cmdSearch(2)
    check vsDetail(2) 1 1
    click cmdOk
    expect dialog 确定对会员[P2]的积分进行礼品兑换？
    answer Yes
    expect dialog 已保存
    answer OK
    close
)";

TEST(PointBranch, DeductionAndRedemptionLandOnBothDatabasesWithOneLogRowEach) {
    DeskShop shop(pointRows(), ShopRole::BranchSharedOnline, headOfficePointRows());
    ui::Session s(kBranchDeductAndRedeem);
    openBranchPointWindow(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 5);
    EXPECT_EQ(vb::Val(shop.headOfficeValue("select FAccNum - FDecNum from T_Pos_VipRecord where FCardId='P2'")), 5);
    EXPECT_EQ(shop.headOfficeValue("select count(*) from T_Pos_VipGiftList where FCardId='P2'"), "2");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FFunctionID='MCM0001'"), "2");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FDescription like '%积分冲减%'"), "1");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FDescription like '%礼品兑换%'"), "1");
}

TEST(PointBranch, WithoutHeadOfficeNeitherADeductionNorARedemptionIsWritten) {
    DeskShop shop(pointRows(), ShopRole::BranchSharedOffline);
    ui::Session s(R"(
        click optPoint(1)
        set itNo(0) P2
        click cmdSearch(0)
        edit vsDetail(0) 3 1 5
        click cmdOk
        expect dialog 检测到未联上总部数据库，请联网后再冲减积分！
        answer OK
        tab sstbPoint 2
        set itNo(2) P2
        click cmdSearch(2)
        check vsDetail(2) 1 1
        click cmdOk
        expect dialog 礼品兑换需与总部联网，请联网后再兑换！
        answer OK
        close
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    openBranchPointWindow(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 40);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
}

// Another branch redeemed 25 of P2's points at head office: where head
// office answers the window shows its figures, the save counts from them, and
// the branch's copy follows.
TEST(PointBranch, ThePagesShowHeadOfficesPointsOfTheCard) {
    DeskShop shop(pointRows(), ShopRole::BranchSharedOnline,
                  pointRows() + "update T_Pos_VipRecord set FDecNum = 85 where FCardId = 'P2';\n");
    ui::Session s(R"(
        click optPoint(1)
        set itNo(0) P2
        click cmdSearch(0)
        expect itUsedPoint(0) 85
        expect itLeavePoint(0) 15.00
        tab sstbPoint 2
        set itNo(2) P2
        click cmdSearch(2)
        expect itLeavePoint(2) 15
        close
    )");
    openBranchPointWindow(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 15);
}

// While the clerk reads the question of a deduction of 30, another branch
// spends 96 of P2's points and reports the card lost at head office, or
// changes it for a new card (voided there, its points gone with the change):
// head office refuses the deduction as one on a card out of use (that it
// also lacks the points is not the reason), the page shows the card as head
// office holds it, the deduction typed left as it was, and nothing is written.
TEST(PointBranch, ADeductionOnACardHeadOfficeTookOutOfUseMeanwhileIsRefusedAsThat) {
    struct Case {
        const char* what;
        const char* elsewhere;
        const char* pointsLeft;
        const char* status;
        const char* stored;
    };
    for (const Case& c : {Case{"lost, its points spent", "FDecNum = 96, FCardStatus = '2'", "4.00", "挂失", "96/2"},
                          Case{"changed for a new card", "FDecNum = 98, FCardStatus = '3'", "2.00", "作废", "98/3"}}) {
        SCOPED_TRACE(c.what);
        DeskShop shop(pointRows(), ShopRole::BranchSharedOnline, headOfficePointRows());
        testsupport::ActionAtNotice otherBranch("是否确定对列表中会员进行积分冲减", [&] {
            shop.shop().headOffice()->run(std::string("update T_Pos_VipRecord set ") + c.elsewhere +
                                          " where FCardId = 'P2'");
        });
        ui::Session s(std::string(R"(
            click optPoint(1)
            set itNo(0) P2
            click cmdSearch(0)
            expect itLeavePoint(0) 40.00
            expect cell vsDetail(0) 6 1 40.00
            edit vsDetail(0) 3 1 30
            click cmdOk
            answer Yes
            expect dialog 卡号【P2】已不在正常使用状态，不能保存！
            answer OK
            expect cell vsDetail(0) 6 1 )") +
                      c.pointsLeft + R"(
            expect cell vsDetail(0) 4 1 )" +
                      c.status + R"(
            expect cell vsDetail(0) 3 1 30.00
            expect itLeavePoint(0) )" +
                      c.pointsLeft + R"(
            expect itCardStatus(0) )" +
                      c.status + R"(
            close
            expect dialog 数据已经改变，是否保存？
            answer No
        )");
        openBranchPointWindow(0);
        EXPECT_TRUE(s.finished());
        EXPECT_TRUE(otherBranch.done());
        EXPECT_EQ(rowOf(shop, "select FDecNum, FCardStatus from T_Pos_VipRecord where FCardId = 'P2'"), c.stored);
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
        EXPECT_EQ(shop.headOfficeValue("select count(*) from T_Pos_VipGiftList"), "0");
    }
}

}  // namespace

// An award kept while head office was away goes an hour later, onto a card
// head office voided meanwhile: head office's journal row and the landing
// that names it carry the time the branch made the award, not the time it
// was sent.
TEST(PointBranch, AnAwardKeptForHeadOfficeIsDatedThereAsTheBranchMadeIt) {
    DeskShop shop(pointRows(), ShopRole::BranchSharedOnline, pointRows());
    const auto headOffice = shop.shop().headOfficeFile();
    std::filesystem::rename(headOffice, headOffice.string() + ".away");
    ui::Session s(R"(
        set itNo(0) P2
        click cmdSearch(0)
        edit vsDetail(0) 3 1 7
        click cmdOk
        expect dialog 是否确定对列表中会员进行积分奖励？（共1张卡）
        answer Yes
        expect dialog-contains 本店数据已保存
        answer OK
        close
    )");
    openBranchPointWindow(0);
    EXPECT_TRUE(s.finished());
    const std::string made = vb::Format(automation::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss");
    EXPECT_EQ(rowOf(shop, "select convert(varchar(19), FOperDate, 120) from T_Pos_VipGiftList where FCardId = 'P2'"),
              made);
    std::filesystem::rename(headOffice.string() + ".away", headOffice);
    shop.shop().runOnHeadOffice("update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'P2'");
    vb::Clock::instance().advance(3600);
    EXPECT_EQ(QelMCardManage::HeadOfficeSender::sendQueue().waiting, 0);
    for (const char* table : {"T_Pos_VipGiftList", "T_Pos_OutOfUseLanding"})
        EXPECT_EQ(shop.headOfficeValue(std::string("select convert(varchar(19), FOperDate, 120) from ") + table +
                                       " where FCardId = 'P2'"),
                  made)
            << table;
}
