// The records a card names, as the member windows write them: one the clerk
// chose (a card type, a salesman) that another clerk deletes or disables
// (or, for a card type known by its code alone, deletes and makes again
// under that code) before the save is confirmed is refused by the save,
// which writes nothing and keeps what was typed; one the card names and the clerk left alone
// (a salesman deleted long ago) is shown as gone and neither written nor
// refused; a face number another card holds is refused at its box.
#include <gtest/gtest.h>

#include <string>

#include "BatchWindow.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "frmMCEdit.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "testsupport/StagedScript.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/Types.h"

namespace {

using QelMCBaseData::frmMCEdit;

constexpr const char* kTypeGone = "【卡类别】“储值卡”已被删除或禁用";

// What another clerk does to the card type 02 (储值卡) chosen: deletes it,
// or deletes it and makes another type under its code, with other rules.
constexpr const char* kTypeTakenAway[] = {
    "delete from T_Pos_VipType where FTypeId = '02'",
    "delete from T_Pos_VipType where FTypeId = '02' "
    "insert into T_Pos_VipType (FTypeId, type_name, FAccFlag, FSavingFlag) values ('02', '铜卡', '0', '0')"};
constexpr const char* kSalesmanGone = "【业务员】选择的记录已被删除或禁用";

// The editor as the card list opens it: a new card of `typeId`, or `card`'s change.
std::shared_ptr<frmMCEdit> openedEditor(int mode, const std::string& card, const std::string& typeId = {}) {
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(mode);
    editor->setItemID(card);
    if (mode == 1) {
        editor->setCardTypeID(typeId);
        editor->setCardTypeName("储值卡");
    } else {
        auto tier = automation::CreateObject("QelMMCBaseData.VIPMaintain");
        tier->let("BaseNumber", "50");
        auto rows = std::dynamic_pointer_cast<lumo::Vector>(
            tier->call("GetList", "FCardId = '" + card + "'", "", true).toObject());
        editor->setInfo(std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject()));
    }
    editor->setReturnInformation(ZarVBF::ReturnCollection::create());
    return editor;
}

// Runs the editor modally on the stages' lines.
void drive(testsupport::StagedScript& clerk, const std::shared_ptr<frmMCEdit>& editor) {
    ui::app().setDriver(&clerk);
    editor->show(ui::vbModal);
    EXPECT_TRUE(clerk.finished());
}

const char* const kNewCardOfType02 = R"(
    expect form frmMCEdit
    set InputTool(0) N001
    set InputTool(1) NF001
    set InputTool(3) 新会员
    set chkContinue 0
)";
const char* const kLeaveUnsaved = R"(
    close
    expect dialog 当前数据已修改，是否保存？
    answer No
)";

}  // namespace

TEST(ChosenRecordGone, ABatchOfATypeDeletedOrMadeAgainAfterItWasChosenMakesNoCard) {
    for (const char* takenAway : kTypeTakenAway) {
        SCOPED_TRACE(takenAway);
        MemberUiShop shop(memberCardRows());
        ui::Session s("expect dialog-contains " + std::string(kTypeGone) + "\nanswer OK\n");
        auto w = batchWindow();
        w->card(6).setText("7700000001");
        w->IntCardCount.setValue(2);
        // Another clerk takes the type chosen away; it is in no use.
        shop.run(takenAway);
        w->cmdOK.userClick();
        EXPECT_TRUE(s.finished());
        EXPECT_NE(s.dialogs().back().request.text.find("制卡中止,共生成了0张会员卡"), std::string::npos)
            << s.dialogs().back().request.text;
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId like '77%'").toInteger(), 0);
        EXPECT_EQ(w->card(6).text(), "7700000001");
    }
}

