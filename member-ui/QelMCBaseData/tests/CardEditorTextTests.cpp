// What the card editor's boxes take is what the card's columns hold: a
// character GBK lacks is refused at its box, naming the field and the
// character, and what the box takes is saved whole. A save that fails is
// told by its cause, never by the runtime's words for an error it has no
// text for.
#include <gtest/gtest.h>

#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "automation/Error.h"
#include "frmMCEdit.h"
#include "ui/Session.h"

using namespace QelMCBaseData;

namespace {

void newCard(const std::shared_ptr<ZarVBF::ReturnCollection>& answer) {
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(1);
    editor->setItemID("");
    editor->setCardTypeID("02");
    editor->setCardTypeName("储值卡");
    editor->setReturnInformation(answer);
    editor->show(1);
}

std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const char* const kNewCard = R"(
    expect form frmMCEdit
    set InputTool(0) N001
    set InputTool(1) NF001
    set txtPwd 123456
    set txtConfirmPsw 123456
    set chkContinue 0
)";

}  // namespace

TEST(CardEditorText, ANameOfCharactersGbkLacksIsRefusedAtTheBoxAndOneItHoldsIsSavedWhole) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(std::string(kNewCard) + "set InputTool(3) " + times("😀", 11) +
                  "\nexpect dialog 【姓名】不能输入“😀”：这个字符不在GBK字符集中，保存不了。\nanswer OK\n"
                  "expect InputTool(3) \"\"\n"
                  "set InputTool(3) " +
                  times("张", 10) + "\nclick cmdSave\n");
    auto answer = ZarVBF::ReturnCollection::create();
    newCard(answer);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FVipName from T_Pos_VipRecord where FCardId='N001'").text(), times("张", 10));
}

TEST(CardEditorText, ASaveThatFailsIsToldByItsCause) {
    MemberUiShop shop(memberCardRows());
    // A disk that is full when the card is written.
    shop.shop().shop().db().exec(
        "create trigger t_full before insert on T_Pos_VipRecord begin "
        "select raise(abort, 'database or disk is full'); end");
    ui::Session s(std::string(kNewCard) + R"(
        set InputTool(3) 新会员
        click cmdSave
        expect dialog 磁盘已满，数据写不进去：请腾出磁盘空间后重试。
        answer OK
        expect form frmMCEdit
        click cmdCancel
        answer No
    )");
    newCard(ZarVBF::ReturnCollection::create());
    EXPECT_TRUE(s.finished());
    ASSERT_FALSE(s.dialogs().empty());
    EXPECT_NE(s.dialogs()[0].request.detail.find("database or disk is full"), std::string::npos);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId='N001'").toInteger(), 0);
}
