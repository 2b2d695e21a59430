// The stored-value window driven as a clerk drives it, over a real account
// set: top-ups of listed cards, points into stored value, the amount checks,
// the branch that shares cards with head office, and the batch's own
// refusals.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/MoneyOperation.h"
#include "QelMCardManage/StoredValueBatch.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "frmStoreCardManage.h"
#include "host/ProxyGlobal.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Value.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/ActionAtNotice.h"
#include "testsupport/LeaveForm.h"
#include "testsupport/PgCluster.h"
#include "ui/Session.h"

namespace {

using testsupport::ShopRole;

// Beside the desk's cards: C110 and C120, stored-value cards in use with
// balances 20 and 0.5 and 3000 points; the ladder of type 01.
std::string storedValueRows() {
    // Balances are stored encrypted, so a plain number in FResidualAmt would not read back as an
    // amount. The lambda adds the SQL quotes as well.
    auto amt = [](const char* a) { return std::string("'") + MemberCardCodec::EncryptAmount(a) + "'"; };
    return deskRows() +
           "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, FDeleted, "
           "FResidualAmt, FAccNum, FDecNum, mobile, FVipStartDate, FVipEndDate) values "
           "('C110', 'F110', '01', '钱九', '0', 0, " +
           amt("20") +
           ", 3000, 0, '13900000011', '2023-01-01', '2024-12-31'),"
           "('C120', 'F120', '01', '吴十', '0', 0, " +
           amt("0.5") +
           ", 3000, 0, '13900000012', '2023-01-01', '2024-12-31');\n"
           "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt) values "
           "('01', 1000, 0, 10), ('01', 500, 0, 4), ('01', 100, 5, 0);\n";
}

// Page 0 opens on the top-up page, like page 1, and page 2 on the conversion page. The session
// with the script has to exist before the call, because the script is played while the window is
// open.
void openStoredValue(int page) { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 5, page); }

// The balance as plain text without padding, which is why the tests compare with "150" or "50.5"
// and not with "150.00".
std::string storedBalance(DeskShop& shop, const std::string& card) {
    return MemberCardCodec::DecryptAmount(
        shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'"));
}

// The same figure read from head office's database, for the tests in which the two copies agree or
// differ.
std::string storedHeadOfficeBalance(DeskShop& shop, const std::string& card) {
    return MemberCardCodec::DecryptAmount(
        shop.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'"));
}

// Ctrl+Tab goes round from tab 1 to 2 to 0, and so reaches the single-card tab although it is
// marked disabled. The number typed as "C1 1-0" loses its blank and hyphen and becomes C110.
// Moving the focus to the amount is what looks the card up and fills in its fields.
TEST(StoredValueWindow, OpensOnTheTopUpPageAndCtrlTabReachesTheSingleCardPage) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        expect form frmStoreCardManage
        expect sstbStoreCard "[0 单卡充值 -disabled] <1 会员卡充值> [2 积分转储值]"
        key ^{TAB}
        expect sstbStoreCard.Tab 2
        key ^{TAB}
        expect sstbStoreCard.Tab 0
        focus itNo(0)
        type "C1 1-0"
        expect itNo(0) C110
        focus itChargeAmt
        expect itCardID(0) C110
        expect itLeaveAmt(0) 20元
        expect itBalanceStyle(0) 现金
        expect itOperateDate(0) 2024-01-01
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    ui::Session again("expect sstbStoreCard.Tab 2\nclick cmdCancel");
    // Opened with page 2, the window starts on the conversion tab without any key.
    openStoredValue(2);
    EXPECT_TRUE(again.finished());
}

// A search without a number lists C100, C110 and C120. The row of C120 is deleted before the save
// because a row left at zero would refuse the whole page. Row 1 is paid 95 for a top-up of 100,
// while row 2 has no payment typed and takes over its 30.5. The apostrophe in the remark must
// reach the journal unchanged.
TEST(StoredValueWindow, TopsUpListedCardsFromTheBalanceReadInsideTheBatch) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        click cmdSearch(1)
        expect cell vsDetail(1) 1 1 C100
        expect cell vsDetail(1) 1 2 C110
        expect cell vsDetail(1) 9 2 20.00
        edit vsDetail(1) 3 1 100
        cell vsDetail(1) 4 1
        expect cell vsDetail(1) 4 1 100.00
        edit vsDetail(1) 4 1 95
        edit vsDetail(1) 8 1 "O'Brien 付"
        edit vsDetail(1) 3 2 30.5
        cell vsDetail(1) 8 2
        expect itCardID(1) C110
        cell vsDetail(1) 1 3
        expect itCardID(1) C120
        click cmdDel(1)
        expect vsDetail(1).MaxRows 2
        expect itCardID(1) C110
        click cmdOk
        expect dialog 是否确认【会员卡充值】?
        answer Yes
        expect dialog 已保存
        answer OK
        expect cell vsDetail(1) 9 1 150.00
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    // 50 + 100 = 150 and 20 + 30.5 = 50.5, the same figures the journal rows below hold as the
    // balance after the top-up.
    EXPECT_EQ(storedBalance(shop, "C100"), "150");
    EXPECT_EQ(storedBalance(shop, "C110"), "50.5");
    EXPECT_EQ(shop.column("select FCardId + '|' + convert(varchar(20), FPlusAmt) + '|' + convert(varchar(20), "
                          "FPlusRealAmt) + '|' + convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), "
                          "FResidualAmt) + '|' + other1 + '|' + convert(varchar(5), FBalanceStyle) + '|' + FComFlag + "
                          "'/' from T_Pos_AddMoneyList order by FFlowID"),
              "C100|100|95|50|150|O'Brien 付|1|1/C110|30.5|30.5|20|50.5||1|1/");
    // Two cards were topped up in one save, and the save is logged once, not once per card.
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0001' and FType = 1 and "
                         "FDescription = '储值管理---会员卡充值'"),
              "1");
}

