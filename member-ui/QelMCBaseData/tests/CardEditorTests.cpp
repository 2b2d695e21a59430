// The member-card editor: a new card with its opening rows, the checks
// before a save, the issue of a card (also at a branch sharing cards with
// head office) and the ID number's birth date.
#include <gtest/gtest.h>

#include "IdNumberBirthDate.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardList.h"
#include "MemberCardRows.h"
#include "MemberUiShop.h"
#include "ZarVBF/ReturnCollection.h"
#include "frmMCEdit.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Session.h"
#include "vb/DateTime.h"

using namespace QelMCBaseData;

namespace {

std::shared_ptr<lumo::Dictionary> cardRecord(const std::string& card) {
    auto rows = std::dynamic_pointer_cast<lumo::Vector>(
        memberCardTier()->call("GetList", "FCardId = '" + card + "'", "", true).toObject());
    return std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
}

// Opens the editor modally; the session's script runs inside it.
std::shared_ptr<frmMCEdit> runEditor(int mode, const std::string& card, const std::string& typeId = {},
                                     std::shared_ptr<ZarVBF::ReturnCollection> answer = nullptr) {
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(mode);
    editor->setItemID(card);
    if (mode == 1) {
        editor->setCardTypeID(typeId);
        editor->setCardTypeName(typeId == "02" ? "储值卡" : "普通卡");
    } else {
        editor->setInfo(cardRecord(card));
    }
    editor->setReturnInformation(answer ? answer : ZarVBF::ReturnCollection::create());
    editor->show(1);
    return editor;
}

const char* const NewCardScript = R"(
    expect form frmMCEdit
    expect enabled InputTool(6)
    expect enabled InputTool(28)
    set InputTool(0) N001
    set InputTool(1) NF001
    set InputTool(3) 新会员
    set InputTool(6) 50
    set InputTool(28) 100
    set txtPwd 123456
    set txtConfirmPsw 123456
    set chkContinue 0
)";

}  // namespace

TEST(CardEditor, ANewCardIsSavedWithItsOpeningBalanceAndPoints) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(std::string(NewCardScript) + "click cmdSave\n");
    auto answer = ZarVBF::ReturnCollection::create();
    int changed = 0;
    answer->events().connect("Changed", [&](auto) { ++changed; });
    runEditor(1, "", "02", answer);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(answer->returnValue().toString(), "N001");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId='N001'").text()),
              "50");
    EXPECT_EQ(
        shop.value("select FCardType + '|' + FCardStatus + '|' + password from T_Pos_VipRecord where FCardId='N001'")
            .text(),
        "02|0|123456");
    EXPECT_EQ(shop.value("select FPlusAmt from T_Pos_AddMoneyList where FCardId='N001' and other1='初始金额'").toReal(),
              50);
    EXPECT_EQ(shop.value("select FVipNum from T_Pos_VipGiftList where FCardId='N001' and flag='3'").toReal(), 100);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipConsume where FCardId='N001'").toInteger(), 1);
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription = '新增会员卡:N001'").toInteger(), 1);
}

// A clerk whose user id is beyond 16 bits (the users table counts them in
// 32) is named whole in the card and in its opening rows.
TEST(CardEditor, ANewCardAndItsOpeningRowsNameTheirClerkWhole) {
    MemberUiShop shop(memberCardRows() + std::string(kClerk40000), testsupport::ShopRole::StandAlone, {}, 40000);
    ui::Session s(std::string(NewCardScript) + "click cmdSave\n");
    runEditor(1, "", "02");
    for (const char* table : {"T_Pos_VipRecord", "T_Pos_AddMoneyList", "T_Pos_VipGiftList"})
        EXPECT_EQ(shop.value(std::string("select fuserid from ") + table + " where FCardId='N001'").toInteger(), 40000)
            << table;
}

