// The counter windows (621) over a shop: adding a counter with its lessee
// from the supplier picker, the code, name, position and area checks, a
// change that keeps the lessee, and the view-only list of a branch.
#include <gtest/gtest.h>

#include "RetailUiShop.h"
#include "testsupport/StagedScript.h"

namespace {

// Fsaleway decides who can be picked as a lessee: 204 and 205 carry D and are offered, 201 is not.
// Answer 2 in the scripts therefore picks 205, the second of the two. Counter 2 is let to 201, so
// it has a stored lessee that the picker would not offer.
constexpr const char* kCounters = R"(
insert into t_Supplier (FItemID, FNumber, FName, Fsaleway) values (201, '001', '华联食品批发', '');
insert into t_Supplier (FItemID, FNumber, FName, Fsaleway) values (204, '004', '鲜果园', 'D');
insert into t_Supplier (FItemID, FNumber, FName, Fsaleway) values (205, '005', '金鑫珠宝', 'D');
insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted, FArea, FStation, FNote, FSupID) values (1, '0101', '水果专柜', '0', 31, '一楼', '', 204);
insert into T_Pos_Counter (FItemID, FNumber, FName, FDeleted, FArea, FStation, FNote, FSupID) values (2, '0102', '食品专柜', '0', 20, '一楼', '', 201);
)";

}  // namespace

// Each refusal is cleared before the next click on OK, so the script fixes the order of the
// checks: code length, characters of the name, code already in use, area, lessee. The name's
// length is checked sooner, as the text is entered. An apostrophe is refused in the name but
// accepted in the position.
TEST(CounterWindows, ACounterIsAddedWithItsLesseeAfterTheChecks) {
    RetailUiShop shop(kCounters);
    std::string shown = shop.show(621, R"(
        expect form frmCounter
        click cmdAdd
        expect form frmCounterEdit
        show
        expect LbV(0).Caption "编    码*"
        set txtID 010
        set txtName 珠宝
        click btnOk
        expect dialog 柜台编码必须为四个字符!
        answer OK
        set txtID 0101
        set txtName "O'Neil"
        click btnOk
        expect dialog 柜台营业员名称不允许特殊字符!
        answer OK
        set txtName 一二三四五六七八九十一
        expect dialog 【名称】最多只能输入20个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        set txtName 一二三四五六七八九十
        click btnOk
        expect dialog 当前编码已经存在!
        answer OK
        set txtID 0103
        set txtArea 10000000000000
        click btnOk
        expect dialog 面积超过了最大值，请重新输入!
        answer OK
        set txtArea 12.5
        set txtStation "柜台's 二楼"
        click btnOk
        expect dialog 请选择承租人!
        answer OK
        click itSup button
        expect dialog-contains 供应商
        answer 2
        expect itSup 005
        click btnOk
        expect form frmCounter
        click cmdOK
    )");
    // The box showed the number 005 after the pick; what is stored in FSupID is the supplier's id,
    // 205.
    EXPECT_EQ(
        shop.rows("select FNumber, FName, FDeleted, FArea, FStation, FSupID from T_Pos_Counter where FNumber = '0103'"),
        "0103|一二三四五六七八九十|0|12.5|柜台's 二楼|205\n");
    // Five clicks on OK were refused and only the sixth saved, so there is a single entry.
    EXPECT_EQ(shop.logTexts(), "柜台新增;");
    // The title is looked for in the text that show returns, which includes the output of the
    // script's own show command. The whole text is printed if the title is not found.
    EXPECT_NE(shown.find("柜台 - 新增"), std::string::npos) << shown;
}

