// The card desk driven as a clerk drives it, over a real account set: search,
// the six operations, their refusals, the lock and the head-office rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/NetTask.h"
#include "automation/Registry.h"
#include "frmMemCardManage.h"
#include "ui/Application.h"
#include "ui/Session.h"

namespace {

using automation::Variant;
using testsupport::ShopRole;

// Opens the desk as the host program does. The tests using it hand their whole script to the
// Session beforehand; those that must change the database between two steps show the form modeless
// instead and feed it with run.
void openDesk() { automation::CreateObject("QelCardManage.Application")->call("ShowForm", 1); }

std::string balanceOf(DeskShop& shop, const std::string& card) {
    // The balance is stored encoded, so it is decoded before comparing; 50.00 reads back as "50".
    return MemberCardCodec::DecryptAmount(
        shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId = '" + card + "'"));
}

TEST(CardDesk, FindsACardByNumberFaceOrMobileAndShowsWhatItsStatusAllows) {
    DeskShop shop(deskRows());
    // The same box takes a card number, a face number such as F200 or a mobile, and Enter searches
    // like the button. A mobile matching several cards empties both the box and the card shown, so
    // no operation can follow on a guess. The number C9'9 must end in the ordinary answer that
    // there is no such card, which shows that its quote does not break the query.
    ui::Session s(R"(
        expect form frmMemCardManage
        expect disabled cmdStatus(0)
        click cmdSearch
        expect dialog 请输入会员卡号!
        answer OK
        set itNumber C100
        click cmdSearch
        expect itItem(0) C100
        expect itItem(2) F100
        expect itItem(4) 90
        expect itItem(5) 张三
        expect itItem(6) 正常
        expect itItem(7) 2024-12-31
        expect itItem(9) 50元
        expect itItem(10) 储值卡
        expect enabled cmdStatus(0)
        expect disabled cmdStatus(1)
        expect enabled cmdStatus(6)
        expect enabled cmdPrint
        click cmdPrint
        expect printout-contains "有效期至  2024-12-31"
        expect printout-contains "卡 余 额  50元"
        set itNumber F200
        click cmdSearch
        expect itItem(0) C200
        expect itItem(6) 失效
        expect disabled cmdStatus(0)
        expect enabled cmdStatus(1)
        expect enabled cmdStatus(2)
        expect disabled cmdStatus(3)
        set itNumber 13900000003
        key {ENTER}
        expect itItem(0) C300
        expect enabled cmdStatus(3)
        expect disabled cmdStatus(6)
        set itNumber 13900000007
        click cmdSearch
        expect dialog 存在多个对应的卡面卡号，无法查询！
        answer OK
        expect itNumber ""
        expect itItem(0) ""
        expect disabled cmdStatus(1)
        set itNumber C500
        click cmdSearch
        expect dialog 会员卡【C500】还未使用！
        answer OK
        set itNumber C400
        click cmdSearch
        expect dialog 会员卡【C400】已经作废！
        answer OK
        expect disabled cmdPrint
        set itNumber F800
        click cmdSearch
        expect dialog 不存在会员卡【F800】,或该卡已被禁用！
        answer OK
        set itNumber C9'9
        click cmdSearch
        expect dialog 不存在会员卡【C9'9】,或该卡已被禁用！
        answer OK
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
}

TEST(CardDesk, LossRestoreVoidAndExtensionChangeTheCardWithTheirLogLines) {
    DeskShop shop(deskRows());
    // The extension's bounds are traced by their edges: 0 and 36500 are both refused. 000030 is
    // refused although its value is 30, while 00030 with blanks around it passes, so the length
    // counts after trimming and five digits are the limit. An empty answer leaves the date as it
    // was. The days are added to the stored end date, not to today: 30 days give 2024-01-30,
    // counted from 2023-12-31.
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(0)
        expect dialog 挂失后会员卡【C100】将暂停使用，是否继续？
        answer No
        expect itItem(6) 正常
        click cmdStatus(0)
        expect dialog 挂失后会员卡【C100】将暂停使用，是否继续？
        answer Yes
        expect dialog 会员卡(C100)挂失操作成功！
        answer OK
        expect itItem(6) 挂失
        click cmdStatus(1)
        expect dialog 确定恢复会员卡【C100】?
        answer Yes
        expect dialog 会员卡(C100)恢复操作成功！
        answer OK
        expect itItem(6) 正常
        set itNumber C200
        click cmdSearch
        click cmdStatus(2)
        answer "0"
        expect dialog "延期天数必须是大于0的整数,且小于36500天 "
        answer OK
        answer "36500"
        expect dialog "延期天数必须是大于0的整数,且小于36500天 "
        answer OK
        answer "1a"
        expect dialog "延期天数必须是大于0的整数,且小于36500天！ "
        answer OK
        answer "000030"
        expect dialog "延期天数必须是大于0的整数,且小于36500天 "
        answer OK
        answer " 00030 "
        expect dialog 会员卡(C200)延期操作成功！
        answer OK
        expect itItem(6) 正常
        expect itItem(7) 2024-01-30
        click cmdStatus(2)
        answer ""
        expect itItem(7) 2024-01-30
        set itNumber C700
        click cmdSearch
        click cmdStatus(5)
        expect dialog 会员卡【C700】作废后，将不能再进行任何操作，确定要作废吗？
        answer Yes
        expect dialog 会员卡(C700)作废操作成功！
        answer OK
        expect dialog 会员卡【C700】已经作废！
        answer OK
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    // The status digits used in these tests are 0 for a valid card, 1 for an expired one, 2 for
    // one reported lost, 3 for a voided one and 9 for one not yet used. C100 went from 0 to 2 and
    // back.
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "0");
    // Status and date are read together because an extension changes both: the expired C200
    // becomes valid again as its end date moves.
    EXPECT_EQ(shop.value("select FCardStatus + '|' + convert(varchar(10), FVipEndDate, 120) from T_Pos_VipRecord "
                         "where FCardId = 'C200'"),
              "0|2024-01-30");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C700'"), "3");
    // Four rows for the loss, the restore, the extension and the void. The question answered No,
    // the refused day counts and the empty answer write none.
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0001'"), "4");
    EXPECT_EQ(shop.value("select count(*) from t_TaskLock"), "0") << "closing the desk released its lock";
}

// The focus the desk brings back to the card number after telling the clerk
// something (an operation's outcome, a refusal) leaves the card list closed,
// as it is when the desk opens; F8 opens it.
TEST(CardDesk, TheCardListStaysClosedWhenTheDeskBringsTheFocusBack) {
    DeskShop shop(deskRows());
    // Both ways back to the box are tried, after a successful operation and after the refusal of
    // an empty number. Then C2 is typed and F8 opens the list at C200, which shows that the list
    // still works when asked for.
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(0)
        answer Yes
        expect dialog 会员卡(C100)挂失操作成功！
        answer OK
        expect focus itNumber
        expect popup closed
        set itNumber ""
        click cmdSearch
        expect dialog 请输入会员卡号!
        answer OK
        expect focus itNumber
        expect popup closed
        type C2
        key {F8}
        expect popup C200
        key {ESC}
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
}

TEST(CardDesk, APasswordIsCheckedStoredTrimmedAndNeverLogged) {
    DeskShop shop(deskRows());
    // The old password is checked first: it is refused while the new boxes are still empty. The
    // length counts the blank, so "98765 " passes as six characters where 12345 fails, and the
    // repeat is compared with the blank too, so 987650 does not match. Cancelling the second
    // dialog returns to the desk without a question.
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(6)
        expect form dlgPWD
        set txtPWD(0) 654321
        click cmdOK
        expect dialog 原密码错误！
        answer OK
        set txtPWD(0) 123456
        set txtPWD(1) 12345
        click cmdOK
        expect dialog 密码必须为6位！
        answer OK
        set txtPWD(1) "98765 "
        set txtPWD(2) 987650
        click cmdOK
        expect dialog 新密码不一致！
        answer OK
        set txtPWD(2) "98765 "
        click cmdOK
        expect dialog 确定修改会员卡【C100】的密码？
        answer Yes
        expect dialog 会员卡(C100)修改密码成功！
        answer OK
        click cmdStatus(6)
        expect form dlgPWD
        click cmdCancel
        expect form frmMemCardManage
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    // The trailing blank that made up the six characters is not stored.
    EXPECT_EQ(shop.value("select password from T_Pos_VipRecord where FCardId = 'C100'"), "98765");
    // The pattern 98765 also covers the form with its blank and the mistyped 987650; 123456 is the
    // old password.
    EXPECT_EQ(
        shop.value("select count(*) from t_HostLog where FDescription like '%98765%' or FDescription like '%123456%'"),
        "0");
    // The dialogs are searched as well as the log: neither the text nor the detail of any dialog
    // may repeat the new password to whoever looks at the screen.
    for (const auto& dialog : s.dialogs())
        EXPECT_EQ((dialog.request.text + dialog.request.detail).find("98765"), std::string::npos)
            << dialog.request.text;
}

TEST(CardDesk, APasswordCheckThatFailsIsToldAndHandsNothingBack) {
    DeskShop shop(deskRows());
    ui::Session s;
    auto desk = std::make_shared<QelCardManage::frmMemCardManage>();
    desk->show(ui::vbModeless);
    // The card is found while the table is still there, so the password button is enabled and the
    // failure falls in the dialog's own check.
    s.run("set itNumber C100\nclick cmdSearch");
    // The database goes away under the dialog's check.
    shop.raw("alter table T_Pos_VipRecord rename to T_Pos_VipRecord_gone");
    // After the failed check the dialog stays open, so the desk has received nothing from it; it
    // is then cancelled by hand.
    s.run(
        "click cmdStatus(6)\nset txtPWD(0) 123456\nset txtPWD(1) 111111\nset txtPWD(2) 111111\nclick cmdOK\n"
        "expect dialog-contains T_Pos_VipRecord\nanswer OK\nexpect form dlgPWD\nclick cmdCancel\n"
        // The refresh after the dialog meets the same failure.
        "expect dialog-contains T_Pos_VipRecord\nanswer OK");
    // The table gets its name back before the last query, which could not read the password
    // otherwise.
    shop.raw("alter table T_Pos_VipRecord_gone rename to T_Pos_VipRecord");
    desk->unload();
    EXPECT_EQ(shop.value("select password from T_Pos_VipRecord where FCardId = 'C100'"), "123456");
}

// The program may refuse to open the dialog (the clerk's right was taken
// away meanwhile, or could not be checked): the desk then neither asks to
// confirm nor sets a password, an empty one least of all.
TEST(CardDesk, APasswordDialogThatDoesNotOpenSetsNoPassword) {
    DeskShop shop(deskRows());
    ui::Session s(
        "set itNumber C100\nclick cmdSearch\nclick cmdStatus(6)\nexpect form frmMemCardManage\n"
        "click cmdCancel\n");
    // The gate outlives the session: taken away however the test ends.
    struct Ungate {
        // Destructors run in reverse order of declaration, so the gate is removed before the
        // session and the shop go.
        ~Ungate() { ui::app().setOpenGate(nullptr); }
    } ungate;
    // Refuses dlgPWD alone: the desk itself must still open, or the test would prove nothing about
    // the password button.
    ui::app().setOpenGate([](ui::Form& opening, ui::Form&) { return opening.className() != "dlgPWD"; });
    openDesk();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select password from T_Pos_VipRecord where FCardId = 'C100'"), "123456");
}

// The member is found by his mobile at the new card, which the voided one
// shares with it.
TEST(CardDesk, AChangeOfCardRefusesBadNewCardsThenMovesBalanceAndPoints) {
    DeskShop shop(deskRows());
    // Each refusal leaves the dialog open, so the next number is typed into the same box: the card
    // itself, an unknown one, one already in use, one of another type. Answering No also returns
    // to the dialog, and the next click asks again. Afterwards the desk searches C100 once more
    // and reports it voided.
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(3)
        expect form dlgChangeCard
        expect disabled cmdOK
        set InputTool(0) C100
        click cmdOK
        expect dialog 不允许对自己进行换卡操作！
        answer OK
        set InputTool(0) C999
        click cmdOK
        expect dialog 新卡号【C999】不存在!
        answer OK
        set InputTool(0) C200
        click cmdOK
        expect dialog 新卡号【C200】不是未使用的卡!
        answer OK
        set InputTool(0) C600
        click cmdOK
        expect dialog 新卡号必须与原卡号为同一类别！
        answer OK
        set InputTool(0) C500
        click cmdOK
        expect dialog "确定将会员卡【C100】 更换成【C500】?"
        answer No
        click cmdOK
        expect dialog "确定将会员卡【C100】 更换成【C500】?"
        answer Yes
        expect dialog "会员卡：C100 已更换成：C500"
        answer OK
        expect dialog 会员卡【C100】已经作废！
        answer OK
        set itNumber C500
        click cmdSearch
        expect itItem(9) 50元
        expect itItem(4) 90
        expect itItem(5) 张三
        set itNumber 13900000001
        click cmdSearch
        expect itItem(0) C500
        expect itItem(5) 张三
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "3");
    // The balance has moved, not been copied: the old card holds 0 and the new one the 50, so the
    // sum over both cards is unchanged.
    EXPECT_EQ(balanceOf(shop, "C100"), "0");
    EXPECT_EQ(balanceOf(shop, "C500"), "50");
    // One row takes the balance off the old card and one adds it to the new, so the money list
    // accounts for both sides.
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList where other1 in ('换卡减值', '换卡加值')"), "2");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription = '会员卡换卡'"), "1");
}

