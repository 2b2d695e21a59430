// The card-type list and its rule view, as a clerk sees them: texts per
// stored value, and nothing of a previous type left under another's name.
#include <gtest/gtest.h>

#include "CardTypeRows.h"
#include "MemberUiShop.h"
#include "frmMCType.h"
#include "ui/Session.h"

using QelMCBaseData::frmMCType;

namespace {

struct ListWindow {
    MemberUiShop shop{std::string(CategoryRows) + CardTypeRowsSql};
    ui::Session session{""};
    std::shared_ptr<frmMCType> list = std::make_shared<frmMCType>();
    ListWindow() { list->show(0); }
    // Selects the type on grid row `row` (2 = first type).
    void select(int row) { session.run("pick Ldg " + std::to_string(row - 1)); }  // a script counts below the title
    std::string box(int i) { return list->attr(i).text(); }
};

}  // namespace

TEST(RuleView, ShowsEachStoredValueAsItsText) {
    ListWindow w;
    EXPECT_EQ(w.list->lblItemTitle.caption(), "[卡类别]的内容-共计:4条记录");
    struct Case {
        int row;
        const char* saleWay;
        const char* price;
        const char* points;
        const char* pointWay;
        const char* stored;
        const char* transfer;
    };
    const Case cases[] = {
        {2, "固定折扣", "零售价", "已启用", "按商品类别", "未启用", "未启用"},
        {3, "按积分折扣", "会员价", "已启用", "按消费额", "已启用", "已启用"},
        {4, "累计消费折扣", "四级客户价", "未启用", "", "已启用", "未启用"},
    };
    for (const Case& c : cases) {
        w.select(c.row);
        EXPECT_EQ(w.box(0), c.saleWay) << c.row;
        EXPECT_EQ(w.box(1), c.price) << c.row;
        EXPECT_EQ(w.box(7), c.points) << c.row;
        if (*c.pointWay) {
            EXPECT_EQ(w.box(3), c.pointWay) << c.row;
        }
        EXPECT_EQ(w.box(8), c.stored) << c.row;
        EXPECT_EQ(w.box(10), c.transfer) << c.row;
    }
}

TEST(RuleView, CategoryPointsListOnlyTheirCategoriesAndTheOthersAmountInItsBox) {
    ListWindow w;
    w.select(2);
    EXPECT_EQ(w.list->ldgPoint.rows(), 2);
    EXPECT_EQ(w.list->ldgPoint.rowText(2), "01|食品|10.00|1.00|");
    EXPECT_EQ(w.box(4), "20");
    EXPECT_EQ(w.list->ldgDiscount.rowText(1), "商品类别|名称|折扣率(%)|");
    EXPECT_EQ(w.list->check(0).picture().toLong(), 1);  // AccumPointPerBill
    EXPECT_EQ(w.list->check(2).picture().toLong(), 2);
    EXPECT_FALSE(w.list->check(1).visible());
    EXPECT_EQ(w.list->lblCard.caption(), "卡类别普通卡(限用次数0)");
}

TEST(RuleView, AmountLadderShowsTheAmountColumnOnly) {
    ListWindow w;
    w.select(3);
    EXPECT_EQ(w.box(9), "按金额");
    EXPECT_TRUE(w.list->ldgStore.colHidden(3));
    EXPECT_FALSE(w.list->ldgStore.colHidden(2));
    EXPECT_EQ(w.list->ldgDiscount.rowText(2), "1000|95.00|满1000|");
    EXPECT_EQ(w.box(5), "50");
    EXPECT_EQ(w.box(6), "2");
}

TEST(RuleView, ATypeWithoutRulesShowsNoneOfThePreviousTypes) {
    ListWindow w;
    w.select(2);
    ASSERT_GT(w.list->ldgDiscount.rows(), 1);
    ASSERT_EQ(w.box(4), "20");
    w.select(5);  // way 5: no discount rules, no point way, no rule for other categories
    EXPECT_EQ(w.list->ldgDiscount.rows(), 1);
    EXPECT_EQ(w.list->ldgPoint.rows(), 1);
    EXPECT_EQ(w.box(3), "");
    EXPECT_FALSE(w.list->ldgStore.visible());
}

