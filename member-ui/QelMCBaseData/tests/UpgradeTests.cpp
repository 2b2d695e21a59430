// The card-type upgrade and the list at a branch that shares cards with
// head office: the upgrade reaches head office too, a head office that
// cannot be reached is told, and card types are not maintained there.
#include <gtest/gtest.h>

#include "CardTypeRows.h"
#include "MemberUiShop.h"
#include "frmCardTypeUp.h"
#include "frmMCType.h"
#include "frmMCTypeEdit.h"
#include "host/PropertyBag.h"
#include "lumo/Dictionary.h"
#include "system/DesktopWindow.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/Types.h"

using namespace QelMCBaseData;

namespace {

const char* const UpgradeRows = R"(
insert into T_Pos_VipType (FTypeId, type_name, FSaleWay, FAccFlag, FSavingFlag) values
 ('01', '普通卡', '0', '1', '1'), ('04', '金卡', '0', '1', '1'), ('05', '储值卡', '0', '0', '1');
insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus) values
 ('C1', '01', '张三', '0'), ('C2', '05', '李四', '0'), ('C3', '01', '王五', '3');
insert into T_Pos_CardPaylist (FCardId, fcardtype, AMOUNT, vip_acc) values
 ('C1', '1', 300, 30), ('C1', '3', 200, 20), ('C2', '1', 600, 0), ('C3', '1', 900, 90);
)";

const char* const UpgradeScript = R"(
    click cmdSearch
    click tblViewItem iUpGrade
    expect form frmCardUpType
    pick cmbCardType 金卡
    click cmdOK
    expect dialog 会员卡'C2'不能升级到04！
    answer OK
)";

std::shared_ptr<frmCardTypeUp> openUpgrade(ui::Session& s) {
    auto window = std::make_shared<frmCardTypeUp>();
    window->show(0);
    s.run();
    return window;
}

}  // namespace

TEST(CardTypeUpgrade, AtABranchSharingCardsHeadOfficeGetsTheSameChange) {
    MemberUiShop shop(UpgradeRows, testsupport::ShopRole::BranchSharedOnline, UpgradeRows);
    ui::Session s(std::string(UpgradeScript) + "expect dialog 已保存\nanswer OK\nclick tblViewItem iExit\n");
    auto window = std::make_shared<frmCardTypeUp>();
    window->show(0);
    s.run();
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "04");
    EXPECT_EQ(shop.headOfficeValue("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "04");
    EXPECT_EQ(shop.headOfficeValue("select FCardType from T_Pos_VipRecord where FCardId='C2'").text(), "05");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log").toInteger(), 0);
}

// Whether the branch shares its cards cannot be told (the host's property
// bag is gone): nothing is upgraded, where a change saved here alone would
// never reach head office.
TEST(CardTypeUpgrade, ABranchThatCannotTellWhetherItSharesCardsUpgradesNothing) {
    MemberUiShop shop(UpgradeRows, testsupport::ShopRole::BranchSharedOnline, UpgradeRows);
    ui::Session s(std::string(UpgradeScript) + R"(
        expect dialog-contains 读不出本店是否与总部共享会员卡，没有升级会员卡
        answer OK
        click tblViewItem iExit
    )");
    auto window = std::make_shared<frmCardTypeUp>();
    window->show(0);
    const auto bag = sys::DesktopWindow::property(sys::propertyBagName());
    sys::DesktopWindow::removeProperty(sys::propertyBagName());
    s.run();
    sys::DesktopWindow::setProperty(sys::propertyBagName(), bag);
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "01");
    EXPECT_EQ(shop.headOfficeValue("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "01");
}

TEST(CardTypeUpgrade, AHeadOfficeOutOfReachIsToldAndTheShopKeepsItsChange) {
    MemberUiShop shop(UpgradeRows, testsupport::ShopRole::BranchSharedOffline);
    ui::Session s(std::string(UpgradeScript) + R"(
        expect dialog-contains 本店数据已保存，但未能同步到总部数据库
        answer OK
        click tblViewItem iExit
    )");
    auto window = std::make_shared<frmCardTypeUp>();
    window->show(0);
    s.run();
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "04");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID='MCM0004'").toInteger(), 1);
}

TEST(CardTypeUpgrade, OnlyIncompatibleCardsTickedChangesNothingAndLogsNothing) {
    MemberUiShop shop(UpgradeRows);
    ui::Session s(R"(
        set itAmount 550
        click cmdSearch
        click tblViewItem iUpGrade
        pick cmbCardType 金卡
        click cmdOK
        expect dialog 会员卡'C2'不能升级到04！
        answer OK
        click tblViewItem iExit
    )");
    auto window = std::make_shared<frmCardTypeUp>();
    window->show(0);
    s.run();
    EXPECT_EQ(window->fpCard.maxRows(), 1);
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C2'").text(), "05");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID='MCM0004'").toInteger(), 0);
}

// The program may refuse to open the dialog that asks for the target type
// (the clerk's right was taken away meanwhile): the upgrade then changes
// nothing, and least of all takes the target an earlier upgrade chose.
TEST(CardTypeUpgrade, AnUpgradeWhoseTargetIsNotAskedChangesNothing) {
    MemberUiShop shop(UpgradeRows);
    ui::Session s(std::string(UpgradeScript) + "expect dialog 已保存\nanswer OK\n");
    auto window = openUpgrade(s);
    ASSERT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "04");
    shop.run("update T_Pos_VipRecord set FCardType = '01' where FCardId = 'C1'");
    // The gate outlives the session: taken away however the test ends.
    struct Ungate {
        ~Ungate() { ui::app().setOpenGate(nullptr); }
    } ungate;
    ui::app().setOpenGate([](ui::Form& opening, ui::Form&) { return opening.className() != "frmCardUpType"; });
    s.run("click cmdSearch\nclick tblViewItem iUpGrade\nexpect form frmCardTypeUp\nclick tblViewItem iExit");
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "01");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID='MCM0004'").toInteger(), 1);
}

