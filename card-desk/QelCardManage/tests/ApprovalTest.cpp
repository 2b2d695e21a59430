// Member-record approval over a real account set: the query's conditions,
// the edits shown against the current records, and the approval of exactly
// the edits the user marked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DeskShop.h"
#include "automation/Registry.h"
#include "frmMCCheck.h"
#include "ui/Session.h"

namespace {

// Two pending edits of C100 (the newer one changes the mobile), one of C200,
// and one of C300 approved long ago.
std::string editRows() {
    // The insertion order matters: read in FEditID order, the flags start as 0001, and the tests
    // below compare the whole string. C100 has two pending edits so that approving by card number
    // instead of by edit would show up.
    return deskRows() +
           "insert into T_Pos_VipRecordEdit (FApproveFlag, FCardId, FCardFlowno, FCardType, FVipName, FCardStatus, "
           "FModifyDate, mobile, FBranchno) values "
           "('0', 'C100', 'F100', '01', '张三', '0', '2024-02-01', '13900000001', '01'),"
           "('0', 'C100', 'F100', '01', '张三', '0', '2024-03-01', '13911111111', '01'),"
           "('0', 'C200', 'F200', '01', 'O''Brien', '1', '2023-12-01', '13900000002', '02'),"
           "('1', 'C300', 'F300', '01', '王五', '2', '2023-06-01', '13900000003', '01');\n";
}

std::string flags(DeskShop& shop) {
    // One character for each edit in FEditID order, so a test sees at once which edits changed and
    // that the others did not.
    return shop.column("select FApproveFlag from T_Pos_VipRecordEdit order by FEditID");
}

TEST(MemberApproval, ConditionsAreBuiltFromTheBoxesWithTheirTextsQuoted) {
    DeskShop shop;
    ui::Session s;
    auto window = std::make_shared<QelCardManage::frmMCCheck>();
    window->show(ui::vbModeless);
    // Freshly opened, the window sets no condition of its own, so an untouched query covers the
    // pending edits of every date and status.
    EXPECT_EQ(window->conditionText(), "");
    struct Case {
        const char* commands;
        const char* condition;
    };
    // The cases build on one another. The date 2024-01-01 set in the third stays in iptCon(3), and
    // the fourth shows that entry 0 of iptCon(2) ignores it. The last never picks a status: it
    // expects the 3 picked by the case before it. A box of blanks gives no condition, while the
    // blank before O'Brien is kept and the quote doubled.
    const Case cases[] = {
        {"set iptCon(1) \"   \"", ""},
        {"set iptCon(1) \" O'Brien\"", " and FVipName =' O''Brien'"},
        {"pick iptCon(2) 4\nset iptCon(3) 2024-01-01", " and FModifyDate >='2024-01-01'"},
        {"pick iptCon(2) 0", ""},
        {"pick iptCon(4) 3", " and FCardStatus ='3'"},
        {"set iptCon(0) C1\nset iptCon(5) 01\nset iptCon(6) 139",
         " and FCardId ='C1' and FCardStatus ='3' and FBranchno ='01' and mobile ='139'"},
    };
    for (const auto& c : cases) {
        s.run("set iptCon(0) \"\"\nset iptCon(1) \"\"\nset iptCon(5) \"\"\nset iptCon(6) \"\"\npick iptCon(2) 0");
        // The script's reset leaves iptCon(4) alone, so the status is cleared here, but only where
        // the case expects none; the last case needs the earlier pick to survive.
        if (std::string(c.condition).find("FCardStatus") == std::string::npos) window->iptCon[4].setListIndex(-1);
        s.run(c.commands);
        EXPECT_EQ(window->conditionText(), c.condition) << c.commands;
    }
    window->unload();
}

TEST(MemberApproval, OnlyTheMarkedEditsAreApproved) {
    // The first query lists the three pending edits. Querying again drops the mark just set, so
    // the cell reads 0. The date condition then leaves out C200's edit of 2023-12-01, which makes
    // two rows, and approving one of them leaves the other C100 edit.
    DeskShop shop(editRows());
    ui::Session s(R"(
        expect form frmMCCheck
        click cmdCheck
        click cmdQuery
        expect fpCardList.MaxRows 3
        click cmdCheck
        expect dialog 您没有选择任何信息
        answer OK
        click fpCardList 1 2
        expect iptMember(3) 13900000001
        expect iptMember(3).ForeColor 255
        click cmdQuery
        expect cell fpCardList 1 2 0
        pick iptCon(2) 4
        set iptCon(3) 2024-01-01
        click cmdQuery
        expect fpCardList.MaxRows 2
        click fpCardList 1 2
        click cmdCheck
        expect dialog 已保存
        answer OK
        expect fpCardList.MaxRows 1
        expect cell fpCardList 6 1 C100
        click cmdCancel
    )");
    automation::CreateObject("QelCardManage.Application")->call("ShowForm", 3);
    EXPECT_TRUE(s.finished());
    // From 0001 only the second character turns to 1; the fourth was 1 from the start.
    EXPECT_EQ(flags(shop), "0101") << "the newer C100 edit alone, not the other edit of its card";
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FDescription = '审核会员卡:C100'"), "1");
}

// The window listing the edits of cards in state 1: C200's edit alone.
std::shared_ptr<QelCardManage::frmMCCheck> listingC200(ui::Session& s) {
    // Shown modeless, so the test gets control back and can read the grid between steps. The
    // caller unloads the window.
    auto window = std::make_shared<QelCardManage::frmMCCheck>();
    window->show(ui::vbModeless);
    s.run("pick iptCon(4) 1\nclick cmdQuery");
    return window;
}

TEST(MemberApproval, EditsAreComparedWithTheirOwnCardsRecord) {
    DeskShop shop(editRows());
    ui::Session s;
    auto window = listingC200(s);
    // Only C200's edit is listed; its name differs from the card's.
    ASSERT_EQ(window->fpCardList.maxRows(), 1);
    EXPECT_EQ(window->fpCardList.getText(6, 1), "C200");
    // Column 8 differs from the card's record and is coloured 255; column 7 agrees and keeps its
    // colour. A comparison with another card's record would colour the wrong cells.
    EXPECT_EQ(window->fpCardList.cellForeColor(8, 1), 255);
    EXPECT_NE(window->fpCardList.cellForeColor(7, 1), 255);
    // chkSel marks all the listed rows, here the single one, and the list is read again after the
    // save, which leaves it empty.
    s.run("click chkSel\nclick cmdCheck\nexpect dialog 已保存\nanswer OK");
    EXPECT_EQ(window->fpCardList.maxRows(), 0);
    window->unload();
    EXPECT_EQ(flags(shop), "0011");
}

TEST(MemberApproval, AnApprovalThatFailsIsToldAndItsRowsStay) {
    DeskShop shop(editRows());
    ui::Session s;
    auto window = listingC200(s);
    ASSERT_EQ(window->fpCardList.maxRows(), 1);
    // Dropped only after the listing, so the query has succeeded and the approval itself is what
    // fails.
    shop.raw("drop table T_Pos_VipRecordEdit");
    s.run("click chkSel\nclick cmdCheck\nexpect title 错误\nexpect dialog-contains 数据库中缺少所需的表\nanswer OK");
    EXPECT_EQ(window->fpCardList.maxRows(), 1) << "nothing was approved: the row stays to be approved again";
    window->unload();
}

}  // namespace