// The lessee chosen, then deleted, disabled or no longer leased to by
// another clerk before 确定: the counter is not added with it; the box,
// still showing its name, is refused naming 承租人 as gone and keeps the focus.
TEST(CounterWindows, ALesseeGoneBeforeTheSaveIsRefused) {
    for (const char* gone :
         {"delete from t_Supplier where FItemID = 205", "update t_Supplier set FDeleted = 1 where FItemID = 205",
          "update t_Supplier set Fsaleway = '' where FItemID = 205"}) {
        // Names the statement in the failure output, since the three rounds share the same checks.
        SCOPED_TRACE(gone);
        // Each round needs a fresh shop, because the statement before it has deleted or changed
        // supplier 205.
        RetailUiShop shop(kCounters);
        testsupport::StagedScript clerk;
        // The first stage ends with the focus out of the box and the name showing, so the lessee
        // is settled before the statement runs. Run before the pick, it would take 205 off the
        // list and leave only 204 to choose.
        clerk
            .script(R"(
                click cmdAdd
                expect form frmCounterEdit
                set txtID 0103
                set txtName 珠宝
                click itSup button
                answer 2
                focus txtStation
                expect itSup 金鑫珠宝
            )")
            .then([&] { shop.run(gone); })
            .script(R"(
                click btnOk
                expect dialog 【承租人】“金鑫珠宝”已被删除或禁用，不能再使用：请重新选择。
                answer OK
                expect focus itSup
                expect form frmCounterEdit
                click btnCancel
                expect dialog 数据已经修改，是否保存？
                answer No
                expect form frmCounter
                click cmdOK
            )");
        shop.show(621, clerk);
        EXPECT_EQ(shop.rows("select count(*) from T_Pos_Counter where FNumber = '0103'"), "0\n");
    }
}

// A lessee taken by its number whose name another shares: disabled before
// 确定, the counter goes to neither (the recheck looks it up by its id, not
// by the name the box shows).
TEST(CounterWindows, ALesseeTakenByNumberIsFoundAgainByItsIdNeverByItsName) {
    RetailUiShop shop(
        std::string(kCounters) +
        "insert into t_Supplier (FItemID, FNumber, FName, Fsaleway) values (206, '006', '金鑫珠宝', 'D');");
    testsupport::StagedScript clerk;
    // Once 205 is disabled, 206 is the only leasable supplier called 金鑫珠宝. A search by the text in
    // the box would then find exactly one match and let the counter to 206 without a word.
    clerk
        .script(R"(
            click cmdAdd
            expect form frmCounterEdit
            set txtID 0103
            set txtName 珠宝
            focus itSup
            set itSup 005
            focus txtStation
            expect itSup 金鑫珠宝
        )")
        .then([&] { shop.run("update t_Supplier set FDeleted = 1 where FItemID = 205"); })
        .script(R"(
            click btnOk
            expect dialog 【承租人】“金鑫珠宝”已被删除或禁用，不能再使用：请重新选择。
            answer OK
            click btnCancel
            expect dialog 数据已经修改，是否保存？
            answer No
            expect form frmCounter
            click cmdOK
        )");
    shop.show(621, clerk);
    // Zero rows rules out both suppliers, 205 and 206.
    EXPECT_EQ(shop.rows("select count(*) from T_Pos_Counter where FNumber = '0103'"), "0\n");
}

// A lessee's name another shares is refused as shared, the number asked for.
TEST(CounterWindows, ALesseeNameTwoShareAsksForTheNumber) {
    RetailUiShop shop(
        std::string(kCounters) +
        "insert into t_Supplier (FItemID, FNumber, FName, Fsaleway) values (206, '006', '金鑫珠宝', 'D');");
    // The refusal comes when the focus leaves the box, not at OK, and the focus is put back so
    // that the clerk can type again. The number 006 belongs to one supplier only, so it is
    // accepted where the name was not.
    shop.show(621, R"(
        click cmdAdd
        expect form frmCounterEdit
        set txtID 0103
        set txtName 珠宝
        focus itSup
        set itSup 金鑫珠宝
        focus txtStation
        expect dialog 【承租人】“金鑫珠宝”是多条记录共有的名称：请输入它的代码，或从列表中选择。
        answer OK
        expect focus itSup
        set itSup 006
        focus txtStation
        click btnOk
        expect form frmCounter
        click cmdOK
    )");
    EXPECT_EQ(shop.rows("select FSupID from T_Pos_Counter where FNumber = '0103'"), "206\n");
}