// What is saved is what the page shows, whatever road ended the typing: a
// top-up typed and saved at once is paid as typed; a top-up left unpaid is
// refused as on the single-card page, unless deductions are allowed; points
// typed and saved at once are converted as shown; and a save with nothing
// to save says so.
TEST(StoredValueWindow, ARowIsSavedAsShownHoweverTheTypingEnded) {
    // The paid amount follows the top-up when none is typed, which gives 200|200. A payment of 0
    // typed on purpose is refused while AllowFillPlusAmt is 0 and saved as 200|0 when it is 1. The
    // 1350 points become 25.00 of stored value with nothing paid.
    const struct {
        const char* what;
        bool allowPlus;
        const char* script;
        const char* journal;   // C110's row in T_Pos_AddMoneyList: top-up, paid ("" none)
        bool unsaved = false;  // the page still holds what was typed: closing it asks
    } cases[] = {
        {"a top-up typed, then 确定", false,
         "edit vsDetail(1) 3 1 200\nclick cmdOk\nanswer Yes\nexpect dialog 已保存\nanswer OK", "200|200"},
        {"a top-up left unpaid", false,
         "edit vsDetail(1) 3 1 200\nedit vsDetail(1) 4 1 0\nclick cmdOk\nexpect dialog 实付金额不能为0！\nanswer OK\n"
         "expect vsDetail(1).ActiveCol 4",
         "", true},
        {"a top-up left unpaid where deductions are allowed", true,
         "edit vsDetail(1) 3 1 200\nedit vsDetail(1) 4 1 0\nclick cmdOk\nanswer Yes\nexpect dialog 已保存\nanswer OK",
         "200|0"},
        {"points typed, then 确定", false,
         "key ^{TAB}\nset itNo(2) C110\nclick cmdSearch(2)\nedit vsDetail(2) 3 1 1350\nclick cmdOk\n"
         "expect dialog 是否确认【积分转储值】?\nanswer Yes\nexpect dialog 已保存\nanswer OK",
         "25|0"},
        {"no points typed", false,
         "key ^{TAB}\nset itNo(2) C110\nclick cmdSearch(2)\nclick cmdOk\nexpect dialog 没有需要保存的数据！\nanswer OK",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shop for each case, because a saved case changes C110's balance and journal. The
        // setting is written before the window opens, since the window reads its limits then.
        DeskShop shop(storedValueRows());
        shop.run(std::string("update t_SystemProfile set FValue = '") + (c.allowPlus ? "1" : "0") +
                 "' where FKey = 'AllowFillPlusAmt'");
        // The script first lists C110 on the top-up page. The points cases go on from there to the
        // other tab and search again. A case that ends with something unsaved has to answer the
        // question on closing too, or the script would not finish.
        ui::Session s("set itNo(1) C110\nclick cmdSearch(1)\n" + std::string(c.script) + "\nclick cmdCancel\n" +
                      (c.unsaved ? "expect dialog 数据已经修改，是否保存？\nanswer No\n" : ""));
        openStoredValue(1);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(shop.column("select convert(varchar(20), FPlusAmt) + '|' + convert(varchar(20), isnull(FPlusRealAmt, "
                              "0)) from T_Pos_AddMoneyList where FCardId = 'C110'"),
                  c.journal);
    }
}

// An amount typed for one card is asked about before a query of another
// card takes its place, whichever way the query is made: 取消 keeps the
// card and the amount, 否 lets the amount go, 是 saves it first.
TEST(StoredValueWindow, AQueryOfAnotherCardAsksBeforeTheAmountTypedGoes) {
    struct Case {
        const char* typed;  // the page's query of C110 and the amount typed
        const char* query;  // another card's query
        const char* answer;
        const char* saving;  // the save's own steps after 是
        const char* listed;  // the page afterwards: the card and its amount
        const char* journal;
    };
    // The three ways of leaving something unsaved: a top-up, points typed without leaving the
    // cell, and a remark alone with no amount. The remark also makes the page ask before another
    // card replaces it.
    const char* const topUp = "set itNo(1) C110\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 100\ncell vsDetail(1) 4 1";
    const char* const conversion = "key ^{TAB}\nset itNo(2) C110\nclick cmdSearch(2)\nedit vsDetail(2) 3 1 1350";
    const char* const remark = "set itNo(1) C110\nclick cmdSearch(1)\nedit vsDetail(1) 8 1 月卡\ncell vsDetail(1) 4 1";
    // The query is made with the button and, in one case, with Enter in the number box. After 是
    // the save goes through its own confirmation first, and then the query that was asked for
    // runs, so the page ends on C100. The 1350 points show as 1300.00 after 取消 because the ladder
    // has no use for the last 50.
    const Case cases[] = {
        {remark, "set itNo(1) C100\nclick cmdSearch(1)", "Cancel", "", "C110 0.00", ""},
        {topUp, "set itNo(1) C100\nclick cmdSearch(1)", "Cancel", "", "C110 100.00", ""},
        {topUp, "set itNo(1) C100\nclick cmdSearch(1)", "No", "", "C100 0.00", ""},
        {topUp, "focus itNo(1)\nkey ^a\ntype C100\nkey {ENTER}", "No", "", "C100 0.00", ""},
        {topUp, "set itNo(1) C100\nclick cmdSearch(1)", "Yes",
         "expect dialog 是否确认【会员卡充值】?\nanswer Yes\nexpect dialog 已保存\nanswer OK", "C100 0.00", "100|100"},
        {conversion, "set itNo(2) C100\nclick cmdSearch(2)", "Cancel", "", "C110 1300.00", ""},
        {conversion, "set itNo(2) C100\nclick cmdSearch(2)", "Yes",
         "expect dialog 是否确认【积分转储值】?\nanswer Yes\nexpect dialog 已保存\nanswer OK", "C100 0.00", "25|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + c.answer);
        DeskShop shop(storedValueRows());
        // This compares pointers, not texts. It works because the cases hold the very pointer
        // named conversion, so a case with its text written out again would be taken for page 1.
        const std::string page = c.typed == conversion ? "2" : "1";
        // The two read steps write the card and its amount to the transcript, which is compared
        // below. After 取消 the amount is still unsaved, so closing the window asks the same
        // question once more.
        ui::Session s(std::string(c.typed) + "\n" + c.query + "\nexpect dialog 数据已经修改，是否保存？\nanswer " +
                      c.answer + "\n" + c.saving + "\nread vsDetail(" + page + ") 1 1\nread vsDetail(" + page +
                      ") 3 1\nclose\n" +
                      (std::string(c.answer) == "Cancel" ? "expect dialog 数据已经修改，是否保存？\nanswer No\n" : ""));
        openStoredValue(1);
        EXPECT_TRUE(s.finished());
        const std::string listed(c.listed);
        // listed is cut at fixed places: a card number of four characters, one blank, then the
        // amount. "C110 1300.00" gives "C110" and "1300.00".
        EXPECT_EQ(s.transcript(), "vsDetail(" + page + ") 1 1 = " + listed.substr(0, 4) + "\nvsDetail(" + page +
                                      ") 3 1 = " + listed.substr(5) + "\n");
        EXPECT_EQ(shop.column("select convert(varchar(20), FPlusAmt) + '|' + convert(varchar(20), isnull(FPlusRealAmt, "
                              "0)) from T_Pos_AddMoneyList where FCardId = 'C110'"),
                  c.journal);
    }
}

// The form is made here and shown modeless instead of through ShowForm, so that the test can
// change the database between the typing and the save.
TEST(StoredValueWindow, ABalanceChangedByAnotherDeskIsAddedToNotOverwritten) {
    DeskShop shop(storedValueRows());
    ui::Session s;
    auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
    form->show(ui::vbModeless);
    s.run("set itNo(1) C110\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 10\ncell vsDetail(1) 4 1");
    // The other desk's change: the page still shows 20 while the card now holds 70.
    shop.run("update T_Pos_VipRecord set FResidualAmt = '" + MemberCardCodec::EncryptAmount("70") +
             "' where FCardId = 'C110'");
    // Save asks its questions while it runs, so their answers are handed to the session before the
    // call.
    s.script("expect dialog 是否确认【会员卡充值】?\nanswer Yes\nexpect dialog 已保存\nanswer OK");
    EXPECT_TRUE(form->Save(1));
    // 70 + 10 = 80. Counting from the 20 shown on the page would have given 30 and lost the other
    // desk's 50.
    EXPECT_EQ(storedBalance(shop, "C110"), "80");
    EXPECT_EQ(shop.value("select convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FResidualAmt) from "
                         "T_Pos_AddMoneyList"),
              "70|80");
    testsupport::leaveForm(s, *form);
    EXPECT_TRUE(s.finished());
}

// With no limit set (MaxFillAmount 0), an amount whose cents the arithmetic
// cannot hold is refused in the clerk's language before the confirmation,
// and nothing is written.
TEST(StoredValueWindow, AnAmountBeyondExactCentsIsRefusedBeforeTheConfirmationAlsoWithoutALimit) {
    DeskShop shop(storedValueRows());
    // The limit is written before the form is made. With 0 there is no maximum, so the refusal
    // below can come from the exact-cents check alone.
    shop.run("update t_SystemProfile set FValue = '0' where FKey = 'MaxFillAmount'");
    ui::Session s;
    auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
    form->show(ui::vbModeless);
    // The amount has fourteen digits before the point, and the largest one accepted,
    // 9999999999999.99, has thirteen.
    s.run("set itNo(1) C110\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 99999999999999\ncell vsDetail(1) 4 1");
    s.script("expect dialog \"充值金额超出可以准确计算的范围（最大 9999999999999.99），未保存！\"\nanswer OK");
    // The script holds the refusal and no confirmation, so a question asked before the refusal
    // would not match it.
    EXPECT_FALSE(form->Save(1));
    EXPECT_EQ(storedBalance(shop, "C110"), "20");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
    testsupport::leaveForm(s, *form);
    EXPECT_TRUE(s.finished());
}

// One call of CheckAmounts on the top-up grid, with the two settings it depends on. A maxFill of 0
// means no maximum. In activeCol, 3 is the top-up column and 4 the paid column.
struct StoredTopUpCheckCase {
    const char* name;
    bool allowPlus;
    double maxFill;
    const char* charge;  // row 1 (C100, balance 50)
    const char* paid;
    const char* script;  // the dialogs and answers CheckAmounts gives
    bool ok;
    int activeCol;  // 0: not looked at
};

TEST(StoredValueWindow, TopUpRowsAreCheckedBeforeTheSave) {
    // Both limits include their own value: with a balance of 50 a deduction of 50 passes and one
    // of 60 does not, and with a maximum of 500 exactly 500 passes and 500.01 does not. A payment
    // above the top-up is a question, not a refusal. Zero passes this check, though the page
    // refuses it when 确定 is clicked.
    const StoredTopUpCheckCase cases[] = {
        {"negative, not allowed", false, 0, "-10", "-10", "expect dialog 充值金额不允许为负数！\nanswer OK", false, 3},
        {"deduction above the balance", true, 0, "-60", "0", "expect dialog 扣减的充值金额不能大于卡余额！\nanswer OK",
         false, 3},
        {"deduction of the whole balance", true, 0, "-50", "-50", "", true, 0},
        {"the maximum itself", false, 500, "500", "500", "", true, 0},
        {"a cent above the maximum", false, 500, "500.01", "500.01",
         "expect dialog 充值金额已经大于会员设置画面设定的最大充值金额500，请修正！\nanswer OK", false, 3},
        {"negative paid", false, 0, "10", "-1", "expect dialog 实付金额不允许为负数！\nanswer OK", false, 4},
        {"paid above the charge, No", false, 0, "10", "20", "expect dialog 充值金额小于实付金额，是否确认？\nanswer No",
         false, 0},
        {"paid above the charge, Yes", false, 0, "10", "20",
         "expect dialog 充值金额小于实付金额，是否确认？\nanswer Yes", true, 0},
        {"zero passes here", false, 0, "0", "0", "", true, 0},
    };
    // One shop serves all the cases, since checking amounts saves nothing. Both settings are
    // written anew for each case, so none is left over from the case before.
    DeskShop shop(storedValueRows());
    for (const auto& c : cases) {
        shop.run(std::string("update t_SystemProfile set FValue = '") + (c.allowPlus ? "1" : "0") +
                 "' where FKey = 'AllowFillPlusAmt'");
        shop.run("update t_SystemProfile set FValue = '" + automation::Variant(c.maxFill).toString() +
                 "' where FKey = 'MaxFillAmount'");
        ui::Session s;
        // A new form for each case, made after the settings are written, because the form reads
        // its limits when it opens.
        auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
        form->show(ui::vbModeless);
        s.run("set itNo(1) C100\nclick cmdSearch(1)");
        auto& grid = form->vsDetail1;
        // The two amounts are put into the cells rather than typed. Typing a top-up also fills in
        // the paid amount, while a case needs both numbers exactly as it gives them.
        grid.setText(3, 1, automation::Variant(c.charge));
        grid.setText(4, 1, automation::Variant(c.paid));
        s.script(c.script);
        EXPECT_EQ(form->CheckAmounts(1), c.ok) << c.name;
        EXPECT_TRUE(s.finished()) << c.name;
        if (c.activeCol) {
            // A refused row gets the cursor in the cell that caused the refusal, so that the clerk
            // can correct it at once.
            EXPECT_EQ(grid.activeCol(), c.activeCol) << c.name;
            EXPECT_EQ(grid.activeRow(), 1) << c.name;
        }
        testsupport::leaveForm(s, *form);
    }
}

// The limits that could not be read when the window opened are read again
// before a top-up is checked: no top-up passes for want of its maximum, and
// one that still cannot be checked is refused.
TEST(StoredValueWindow, ATopUpIsCheckedAgainstLimitsThatCouldNotBeReadWhenTheWindowOpened) {
    DeskShop shop(storedValueRows());
    shop.run("update t_SystemProfile set FValue = '500' where FKey = 'MaxFillAmount'");
    // The session comes before the form because the failed reading is told while the window opens,
    // and that dialog needs its answer then.
    ui::Session s("expect dialog-contains t_systemprofile\nanswer OK");
    // The table is renamed, not dropped, so that the same settings, with the maximum of 500, can
    // be brought back later in the test.
    shop.raw("alter table t_SystemProfile rename to t_SystemProfile_gone");
    auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
    form->show(ui::vbModeless);
    EXPECT_TRUE(s.finished()) << "told as the window opened";
    s.run("set itNo(1) C100\nclick cmdSearch(1)");
    auto& grid = form->vsDetail1;
    grid.setText(3, 1, automation::Variant("600"));
    grid.setText(4, 1, automation::Variant("600"));
    // The check tries to read the limits again, fails, and refuses the row. Treating the missing
    // maximum as none would let the 600 through.
    s.script("expect dialog-contains 充值限额读取失败，不能充值。\nanswer OK");
    EXPECT_FALSE(form->CheckAmounts(1)) << "the limits still cannot be read";
    shop.raw("alter table t_SystemProfile_gone rename to t_SystemProfile");
    // The same 600 is refused again, now for a different reason: the limits can be read and the
    // maximum is 500. The form was not reopened in between, so the check itself has read them.
    s.script("expect dialog 充值金额已经大于会员设置画面设定的最大充值金额500，请修正！\nanswer OK");
    EXPECT_FALSE(form->CheckAmounts(1)) << "read again, the maximum holds";
    EXPECT_TRUE(s.finished());
    testsupport::leaveForm(s, *form);
}

// One call of CheckAmounts on the single-card page. Instead of a grid cell, a refusal is expected
// to leave the focus in the box to be corrected, given by its control name.
struct StoredSingleCardCheckCase {
    const char* name;
    bool allowPlus;
    double maxFill;
    const char* charge;  // C100, balance 50
    const char* paid;
    const char* script;
    bool ok;
    const char* focus;  // the box that gets the focus ("" : not looked at)
};

TEST(StoredValueWindow, TheSingleCardPageChecksItsCardAndAmounts) {
    // Unlike the grid's check, this one refuses a top-up of zero itself. A deduction of 50 with
    // nothing paid meets the question about the paid amount, because -50 is less than 0, and
    // passes with 是. The question ends in 确认充值, where the grid's ends in 确认.
    const StoredSingleCardCheckCase cases[] = {
        {"zero", false, 0, "0", "0", "expect dialog 充值金额不能为0！\nanswer OK", false, "itChargeAmt"},
        {"negative, not allowed", false, 0, "-10", "-10", "expect dialog 充值金额不允许为负数！\nanswer OK", false,
         "itChargeAmt"},
        {"deduction above the balance", true, 0, "-60", "0", "expect dialog 扣减的充值金额不能大于卡余额！\nanswer OK",
         false, "itChargeAmt"},
        {"deduction of the balance, nothing paid", true, 0, "-50", "0",
         "expect dialog 充值金额小于实付金额，是否确认充值？\nanswer Yes", true, ""},
        {"the maximum itself", false, 500, "500", "500", "", true, ""},
        {"a cent above the maximum", false, 500, "500.01", "500.01",
         "expect dialog 充值金额已经大于会员设置画面设定的最大充值金额500，请修正！\nanswer OK", false, "itChargeAmt"},
        {"nothing paid", false, 0, "100", "0", "expect dialog 实付金额不能为0！\nanswer OK", false, "itActualAmt"},
        {"paid above the charge, No", false, 0, "100", "120",
         "expect dialog 充值金额小于实付金额，是否确认充值？\nanswer No", false, "itActualAmt"},
        {"paid above the charge, Yes", false, 0, "100", "120",
         "expect dialog 充值金额小于实付金额，是否确认充值？\nanswer Yes", true, ""},
    };
    DeskShop shop(storedValueRows());
    for (const auto& c : cases) {
        shop.run(std::string("update t_SystemProfile set FValue = '") + (c.allowPlus ? "1" : "0") +
                 "' where FKey = 'AllowFillPlusAmt'");
        shop.run("update t_SystemProfile set FValue = '" + automation::Variant(c.maxFill).toString() +
                 "' where FKey = 'MaxFillAmount'");
        ui::Session s;
        auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
        form->show(ui::vbModeless);
        // Two Ctrl+Tabs lead from the top-up page to the single-card page. Moving the focus from
        // the number box to the memo looks the card up.
        s.run("key ^{TAB}\nkey ^{TAB}\nset itNo(0) C100\nfocus itMemo(0)");
        // An ASSERT, because the checks on the amounts mean nothing unless C100 with its balance
        // of 50 is loaded.
        ASSERT_EQ(form->itCardID0.text(), "C100") << c.name;
        form->itCharge0.setText(c.charge);
        form->itAmt0.setText(c.paid);
        s.script(c.script);
        EXPECT_EQ(form->CheckAmounts(0), c.ok) << c.name;
        EXPECT_TRUE(s.finished()) << c.name;
        if (*c.focus) {
            // A missing active control ends the test here, before the next line would use a null
            // pointer.
            ASSERT_NE(form->activeControl(), nullptr) << c.name;
            EXPECT_EQ(form->activeControl()->name(), c.focus) << c.name;
        }
        testsupport::leaveForm(s, *form);
    }
}

// With t_settle gone, looking up payment method 01 fails when the focus leaves the box. The clerk
// is told that a table is missing, the box is emptied, and the page can still be closed as usual.
TEST(StoredValueWindow, APaymentMethodThatCannotBeLookedUpIsToldNotTakenForAnUnknownNumber) {
    DeskShop shop(storedValueRows());
    shop.raw("drop table t_settle");
    ui::Session s(R"(
        key ^{TAB}
        key ^{TAB}
        set itBalanceStyle(0) 01
        focus itMemo(0)
        expect dialog-contains 数据库中缺少所需的表
        answer OK
        expect itBalanceStyle(0) ""
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
}

// The page as a clerk uses it: C200 is not taken, a mobile number finds C110, and the paid amount
// follows the top-up until 95 is typed over it. The memo refused has 21 Chinese characters, which
// at two bytes each make 42, over the limit of 40. After the save the page stays open with the new
// balance, and C300 is then refused for its status.
TEST(StoredValueWindow, TheSingleCardPageRefusesCardsThatTakeNoTopUpAndSavesOne) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        key ^{TAB}
        key ^{TAB}
        set itNo(0) C200
        focus itChargeAmt
        expect itCardID(0) ""
        set itNo(0) 13900000011
        focus itChargeAmt
        expect itCardID(0) C110
        expect itLeaveAmt(0) 20元
        set itChargeAmt 100
        focus itActualAmt
        expect itActualAmt 100
        set itActualAmt 95
        focus itMemo(0)
        set itMemo(0) 一二三四五六七八九十一二三四五六七八九十一
        expect dialog 【备注】最多只能输入40个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        set itMemo(0) X
        click cmdOk
        expect dialog 是否确认【单卡充值】?
        answer Yes
        expect dialog 已保存
        answer OK
        expect itLeaveAmt(0) 120元
        set itNo(0) C300
        click cmdOk
        expect dialog 该会员卡不在正常使用状态，不能充值！
        answer OK
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    // 20 + 100 = 120. The card gains the top-up of 100, not the 95 that was paid, and the journal
    // row below keeps both figures.
    EXPECT_EQ(storedBalance(shop, "C110"), "120");
    EXPECT_EQ(
        shop.value("select convert(varchar(20), FPlusAmt) + '|' + convert(varchar(20), FPlusRealAmt) + '|' + "
                   "convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FResidualAmt) + '|' + other1 + '|' "
                   "+ convert(varchar(19), FOperDate, 120) from T_Pos_AddMoneyList"),
        "100|95|20|120|X|2024-01-01 09:00:00");
}

TEST(StoredValueWindow, AYesToAPaidAmountDoesNotLetALaterRowPass) {
    DeskShop shop(storedValueRows());
    ui::Session s;
    auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
    form->show(ui::vbModeless);
    s.run("click cmdSearch(1)");
    auto& grid = form->vsDetail1;
    ASSERT_GE(grid.maxRows(), 2);
    // Row 1 raises the question about the paid amount and is answered 是. Row 2 is negative and
    // must still be refused, so the answer for the first row may not end the check or stand as the
    // result for the page.
    grid.setText(3, 1, automation::Variant("10"));
    grid.setText(4, 1, automation::Variant("20"));
    grid.setText(3, 2, automation::Variant("-5"));
    s.script(
        "expect dialog 充值金额小于实付金额，是否确认？\nanswer Yes\n"
        "expect dialog 充值金额不允许为负数！\nanswer OK");
    EXPECT_FALSE(form->CheckAmounts(1));
    // The cursor has moved to the second row, which shows that it was the one refused.
    EXPECT_EQ(grid.activeRow(), 2);
    testsupport::leaveForm(s, *form);
    EXPECT_TRUE(s.finished());
}

// The setting is changed before the window opens. The deduction of 5 is typed with a matching
// payment of -5, goes through the same confirmation as a top-up, and leaves 20 - 5 = 15.
TEST(StoredValueWindow, WithDeductionsAllowedTheGridTakesANegativeTopUp) {
    DeskShop shop(storedValueRows());
    shop.run("update t_SystemProfile set FValue = '1' where FKey = 'AllowFillPlusAmt'");
    ui::Session s(R"(
        set itNo(1) C110
        click cmdSearch(1)
        edit vsDetail(1) 3 1 -5
        edit vsDetail(1) 4 1 -5
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(storedBalance(shop, "C110"), "15");
}

// The -50 is neither emptied nor turned positive, before the refusal or after it, so the clerk
// sees the very amount the message is about. It still counts as unsaved, hence the question on
// closing.
TEST(StoredValueWindow, WithoutDeductionsANegativeTopUpKeepsWhatWasTypedAndIsToldSo) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        set itNo(1) C110
        click cmdSearch(1)
        edit vsDetail(1) 3 1 -50
        expect cell vsDetail(1) 3 1 -50.00
        click cmdOk
        expect dialog 充值金额不允许为负数！
        answer OK
        expect cell vsDetail(1) 3 1 -50.00
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
}

// Rows 1 and 3 are filled in and row 2 between them is left at zero. The two good rows are not
// saved either: C100 keeps its 50 and the journal stays empty.
TEST(StoredValueWindow, AZeroTopUpRowRefusesTheWholePage) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        click cmdSearch(1)
        edit vsDetail(1) 3 1 10
        edit vsDetail(1) 3 3 10
        click cmdOk
        expect dialog 充值金额不能为0
        answer OK
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    openStoredValue(1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
    EXPECT_EQ(storedBalance(shop, "C100"), "50");
}

// The ladder is applied from its highest step down, as often as a step fits. Of 1350 points, 1000
// give 10 and three times 100 give 15, together 25.00 for 1300 points; the 350 left after the
// first step do not reach 500. Of 2350, twice 1000 give 20 and three times 100 give 15, together
// 35.00 for 2300. The points that reach no step stay on the card.
TEST(StoredValueWindow, PointsTurnIntoStoredValueByEveryRowOfTheLadder) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        key ^{TAB}
        set itNo(2) C110
        click cmdSearch(2)
        expect itPoint 3000
        expect itLeaveAmt(2) 20元
        edit vsDetail(2) 3 1 3001
        cell vsDetail(2) 1 1
        expect dialog 本次使用积分超过结余积分！
        answer OK
        edit vsDetail(2) 3 1 1350
        cell vsDetail(2) 1 1
        expect cell vsDetail(2) 3 1 1300.00
        expect cell vsDetail(2) 4 1 25.00
        edit vsDetail(2) 3 1 2350
        cell vsDetail(2) 1 1
        expect cell vsDetail(2) 3 1 2300.00
        expect cell vsDetail(2) 4 1 35.00
        click cmdOk
        expect dialog 是否确认【积分转储值】?
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    // 20 + 35 = 55, and the points used are the 2300 shown after rounding, not the 2350 typed.
    EXPECT_EQ(storedBalance(shop, "C110"), "55");
    EXPECT_EQ(shop.value("select FDecNum from T_Pos_VipRecord where FCardId = 'C110'"), "2300");
    // One conversion leaves its trace in several tables: a row with flag 4 here, the points used
    // in T_Pos_VipConsume, a stored-value row in T_Pos_AddMoneyList and one log row. The figures
    // in them have to agree.
    EXPECT_EQ(shop.value("select flag + '|' + convert(varchar(20), FVipPlusAmt) + '|' + convert(varchar(20), FVipNum) "
                         "+ '|' + memo + '|' + FComFlag from T_Pos_VipGiftList"),
              "4|35|2300|积分转储值|1");
    EXPECT_EQ(shop.value("select convert(varchar(20), FVipMinusTotalNum) + '|' + FComFlag from T_Pos_VipConsume "
                         "where FCardId = 'C110'"),
              "2300|1");
    EXPECT_EQ(shop.value("select convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FPlusAmt) + '|' + "
                         "convert(varchar(20), FResidualAmt) + '|' + other1 from T_Pos_AddMoneyList"),
              "20|35|55|积分转储值");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription = '储值管理---积分转储值'"), "1");
}

// The fill works downwards from the current row. The button is disabled in the remark column and
// in row 3, the last one, and enabled in the amount column of row 1. On page 1 the 20 replaces the
// 5 in row 3 and fills its paid amount too. Page 2 asks first: 否 changes nothing, 是 fills row 3
// from row 2 and converts it to 10.00, and row 1 above stays at 0.00.
TEST(StoredValueWindow, TheBatchFillCopiesAValueDownTheGrid) {
    DeskShop shop(storedValueRows());
    ui::Session s(R"(
        click cmdSearch(1)
        edit vsDetail(1) 8 1 x
        expect disabled cmdBatchAdd(1)
        edit vsDetail(1) 3 3 5
        expect disabled cmdBatchAdd(1)
        edit vsDetail(1) 3 1 20
        expect enabled cmdBatchAdd(1)
        click cmdBatchAdd(1)
        expect cell vsDetail(1) 3 3 20.00
        expect cell vsDetail(1) 4 3 20.00
        key ^{TAB}
        click cmdSearch(2)
        edit vsDetail(2) 3 2 1000
        click cmdBatchAdd(2)
        expect dialog 确定批量更新【本次使用积分】栏位值为：1000.00?
        answer No
        expect cell vsDetail(2) 3 3 0.00
        click cmdBatchAdd(2)
        answer Yes
        expect cell vsDetail(2) 4 2 10.00
        expect cell vsDetail(2) 4 3 10.00
        expect cell vsDetail(2) 4 1 0.00
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
}

// The log row goes into the save's own transaction: a top-up that cannot
// be logged is refused whole, and the clerk is told why.
TEST(StoredValueWindow, ATopUpWhoseLogRowCannotBeWrittenLeavesNothingAndSaysSo) {
    // With the log's table gone, the top-up and its journal row must be undone together with the
    // failed log row. The page keeps the typed 10.00 and the old balance of 20.00, so the clerk
    // can try again.
    DeskShop shop(storedValueRows());
    shop.raw("drop table t_HostLog");
    ui::Session s(R"(
        set itNo(1) C110
        click cmdSearch(1)
        edit vsDetail(1) 3 1 10
        click cmdOk
        answer Yes
        expect dialog-contains 操作日志未能写入，本次操作没有保存。
        answer OK
        expect cell vsDetail(1) 9 1 20.00
        expect cell vsDetail(1) 3 1 10.00
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    // The reason, before the question as the window closes.
    ASSERT_GE(s.dialogs().size(), 2u);
    // The last dialog is the question on closing, so the reason is the one before it. The ASSERT
    // above makes sure there are two, since the index would wrap round otherwise.
    const std::string told = s.dialogs()[s.dialogs().size() - 2].request.text;
    EXPECT_NE(told.find("t_HostLog"), std::string::npos) << "the reason is told: " << told;
    EXPECT_EQ(storedBalance(shop, "C110"), "20");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
}

// ---- the batch's own refusals ------------------------------------------------------

// The batch run as the window runs it (its values as parameters) and as head
// office is sent it (its values written in).
void runStoredValueBatch(DeskShop& shop, bool asParameters,
                         const std::function<std::string(std::vector<sqldb::Value>*)>& statements) {
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    QelMCardManage::MoneyOperation operation;
    // Given a vector, the builders put their values there and leave a question mark in the text
    // for each; given null, they write the values into the text. The caller's function passes the
    // pointer on to each builder it calls.
    operation.batch = statements(asParameters ? &operation.parameters : nullptr);
    operation.logText = "储值管理---会员卡充值";
    // The check looks for a question mark anywhere in the text, so the values used in these tests
    // must not contain one themselves.
    if (!asParameters) EXPECT_EQ(operation.batch.find('?'), std::string::npos) << operation.batch;
    else EXPECT_FALSE(operation.parameters.empty());
    tier->saveMoneyOperation(shop.login(), operation);
}

// The refusals come from the batch's own statements, called here without the window and its checks
// in front of them. Each case runs in both forms, with values written in and with parameters.
TEST(StoredValueBatch, RefusesWhatWouldLoseOrMakeMoneyAndLeavesNothing) {
    DeskShop shop(storedValueRows());
    // A balance that cannot be decrypted, for the case in which the card exists but its amount
    // cannot be read.
    shop.run("update T_Pos_VipRecord set FResidualAmt = 'garbled' where FCardId = 'C300'");
    QelMCardManage::StoredValueBatch batch{"16394", "0", "", "2024-01-01 09:00:00"};
    auto top = [](const char* card, double charge) {
        return QelMCardManage::StoredValueTopUpLine{card, charge, charge, "", "2024-01-01 9:00:00", "1"};
    };
    using Values = std::vector<sqldb::Value>*;
    struct Case {
        const char* name;
        std::function<std::string(Values)> sql;
        const char* refusal;
    };
    // The numbers lie just past the limit: 20.01 off a balance of 20, and 91 points where 90 are
    // left. The last case has a good row for C110 before a deduction of 1 from C120, which holds
    // 0.5, and so shows that the first row is undone with the second. The quote in C9'9 has to
    // come back unharmed in the message.
    const Case cases[] = {
        {"a card that does not exist", [&](Values v) { return batch.topUp(1, top("C9'9", 10), v); }, "C9'9"},
        {"a deduction below 0", [&](Values v) { return batch.topUp(1, top("C110", -20.01), v); },
         "扣减的充值金额不能大于卡余额"},
        {"an unreadable balance", [&](Values v) { return batch.topUp(1, top("C300", 10), v); }, ""},
        {"more points than left",
         [&](Values v) {
             return batch.conversion(1, {"C100", 91, 1}, v);
         },
         "本次使用积分已经超过结余积分"},
        {"a good row before a bad one",
         [&](Values v) {
             std::string sql = batch.topUp(1, top("C110", 5), v);
             return sql + batch.topUp(2, top("C120", -1), v);
         },
         "扣减的充值金额不能大于卡余额"},
    };
    // All the cases share one shop. That works because a refused batch leaves nothing, and the
    // checks after the loop look at what all ten runs together have left.
    for (bool asParameters : {false, true}) {
        for (const auto& c : cases) {
            try {
                runStoredValueBatch(shop, asParameters, c.sql);
                // Reached only if the batch threw nothing. ADD_FAILURE records the failure without
                // throwing, so the catch below does not see it and the remaining cases still run.
                ADD_FAILURE() << c.name << ": the batch ran";
            } catch (const automation::AutomationError& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.name << ": " << e.what();
            }
        }
    }
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipGiftList"), "0");
    // Still 20, although the last case adds 5 to this card in its first row, in both forms.
    EXPECT_EQ(storedBalance(shop, "C110"), "20");
    EXPECT_EQ(shop.value("select FDecNum from T_Pos_VipRecord where FCardId = 'C100'"), "10");
    // Exactly the balance left, and every point left, pass.
    runStoredValueBatch(shop, true, [&](Values v) {
        // A deduction of the full 20 leaves 0, and the conversion of the last 90 points adds 1 to
        // C100's 50. The two rows of one batch have different row numbers.
        std::string sql = batch.topUp(1, top("C110", -20), v);
        return sql + batch.conversion(2, {"C100", 90, 1}, v);
    });
    EXPECT_EQ(storedBalance(shop, "C110"), "0");
    EXPECT_EQ(storedBalance(shop, "C100"), "51");
}

// A top-up and a conversion saved once with their values written in and
// once as parameters make the same journal rows, branch total and card.
TEST(StoredValueBatch, ValuesAsParametersOrWrittenInMakeTheSameRows) {
    DeskShop shop(storedValueRows());
    // The quotes in the branch number and in the remark below would end a string early if the
    // written-in form did not escape them, so both forms must bring them back as they are.
    QelMCardManage::StoredValueBatch batch{"16394", "7", "B'7", "2024-01-01 09:00:00", "OP1"};
    const QelMCardManage::StoredValueTopUpLine topUp{"C110", 5.25, 5, "for 'X'", "2024-01-02 10:00:00", "2"};
    const QelMCardManage::StoredValueConversionLine conversion{"C100", 10.5, 1.5};
    // The same two rows are saved twice on one shop, so their effects add up: C110 goes from 20 to
    // 25.25 and then 30.5, and C100's used points from 10 to 20.5 and then 31.
    for (bool asParameters : {false, true})
        runStoredValueBatch(shop, asParameters, [&](std::vector<sqldb::Value>* values) {
            // The two builders add their values to one vector, and these must stand in the order
            // of the question marks. They are called in separate statements because C++ does not
            // fix which side of a plus is evaluated first.
            std::string sql = batch.topUp(1, topUp, values);  // the values in the order of the rows
            return sql + batch.conversion(2, conversion, values);
        });
    // Saves of one kind and number of rows are one text, whatever their values.
    std::vector<sqldb::Value> first, second;
    // The two rows differ in card, amount, payment, remark, time and payment method and still give
    // the same text, so none of these values is written into it.
    EXPECT_EQ(batch.topUp(1, topUp, &first), batch.topUp(1, {"C120", -1, 0, "", "2024-01-03 09:00:00", "1"}, &second));
    EXPECT_NE(first, second);
    // ... and a row of another number, or head office's row, is another text.
    QelMCardManage::StoredValueBatch headOffice = batch;
    headOffice.headOffice = true;
    // From here on the vector goes on growing with each call. That does no harm, since just the
    // texts are compared.
    EXPECT_NE(batch.topUp(1, topUp, &first), batch.topUp(2, topUp, &first));
    EXPECT_NE(batch.topUp(1, topUp, &first), headOffice.topUp(1, topUp, &first));
    EXPECT_NE(batch.conversion(1, conversion, &first), headOffice.conversion(1, conversion, &first));
    // Each table's rows read alike but for the balance they moved.
    const std::string journalRow =
        "FCardId + '|' + convert(varchar(30), FPlusAmt) + '|' + convert(varchar(30), fuserid) + '|' + "
        "convert(varchar(19), FOperDate, 120) + '|' + convert(varchar(30), Fbranchid) + '|' + FBranchno + '|' + "
        "other1 + '|' + convert(varchar(30), isnull(FPlusRealAmt, -1)) + '|' + convert(varchar(30), "
        "isnull(FBalanceStyle, -1)) + '|' + FComFlag + '|' + FOperationID";
    const std::string pointsRow =
        "FCardId + '|' + convert(varchar(30), Fbranchid) + '|' + FBranchno + '|' + flag + '|' + convert(varchar(30), "
        "FVipPlusAmt) + '|' + convert(varchar(30), FVipNum) + '|' + convert(varchar(30), fuserid) + '|' + "
        "convert(varchar(19), FOperDate, 120) + '|' + FComFlag + '|' + memo + '|' + FOperationID";
    // journalRow reads a null payment or payment method as -1. The 0|0 expected of the conversion
    // therefore means that zeros are stored, not nulls. The balances before and after are left out
    // because they differ between the two saves.
    const struct {
        const std::string& row;
        const char* from;
        const char* expected;
    } tables[] = {
        {journalRow, " from T_Pos_AddMoneyList where FCardId = 'C110'",
         "C110|5.25|16394|2024-01-02 10:00:00|7|B'7|for 'X'|5|2|1|OP1"},
        {journalRow, " from T_Pos_AddMoneyList where FCardId = 'C100'",
         "C100|1.5|16394|2024-01-01 09:00:00|7|B'7|积分转储值|0|0|1|OP1"},
        {pointsRow, " from T_Pos_VipGiftList", "C100|7|B'7|4|1.5|10.5|16394|2024-01-01 09:00:00|1|积分转储值|OP1"},
    };
    for (const auto& t : tables) {
        EXPECT_EQ(shop.value(std::string("select count(*)") + t.from), "2") << t.from;
        // If the smallest and the largest of the two rows, read as text, both equal the expected
        // text, the two rows are the same.
        EXPECT_EQ(shop.value("select min(" + t.row + ")" + t.from), t.expected) << t.from;
        EXPECT_EQ(shop.value("select max(" + t.row + ")" + t.from), t.expected) << t.from;
    }
    // The second save starts where the first one ended, 25.25, and ends at 30.5.
    EXPECT_EQ(shop.value("select convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FResidualAmt) from "
                         "T_Pos_AddMoneyList where FCardId = 'C110' and FResidualAmt = 30.5"),
              "25.25|30.5");
    EXPECT_EQ(storedBalance(shop, "C110"), "30.5");
    // Twice 10.5 points make 21 here. FDecNum below is 31 because the card had already used 10.
    EXPECT_EQ(shop.value("select FVipMinusTotalNum from T_Pos_VipConsume where FCardId = 'C100'"), "21");
    EXPECT_EQ(shop.value("select FDecNum from T_Pos_VipRecord where FCardId = 'C100'"), "31");
}

// ---- a branch sharing its cards with head office -----------------------------------

// On a server, another connection holding the cards' table: the page's
// search waits once, says the shop is busy, and says nothing of the card
// (which is there) nor waits again for a second look at it.
TEST(StoredValueWindow, ASearchThatMeetsAnotherWriterIsToldBusyOnceAndNeverAsNoCard) {
    auto& server = testsupport::PgCluster::shared();
    ServerDeskShop shop(server, storedValueRows());
    // Made before the setting is changed, so that the short lock wait applies to this test and not
    // to later ones.
    sys::TemporarySettings ownSettings;
    auto& settings = sys::SettingsStore::current();
    // One second keeps the test short while the search still really waits for the lock.
    settings.setValue("HKCU\\Software\\Tessary\\Retail\\Host", "LockWaitSeconds", int64_t{1});
    auto& other = shop.otherConnection();
    // In PostgreSQL an ACCESS EXCLUSIVE lock conflicts with plain reads as well, so the search
    // itself is held up, not just a write.
    other.exec("BEGIN; LOCK TABLE \"T_Pos_VipRecord\" IN ACCESS EXCLUSIVE MODE");
    ui::Session s(R"(
        set itNo(1) C100
        click cmdSearch(1)
        expect dialog-contains 数据库正被其他用户使用
        answer OK
        expect vsDetail(1).MaxRows 0
        click cmdCancel
    )");
    openStoredValue(0);
    // The lock is given up before the checks, so that nothing later in the test waits for the
    // table.
    other.exec("ROLLBACK");
    EXPECT_TRUE(s.finished()) << "another message after the busy shop's";
    EXPECT_EQ(s.dialogs().size(), 1u) << s.dialogs().back().request.text;
}

// Both pages refuse at the search, each in its own words, and no row is listed, although the
// shop's own database has the cards and could answer.
TEST(StoredValueAtASharingBranch, AnUnreachableHeadOfficeRefusesBeforeAnythingIsRead) {
    DeskShop shop(storedValueRows(), ShopRole::BranchSharedOffline);
    ui::Session s(R"(
        click cmdSearch(1)
        expect dialog 充值需与总部联网，请联网后再充值！
        answer OK
        expect vsDetail(1).MaxRows 0
        key ^{TAB}
        click cmdSearch(2)
        expect dialog 积分转储值需与总部联网，请联网后再转！
        answer OK
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
}

// Head office's copy of the cards, C110 with 80 there (20 at the shop).
std::string headOfficeWithC110At80() {
    // The update is added to the same rows the shop gets, so the two databases differ in C110's
    // balance alone: 80 at head office and 20 at the shop. A figure in a test therefore tells
    // which side it was counted from.
    return storedValueRows() + "update T_Pos_VipRecord set FResidualAmt = '" + MemberCardCodec::EncryptAmount("80") +
           "' where FCardId = 'C110';\n";
}

// The clerk tops C110 up by 25 at the branch: the branch counts from head
// office's 80, so both copies and both journal rows hold head office's
// figures, and head office logs it once.
void topUpC110By25AtTheBranch(DeskShop& shop) {
    // The shop must be new, with no journal row on either side, because the checks below read the
    // journals without naming a row. The 80元 after the search is already head office's balance.
    ui::Session s(R"(
        set itNo(1) C110
        click cmdSearch(1)
        expect itLeaveAmt(1) 80元
        edit vsDetail(1) 3 1 25
        click cmdOk
        answer Yes
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    // 80 + 25 = 105 on both sides. Had the shop counted from its own 20, it would hold 45.
    EXPECT_EQ(storedBalance(shop, "C110"), "105");
    EXPECT_EQ(storedHeadOfficeBalance(shop, "C110"), "105");
    EXPECT_EQ(shop.value("select convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FResidualAmt) from "
                         "T_Pos_AddMoneyList"),
              "80|105");
    EXPECT_EQ(shop.headOfficeValue("select convert(varchar(20), FOldAmt) + '|' + convert(varchar(20), FResidualAmt) "
                                   "from T_Pos_AddMoneyList"),
              "80|105");
    // The two counts belong together: there is one log row, and it is the one for this top-up.
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log"), "1");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FDescription like '%]进行储值管理---会员卡充值'"),
              "1");
}

TEST(StoredValueAtASharingBranch, ATopUpLandsOnBothDatabasesWithOneLogRow) {
    // Head office a database file, or a database of a PostgreSQL server.
    for (testsupport::PgCluster* server :
         {static_cast<testsupport::PgCluster*>(nullptr), &testsupport::PgCluster::shared()}) {
        SCOPED_TRACE(server ? "on a server" : "a file");
        DeskShop shop(storedValueRows(), ShopRole::BranchSharedOnline, headOfficeWithC110At80(), server);
        topUpC110By25AtTheBranch(shop);
    }
}

TEST(StoredValueAtASharingBranch, WithHeadOfficesServerStoppedTheNextTopUpIsRefusedAndTheShopKeepsItsOwn) {
    auto& server = testsupport::PgCluster::shared();
    DeskShop shop(storedValueRows(), ShopRole::BranchSharedOnline, headOfficeWithC110At80(), &server);
    // A first top-up with head office present brings both copies to 105 and gives the shop one
    // journal row. The checks after the stop compare with these.
    topUpC110By25AtTheBranch(shop);

    // The next top-up is refused before anything is read or written.
    server.stop();
    // Other tests use the same server, so it has to run again even if this test ends early. The
    // destructor sees to that on every way out.
    struct Restart {
        testsupport::PgCluster& server;
        ~Restart() { server.start(); }
    } restart{server};
    ui::Session refused(R"(
        set itNo(1) C110
        click cmdSearch(1)
        expect dialog 充值需与总部联网，请联网后再充值！
        answer OK
        expect vsDetail(1).MaxRows 0
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(refused.finished());
    EXPECT_EQ(storedBalance(shop, "C110"), "105");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "1");
    // Head office's balance can be read only with its server running again, so the start cannot
    // wait for the destructor.
    server.start();
    EXPECT_EQ(storedHeadOfficeBalance(shop, "C110"), "105");
}

// Head office's database lacks the t_Log table, so repeating the top-up there fails. The message
// speaks of 总部, the shop keeps its 20 + 25 = 45, and head office's copy stays at 20.
TEST(StoredValueAtASharingBranch, AFailingReplayIsToldAndTheShopsTopUpStands) {
    DeskShop shop(storedValueRows(), ShopRole::BranchSharedOnline, storedValueRows() + "drop table t_Log;");
    ui::Session s(R"(
        set itNo(1) C110
        click cmdSearch(1)
        edit vsDetail(1) 3 1 25
        click cmdOk
        answer Yes
        expect dialog-contains 总部
        answer OK
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(storedBalance(shop, "C110"), "45");
    EXPECT_EQ(storedHeadOfficeBalance(shop, "C110"), "20");
}

// Head office refuses the top-up (its log cannot take the row): the
// shop's top-up (counted from head office's 80) stands and waits for head
// office, the window says how many changes wait, and the card shows the
// shop's own balance, not head office's.
TEST(StoredValueAtASharingBranch, ACardWhoseChangesWaitShowsTheShopsOwnBalanceAndTheWindowCountsThem) {
    // The missing t_Log makes head office refuse the change, and the different balances show whose
    // figure the page displays. Before the save it is head office's 80. Afterwards it is the
    // shop's 105, because head office's 80 does not yet include the waiting 25.
    DeskShop shop(storedValueRows(), ShopRole::BranchSharedOnline, headOfficeWithC110At80() + "drop table t_Log;");
    ui::Session s(R"(
        expect lblHeadOfficeQueue.Caption "待发送到总部的操作：0 笔"
        set itNo(1) C110
        click cmdSearch(1)
        expect itLeaveAmt(1) 80元
        edit vsDetail(1) 3 1 25
        click cmdOk
        answer Yes
        expect dialog-contains 待发送到总部的操作：1 笔
        answer OK
        expect lblHeadOfficeQueue.Caption "待发送到总部的操作：1 笔"
        expect cell vsDetail(1) 9 1 105.00
        expect itLeaveAmt(1) 105元
        click cmdCancel
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(storedBalance(shop, "C110"), "105");
    EXPECT_EQ(storedHeadOfficeBalance(shop, "C110"), "80");
    // The waiting row keeps the reason head office gave, here the name of the missing table.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_HeadOfficeQueue where FLastError like '%t_Log%'"), "1");
}

// Another branch takes 50.00 off C110 at head office while the clerk reads
// the question of a 60.00 deduction: head office refuses it, nothing is
// written at either side, and the page shows the 30.00 it was refused against.
TEST(StoredValueAtASharingBranch, ADeductionHeadOfficeRefusesShowsTheBalanceItWasRefusedAgainst) {
    DeskShop shop(storedValueRows(), ShopRole::BranchSharedOnline, headOfficeWithC110At80());
    shop.run("update t_SystemProfile set FValue = '1' where FKey = 'AllowFillPlusAmt'");
    // The change is made as the confirmation comes up, which is after the page has read 80 and
    // before the save. At that moment 60 off 80 still looks possible; head office now has 30.
    testsupport::ActionAtNotice otherBranch("是否确认【会员卡充值】", [&] {
        shop.shop().headOffice()->run("update T_Pos_VipRecord set FResidualAmt = '" +
                                      MemberCardCodec::EncryptAmount("30") + "' where FCardId = 'C110'");
    });
    ui::Session s(R"(
        set itNo(1) C110
        click cmdSearch(1)
        expect itLeaveAmt(1) 80元
        edit vsDetail(1) 3 1 -60
        edit vsDetail(1) 4 1 -60
        click cmdOk
        answer Yes
        expect dialog-contains 扣减的充值金额不能大于卡余额！
        answer OK
        expect cell vsDetail(1) 9 1 30.00
        expect itLeaveAmt(1) 30元
        click cmdCancel
        expect dialog 数据已经修改，是否保存？
        answer No
    )");
    openStoredValue(0);
    EXPECT_TRUE(s.finished());
    // Without this the test could pass without the other branch's change ever having been made.
    EXPECT_TRUE(otherBranch.done());
    EXPECT_EQ(storedHeadOfficeBalance(shop, "C110"), "30");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from T_Pos_AddMoneyList"), "0");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
    // A deduction that head office refuses is not kept to be sent later, unlike a top-up that
    // could not be delivered. The queue stays empty and the shop's journal too.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_HeadOfficeQueue"), "0");
}

// The card is still at head office when the search lists it and is deleted there after the amount
// is typed. The save asks head office for the balance again, gets none, and stops. It does not
// fall back on the shop's own 20.
TEST(StoredValueAtASharingBranch, ABalanceHeadOfficeCannotGiveStopsTheSave) {
    DeskShop shop(storedValueRows(), ShopRole::BranchSharedOnline, storedValueRows());
    ui::Session s;
    auto form = std::make_shared<QelCardManage::frmStoreCardManage>();
    form->show(ui::vbModeless);
    s.run("set itNo(1) C110\nclick cmdSearch(1)\nedit vsDetail(1) 3 1 10");
    shop.shop().headOffice()->run("delete from T_Pos_VipRecord where FCardId = 'C110'");
    s.script("expect dialog-contains 无法从总部读取会员卡【C110】的余额\nanswer OK");
    EXPECT_FALSE(form->Save(1));
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
    EXPECT_EQ(storedBalance(shop, "C110"), "20");
    testsupport::leaveForm(s, *form);
    EXPECT_TRUE(s.finished());
}

}  // namespace