TEST(CardEditor, ContinuedAddingSavesTheNextCardWithTheBoxesEmptied) {
    MemberUiShop shop(memberCardRows());
    // After a save the boxes are emptied for the next card; an empty fee is no fee.
    ui::Session s(R"(
        set InputTool(0) N001
        set InputTool(1) NF001
        set InputTool(10) 12
        click cmdSave
        expect dialog 已保存
        answer OK
        expect InputTool(10) ""
        set InputTool(0) N002
        set InputTool(1) NF002
        click cmdSave
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    runEditor(1, "", "02");
    EXPECT_EQ(shop.value("select FVipTax from T_Pos_VipRecord where FCardId = 'N001'").toReal(), 12);
    EXPECT_EQ(shop.value("select FVipTax from T_Pos_VipRecord where FCardId = 'N002'").toReal(), 0);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId in ('N001', 'N002')").toInteger(), 2);
}

TEST(CardEditor, ChecksBeforeASaveStopItAtTheBoxConcerned) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(std::string(NewCardScript) + R"(
        set txtConfirmPsw 654321
        click cmdSave
        expect dialog 新密码不一致！
        answer OK
        set txtConfirmPsw 123456
        set InputTool(0) A001
        click cmdSave
        expect dialog 会员卡号已存在，请重新输入！
        answer OK
        expect InputTool(0) ""
        set InputTool(0) N002
        set InputTool(3) 张三
        set InputTool(15) 13900000002
        click cmdSave
        expect dialog 会员【卡号：A001】已经存在该姓名，是否继续保存？
        answer Yes
        expect dialog 会员【卡号：A002】已经存在该手机号码，是否继续保存？
        answer No
        expect InputTool(15) ""
        expect focus InputTool(15)
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    runEditor(1, "", "02");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId in ('N001', 'N002')").toInteger(), 0);
}

TEST(CardEditor, OpeningsThatAreNegativeTooLargeOrNoNumberAreRefusedAndTheTypedValuesStay) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(std::string(NewCardScript) + R"(
        set InputTool(6) abc
        click cmdSave
        expect dialog “abc”不是数字，【当前金额】需要输入数字。
        answer OK
        expect InputTool(6) 50
        set InputTool(6) -50
        click cmdSave
        expect dialog 【当前金额】的值必须在0至9999999999999.99之间。
        answer OK
        set InputTool(6) 99999999999999
        click cmdSave
        expect dialog 【当前金额】的值必须在0至9999999999999.99之间。
        answer OK
        expect InputTool(6) 50
        set InputTool(28) -5
        click cmdSave
        expect dialog 【当前积分】的值必须在0至9999999999999.99之间。
        answer OK
        set InputTool(28) 1000000000000000000
        click cmdSave
        expect dialog 【当前积分】的值必须在0至9999999999999.99之间。
        answer OK
        expect InputTool(28) 100
        click cmdSave
    )");
    runEditor(1, "", "02");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId='N001'").text()),
              "50");
    EXPECT_EQ(shop.value("select FAccNum from T_Pos_VipRecord where FCardId='N001'").toReal(), 100);
}

TEST(CardEditor, ANumberTakenByAnotherEditorMeanwhileMakesNoSecondCard) {
    MemberUiShop shop(memberCardRows());
    ui::Session s("expect dialog 会员卡号已存在，请重新输入！\nanswer OK\n");
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(1);
    editor->setCardTypeID("02");
    editor->setCardTypeName("储值卡");
    editor->setReturnInformation(ZarVBF::ReturnCollection::create());
    editor->load();
    editor->box(0).setText("N001");
    editor->box(1).setText("NF001");
    editor->box(6).setText("50");
    ASSERT_TRUE(editor->validateInput());
    // The other editor saves N001 between this one's checks and its write.
    shop.run("insert into T_Pos_VipRecord (FCardId, FCardType, FCardStatus) values ('N001', '01', '0')");
    EXPECT_FALSE(editor->saveCard());
    EXPECT_EQ(shop.value("select FCardType from T_Pos_VipRecord where FCardId = 'N001'").text(), "01");
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList where FCardId = 'N001'").toInteger(), 0);
}

TEST(CardEditor, AFailingOpeningRowLeavesNoCard) {
    MemberUiShop shop(memberCardRows());
    shop.run("drop table T_Pos_VipGiftList");
    ui::Session s(std::string(NewCardScript) + R"(
        click cmdSave
        answer OK
        expect form frmMCEdit
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    auto answer = ZarVBF::ReturnCollection::create();
    runEditor(1, "", "02", answer);
    EXPECT_FALSE(answer->returnOK());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipRecord where FCardId = 'N001'").toInteger(), 0);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_AddMoneyList where FCardId = 'N001'").toInteger(), 0);
}

TEST(CardEditor, AnIssueWritesOnlyWhileTheCardIsNotIssued) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        expect InputTool(7) 正常
        expect disabled InputTool(0)
        set InputTool(3) 新主人
        click cmdSave
        expect dialog-contains 的状态已被其他用户改变
        answer OK
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    auto editor = std::make_shared<frmMCEdit>();
    editor->setEditMode(4);
    editor->setItemID("A003");
    editor->setInfo(cardRecord("A003"));
    editor->setReturnInformation(ZarVBF::ReturnCollection::create());
    editor->onActivate([&] { shop.run("update T_Pos_VipRecord set FCardStatus = '0' where FCardId = 'A003'"); });
    editor->show(1);
    EXPECT_EQ(shop.value("select FVipName from T_Pos_VipRecord where FCardId = 'A003'").text(), "王五");
}

