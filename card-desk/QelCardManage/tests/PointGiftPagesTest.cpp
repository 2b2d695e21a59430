// The points window's gift pages driven as a clerk drives them: the gift
// set-up (entry, checks, save, immediate delete, the branch's editing lock)
// and the redemption of one member's points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "PointShop.h"
#include "automation/Registry.h"
#include "frmPointManage.h"
#include "host/NoticeGlobal.h"
#include "lumo/Vector.h"
#include "testsupport/SaveRace.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

namespace {

using testsupport::ShopRole;

void openGiftWindow(int page) { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 4, page); }

std::string giftOffersOf(DeskShop& shop, int item) {
    return shop.column(
        "select FCardType + ':' + convert(varchar(10), FBranchID) + ':' + convert(varchar(10), "
        "FVipNum) + ' ' from T_Pos_VipGift where FItemID = " +
        std::to_string(item) + " order by FCardType, FBranchID");
}

TEST(PointGiftSetup, RowsAreCheckedFromTheLastUpAndAllTypesAreStoredAsAllAndReplaced) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        expect sstbPoint.Tab 1
        set itNo(1) G12
        click cmdSearch(1)
        expect cell vsDetail(1) 1 1 G12
        expect cell vsDetail(1) 1 2 G12
        click cmdAdd(1)
        edit vsDetail(1) 1 3 G12
        cell vsDetail(1) 7 3
        expect cell vsDetail(1) 3 3 杯子
        expect cell vsDetail(1) 10 3 门店仓
        expect cell vsDetail(1) 5 3 1
        expect cell vsDetail(1) 8 3 2024-01-01
        expect cell vsDetail(1) 9 3 2024-02-01
        edit vsDetail(1) 7 3 40
        click cmdOk
        expect dialog 确定保存礼品设置修改？
        answer Yes
        expect dialog 第【3】行礼品设置重复！
        answer OK
        edit vsDetail(1) 10 3 01.02
        expect cell vsDetail(1) 10 3 后仓
        edit vsDetail(1) 5 2 0
        click cmdOk
        answer Yes
        expect dialog 第【2】行礼品数量必须大于0！
        answer OK
        expect cell vsDetail(1) 5 2 1
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(giftOffersOf(shop, 12), "05:4:500 All:3:30 All:4:40 ") << "the all-types offer is stored once, as All";
    EXPECT_EQ(giftOffersOf(shop, 13), "05:3:50 06:4:10 ") << "offers of other gifts stay";
    EXPECT_EQ(rowOf(shop, "select FDescription from t_HostLog where FFunctionID='MCM0001'"), "积分管理---礼品设置");
}

TEST(PointGiftSetup, AMovedRowTakesItsOldOfferAlongAndUnknownCodesAreRefusedByRow) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(1) G13
        click cmdSearch(1)
        edit vsDetail(1) 6 1 06
        expect cell vsDetail(1) 6 1 普通卡
        edit vsDetail(1) 6 2 06
        edit vsDetail(1) 10 1 01.01
        edit vsDetail(1) 10 2 01.02
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdAdd(1)
        edit vsDetail(1) 1 3 NOPE
        cell vsDetail(1) 7 3
        click cmdOk
        answer Yes
        expect dialog 第【3】行礼品编码【NOPE】不存在！
        answer OK
        click cmdCancel
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
    // Both rows of G13 now stand for type 06, one per warehouse: no offer of type 05 stays.
    EXPECT_EQ(shop.column("select FCardType + ':' + convert(varchar(10), FBranchID) + ' ' from T_Pos_VipGift where "
                          "FItemID = 13 order by FBranchID"),
              "06:3 06:4 ");
}

// A row's gift changed keeps what else the row holds: its warehouse (后仓,
// not the shop's first), its dates, count and points; the offer moves to the
// new gift as the row shows it.
TEST(PointGiftSetup, AnotherGiftTypedIntoARowKeepsTheRowsWarehouse) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(1) G13
        click cmdSearch(1)
        expect cell vsDetail(1) 6 2 普通卡
        expect cell vsDetail(1) 10 2 后仓
        edit vsDetail(1) 1 2 G12
        cell vsDetail(1) 7 2
        expect cell vsDetail(1) 3 2 杯子
        expect cell vsDetail(1) 10 2 后仓
        expect cell vsDetail(1) 8 2 2023-01-01
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(giftOffersOf(shop, 12), "05:4:500 06:4:10 All:3:30 ");
    EXPECT_EQ(giftOffersOf(shop, 13), "05:3:50 ");
}