// The target type deleted and made again under its code (with the same
// flags, so that every card still fits it) while the clerk reads which
// cards cannot go to it: the upgrade is refused as for a type deleted, and
// no card moves to the type made again.
TEST(CardTypeUpgrade, ATargetMadeAgainUnderItsCodeTakesNoCard) {
    MemberUiShop shop(UpgradeRows);
    ui::Session s;
    auto window = std::make_shared<frmCardTypeUp>();
    testsupport::StagedScript clerk;
    std::string chosen = UpgradeScript;
    chosen.erase(chosen.rfind("answer OK"));
    clerk.script(chosen)
        .then([&] {
            shop.run(
                "delete from T_Pos_VipType where FTypeId = '04' insert into T_Pos_VipType (FTypeId, type_name, "
                "FSaleWay, FAccFlag, FSavingFlag) values ('04', '铜卡', '1', '1', '1')");
        })
        .script(R"(
            answer OK
            expect dialog-contains 【升级后卡类别】“金卡”已被删除或禁用
            answer OK
            click tblViewItem iExit
        )");
    ui::app().setDriver(&clerk);
    window->show(ui::vbModal);
    EXPECT_TRUE(clerk.finished());
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "01");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID='MCM0004'").toInteger(), 0);
}

// The ledger list behind print, preview and export sorts by the field the
// column map gives the reported column (3: the card number, shown in ledger
// column 4), the other way at the second request; the tick grid keeps its order.
TEST(CardTypeUpgrade, TheLedgerListSortsByAColumnBothWays) {
    MemberUiShop shop(UpgradeRows);
    ui::Session s("click cmdSearch");
    auto window = openUpgrade(s);
    auto cards = [&](auto cell) { return std::vector<std::string>{cell(2), cell(3)}; };
    auto ledgerCards = [&] { return cards([&](int row) { return window->Ldg.cellText(row, 4); }); };
    auto gridCards = [&] { return cards([&](int row) { return window->fpCard.getText(3, row - 1); }); };
    const auto before = gridCards();
    window->Ldg.userSort(3);
    EXPECT_EQ(ledgerCards(), (std::vector<std::string>{"C1", "C2"}));
    window->Ldg.userSort(3);
    EXPECT_EQ(ledgerCards(), (std::vector<std::string>{"C2", "C1"}));
    EXPECT_EQ(gridCards(), before);
    window->unload();
}

