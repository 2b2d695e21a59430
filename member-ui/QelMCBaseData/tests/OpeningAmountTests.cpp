// A card's opening amount and points, typed into the card editor, are
// counted in whole cents rounded on the digits typed (halves away from zero):
// the card and its opening journal agree to the cent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "frmMCEdit.h"
#include "ui/Session.h"

using namespace QelMCBaseData;

namespace {

// What card `card` opened with: its balance, its points, and the amounts of
// its opening journal rows.
std::string openingOf(MemberUiShop& shop, const std::string& card) {
    const std::string where = " where FCardId = '" + card + "'";
    return MemberCardCodec::DecryptAmount(shop.value("select FResidualAmt from T_Pos_VipRecord" + where).text()) + " " +
           shop.value("select FAccNum from T_Pos_VipRecord" + where).toText() + " " +
           shop.value("select FPlusAmt from T_Pos_AddMoneyList" + where + " and other1 = '初始金额'").toText() + " " +
           shop.value("select FVipNum from T_Pos_VipGiftList" + where + " and flag = '3'").toText();
}

}  // namespace

TEST(OpeningAmounts, TheCardEditorTakesATypedHalfCentAwayFromZero) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        expect form frmMCEdit
        set InputTool(0) N001
        set InputTool(1) NF001
        set InputTool(6) 1.005
        set InputTool(28) 100.005
        set txtPwd 123456
        set txtConfirmPsw 123456
        set chkContinue 0
        click cmdSave
    )");
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(1);
    editor->setItemID("");
    editor->setCardTypeID("02");
    editor->setCardTypeName("储值卡");
    editor->setReturnInformation(ZarVBF::ReturnCollection::create());
    editor->show(1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(openingOf(shop, "N001"), "1.01 100.01 1.01 100.01");
}