// The desk tests the status again inside each write: what another desk did
// since the search decides, and the clerk is told.
TEST(CardDesk, ACardChangedSinceTheSearchIsNotRevived) {
    DeskShop shop(deskRows());
    ui::Session s;
    auto desk = std::make_shared<QelCardManage::frmMemCardManage>();
    desk->show(ui::vbModeless);
    s.run("set itNumber C100\nclick cmdSearch");
    // Changed past the desk, which still shows C100 as valid with its loss button enabled. The
    // question therefore appears as usual, and only the write finds the card voided.
    shop.run("update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'C100'");
    s.run(
        "click cmdStatus(0)\nexpect dialog 挂失后会员卡【C100】将暂停使用，是否继续？\nanswer Yes\n"
        "expect dialog-contains 不能挂失\nanswer OK\nexpect dialog 会员卡【C100】已经作废！\nanswer OK");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "3");

    s.run("set itNumber C300\nclick cmdSearch");
    // C500 was unused until now. As it is taken before its number is entered, the dialog must
    // judge it by the current record.
    shop.run("update T_Pos_VipRecord set FCardStatus = '0' where FCardId = 'C500'");
    s.run(
        "click cmdStatus(3)\nset InputTool(0) C500\nclick cmdOK\nexpect dialog 新卡号【C500】不是未使用的卡!\nanswer "
        "OK\n"
        "click cmdCancel");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C300'"), "2");
    // The refused change leaves C300 whole: still reported lost, with its 30, and no row in the
    // money list.
    EXPECT_EQ(balanceOf(shop, "C300"), "30");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");

    // An extension still moves the end date of a card voided meanwhile, but does not make it valid.
    s.run("set itNumber C700\nclick cmdSearch");
    shop.run("update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'C700'");
    s.run(
        "click cmdStatus(2)\nanswer \"10\"\nexpect dialog 会员卡(C700)延期操作成功！\nanswer OK\n"
        "expect dialog 会员卡【C700】已经作废！\nanswer OK");
    // Ten days from 2024-12-31 give 2025-01-10, while the status stays 3. An expired or valid card
    // would read 0 here.
    EXPECT_EQ(shop.value("select FCardStatus + '|' + convert(varchar(10), FVipEndDate, 120) from T_Pos_VipRecord "
                         "where FCardId = 'C700'"),
              "3|2025-01-10");
    desk->unload();
}