TEST(CardTypeList, TreeNodeShowsOneTypeAndThePickerReturnsIt) {
    ListWindow w;
    w.session.run("pick tv K_02");
    EXPECT_EQ(w.list->Ldg.rows(), 2);
    EXPECT_EQ(w.list->lblItemTitle.caption(), "[02 - 积分卡]的内容-共计:1条记录");
    w.list->unload();

    ui::Session pick("pick Ldg 2\ndblclick Ldg 2\n");
    auto entry = automation::CreateObject("QelMCBaseData.Application");
    automation::Variant picked = entry->call("ShowFormReturn", 51, false, 2);
    ASSERT_TRUE(picked.isObject());
    automation::Object& rc = automation::objectOf(picked);
    EXPECT_TRUE(rc.get("ReturnOK").toBool());
    automation::Object& rows = automation::objectOf(rc.get("ReturnObject"));
    ASSERT_EQ(rows.get("Size").toLong(), 1);
    EXPECT_EQ(automation::objectOf(rows.get("Item", 1)).get("Item", "FTypeId").toString(), "02");

    ui::Session closeIt("close\n");
    automation::Variant none = entry->call("ShowFormReturn", 51, false, 2);
    EXPECT_TRUE(!none.isObject() || !none.toObject());
}

// The type a tree node shows is the chosen row: the toolbar edits and deletes it.
TEST(CardTypeList, TheTypeANodeShowsCanBeEditedAndDeleted) {
    ListWindow w;
    w.session.run(R"(
        pick tv K_02
        click tblViewItem iDel
        expect dialog "是否删除\"02-积分卡\"?"
        answer No
    )");
    EXPECT_TRUE(w.list->tblViewItem.tool("iEdit").getEnabled());
    EXPECT_EQ(w.box(9), "按金额");
    w.session.run("pick tv Root");
    EXPECT_TRUE(w.list->tblViewItem.tool("iDel").getEnabled());
}

TEST(CardTypeList, RefusedRightsOpenNothingAndDeleteNothing) {
    // A clerk who may read the card types and nothing more.
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql +
                          "insert into t_User (FUserID, FName) values (20001, 'clerk');"
                          "insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) "
                          "values (0, 20001, 3819, 50, 1);",
                      testsupport::ShopRole::StandAlone, {}, 20001);
    ui::Session s(R"(
        click tblViewItem iNew
        answer OK
        expect form frmMCType
        pick Ldg 1
        click tblViewItem iDel
        answer OK
        expect form frmMCType
        click tblViewItem iExit
    )");
    auto list = std::make_shared<frmMCType>();
    list->show(0);
    s.run();
    ASSERT_EQ(s.dialogs().size(), 2u);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipType where FTypeId = '01'").toInteger(), 1);
}

// The list's resize routine: the tree a column of 2800 at the left, the grid
// from 2920 and at least 3640 high, the rule tabs under it with their frames
// 120 in and 330 down, the status panels 30/30/20/20 per cent; nothing moves
// while the window is smaller than 3640 either way, and a window narrower
// than 12165 keeps laying out 12045 units across.
TEST(CardTypeListLayout, FollowsTheWindowAsItsResizeRoutineSays) {
    ListWindow w;
    frmMCType& f = *w.list;
    struct Size {
        int width, height;
    };
    for (Size size : {Size{12045, 8070}, Size{16000, 10000}, Size{12045, 6000}}) {
        f.resizeClient(size.width, size.height);
        const int frameHeight = size.height - f.tblViewItem.height() - f.SBar.height();
        EXPECT_EQ(f.fraExplore.height(), frameHeight) << size.height;
        EXPECT_EQ(f.tv.left(), 60);
        EXPECT_EQ(f.tv.width(), 2800);
        EXPECT_EQ(f.tv.height(), frameHeight - 120);
        EXPECT_EQ(f.Ldg.left(), 2920);
        EXPECT_EQ(f.Ldg.width(), size.width - 2920 - 60);
        EXPECT_EQ(f.Ldg.height(), std::max(3640, f.tv.height() - f.Ldg.top() - 3020)) << size.height;
        EXPECT_EQ(f.SSTabAttrRal.top(), f.Ldg.top() + f.Ldg.height() + 60);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.container(i).left(), 120);
            EXPECT_EQ(f.container(i).top(), 330);
            EXPECT_EQ(f.container(i).width(), f.SSTabAttrRal.width() - 240);
        }
        const int panels[] = {30, 30, 20, 20};
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.SBar.panel(i).getWidth(), size.width * panels[i - 1] / 100);
    }
    f.resizeClient(16000, 10000);
    f.resizeClient(16000, 3000);
    EXPECT_EQ(f.Ldg.width(), 16000 - 2920 - 60);  // too low: left as it was
    f.resizeClient(9000, 8070);
    EXPECT_EQ(f.scaleWidth(), 12045);
    EXPECT_EQ(f.fraExplore.width(), 12045);
    EXPECT_EQ(f.Ldg.width(), 12045 - 2920 - 60);
    f.resizeClient(12045, 8070);
    EXPECT_EQ(f.scaleWidth(), 12045);
    EXPECT_EQ(f.twipsPerUnitAcross(), 1.0);
}