// A card type and a warehouse typed into a row by name are the records so
// named, as typed by number; a text that names none, or a name two
// warehouses share, is told naming the column as typed (again when typed
// again after a record was taken), stays in the cell and is no choice: the
// save refuses it for what it is, never storing the row for every card type
// or under the warehouse it held before.
TEST(PointGiftSetup, ACardTypeOrWarehouseTypedByNameIsTakenAndOneNamingNoneIsToldAndKept) {
    DeskShop shop(pointRows() + "insert into t_stock (FItemID, FNumber, FName) values (7, '01.07', '后仓');\n");
    ui::Session s(R"(
        set itNo(1) G13
        click cmdSearch(1)
        expect cell vsDetail(1) 6 1 积分卡
        edit vsDetail(1) 6 1 银卡
        expect dialog 【会员类别】“银卡”不是已有的记录：请输入它的代码或名称，或从列表中选择。
        answer OK
        expect cell vsDetail(1) 6 1 银卡
        edit vsDetail(1) 6 1 06
        expect cell vsDetail(1) 6 1 普通卡
        edit vsDetail(1) 6 1 银卡
        expect dialog 【会员类别】“银卡”不是已有的记录：请输入它的代码或名称，或从列表中选择。
        answer OK
        edit vsDetail(1) 10 1 后仓
        expect dialog 【对应仓库】“后仓”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        expect cell vsDetail(1) 10 1 后仓
        click cmdOk
        answer Yes
        expect dialog 第【1】行【会员类别】“银卡”不是已有的记录：请输入它的代码或名称，或从列表中选择。
        answer OK
        edit vsDetail(1) 6 1 普通卡
        expect cell vsDetail(1) 6 1 普通卡
        click cmdOk
        answer Yes
        expect dialog 第【1】行【对应仓库】“后仓”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        edit vsDetail(1) 10 1 01.07
        expect cell vsDetail(1) 10 1 后仓
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(giftOffersOf(shop, 13), "06:4:10 06:7:50 ");
}

// A card type and a warehouse taken into a row, then deleted or disabled by
// another clerk, are refused as such as the clerk passes through the cell and
// at the save, naming the column and keeping the row as typed: never swapped
// for the namesake that the name now names alone.
TEST(PointGiftSetup, ARecordTakenIntoARowAndGoneSinceIsRefusedNotSwappedForItsNamesake) {
    DeskShop shop(pointRows() +
                  "insert into T_Pos_VipType (FTypeId, type_name) values ('07', '贵宾卡'), ('08', '贵宾卡');\n"
                  "insert into t_stock (FItemID, FNumber, FName) values (7, '01.07', '后仓');\n");
    ui::Session session;
    testsupport::StagedScript clerkA;
    clerkA
        .script(R"(
            set itNo(1) G13
            click cmdSearch(1)
            edit vsDetail(1) 6 1 07
            expect cell vsDetail(1) 6 1 贵宾卡
            edit vsDetail(1) 10 1 01.07
            expect cell vsDetail(1) 10 1 后仓
        )")
        .then([&] {
            shop.run(
                "delete from T_Pos_VipType where FTypeId = '07';\nupdate t_stock set FDeleted = 1 where FItemID = 7");
        })
        .script(R"(
            cell vsDetail(1) 6 1
            expect dialog 【对应仓库】“后仓”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            cell vsDetail(1) 7 1
            expect dialog 【会员类别】“贵宾卡”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            expect cell vsDetail(1) 6 1 贵宾卡
            click cmdOk
            answer Yes
            expect dialog 第【1】行【会员类别】“贵宾卡”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            edit vsDetail(1) 6 1 08
            click cmdOk
            answer Yes
            expect dialog 第【1】行【对应仓库】“后仓”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            expect cell vsDetail(1) 10 1 后仓
            click cmdCancel
            expect dialog 数据已经改变，是否保存？
            answer No
        )");
    ui::app().setDriver(&clerkA);
    openGiftWindow(1);
    EXPECT_TRUE(clerkA.finished());
    EXPECT_EQ(giftOffersOf(shop, 13), "05:3:50 06:4:10 ");
}

// A card type is known by its code alone: one taken into a row, then
// deleted and made again under its code as another type, is the one chosen
// no more. It is refused as gone as the clerk passes through the cell and
// at the save, the row keeping the name chosen, and no offer is made for
// the type that took its code.
TEST(PointGiftSetup, ACardTypeMadeAgainUnderItsCodeSinceItWasTakenIntoARowIsRefused) {
    DeskShop shop(pointRows() + "insert into T_Pos_VipType (FTypeId, type_name) values ('07', '贵宾卡');\n");
    ui::Session session;
    testsupport::StagedScript clerk;
    clerk
        .script(R"(
            set itNo(1) G13
            click cmdSearch(1)
            edit vsDetail(1) 6 1 07
            expect cell vsDetail(1) 6 1 贵宾卡
        )")
        .then([&] {
            shop.run(
                "delete from T_Pos_VipType where FTypeId = '07';\n"
                "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('07', '铜卡', '1', "
                "'1')");
        })
        .script(R"(
            cell vsDetail(1) 7 1
            expect dialog 【会员类别】“贵宾卡”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            click cmdOk
            answer Yes
            expect dialog 第【1】行【会员类别】“贵宾卡”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            expect cell vsDetail(1) 6 1 贵宾卡
            click cmdCancel
            expect dialog 数据已经改变，是否保存？
            answer No
        )");
    ui::app().setDriver(&clerk);
    openGiftWindow(1);
    EXPECT_TRUE(clerk.finished());
    EXPECT_EQ(giftOffersOf(shop, 13), "05:3:50 06:4:10 ");
}

// A row as it was read, whose warehouse was disabled before the page read
// it, holds back no save of another row: only what the clerk typed is
// weighed again.
TEST(PointGiftSetup, ARowLeftAsReadWithAWarehouseDisabledLongSinceHoldsBackNoSave) {
    DeskShop shop(pointRows() + "update t_stock set FDeleted = 1 where FItemID = 4;\n");
    ui::Session s(R"(
        set itNo(1) G13
        click cmdSearch(1)
        expect cell vsDetail(1) 6 1 积分卡
        edit vsDetail(1) 7 1 60
        cell vsDetail(1) 7 2
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(giftOffersOf(shop, 13), "05:3:60 06:4:10 ");
}

TEST(PointGiftSetup, ADoubleClickOnAGiftCodeOpensTheItemLookupAndAddsThePickedGifts) {
    DeskShop shop(pointRows() +
                  "insert into t_Item (FItemID, FItemClassID, FNumber, FName, FParentID, FLevel, FDetail) values "
                  "(12, 4, 'G12', '杯子', 0, 1, 1), (13, 4, 'G13', '雨伞', 0, 1, 1);\n");
    ui::Session s(R"(
        set itNo(1) G12
        click cmdSearch(1)
        dblclick vsDetail(1) 1 1
        expect dialog-contains 请选择
        answer 2
        expect cell vsDetail(1) 1 3 G13
        expect cell vsDetail(1) 3 3 雨伞
        click cmdCancel
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
}

TEST(PointGiftSetup, TheWarehouseCellsNameListOpensOnTheCellAndPutsThePickedWarehouseIn) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(1) G12
        click cmdSearch(1)
        click vsDetail(1) 10 1
        expect popup 01.02
        key {ESC}
        expect popup closed
        key {BACKSPACE}{BACKSPACE}
        key {F8}
        expect popup 01.01
        key {ENTER}
        expect popup closed
        expect cell vsDetail(1) 10 1 门店仓
        expect cell vsDetail(1) 12 1 01.01
        click cmdCancel
        expect dialog 数据已经改变，是否保存？
        answer No
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
}

TEST(PointGiftSetup, DeletingARowRemovesOnlyThatWarehousesOffer) {
    DeskShop shop(pointRows() +
                  "delete from T_Pos_VipGift where FItemID = 12 and FCardType = '05';\n"
                  "insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum, FBeginDate, "
                  "FEndDate) values (12, 'All', 4, '01.02', 1, 35, '2023-01-01', '2026-12-31');\n");
    ui::Session s(R"(
        set itNo(1) G12
        click cmdSearch(1)
        click vsDetail(1) 2 1
        click cmdDel(1)
        expect dialog 确定删除礼品：G12+所有会员类别?
        answer Yes
        click cmdCancel
    )");
    openGiftWindow(1);
    EXPECT_TRUE(s.finished());
    // Whichever warehouse's row was first, the other warehouse keeps its all-types offer.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGift where FItemID = 12 and FCardType = 'All'"), "1");
}

// Clerk A keeps G13's two offers on the page while clerk B changes them
// between A's read and A's saves: a save writes only the rows A changed, so
// B's change of the other row stands; A's change of a row B changed since,
// and the removal of such a row, are refused, and A's page keeps them.
TEST(PointGiftSetup, ASaveWritesOnlyTheChangedRowsEachOverTheOfferAsRead) {
    DeskShop shop(pointRows());
    auto clerkB = [&](const char* change) { shop.run(std::string("update T_Pos_VipGift set ") + change); };
    ui::Session session;
    testsupport::StagedScript clerkA;
    clerkA.script("set itNo(1) G13\nclick cmdSearch(1)\nexpect cell vsDetail(1) 6 1 积分卡\nedit vsDetail(1) 7 1 60")
        .then([&] { clerkB("FVipNum = 15 where FItemID = 13 and FCardType = '06'"); })
        .script("click cmdOk\nanswer Yes\nexpect dialog 已保存\nanswer OK")
        .then([&] {
            EXPECT_EQ(shop.column("select convert(varchar(10), FVipNum) + ' ' from T_Pos_VipGift where FItemID = 13 "
                                  "order by FCardType"),
                      "60 15 ")
                << "B's change of the row A left alone stands";
            clerkB("FVipNum = 70 where FItemID = 13 and FCardType = '05'");
            clerkB("FItemNum = 3 where FItemID = 13 and FCardType = '06'");
        })
        .script(R"(
            edit vsDetail(1) 7 1 80
            click cmdOk
            answer Yes
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect cell vsDetail(1) 7 1 80.00
            click vsDetail(1) 2 2
            click cmdDel(1)
            expect dialog-contains 确定删除礼品：G13
            answer Yes
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect vsDetail(1).DataRowCnt 2
            click cmdCancel
            expect dialog 数据已经改变，是否保存？
            answer No
        )");
    ui::app().setDriver(&clerkA);
    openGiftWindow(1);
    EXPECT_TRUE(clerkA.finished());
    EXPECT_EQ(shop.column("select FCardType + ':' + convert(varchar(10), FItemNum) + ':' + convert(varchar(10), "
                          "FVipNum) + ' ' from T_Pos_VipGift where FItemID = 13 order by FCardType"),
              "05:2:70 06:3:15 ");
}

// Clerk A adds an offer that clerk B added since A read the offers: A's
// save is refused as stale, B's offer stands, and A's page keeps the row.
TEST(PointGiftSetup, AnOfferAnotherClerkAddedSinceTheReadIsNotAddedAgain) {
    DeskShop shop(pointRows());
    ui::Session session;
    testsupport::StagedScript clerkA;
    clerkA
        .script(
            "set itNo(1) G12\nclick cmdSearch(1)\nclick cmdAdd(1)\nedit vsDetail(1) 1 3 G12\ncell vsDetail(1) 7 3\n"
            "edit vsDetail(1) 10 3 01.02\nedit vsDetail(1) 7 3 40")
        .then([&] {
            shop.run(
                "insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum, "
                "FBeginDate, FEndDate) values (12, 'All', 4, '01.02', 1, 15, '2023-01-01', '2026-12-31')");
        })
        .script(R"(
            click cmdOk
            answer Yes
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect cell vsDetail(1) 7 3 40.00
            click cmdCancel
            expect dialog 数据已经改变，是否保存？
            answer No
        )");
    ui::app().setDriver(&clerkA);
    openGiftWindow(1);
    EXPECT_TRUE(clerkA.finished());
    EXPECT_EQ(giftOffersOf(shop, 12), "05:4:500 All:3:30 All:4:15 ");
}

// The racer's body: a clerk sets the points of G13's first offer.
TEST(GiftSetupSaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    registerDeskClasses();
    DeskLogin login(std::getenv("GIFT_SETUP_CONNECT"));
    // The clerk means to save: the window's question is answered Yes, and
    // its "已保存" is how a save that stood shows; every other dialog goes to
    // the race's recorder.
    const host::NoticePresenter shows = host::NoticeGlobal::presenter();
    auto saved = std::make_shared<bool>(false);
    host::NoticeGlobal::setPresenter(
        [shows, saved](host::NoticeKind kind, const std::string& text, const std::string& title) {
            if (text == "已保存") *saved = true;
            return text == "确定保存礼品设置修改？" || text == "已保存" || shows(kind, text, title);
        });
    testsupport::SaveRaceClerk clerk;
    clerk.typeValue = [](const std::string& value) {
        return "set itNo(1) G13\nclick cmdSearch(1)\nedit vsDetail(1) 7 1 " + value;
    };
    clerk.save = "click cmdOk";
    clerk.window = "frmPointManage";
    clerk.unsavedValue = [saved](ui::Form* window) {
        if (*saved || !window) return std::string();
        return static_cast<ui::SpreadGrid&>(window->control("vsDetail", 1)).getText(7, 1);
    };
    // A refused clerk is asked about what the page still holds (answered No).
    clerk.close = [](bool) { return std::string("click cmdCancel"); };
    testsupport::runSaveRaceClerk(clerk, [] { openGiftWindow(1); });
    host::NoticeGlobal::setPresenter(shows);
}

TEST(PointGiftSetup, TwoClerksChangingOneOfferSaveOnceAndTheOtherIsTold) {
    DeskShop shop(pointRows());
    const auto race = testsupport::runSaveRace(
        "GiftSetupSaveClerk.Run", shop.shop().dataFolder(),
        {{"GIFT_SETUP_CONNECT", "Provider=SQLite;Data Source=" + shop.shop().shop().path().string()}},
        {"60.00", "70.00"}, "记录已被其他用户修改，请重新读取！");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.value("select convert(varchar(10), FVipNum) + '.00' from T_Pos_VipGift where FItemID = 13 and "
                         "FCardType = '05'"),
              race.saved);
}

TEST(PointGiftSetup, ABranchSharingCardsCannotChangeOffersHeadOfficeKeeps) {
    DeskShop shop(
        pointRows() + "update t_SystemProfile set FValue='1' where FCategory='VIP' and FKey='SetVipGiftAtZb';\n",
        ShopRole::BranchSharedOnline, pointRows());
    ui::Session s(R"(
        expect hidden optPoint(2)
        tab sstbPoint 1
        expect disabled cmdAdd(1)
        expect disabled cmdDel(1)
        expect disabled cmdBatchAdd(1)
        click vsDetail(1) 2 1
        expect disabled cmdAdd(1)
        close
    )");
    openGiftWindow(0);
    EXPECT_TRUE(s.finished());

    // The save itself refuses too, whatever the buttons show.
    ui::Session direct(R"(
        expect dialog 礼品设置由总部统一维护，分店不能修改！
        answer OK
    )");
    auto form = std::make_shared<QelCardManage::frmPointManage>();
    form->load();
    auto rows = lumo::Vector::create();
    rows->add(automation::Variant(lumo::Vector::create()));
    EXPECT_FALSE(form->Save(rows, 1));
    EXPECT_TRUE(direct.finished());
    EXPECT_TRUE(form->messageShown());
    form->unload();
}

// ---- redemption ------------------------------------------------------------------------

TEST(PointRedemption, CardChecksInOrder) {
    DeskShop shop(pointRows());
    struct Case {
        const char* typed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", "请输入会员卡号！"},
        {"NOPE", "会员卡号不存在"},
        {"13700000078", "找到多条会员卡或手机号为[13700000078]的记录！"},
        {"P6", "该卡号已不在有效使用期内，无法进行礼品兑换操作！"},
        {"P5", "该卡号不在正常使用中，无法进行礼品兑换操作！"},
        {"P4", "该卡不是积分卡，不能进行兑换礼品！"},
    };
    std::string script;
    for (const auto& c : cases)
        script += std::string("set itNo(2) \"") + c.typed + "\"\nclick cmdSearch(2)\nexpect dialog " + c.message +
                  "\nanswer OK\nexpect vsDetail(2).MaxRows 0\n";
    ui::Session s(script + "close\n");
    openGiftWindow(2);
    EXPECT_TRUE(s.finished());
}

TEST(PointRedemption, TickedGiftsAreRedeemedWithinThePointsAndNeverBeyond) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(2) P2
        click cmdSearch(2)
        expect itLeavePoint(2) 40
        expect vsDetail(2).MaxRows 1
        expect cell vsDetail(2) 2 1 G12
        check vsDetail(2) 1 1
        expect itLeavePoint(2) 10
        edit vsDetail(2) 6 1 2
        expect dialog 会员积分不足，请重新输入数量！
        answer OK
        expect cell vsDetail(2) 7 1 60.00
        click cmdOk
        expect dialog 会员积分不足，不能进行兑换！
        answer OK
        edit vsDetail(2) 6 1 0
        click cmdOk
        answer Yes
        expect dialog 第【1】行兑换数量不能小于1！
        answer OK
        edit vsDetail(2) 6 1 1
        click cmdOk
        expect dialog 确定对会员[P2]的积分进行礼品兑换？
        answer Yes
        expect dialog 已保存
        answer OK
        expect itLeavePoint(2) 10
        close
    )");
    openGiftWindow(2);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 10);
    EXPECT_EQ(rowOf(shop,
                    "select flag, Fitemid, FItemNum, FVipNum, Fbranchid, FBranchno, memo, FComFlag from "
                    "T_Pos_VipGiftList where FCardId='P2'"),
              "2/12/1/30/3/01.01/礼品兑换/1");
    EXPECT_EQ(rowOf(shop, "select FVipMinusTotalNum, FComFlag from T_Pos_VipConsume where FCardId='P2'"), "90/0");
    EXPECT_EQ(rowOf(shop, "select FDescription from t_HostLog where FFunctionID='MCM0001'"), "积分管理---礼品兑换");
}