// Each operation acts on the card the desk shows, and names it in its
// question and its answer, whatever found it (a mobile number); a number
// typed over it and not searched yet is refused, naming both, and neither
// card changes.
TEST(CardDesk, EveryOperationActsOnTheCardShownAndNamesIt) {
    DeskShop shop(deskRows());
    // What counts is whether the box still holds the number last searched, not whether it equals
    // the card shown: 13900000001 found C100, and putting it back is enough without a new search.
    // An emptied box is refused like a different number.
    ui::Session s(R"(
        set itNumber 13900000001
        click cmdSearch
        expect itItem(0) C100
        set itNumber C300
        click cmdStatus(0)
        expect dialog 会员卡号框中的【C300】还没有查询，窗口显示的是会员卡【C100】：请先查询，或把卡号改回【13900000001】。
        answer OK
        expect itItem(0) C100
        set itNumber ""
        click cmdStatus(5)
        expect dialog-contains 会员卡号框中的【】还没有查询，窗口显示的是会员卡【C100】
        answer OK
        set itNumber 13900000001
        click cmdStatus(0)
        expect dialog 挂失后会员卡【C100】将暂停使用，是否继续？
        answer Yes
        expect dialog 会员卡(C100)挂失操作成功！
        answer OK
        set itNumber C300
        click cmdSearch
        click cmdStatus(1)
        expect dialog 确定恢复会员卡【C300】?
        answer No
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "2");
    // C300 was reported lost from the start and its restore was answered No, so it stays 2; the
    // typed but unsearched number did not touch it either.
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C300'"), "2");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID = 'MCM0001'"), "1");
}