// Whether the shop shares cards cannot be read (its setting is damaged): no
// window takes that as "no". The upgrade changes nothing, the list keeps
// its tools hidden, and each says why.
TEST(CardTypeUpgrade, NotKnowingWhetherTheShopSharesCardsRefusesTheUpgradeAndTheTypeEdits) {
    MemberUiShop shop(UpgradeRows, testsupport::ShopRole::BranchSharedOnline, UpgradeRows);
    host::PropertyBag::current()->setItem("ISBranch", "x");
    ui::Session s(std::string(UpgradeScript) + R"(
        expect dialog-contains 读不出本店是否与总部共享会员卡，没有升级会员卡
        answer OK
        click tblViewItem iExit
    )");
    openUpgrade(s);
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "01");
    EXPECT_EQ(shop.headOfficeValue("select FCardType from T_Pos_VipRecord where FCardId='C1'").text(), "01");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_HeadOfficeQueue").toInteger(), 0);

    ui::Session list(R"(
        expect dialog-contains 读不出本店是否与总部共享会员卡，不能新增、修改或删除会员卡类别
        answer OK
    )");
    auto types = std::make_shared<frmMCType>();
    types->show(0);
    list.run();
    for (const char* tool : {"iNew", "iEdit", "iDel"}) EXPECT_FALSE(types->tblViewItem.tool(tool).getVisible()) << tool;
    types->unload();
}

TEST(CardTypeBranch, CardTypesAreNotMaintainedAtABranchSharingCards) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql, testsupport::ShopRole::BranchSharedOnline);
    ui::Session s;
    auto list = std::make_shared<frmMCType>();
    list->show(0);
    for (const char* tool : {"iNew", "iEdit", "iDel"}) EXPECT_FALSE(list->tblViewItem.tool(tool).getVisible()) << tool;
    list->unload();

    s.script(R"(
        set iptName 改名
        expect disabled cmdSave
        close
    )");
    auto tier = automation::CreateObject("QelMMCBaseData.VIPMaintain");
    tier->let("BaseNumber", "51");
    auto editor = std::make_shared<frmMCTypeEdit>();
    editor->setItemId("01");
    editor->setInfo(std::dynamic_pointer_cast<lumo::Dictionary>(tier->call("GetDetail", "01").toObject()));
    editor->setEditMode(2);
    editor->show(1);
    EXPECT_FALSE(editor->isLoaded());
}

// The card panel fills the window under the toolbar; the tick grid stands
// 250 in under the search strip, 500 narrower than the panel's inside and
// 200 shorter than the room under the strip, at any size.
TEST(CardTypeUpgradeLayout, TheCardGridFollowsThePanel) {
    MemberUiShop shop(UpgradeRows);
    ui::Session s("");
    auto window = openUpgrade(s);
    for (int width : {window->designedClientWidth(), 15000}) {
        window->resizeClient(width, window->designedClientHeight() + 1000);
        EXPECT_EQ(window->picCard.top(), window->tblViewItem.height());
        EXPECT_EQ(window->picCard.width(), width);
        EXPECT_EQ(window->fpCard.left(), 250);
        EXPECT_EQ(window->fpCard.top(), window->picItemTitle.top() + window->picItemTitle.height());
        EXPECT_EQ(window->fpCard.width(), window->picCard.scaleWidth() - 500);
        EXPECT_EQ(window->fpCard.top() + window->fpCard.height(), window->picCard.scaleHeight() - 200);
    }
    window->unload();
}
