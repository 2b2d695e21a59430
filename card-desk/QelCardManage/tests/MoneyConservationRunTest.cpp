// A card taken out of use between a clerk's search and save (another desk
// changed it for a new one, or reported it lost): each window's save is
// refused inside its own write, and nothing lands on the old card.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/MCMaintain.h"
#include "frmPointManage.h"
#include "frmStoreCardManage.h"
#include "host/ProxyGlobal.h"
#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/Types.h"

namespace {

// ---- the shop --------------------------------------------------------------------

constexpr int kMoneyFamilies = 4;
constexpr int kMoneyFirstClerk = 16401;
// The clerks, by what each does: Redemptions, Points, Top-ups, Conversions, the card Desk.
constexpr std::string_view kMoneyRoles = "RPTCD";
// The gifts offered to the members' card type, in tenths of a point.
constexpr std::array<int, 8> kMoneyGiftTenths = {1, 2, 3, 4, 5, 7, 11, 13};

// Each member's card in use, and the unissued card the desk changes it for.
std::string moneyCard(int family) { return "M" + std::to_string(family + 1); }
std::string moneyNewCard(int family) { return "N" + std::to_string(family + 1); }
std::string moneyMobile(int family) { return "1360000000" + std::to_string(family + 1); }

std::string moneyTenthsText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

// Card type 01 keeps stored value and points; its ladder turns each whole
// point into 0.70 and each 0.3 point left into 0.20. Negative top-ups are
// allowed. Four members of that type, each with a card in use and a mobile,
// and an unissued card for each; eight one-decimal gifts; five clerks.
std::string moneyRunRows() {
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n"
        "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt) values ('01', 1, 0, 0.7), "
        "('01', 0.3, 0, 0.2);\n"
        "update t_SystemProfile set FValue = '1' where FKey = 'AllowFillPlusAmt';\n"
        "insert into t_MeasureUnit (FMeasureUnitID, FNumber, FName) values (1, 'PCS', '个');\n"
        "insert into t_stock (FItemID, FNumber, FName) values (3, '01.01', '门店仓');\n";
    for (size_t i = 0; i < kMoneyGiftTenths.size(); ++i) {
        const std::string item = std::to_string(201 + i);
        rows += "insert into t_icitem (FItemID, FNumber, FName, FUnitID) values (" + item + ", 'G" + item +
                "', '礼品', 1);\n"
                "insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum, FBeginDate, "
                "FEndDate) values (" +
                item + ", '01', 3, '01.01', 1, " + moneyTenthsText(kMoneyGiftTenths[i]) +
                ", '2023-01-01', '2026-12-31');\n";
    }
    const char* balances[kMoneyFamilies] = {"100.25", "55.5", "0.05", "7"};
    const char* points[kMoneyFamilies] = {"2.3, 0.5", "4.1, 1.2", "3, 0", "1.7, 0.3"};  // earned, used
    for (int f = 0; f < kMoneyFamilies; ++f)
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, FAccNum, "
            "FDecNum, mobile, FVipStartDate, FVipEndDate) values ('" +
            moneyCard(f) + "', '01', '会员" + std::to_string(f + 1) + "', '0', 0, '" +
            MemberCardCodec::EncryptAmount(balances[f]) + "', " + points[f] + ", '" + moneyMobile(f) +
            "', '2023-01-01', '2026-12-31'), ('" + moneyNewCard(f) + "', '01', null, '9', 0, '" +
            MemberCardCodec::EncryptAmount("0") + "', 0, 0, null, '2023-01-01', '2026-12-31');\n";
    for (size_t i = 0; i < kMoneyRoles.size(); ++i) {
        const std::string user = std::to_string(kMoneyFirstClerk + static_cast<int>(i));
        rows += "insert into t_User (FUserID, FName, FType, FGroupID, FForbidden) values (" + user + ", 'clerk" + user +
                "', 0, 1, 0);\ninsert into t_Group (FGroupID, FUserID) values (0, " + user + "), (1, " + user + ");\n";
    }
    return rows;
}

// ---- a card taken out of use since the search -------------------------------------------

// Another desk changes the member's card for a new one (which voids the old
// one) or reports it lost between a clerk's search and save: the save is
// refused inside its own write, and nothing lands on the old card.
TEST(MoneyRun, NothingLandsOnACardTakenOutOfUseSinceTheSearch) {
    const struct {
        const char* what;
        int window, page;
        const char* search;
        bool changed;       // the card changed for N1, else reported lost
        const char* save;   // up to the refusal
        const char* after;  // what the window says after the refusal
    } cases[] = {
        {"a top-up", 5, 1, "set itNo(1) 13600000001\nclick cmdSearch(1)", true,
         "edit vsDetail(1) 3 1 10\ncell vsDetail(1) 4 1\nclick cmdOk\nanswer Yes", ""},
        {"a conversion", 5, 2, "set itNo(2) 13600000001\nclick cmdSearch(2)", false,
         "edit vsDetail(2) 3 1 1\ncell vsDetail(2) 1 1\nclick cmdOk\nanswer Yes", ""},
        {"an award", 4, 0, "set itNo(0) 13600000001\nclick cmdSearch(0)", true,
         "edit vsDetail(0) 3 1 1.5\nclick cmdOk\nanswer Yes", "expect dialog 保存数据失败！\nanswer OK\n"},
        {"a redemption", 4, 2, "set itNo(2) M1\nclick cmdSearch(2)", false,
         "check vsDetail(2) 1 1\nclick cmdOk\nanswer Yes", "expect dialog 保存数据失败！\nanswer OK\n"},
    };
    for (const auto& c : cases) {
        DeskShop shop(moneyRunRows());
        ui::Session s;
        std::shared_ptr<ui::Form> window;
        if (c.window == 4) {
            auto points = ui::defaultInstance<QelCardManage::frmPointManage>();
            points->setStabIndex(static_cast<int16_t>(c.page));
            window = points;
        } else {
            auto stored = ui::defaultInstance<QelCardManage::frmStoreCardManage>();
            stored->setStabindex(static_cast<int16_t>(c.page));
            window = stored;
        }
        window->show(ui::vbModeless);
        s.run(c.search);
        if (c.changed) {
            ASSERT_EQ(host::ProxyGlobal::instance()
                          ->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain")
                          ->changeMemberCard(automation::Variant("M1"), "M1", "N1", "01"),
                      1)
                << c.what;
        } else {
            shop.run("update T_Pos_VipRecord set FCardStatus = '2' where FCardId = 'M1'");
        }
        const auto journalRows = [&] {
            return shop.value(
                "select (select count(*) from T_Pos_AddMoneyList) + (select count(*) from T_Pos_VipGiftList)");
        };
        const std::string before = journalRows();
        s.run(std::string(c.save) + "\nexpect dialog-contains 已不在正常使用状态\nanswer OK\n" + c.after);
        EXPECT_EQ(journalRows(), before) << c.what << ": nothing written";
    }
}

}  // namespace