// A new card's password is typed work as well: closing over it alone asks.
TEST(CardEditor, ANewCardsPasswordAloneIsAskedAboutOnClosing) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        set txtPwd 123456
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer Cancel
        expect form frmMCEdit
        click cmdCancel
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    runEditor(1, "", "02");
    EXPECT_TRUE(s.finished());
}

// An editor opened and closed with nothing typed asks nothing, whatever it
// was opened for: the record it shows as read is no typed work (the card to
// issue shows its status as 正常 from the start).
TEST(CardEditor, NothingTypedClosesWithoutAQuestionInEveryMode) {
    MemberUiShop shop(memberCardRows());
    for (const auto& [mode, card] : std::vector<std::pair<int, std::string>>{{1, ""}, {2, "A001"}, {4, "A003"}}) {
        SCOPED_TRACE(mode);
        ui::Session s("click cmdCancel");
        auto editor = runEditor(mode, card, "01");
        EXPECT_FALSE(editor->isLoaded());
        EXPECT_TRUE(s.dialogs().empty()) << s.dialogs().front().request.text;
    }
}

// The card issued stays in the editor, which goes on as its editor: the
// next save changes the card's member data and never issues it again (nor
// tells the clerk that another changed it).
TEST(CardEditor, AfterAnIssueTheEditorChangesTheIssuedCard) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        set InputTool(3) 新主人
        click cmdSave
        expect dialog 已保存
        answer OK
        expect hidden adoMC
        expect InputTool(7) 正常
        set InputTool(3) 又一位
        click cmdSave
        expect dialog 已保存
        answer OK
        close
    )");
    runEditor(4, "A003");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FCardStatus + FVipName from T_Pos_VipRecord where FCardId = 'A003'").text(),
              "0又一位");
}

// 取消 waits on no lookup box's check: a text the box refuses is asked
// about with the rest of what was typed. 是 saves nothing while the box
// names no record (it is refused, naming the box), never the salesman the
// box held before; 否 lets the card go; 取消 keeps it, and the box is
// checked before the next save.
TEST(CardEditor, CancelOverARefusedLookupTextAsksAndNeverSavesTheRecordHeldBefore) {
    struct Case {
        const char* answer;
        std::string after;  // to the editor's close
    };
    const std::string refused = "expect dialog-contains 不是已有的记录\nanswer OK\nexpect focus InputTool(8)\n";
    const std::string leave = "click cmdCancel\nexpect dialog 当前数据已修改，是否保存？\nanswer No\n";
    const Case cases[] = {
        {"No", ""},
        {"Yes", refused + leave},
        {"Cancel", "expect focus cmdCancel\nclick cmdSave\n" + refused + leave},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MemberUiShop shop(memberCardRows());
        const std::string before =
            shop.value(
                    "select FVipName + '|' + convert(varchar(10), isnull(forderid, 0)) from T_Pos_VipRecord where "
                    "FCardId = 'A001'")
                .text();
        ui::Session s(std::string("set InputTool(3) 新名字\nfocus InputTool(8)\ntype 没有这个人\nclick cmdCancel\n") +
                      "expect dialog 当前数据已修改，是否保存？\nanswer " + c.answer + "\n" + c.after);
        runEditor(2, "A001");
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(shop.value("select FVipName + '|' + convert(varchar(10), isnull(forderid, 0)) from T_Pos_VipRecord "
                             "where FCardId = 'A001'")
                      .text(),
                  before);
    }
}