// Esc leads to the same question as the cancel button. Answering Cancel returns to the window with
// 0103 still typed; answering No closes it and drops the entry.
TEST(CounterWindows, TheEditWindowTakesEnterAsTabAndEscapeAsCancel) {
    RetailUiShop shop(kCounters);
    shop.show(621, R"(
        click cmdAdd
        expect form frmCounterEdit
        focus txtID
        type 0103
        key {ENTER}
        expect focus txtName
        key {ESC}
        expect dialog 数据已经修改，是否保存？
        answer Cancel
        expect form frmCounterEdit
        expect txtID 0103
        key {ESC}
        expect dialog 数据已经修改，是否保存？
        answer No
        expect form frmCounter
        click cmdOK
    )");
    // Only the two counters of kCounters remain.
    EXPECT_EQ(shop.rows("select count(*) from T_Pos_Counter"), "2\n");
}

// The lessee 201 of counter 2 is not marked D, so its box is empty and disabled, yet saving a new
// name must not clear FSupID. Counter 1 covers the code: 0102 belongs to counter 2 and is refused,
// typing 0101 back disables OK because nothing differs from the record any more, and 0105 is
// saved.
TEST(CounterWindows, AChangeKeepsTheStoredLesseeEvenOneThatIsNoLongerLeasable) {
    RetailUiShop shop(kCounters);
    std::string shown = shop.show(621, R"(
        pick lvInfo K_2
        click cmdModify
        expect form frmCounterEdit
        show
        expect LbV(0).Caption "编    码"
        expect disabled itSup
        expect itSup ""
        set txtName 熟食专柜
        click btnOk
        expect form frmCounter
        pick lvInfo K_1
        dblclick lvInfo K_1
        expect itSup 鲜果园
        set txtID 0102
        click btnOk
        expect dialog 当前编码已经存在!
        answer OK
        set txtID 0101
        expect disabled btnOk
        set txtID 0105
        click btnOk
        expect form frmCounter
        click cmdOK
    )");
    // Counter 2 still has 201 although its box showed no lessee.
    EXPECT_EQ(shop.rows("select FItemID, FNumber, FName, FSupID from T_Pos_Counter order by FItemID"),
              "1|0105|水果专柜|204\n2|0102|熟食专柜|201\n");
    EXPECT_NE(shown.find("柜台 - 修改"), std::string::npos) << shown;
}

// The lessees the clerk lists (a double click on the box) cannot be read:
// the failure is told, not shown as no list.
TEST(CounterWindows, LesseesThatCannotBeReadAreToldWhenListed) {
    RetailUiShop shop(kCounters);
    // The list and the edit window still open without this column; the failure appears only when
    // the double click reads the lessees. The dialog has to name the column, so the cause is
    // passed on to the clerk.
    shop.run("alter table t_Supplier drop column Fsaleway");
    shop.show(621, R"(
        click cmdAdd
        expect form frmCounterEdit
        dblclick itSup
        expect dialog-contains Fsaleway
        answer OK
        click btnCancel
        expect form frmCounter
        click cmdOK
    )");
}

// With the add, delete and modify buttons hidden, a double click on the row still opens the edit
// window, but locked and titled 查看. Cancel closes it without the save question, as nothing could
// be changed.
TEST(CounterWindows, AtABranchCountersAreOnlyViewed) {
    RetailUiShop shop(kCounters, testsupport::ShopRole::BranchOwnCards);
    std::string shown = shop.show(621, R"(
        expect form frmCounter
        expect hidden cmdAdd
        expect hidden cmdDelete
        expect hidden cmdModify
        pick lvInfo K_1
        dblclick lvInfo K_1
        expect form frmCounterEdit
        show
        expect disabled txtName
        expect disabled btnOk
        click btnCancel
        expect form frmCounter
        click cmdOK
    )");
    EXPECT_NE(shown.find("柜台 - 查看"), std::string::npos) << shown;
}