TEST(ChosenRecordGone, ANewCardOfATypeDeletedOrMadeAgainBeforeItsSaveIsNotSaved) {
    for (const char* takenAway : kTypeTakenAway) {
        SCOPED_TRACE(takenAway);
        MemberUiShop shop(memberCardRows());
        ui::Session s;
        testsupport::StagedScript clerk;
        clerk.script(kNewCardOfType02)
            .then([&] { shop.run(takenAway); })
            .script("click cmdSave\nexpect dialog-contains " + std::string(kTypeGone) +
                    "\nanswer OK\nexpect InputTool(3) 新会员\n" + kLeaveUnsaved);
        drive(clerk, openedEditor(1, "", "02"));
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId = 'N001'").toInteger(), 0);
        EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList where FCardId = 'N001'").toInteger(), 0);
    }
}

TEST(ChosenRecordGone, ASalesmanDeletedOrDisabledAfterItWasTypedIsNotSaved) {
    MemberUiShop shop(memberCardRows());
    shop.run("insert into t_Emp (FItemID, FNumber, FName) values (402, '002', '李强'), (403, '003', '张伟')");
    for (const char* gone :
         {"delete from t_Emp where FItemID = 403", "update t_Emp set FDeleted = 1 where FItemID = 403"}) {
        SCOPED_TRACE(gone);
        ui::Session s;
        testsupport::StagedScript clerk;
        clerk.script("set InputTool(8) 003\nfocus InputTool(3)\nexpect InputTool(8) 张伟\nset InputTool(3) 张三丰\n")
            .then([&] { shop.run(gone); })
            .script("click cmdSave\nexpect dialog-contains " + std::string(kSalesmanGone) +
                    "\nanswer OK\nexpect InputTool(3) 张三丰\nexpect InputTool(8) 张伟\n" + kLeaveUnsaved);
        drive(clerk, openedEditor(2, "A001"));
        EXPECT_EQ(shop.value("select FVipName + '|' + cast(forderid as varchar(10)) from T_Pos_VipRecord where "
                             "FCardId = 'A001'")
                      .text(),
                  "张三|0");
        shop.run(
            "delete from t_Emp where FItemID = 403 insert into t_Emp (FItemID, FNumber, FName) values (403, "
            "'003', '张伟')");
    }
}

// The salesman the card names, deleted long ago: the editor shows him gone,
// and a change of another box writes nothing of him, neither 0 nor a refusal.
TEST(ChosenRecordGone, ASalesmanGoneLongAgoIsShownSoAndLeftAsTheCardHoldsHim) {
    MemberUiShop shop(memberCardRows());
    // The card as another program left it: naming a salesman this shop has not.
    shop.shop().shop().seed("update T_Pos_VipRecord set forderid = 403 where FCardId = 'A001'");
    ui::Session s;
    testsupport::StagedScript clerk;
    clerk.script(R"(
        expect InputTool(8) （已删除）
        set InputTool(3) 张三丰
        focus InputTool(8)
        focus InputTool(3)
        click cmdSave
        expect dialog 已保存
        answer OK
        expect InputTool(8) （已删除）
        close
    )");
    drive(clerk, openedEditor(2, "A001"));
    EXPECT_EQ(
        shop.value("select FVipName + '|' + cast(forderid as varchar(10)) from T_Pos_VipRecord where FCardId = 'A001'")
            .text(),
        "张三丰|403");
}

TEST(FaceNumber, ANewCardTakesNoFaceNumberAnotherCardHolds) {
    MemberUiShop shop(memberCardRows());
    ui::Session s;
    testsupport::StagedScript clerk;
    clerk.script(R"(
        expect form frmMCEdit
        set InputTool(0) N001
        set InputTool(1) F002
        set InputTool(3) 新会员
        set chkContinue 0
        click cmdSave
        expect dialog 【卡面卡号】“F002”已是会员卡A002的卡面卡号，请重新输入！
        answer OK
        expect focus InputTool(1)
        expect InputTool(3) 新会员
        set InputTool(1) NF001
        click cmdSave
    )");
    drive(clerk, openedEditor(1, "", "02"));
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardFlowno = 'F002'").toInteger(), 1);
    EXPECT_EQ(shop.value("select FCardFlowno from T_Pos_VipRecord where FCardId = 'N001'").text(), "NF001");
}