TEST(CardEditor, AnIssueAtABranchSharingCardsNeedsHeadOfficeAndToldWhenItFailsThere) {
    {
        MemberUiShop shop(memberCardRows(), testsupport::ShopRole::BranchSharedOffline);
        ui::Session s(R"(
            set InputTool(3) 新主人
            click cmdSave
            expect dialog 修改密码需要与总部联网，请先联网！
            answer OK
            close
            expect dialog 当前数据已修改，是否保存？
            answer No
        )");
        runEditor(4, "A003");
        EXPECT_EQ(shop.value("select FCardStatus + FVipName from T_Pos_VipRecord where FCardId = 'A003'").text(),
                  "9王五");
    }
    {
        // Head office has no card table: its statement fails, the shop's issue stands.
        MemberUiShop shop(memberCardRows(), testsupport::ShopRole::BranchSharedOnline, "drop table T_Pos_VipRecord;");
        ui::Session s(R"(
            set InputTool(3) 新主人
            click cmdSave
            expect dialog-contains 本店数据已保存，但未能同步到总部数据库
            answer OK
            close
        )");
        runEditor(4, "A003");
        EXPECT_EQ(shop.value("select FCardStatus + FVipName from T_Pos_VipRecord where FCardId = 'A003'").text(),
                  "0新主人");
    }
    {
        MemberUiShop shop(memberCardRows(), testsupport::ShopRole::BranchSharedOnline, memberCardRows());
        ui::Session s(R"(
            set InputTool(3) "O'Neil"
            click cmdSave
            expect dialog 已保存
            answer OK
            close
        )");
        runEditor(4, "A003");
        EXPECT_EQ(
            shop.headOfficeValue("select FCardStatus + FVipName from T_Pos_VipRecord where FCardId = 'A003'").text(),
            "0O'Neil");
        EXPECT_EQ(shop.value("select FVipName from T_Pos_VipRecord where FCardId = 'A003'").text(), "O'Neil");
    }
}

// A member's data changed at a branch whose copy of the card had not yet
// followed a change of card made at another branch: head office puts the
// change on the member's card in use, where the change of card moved him,
// not on the old card, which no window shows again.
TEST(CardEditor, AMemberDataChangeFollowsTheMemberToTheCardHeChangedTo) {
    const std::string changed = memberCardRows() + R"(
update T_Pos_VipRecord set FCardStatus = '3' where FCardId = 'A001';
insert into T_Pos_VipRecord (FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, FAccNum,
  FDecNum, mobile, FVipStartDate, FVipEndDate) values ('A009', 'F009', '01', '张三', '0', 0, '', 30, 10,
  '13900000001', '2024-01-01', '2026-01-01');
insert into T_Pos_AddMoneyList (FCardId, FPlusAmt, FOldAmt, FResidualAmt, other1, FOperationID, Fbranchid, FBranchno)
  values ('A001', 0, 0, 0, '换卡减值', 'CH-03', 13, '03'), ('A009', 0, 0, 0, '换卡加值', 'CH-03', 13, '03');
)";
    MemberUiShop shop(memberCardRows(), testsupport::ShopRole::BranchSharedOnline, changed);
    ui::Session s(R"(
        set InputTool(3) 张三丰
        click cmdSave
        expect dialog 已保存
        answer OK
        close
    )");
    runEditor(2, "A001");
    EXPECT_EQ(shop.headOfficeValue("select FVipName from T_Pos_VipRecord where FCardId = 'A009'").text(), "张三丰");
    EXPECT_EQ(shop.headOfficeValue("select FVipName from T_Pos_VipRecord where FCardId = 'A001'").text(), "张三");
}

TEST(CardEditor, AnEditChangesTheMemberDataAndTheIdNumberFillsTheBirthDate) {
    MemberUiShop shop(memberCardRows());
    ui::Session s(R"(
        expect InputTool(6) 12.50
        expect disabled InputTool(6)
        set InputTool(19) 11010519900230123X
        focus InputTool(20)
        expect dialog 身份证号码错误，请核对！
        answer OK
        expect focus InputTool(19)
        expect InputTool(19) 11010519900230123X
        set InputTool(19) 110105850607123
        focus InputTool(20)
        expect InputTool(13) 1985-06-07
        set InputTool(3) 张三丰
        click cmdSave
        expect dialog 已保存
        answer OK
        close
    )");
    runEditor(2, "A001");
    EXPECT_EQ(shop.value("select FVipName + '|' + FSocialId from T_Pos_VipRecord where FCardId = 'A001'").text(),
              "张三丰|110105850607123");
    EXPECT_EQ(
        shop.value("select convert(varchar(10), birthday, 120) from T_Pos_VipRecord where FCardId = 'A001'").text(),
        "1985-06-07");
    EXPECT_EQ(MemberCardCodec::DecryptAmount(
                  shop.value("select FResidualAmt from T_Pos_VipRecord where FCardId='A001'").text()),
              "12.5");
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription = '修改会员卡:A001'").toInteger(), 1);
}

