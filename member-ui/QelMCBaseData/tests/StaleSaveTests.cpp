// Two clerks' processes open one member card (and one card type) in its
// editor, each types another name, and both save once both have read the
// record: one save stands, the other clerk is told in plain words and that
// window keeps what was typed. No save silently overwrites the other, and a
// refused save on closing keeps the editor open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CardTypeRows.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "frmMCEdit.h"
#include "frmMCTypeEdit.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "testsupport/SaveRace.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/Types.h"

namespace {

using QelMCBaseData::frmMCEdit;
using QelMCBaseData::frmMCTypeEdit;

automation::ObjectPtr memberTier(const char* baseNumber) {
    auto tier = automation::CreateObject("QelMMCBaseData.VIPMaintain");
    tier->let("BaseNumber", baseNumber);
    return tier;
}

// The card editor on A001 as the card list opens it, with the list's row.
std::shared_ptr<frmMCEdit> cardEditorOnA001() {
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(
        memberTier("50")->call("GetList", "FCardId = 'A001'", "", true).toObject());
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(2);
    editor->setItemID("A001");
    editor->setInfo(std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject()));
    editor->setReturnInformation(ZarVBF::ReturnCollection::create());
    return editor;
}

void editCard(testsupport::SaveRaceClerk clerk) {
    auto editor = cardEditorOnA001();
    clerk.typeValue = [](const std::string& name) { return "set InputTool(3) " + name; };
    clerk.window = "frmMCEdit";
    clerk.unsavedValue = [&editor](ui::Form*) { return editor->modified() ? editor->box(3).text() : std::string(); };
    testsupport::runSaveRaceClerk(clerk, [&editor] { editor->show(ui::vbModal); });
}

// The card-type editor on 01 as the type list opens it, with its detail.
void editCardType(testsupport::SaveRaceClerk clerk) {
    auto editor = std::make_shared<frmMCTypeEdit>();
    editor->setEditMode(2);
    editor->setItemId("01");
    editor->setInfo(std::dynamic_pointer_cast<lumo::Dictionary>(memberTier("51")->call("GetDetail", "01").toObject()));
    clerk.typeValue = [](const std::string& name) { return "set iptName " + name; };
    clerk.window = "frmMCTypeEdit";
    clerk.unsavedValue = [&editor](ui::Form*) { return editor->dirty() ? editor->iptName.text() : std::string(); };
    testsupport::runSaveRaceClerk(clerk, [&editor] { editor->show(ui::vbModal); });
}

// The racer's body: a clerk of the race, in the editor the test names.
TEST(StaleSaveClerk, Run) {
    if (!testsupport::isSaveRaceClerk()) GTEST_SKIP() << "runs only as a clerk's process of the stale-save race";
    auto source = MemberUiShop::logIn(std::getenv("STALE_SAVE_LOGIN"));
    testsupport::SaveRaceClerk clerk;
    // Both editors save with 确定 and close with 取消, which asks about what
    // a refused clerk still holds (answered No).
    clerk.save = "click cmdSave";
    clerk.close = [](bool) { return std::string("click cmdCancel"); };
    if (std::string(std::getenv("STALE_SAVE_KIND")) == "card") editCard(clerk);
    else editCardType(clerk);
    host::PropertyBag::withdraw();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

testsupport::SaveRaceResult raceTwoClerks(MemberUiShop& shop, const char* kind) {
    const std::string login = "ConnectString={Provider=SQLite;Data Source=" + shop.shop().shop().path().string() +
                              "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;"
                              "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
    return testsupport::runSaveRace("StaleSaveClerk.Run", shop.shop().dataFolder(),
                                    {{"STALE_SAVE_KIND", kind}, {"STALE_SAVE_LOGIN", login}}, {"甲改", "乙改"},
                                    "记录已被其他用户修改，请重新读取！");
}

TEST(StaleSave, TwoEditorsOfOneCardSaveOnceAndTheOtherClerkIsTold) {
    MemberUiShop shop(memberCardRows());
    const auto race = raceTwoClerks(shop, "card");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.value("select FVipName from T_Pos_VipRecord where FCardId = 'A001'").text(), race.saved);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription = '修改会员卡:A001'").toInteger(), 1);
}

TEST(StaleSave, TwoEditorsOfOneCardTypeSaveOnceAndTheOtherClerkIsTold) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
    const auto race = raceTwoClerks(shop, "type");
    EXPECT_EQ(race.fault, "");
    EXPECT_EQ(shop.value("select type_name from T_Pos_VipType where FTypeId = '01'").text(), race.saved);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0002'").toInteger(), 1);
}

// A save refused when the editor closes keeps the editor open with what was
// typed: answering Yes to the close question never drops the clerk's work.
TEST(StaleSave, ASaveRefusedOnClosingKeepsTheEditorAndWhatWasTyped) {
    MemberUiShop shop(memberCardRows());
    ui::Session session;
    testsupport::StagedScript clerk;
    clerk.script("set InputTool(3) 甲改")
        .then([&] { shop.run("update T_Pos_VipRecord set FVipName = '别人改' where FCardId = 'A001'"); })
        .script(R"(
            click cmdCancel
            expect dialog 当前数据已修改，是否保存？
            answer Yes
            expect dialog 记录已被其他用户修改，请重新读取！
            answer OK
            expect form frmMCEdit
            expect InputTool(3) 甲改
            click cmdCancel
            expect dialog 当前数据已修改，是否保存？
            answer No
        )");
    ui::app().setDriver(&clerk);
    auto editor = cardEditorOnA001();
    editor->show(ui::vbModal);
    EXPECT_TRUE(clerk.finished());
    EXPECT_FALSE(editor->isLoaded());
    EXPECT_EQ(shop.value("select FVipName from T_Pos_VipRecord where FCardId = 'A001'").text(), "别人改");
}

}  // namespace