// A card disabled in the card list after the desk found it takes no
// operation, and no change of card goes to a disabled card: what it holds
// would be where no window reaches.
TEST(CardDesk, ADisabledCardIsNeitherChangedNorChangedTo) {
    DeskShop shop(deskRows());
    // C900 is unused and of type 01 like C100, so it passes the other checks on a new card and
    // FDeleted alone can be the reason for refusing it. Its balance is encoded as the desk stores
    // it.
    shop.run(
        "insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FCardStatus, FDeleted, FResidualAmt, FAccNum, "
        "FDecNum) values ('C900', 'F900', '01', '9', 1, '" +
        MemberCardCodec::EncryptAmount("0") + "', 0, 0)");
    ui::Session s;
    auto desk = std::make_shared<QelCardManage::frmMemCardManage>();
    desk->show(ui::vbModeless);
    s.run(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(3)
        set InputTool(0) C900
        click cmdOK
        expect dialog 新卡号【C900】已被禁用!
        answer OK
        click cmdCancel
    )");
    // Disabled after the search and with its status still 0, so a test of the status alone would
    // let the loss through. The write has to look at FDeleted too.
    shop.run("update T_Pos_VipRecord set FDeleted = 1 where FCardId = 'C100'");
    s.run(R"(
        click cmdStatus(0)
        expect dialog 挂失后会员卡【C100】将暂停使用，是否继续？
        answer Yes
        expect dialog-contains 会员卡 C100 已被禁用，不能挂失，请重新查询。
        answer OK
        expect dialog 不存在会员卡【C100】,或该卡已被禁用！
        answer OK
    )");
    desk->unload();
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "0");
    // Neither the refused change of card nor the refused loss moved anything: C100 keeps its
    // status and its 50, and C900 stays unused.
    EXPECT_EQ(balanceOf(shop, "C100"), "50");
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C900'"), "9");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList"), "0");
}