// A salesman's number typed over the one the card holds is the salesman
// taken, though it is the internal id of the one held: the box shows, and
// the card stores, the salesman whose number was typed.
TEST(CardEditor, ANumberTypedIsTheSalesmanItNumbersNotTheOneWhoseIdItIs) {
    MemberUiShop shop(memberCardRows());
    shop.run("delete from t_Emp where FItemID in (402, 407)");
    shop.run("insert into t_Emp (FItemID, FNumber, FName) values (402, '002', '李强'), (407, '402', '赵敏')");
    shop.run("update T_Pos_VipRecord set FOrderID = 402 where FCardId = 'A001'");
    ui::Session s(R"(
        focus InputTool(8)
        set InputTool(8) 402
        focus InputTool(3)
        expect InputTool(8) 赵敏
        click cmdSave
        expect dialog 已保存
        answer OK
        close
    )");
    runEditor(2, "A001");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FOrderID from T_Pos_VipRecord where FCardId = 'A001'").toInteger(), 407);
}

// A member is born today at the latest: a later birth date is refused
// naming 出生日期 and the box keeps the focus; today itself is taken.
TEST(CardEditor, ABirthDateAfterTodayIsRefusedNamingTheField) {
    MemberUiShop shop(memberCardRows());
    // The session's clock stands at 2024-01-01 09:00.
    ui::Session s(R"(
        set InputTool(3) 张三丰
        set InputTool(13) 2030-01-01
        click cmdSave
        expect dialog 【出生日期】“2030-01-01”晚于今天（2024-01-01），请重新输入！
        answer OK
        expect focus InputTool(13)
        set InputTool(13) 2024-01-02
        focus InputTool(20)
        expect dialog 【出生日期】“2024-01-02”晚于今天（2024-01-01），请重新输入！
        answer OK
        set InputTool(13) 2024-01-01
        click cmdSave
        expect dialog 已保存
        answer OK
        close
    )");
    runEditor(2, "A001");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(shop.value("select FVipName + '|' + convert(varchar(10), birthday, 120) from T_Pos_VipRecord "
                         "where FCardId = 'A001'")
                  .text(),
              "张三丰|2024-01-01");
}

TEST(CardEditor, AnEditWritesTheStatusOnlyWhereTheClerkChangedIt) {
    MemberUiShop shop(memberCardRows());
    // The desk reports the card lost while the editor is open.
    auto runEdit = [&](const std::string& card) {
        auto editor = std::make_shared<frmMCEdit>();
        editor->setEditMode(2);
        editor->setItemID(card);
        editor->setInfo(cardRecord(card));
        editor->setReturnInformation(ZarVBF::ReturnCollection::create());
        editor->onActivate(
            [&] { shop.run("update T_Pos_VipRecord set FCardStatus = '2' where FCardId = '" + card + "'"); });
        editor->show(1);
    };
    {
        ui::Session s("set InputTool(3) 张三丰\nclick cmdSave\nexpect dialog 已保存\nanswer OK\nclose\n");
        runEdit("A001");
    }
    EXPECT_EQ(shop.value("select FCardStatus + FVipName from T_Pos_VipRecord where FCardId = 'A001'").text(),
              "2张三丰");
    {
        // A card not yet issued, issued to 正常 by the clerk while another desk changed it.
        ui::Session s(R"(
            pick InputTool(7) 0
            click cmdSave
            expect dialog-contains 的状态已被其他用户改变
            answer OK
            click cmdCancel
            expect dialog 当前数据已修改，是否保存？
            answer No
        )");
        runEdit("A003");
    }
    EXPECT_EQ(shop.value("select FCardStatus from T_Pos_VipRecord where FCardId = 'A003'").text(), "2");
}

TEST(IdNumber, BirthDatesOfFifteenAndEighteenCharacters) {
    const automation::Date today = vb::DateSerial(2024, 5, 1);
    struct Case {
        const char* id;
        bool checked, valid;
        const char* date;
    };
    const Case cases[] = {
        {"110105199002281234", true, true, "1990-02-28"}, {"11010519900230123X", true, false, ""},  // 30 February
        {"1101051990A2281234", true, false, ""},          {"110105202405021234", true, false, ""},  // after today
        {"110105850607123", true, true, "1985-06-07"},    {"110105851307123", true, false, ""},
        {"11010519900228123", false, false, ""},          {"1101051990022812345", false, false, ""},
    };
    for (const Case& c : cases) {
        IdBirthDate b = birthDateOfIdNumber(c.id, today);
        EXPECT_EQ(b.checked, c.checked) << c.id;
        EXPECT_EQ(b.valid, c.valid) << c.id;
        EXPECT_EQ(b.date, c.date) << c.id;
    }
}
