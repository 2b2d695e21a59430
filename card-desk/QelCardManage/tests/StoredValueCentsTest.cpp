// Amounts typed into the stored-value window with half a cent go to the
// cent away from zero, on the digits typed: the balance and its journal
// move by the amount the clerk sees.
#include <gtest/gtest.h>

#include <string>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "automation/Registry.h"
#include "ui/Session.h"

namespace {

// C110, a stored-value card of type 01 in use with a balance of 20.
std::string centsRows() {
    return deskRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, FDeleted, "
           "FResidualAmt, FAccNum, FDecNum, FVipStartDate, FVipEndDate) values ('C110', 'F110', '01', '钱九', '0', 0, "
           "'" +
           MemberCardCodec::EncryptAmount("20") + "', 0, 0, '2023-01-01', '2024-12-31');\n";
}

// The card's balance and its journal rows: amount, paid, old and new balance.
std::string centsOf(DeskShop& shop) {
    return MemberCardCodec::DecryptAmount(
               shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C110'")) +
           " " +
           shop.column(
               "select convert(varchar(20), FPlusAmt) + '|' + convert(varchar(20), FPlusRealAmt) + '|' + "
               "convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FResidualAmt) + '/' from "
               "T_Pos_AddMoneyList where FCardId = 'C110' order by FFlowID");
}

}  // namespace

TEST(StoredValueCents, ATypedHalfCentGoesAwayFromZeroOnEveryPage) {
    const struct {
        const char* page;
        const char* script;  // up to the confirmation
        const char* saved;   // the card's balance and its journal
    } cases[] = {
        {"the single card", R"(
            key ^{TAB}
            key ^{TAB}
            set itNo(0) C110
            focus itChargeAmt
            expect itCardID(0) C110
            set itChargeAmt 1.005
            focus itActualAmt
            click cmdOk
            expect dialog 是否确认【单卡充值】?
         )",
         "21.01 1.01|1.01|20|21.01/"},
        {"the top-up grid", R"(
            set itNo(1) C110
            click cmdSearch(1)
            expect vsDetail(1).MaxRows 1
            edit vsDetail(1) 3 1 100.005
            cell vsDetail(1) 4 1
            expect cell vsDetail(1) 3 1 100.01
            expect cell vsDetail(1) 4 1 100.01
            click cmdOk
            expect dialog 是否确认【会员卡充值】?（共1张卡）
         )",
         "120.01 100.01|100.01|20|120.01/"},
    };
    for (const auto& c : cases) {
        DeskShop shop(centsRows());
        ui::Session s(std::string(c.script) + "answer Yes\nexpect dialog 已保存\nanswer OK\nclick cmdCancel\n");
        automation::CreateObject("QelCardManage.Application")->call("ShowForm", 5, 0);
        EXPECT_TRUE(s.finished()) << c.page;
        EXPECT_EQ(centsOf(shop), c.saved) << c.page;
    }
}