TEST(CardDesk, ASecondDeskIsRefusedTheCardUntilTheFirstCloses) {
    DeskShop shop(deskRows());
    ui::Session s;
    auto desk = std::make_shared<QelCardManage::frmMemCardManage>();
    desk->show(ui::vbModeless);
    // Even a question answered No takes the lock, because it is taken before the question is
    // asked.
    s.run("set itNumber C100\nclick cmdSearch\nclick cmdStatus(0)\nanswer No");
    EXPECT_GT(desk->taskHandle(), 0) << "the lock stays until the next operation or the close";
    // Queued rather than run, since the conflict dialog only appears inside the BeginNetTask call
    // on the next line. finished() at the end proves that it did appear.
    s.script("expect dialog-contains 冲突\nanswer OK");
    EXPECT_EQ(QelCardManage::BeginNetTask(2002, Variant("C100"), "hy0007"), 0);
    desk->unload();
    // The same request as before, now granted with a handle above 0 because unloading the desk
    // gave up its lock. The test then releases its own.
    int32_t handle = QelCardManage::BeginNetTask(2002, Variant("C100"), "hy0007");
    EXPECT_GT(handle, 0);
    QelCardManage::EndNetTask(handle);
    EXPECT_TRUE(s.finished());
}

TEST(CardDesk, AtABranchSharingCardsHeadOfficeMustBeReachable) {
    DeskShop shop(deskRows(), ShopRole::BranchSharedOffline);
    std::string script = "set itNumber C100\nclick cmdSearch\n";
    // Index 1, the restore, is left out because it is disabled for a valid card; it is tried below
    // on C300, which is reported lost.
    for (int i : {0, 2, 3, 5, 6})
        script += "click cmdStatus(" + std::to_string(i) +
                  ")\nexpect dialog 卡状态操作要求与总部联网，请先联网！\nanswer OK\n";
    script +=
        "set itNumber C300\nclick cmdSearch\nclick cmdStatus(1)\nexpect dialog "
        "卡状态操作要求与总部联网，请先联网！\nanswer OK\n"
        "click cmdCancel\n";
    ui::Session s(script);
    openDesk();
    EXPECT_TRUE(s.finished());
    // One digit for each card in number order, the same as before the clicks: 0 for C100, 1 for
    // C200, 2 for C300, 3 for C400. Head office is asked for before anything is written, so the
    // log is empty too.
    EXPECT_EQ(shop.column("select FCardStatus from T_Pos_VipRecord order by FCardId"), "012399000");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog"), "0");
}