// The gifts go on the card the page shows, found by its member's mobile
// number: the question names that card, and a number typed over it and not
// searched yet is refused, naming both, with nothing redeemed.
TEST(PointRedemption, TheGiftsGoOnTheCardShownAndTheQuestionNamesIt) {
    DeskShop shop(pointRows());
    ui::Session s(R"(
        set itNo(2) 13700000002
        click cmdSearch(2)
        expect itCardID(2) P2
        check vsDetail(2) 1 1
        click cmdOk
        expect dialog 确定对会员[P2]的积分进行礼品兑换？
        answer No
        set itNo(2) P1
        click cmdOk
        expect dialog 会员卡号框中的【P1】还没有查询，窗口显示的是会员卡【P2】：请先查询，或把卡号改回【13700000002】。
        answer OK
        close
        answer No
    )");
    openGiftWindow(2);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(pointsOf(shop, "P2"), 40);
    EXPECT_EQ(rowOf(shop, "select count(*) from T_Pos_VipGiftList"), "0");
}

// A gift ticked is redeemed only on the offer the page listed: one another
// clerk changed (its points, its number of gifts, its last day) or deleted
// between the search and 确定 is refused, nothing is redeemed and the tick
// stays, until a new search lists the offer as it stands.
TEST(PointRedemption, AnOfferChangedOrDeletedSinceTheSearchIsNotRedeemed) {
    const std::string offer = " where FItemID = 12 and FCardType = 'All'";
    const struct {
        const char* how;
        std::string change;
    } cases[] = {
        {"points raised", "update T_Pos_VipGift set FVipNum = 35" + offer},
        {"two gifts for the points", "update T_Pos_VipGift set FItemNum = 2" + offer},
        {"offer ended", "update T_Pos_VipGift set FEndDate = '2023-06-30'" + offer},
        {"offer deleted", "delete from T_Pos_VipGift" + offer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        DeskShop shop(pointRows());
        ui::Session session;
        testsupport::StagedScript clerk;
        clerk
            .script(R"(
                set itNo(2) P2
                click cmdSearch(2)
                expect cell vsDetail(2) 2 1 G12
                check vsDetail(2) 1 1
            )")
            .then([&] { shop.run(c.change); })
            .script(R"(
                click cmdOk
                expect dialog 确定对会员[P2]的积分进行礼品兑换？
                answer Yes
                expect dialog 记录已被其他用户修改，请重新读取！
                answer OK
                expect cell vsDetail(2) 1 1 1
                close
                answer No
            )");
        ui::app().setDriver(&clerk);
        openGiftWindow(2);
        EXPECT_TRUE(clerk.finished());
        EXPECT_EQ(pointsOf(shop, "P2"), 40);
        EXPECT_EQ(rowOf(shop, "select count(*) from T_Pos_VipGiftList"), "0");
        EXPECT_EQ(rowOf(shop, "select count(*) from t_HostLog where FFunctionID = 'MCM0001'"), "0");
    }
}

}  // namespace