TEST(CardDesk, AtASharingBranchTheCardTypeDecidesThePasswordButton) {
    DeskShop shop(deskRows(), ShopRole::BranchSharedOnline, deskRows());
    // At a shop of its own the lost C300 has its password button disabled, as the first test
    // shows. Here the same card has it enabled although its loss button is disabled, and the valid
    // C700 has it the other way round, so the status no longer decides.
    ui::Session s(R"(
        set itNumber C300
        click cmdSearch
        expect disabled cmdStatus(0)
        expect enabled cmdStatus(6)
        set itNumber C700
        click cmdSearch
        expect enabled cmdStatus(0)
        expect disabled cmdStatus(6)
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
}

TEST(CardDesk, AtAReachableHeadOfficeEachChangeIsReplayedWithItsLogRow) {
    // The third argument fills head office's database. Both sides start from the same rows, so any
    // difference afterwards comes from the replay.
    DeskShop shop(deskRows(), ShopRole::BranchSharedOnline, deskRows());
    // Three kinds of change in a row on the same cards: a loss, a change of card from the lost
    // C100 to C500, and a new password for C500. Each later step relies on the earlier one having
    // reached both sides.
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(0)
        answer Yes
        expect dialog 会员卡(C100)挂失操作成功！
        answer OK
        click cmdStatus(3)
        set InputTool(0) C500
        click cmdOK
        answer Yes
        expect dialog "会员卡：C100 已更换成：C500"
        answer OK
        expect dialog 会员卡【C100】已经作废！
        answer OK
        set itNumber C500
        click cmdSearch
        click cmdStatus(6)
        set txtPWD(0) 123456
        set txtPWD(1) 222222
        set txtPWD(2) 222222
        click cmdOK
        answer Yes
        expect dialog 会员卡(C500)修改密码成功！
        answer OK
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    // Shop and head office are compared with each other. isnull is needed because adding a null
    // password would make the whole text null and hide the status.
    for (const char* card : {"C100", "C500"})
        EXPECT_EQ(
            shop.value(std::string("select FCardStatus + isnull(password, '') from T_Pos_VipRecord where FCardId = '") +
                       card + "'"),
            shop.headOfficeValue(
                std::string("select FCardStatus + isnull(password, '') from T_Pos_VipRecord where FCardId = '") + card +
                "'"))
            << card;
    // Fixed values as well, since two sides left equally unchanged would also pass the comparison
    // above.
    EXPECT_EQ(shop.headOfficeValue("select password from T_Pos_VipRecord where FCardId = 'C500'"), "222222");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  shop.headOfficeValue("select FResidualAmt from T_Pos_VipRecord where FCardId = 'C500'")),
              "50");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FDescription like '%进行卡状态管理---修改密码'"),
              "2");
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FDescription like '%]换卡'"), "1");
    // The new password must not reach head office's log either, although the change that carries
    // it does get a log row there.
    EXPECT_EQ(shop.headOfficeValue("select count(*) from t_Log where FDescription like '%222222%'"), "0");
}

// Head office cannot take the void (its log is gone): the shop's void stands
// and waits for head office, and the clerk is told.
TEST(CardDesk, AFailingReplayIsToldAndTheShopsChangeStands) {
    // Head office still answers and holds the cards, so the check before the operation passes and
    // only the replay fails. The clerk hears of head office first and then that the void
    // succeeded.
    DeskShop shop(deskRows(), ShopRole::BranchSharedOnline, deskRows() + "drop table t_Log;");
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        click cmdStatus(5)
        answer Yes
        expect dialog-contains 总部
        answer OK
        expect dialog 会员卡(C100)作废操作成功！
        answer OK
        expect dialog 会员卡【C100】已经作废！
        answer OK
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'C100'"), "3");
}

// Another branch reported C100 lost and took 10.00 off it at head office:
// where head office answers the desk shows the card as head office holds it.
TEST(CardDesk, AtASharingBranchTheCardIsShownAsHeadOfficeHoldsIt) {
    // The two sides differ on purpose: the shop still has C100 valid with 50, head office has it
    // lost with 40.
    DeskShop shop(deskRows(), ShopRole::BranchSharedOnline,
                  deskRows() + "update T_Pos_VipRecord set FCardStatus = '2', FResidualAmt = '" +
                      MemberCardCodec::EncryptAmount("40") + "' where FCardId = 'C100';\n");
    // The buttons follow head office's status as well: the loss is disabled and the restore
    // enabled, the reverse of what the shop's own record would give.
    ui::Session s(R"(
        set itNumber C100
        click cmdSearch
        expect itItem(6) 挂失
        expect itItem(9) 40元
        expect disabled cmdStatus(0)
        expect enabled cmdStatus(1)
        click cmdCancel
    )");
    openDesk();
    EXPECT_TRUE(s.finished());
    // The search does more than show the figure: the shop's own record now holds 40 too.
    EXPECT_EQ(balanceOf(shop, "C100"), "40");
}

}  // namespace
