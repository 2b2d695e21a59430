// The card-type editor: its row checks, spend bands, the category tree,
// the record its save sends, change tracking and closing.
#include <gtest/gtest.h>

#include "CardTypeRows.h"
#include "MemberUiShop.h"
#include "frmMCTypeEdit.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Session.h"

using QelMCBaseData::frmMCTypeEdit;

namespace {

// Mode 1 makes a new type. The editor is loaded but not shown, so a test can read its grids and
// call its checks directly, or go on to show(1) and let a session script play the clerk.
std::shared_ptr<frmMCTypeEdit> newTypeEditor() {
    auto editor = std::make_shared<frmMCTypeEdit>();
    editor->setEditMode(1);
    editor->load();
    return editor;
}

// Rows of a grid's cells as constant data: a row ends at its first null
// cell, the rows at the first row without cells.
using GridRows = const char* [3][5];

// Puts a case's cells into the grid. An empty string is a cell, only null ends a row, so {"",
// "1000", "95"} counts as a row whose first cell is blank. The arrays start at 0 and the grid's
// columns and rows at 1.
void fill(ui::SpreadGrid& grid, const GridRows& rows) {
    int count = 0;
    while (count < 3 && rows[count][0]) ++count;
    // The grid is sized to the case's rows, so that the check meets these and not rows the editor
    // put there when it loaded.
    grid.setMaxRows(count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < 5 && rows[r][c]; ++c)
            grid.setText(c + 1, r + 1, automation::Variant(std::string(rows[r][c])));
}

// One set of rows given to one of the editor's row checks, with the message and cursor position
// expected. Columns and rows count from 1; a case that passes leaves page, col and row at 0 and
// they are not compared.
struct CheckCase {
    const char* what;
    int grid;  // 0 spend bands, 1 points ladder, 2 point grid, 3 stored-value ladder
    GridRows rows;
    const char* message;  // "" when the rows pass
    int page, col, row;
};

}  // namespace

// Each case gets its own editor and session, fills one grid and calls the check for it. A failing
// check must show its message and leave the active cell on the fault.
TEST(CardTypeEditor, RowChecksTellTheFirstFaultAndPutTheCursorOnIt) {
    MemberUiShop shop(CategoryRows);
    // The limits are strict: a band 0 to 1000 followed by one from 1000 is an overlap, while one
    // from 1001 passes. Rates must fall from band to band: 95 then 95 is told on the second row,
    // but 90 then 95 on the first, with another message.
    const CheckCase cases[] = {
        {"no lower bound", 0, {{"", "1000", "95"}}, "本行消费下限不能为空!", 0, 1, 1},
        {"no upper bound", 0, {{"1", "", "95"}}, "本行消费上限不能为空!", 0, 2, 1},
        {"upper not above lower", 0, {{"1000", "1000", "95"}}, "本行消费上限必须大于本行消费下限!", 0, 2, 1},
        {"overlapping bands",
         0,
         {{"0", "1000", "95"}, {"1000", "5000", "90"}},
         "本行消费下限必须大于上一行消费上限!",
         0,
         1,
         2},
        {"rate zero", 0, {{"0", "1000", "0"}}, "折扣率必须大于零！", 0, 3, 1},
        {"equal rates",
         0,
         {{"0", "1000", "95"}, {"1001", "5000", "95"}},
         "本行折扣率必须小于上一行的折扣率！",
         0,
         3,
         2},
        {"rising rate",
         0,
         {{"0", "1000", "90"}, {"1001", "5000", "95"}},
         "本行折扣率不能小于下一行的折扣率！",
         0,
         3,
         1},
        {"good bands", 0, {{"0", "1000", "95"}, {"1001", "5000", "90"}}, "", 0, 0, 0},
        {"no points", 1, {{"", "95"}}, "本行积分不能为空!", 0, 1, 1},
        {"no rate", 1, {{"100", ""}}, "本行折扣率不能为空!", 0, 2, 1},
        {"no category", 2, {{"", "", "", "10", "1"}}, "请选择商品类别!", 1, 1, 1},
        {"same category twice",
         2,
         {{"01", "", "食品", "10", "1"}, {"01", "", "食品", "5", "1"}},
         "本行商品类别不能和第【1】行商品类别重复！",
         1,
         1,
         2},
        {"the first row repeated in the third",
         2,
         {{"01", "", "食品", "10", "1"}, {"02", "", "饮料", "10", "1"}, {"01", "", "食品", "5", "1"}},
         "本行商品类别不能和第【1】行商品类别重复！",
         1,
         1,
         3},
        {"no amount", 2, {{"01", "", "食品", "0", "1"}}, "本行金额不能为空!", 1, 4, 1},
        {"no points for the amount", 2, {{"01", "", "食品", "10", ""}}, "本行对应积分不能为空!", 1, 5, 1},
        {"no ladder points", 3, {{"0", "1.5"}}, "本行分值不能为空!", 2, 1, 1},
        {"no ladder rate", 3, {{"100", "0"}}, "本行返利比例不能为空!", 2, 2, 1},
    };
    for (const CheckCase& c : cases) {
        // Only a failing case has a dialog to answer; a passing one gets an empty script.
        ui::Session s(*c.message ? "answer OK\n" : "");
        auto editor = newTypeEditor();
        bool passed = false;
        ui::SpreadGrid* grid = nullptr;
        // fpDisc serves several discount ways, so the way is chosen before the rows go in. The
        // point and stored-value grids are separate and need no choice first.
        switch (c.grid) {
            case 0:
                editor->optDiscType2.setValue(true);
                grid = &editor->fpDisc;
                fill(*grid, c.rows);
                passed = editor->checkSpendLadderRows(true, 0);
                break;
            case 1:
                editor->optDiscType1.setValue(true);
                grid = &editor->fpDisc;
                fill(*grid, c.rows);
                passed = editor->checkPointsLadderRows(true, 0);
                break;
            case 2:
                grid = &editor->fpPoint;
                fill(*grid, c.rows);
                passed = editor->checkPointGridRows(true, 0);
                break;
            default:
                grid = &editor->fpStore;
                fill(*grid, c.rows);
                passed = editor->checkStoreGridRows(true, 0);
                break;
        }
        // A check passes exactly when the case names no message.
        EXPECT_EQ(passed, !*c.message) << c.what;
        if (!*c.message) continue;
        // An assertion that stops the test, because back() on an empty dialog list is undefined.
        ASSERT_FALSE(s.dialogs().empty()) << c.what;
        EXPECT_EQ(s.dialogs().back().request.text, c.message) << c.what;
        EXPECT_EQ(s.dialogs().back().request.title, "信息提示") << c.what;
        // The tab page is compared for all grids but the spend bands.
        if (c.grid != 0) {
            EXPECT_EQ(editor->SSTabMCInfo.tab(), c.page) << c.what;
        }
        EXPECT_EQ(grid->activeCol(), c.col) << c.what;
        EXPECT_EQ(grid->activeRow(), c.row) << c.what;
    }
}

// Walks the category grid of a new type: only top-level rows show at first, clicks open and close
// branches, and a rate typed on a branch is copied to the rows below it.
TEST(CardTypeEditor, CategoryRatesFollowDownTheTreeAndNodesFoldAndUnfold) {
    MemberUiShop shop(CategoryRows);
    ui::Session s;
    auto editor = newTypeEditor();
    ASSERT_EQ(editor->maxCategoryLevel(), 3);
    ui::SpreadGrid& grid = editor->fpDisc;
    ASSERT_EQ(grid.maxRows(), 5);  // 01, 0101, 010101, 02, 0201
    // These columns are counted back from the right edge. The clicks below use the left columns,
    // where a category's level gives its column: 1 for 01, 2 for 0101.
    const int rate = grid.maxCols() - 6, number = grid.maxCols() - 8;
    EXPECT_EQ(grid.getText(number, 1), "01");
    // Rows 1 and 4 are the top-level categories 01 and 02; the other three start hidden.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.rowHidden(r), r != 1 && r != 4) << r;
    // Unfold 01: only its child shows; unfold 0101: its child too; fold 01: all below hide.
    grid.userClickCell(1, 1);
    EXPECT_FALSE(grid.rowHidden(2));
    // Unfolding opens one level only, so 010101 stays hidden until 0101 is unfolded as well.
    EXPECT_TRUE(grid.rowHidden(3));
    grid.userClickCell(2, 2);
    EXPECT_FALSE(grid.rowHidden(3));
    grid.userClickCell(1, 1);
    EXPECT_TRUE(grid.rowHidden(2));
    EXPECT_TRUE(grid.rowHidden(3));
    // Folding 01 also resets the fold mark of 0101, rather than only hiding its row.
    EXPECT_EQ(grid.getText(grid.maxCols() - 4, 2), "0");  // folded with it
    // A rate typed for 01 reaches 0101 and 010101, not 02 and its child.
    grid.userEditCell(rate, 1, "88");
    // Rows 4 and 5 belong to the other branch and keep the 100 a new type starts with.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.cellValue(rate, r), r <= 3 ? "88" : "100") << r;
}

// Saves a new type in each of the three point ways and reads back its settings and its
// T_Pos_VipSet rows. Way 0 stores a row per category plus one with item_cls 0, way 1 a single row
// with item_cls -1, and way 2 none, although the same amount and points are filled in for it.
TEST(CardTypeEditor, SavesTheSettingsAndPointRulesOfEachWay) {
    MemberUiShop shop(CategoryRows);
    struct Case {
        int way;
        const char* points;  // T_Pos_VipSet rows: item_cls|FVipAmt|FVipNum
    };
    for (Case c : {Case{0, "0|20|1;1|10|2;"}, Case{1, "-1|50|3;"}, Case{2, ""}}) {
        // Gives 10, 11 and 12, which fit the two characters a code may have.
        std::string code = "1" + std::to_string(c.way);
        ui::Session s;
        auto editor = newTypeEditor();
        editor->iptNumber.setText(code);
        editor->iptName.setText("测试卡");
        // With continuing unticked, cmdSave closes a new type's editor without the 已保存 message, so
        // the script needs no answer after the click and show(1) returns.
        editor->chkContinue.setValue(0);
        editor->chkPoint.setValue(1);
        editor->chkWeeklyIncPoint.setValue(1);
        // The list counts from 0 and the stored day from 1, so index 2 is read back below as
        // WeeklyDay 3.
        editor->cmbWeekDay.setListIndex(2);
        editor->IntWeeklyIncTimes.setValue(2);
        // The clerk types category number 01 in column 1, and the save stores its FItemID 1.
        // Amount 10 and points 2 give the row 1|10|2, and the common amount 20 gives 0|20|1.
        if (c.way == 0) {
            s.script(
                "tab SSTabMCInfo 1\nclick cmdAdd(1)\nedit fpPoint 1 1 01\ncell fpPoint 4 1\nedit fpPoint 4 1 10\n"
                "edit fpPoint 5 1 2\nset intCommAmt 20\n");
        } else {
            editor->optPointType(c.way).setValue(true);
            editor->intCountAmt.setValue(50);
            editor->IntPoint.setValue(3);
        }
        s.script("click cmdSave\n");
        // A modal show: the queued script plays inside this call, and the rows are read only after
        // the editor has closed.
        editor->show(1);
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipType where FTypeId='" + code + "'").toInteger(), 1)
            << c.way;
        // The count of settings is the same for all three ways.
        EXPECT_EQ(shop.value("select count(*) from T_Pos_VipParam where FCardType='" + code + "'").toInteger(), 18)
            << c.way;
        EXPECT_EQ(
            shop.value("select FValue from T_Pos_VipParam where FCardType='" + code + "' and FKey='PointWay'").text(),
            std::to_string(c.way));
        EXPECT_EQ(
            shop.value("select FValue from T_Pos_VipParam where FCardType='" + code + "' and FKey='WeeklyDay'").text(),
            "3");
        EXPECT_EQ(
            shop.value("select FValue from T_Pos_VipParam where FCardType='" + code + "' and FKey='RangeStartDate'")
                .text(),
            "");
        std::string points;
        // Sorted by item_cls, so that the joined text has a fixed order, with 0 ahead of the
        // category ids.
        auto r = shop.shop().shop().run("select item_cls, FVipAmt, FVipNum from T_Pos_VipSet where FTypeId='" + code +
                                        "' order by item_cls");
        auto set = r.lastResultSet();
        for (size_t i = 0; set && i < set->rowCount(); ++i)
            points += set->at(i, 0).toText() + "|" + set->at(i, 1).toText() + "|" + set->at(i, 2).toText() + ";";
        EXPECT_EQ(points, c.points) << c.way;
    }
}

// 40000 is above 32767, the top of a signed 16-bit integer, so a clerk id narrowed anywhere on its
// way to fuserid would come back as another number.
TEST(CardTypeEditor, ASavedTypeNamesItsClerkWhole) {
    MemberUiShop shop(std::string(CategoryRows) + kClerk40000, testsupport::ShopRole::StandAlone, {}, 40000);
    ui::Session s("click cmdSave\n");
    auto editor = newTypeEditor();
    editor->iptNumber.setText("17");
    editor->iptName.setText("测试卡");
    editor->chkContinue.setValue(0);
    editor->show(1);
    EXPECT_EQ(shop.value("select fuserid from T_Pos_VipType where FTypeId='17'").toInteger(), 40000);
}

namespace {

// Opens an existing type as mode 2, with its details read through the late-bound VIPMaintain
// object under base number 51. The shop must be set up first, since GetDetail reads the type from
// it. The editor is not loaded here; the show call does that.
std::shared_ptr<frmMCTypeEdit> typeEditor(const std::string& code) {
    auto tier = automation::CreateObject("QelMMCBaseData.VIPMaintain");
    tier->let("BaseNumber", "51");
    auto editor = std::make_shared<frmMCTypeEdit>();
    editor->setItemId(code);
    editor->setInfo(std::dynamic_pointer_cast<lumo::Dictionary>(tier->call("GetDetail", code).toObject()));
    editor->setEditMode(2);
    return editor;
}

}  // namespace

// The save button needs both number and name. In the second part the name is changed and typed
// back to 普通卡, and the close question still comes: a change is remembered once made, not worked
// out by comparing the boxes with the stored type.
TEST(CardTypeEditorTracking, SaveNeedsNumberAndNameAndTypingBackKeepsTheChange) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
    {
        // The inner scope ends this session before the next one starts.
        ui::Session s(R"(
            set iptNumber 07
            expect disabled cmdSave
            set iptName 新卡
            expect enabled cmdSave
            set chkContinue 0
            close
            expect dialog 当前数据已修改，是否保存？
            answer No
        )");
        newTypeEditor()->show(1);
    }
    ui::Session s(R"(
        set iptName 改名
        set iptName 普通卡
        close
        expect dialog 当前数据已修改，是否保存？
        answer No
    )");
    auto editor = typeEditor("01");
    editor->show(1);
    // Answering No lets the editor close, and the type 07 typed in the first part was not written.
    EXPECT_FALSE(editor->isLoaded());
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipType where FTypeId='07'").toInteger(), 0);
}

// The rules of a goods category disabled since they were written stand
// through the type's saves: a change of the type's name, or of another
// category's points, neither drops them nor is refused for them, and they
// apply again once the category is back in use.
TEST(CardTypeEditorTracking, TheRulesOfACategoryDisabledSinceStandThroughTheTypesSaves) {
    // Type 01 already has a rate of 90 for category 4; the added row gives it points 5|1, and only
    // then is the category disabled. The session saves twice, first with a new name and then with
    // category 01's amount changed from 10 to 12.
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql +
                      "insert into T_Pos_VipSet (FTypeId, item_cls, FVipAmt, FVipNum) values ('01', 4, 5, 1);\n"
                      "update t_Item set FDeleted = 1 where FItemID = 4;\n");
    ui::Session s(R"(
        set iptName 普通卡二
        click cmdSave
        expect dialog 已保存
        answer OK
        tab SSTabMCInfo 1
        expect cell fpPoint 1 1 01
        edit fpPoint 4 1 12
        click cmdSave
        expect dialog 已保存
        answer OK
        close
    )");
    typeEditor("01")->show(1);
    EXPECT_TRUE(s.finished());
    // The numbers are cast to text so that + joins them into one string such as 5|1.
    const auto rules = [&](const std::string& table, const std::string& columns) {
        return shop.value("select " + columns + " from " + table + " where FTypeId = '01' and item_cls = 4").text();
    };
    EXPECT_EQ(rules("T_Pos_VipTypeDisc", "cast(discount as varchar(10))"), "90");
    EXPECT_EQ(rules("T_Pos_VipSet", "cast(FVipAmt as varchar(10)) + '|' + cast(FVipNum as varchar(10))"), "5|1");
    // Shows that the second save did write the point rules, so the rows of category 4 were kept
    // through a real change.
    EXPECT_EQ(shop.value("select FVipAmt from T_Pos_VipSet where FTypeId = '01' and item_cls = 1").toInteger(), 12);
}

// A save that leaves the editor open says 已保存; with 连续新增 ticked (as a
// new type's editor opens) it starts the next type empty, whichever button
// saved, so that the next save makes another type and never changes the one
// just made; without it the editor goes on with the type just made, as its
// editor.
TEST(CardTypeEditorTracking, ASaveThatLeavesTheEditorOpenSaysSoAndTheNextSaveMakesAnotherType) {
    // next is used only when continuing is unticked; types is the expected list of saved types,
    // each as its code followed by its name.
    struct Case {
        const char* button;
        bool continueTicked;
        const char* next;  // after the first save, to the editor's close
        const char* types;
    };
    const char* const told = "expect dialog 已保存\nanswer OK\n";
    const std::string startsEmpty = "expect iptNumber \"\"\nexpect iptName \"\"\nexpect visible chkContinue\n";
    const std::string nextType = "set iptNumber 08\nset iptName 键盘卡\n";
    // cmdSave with continuing unticked has no case here because it closes the editor, which the
    // settings test above relies on.
    const Case cases[] = {
        {"cmdOK", true, "", "07鼠标卡,08键盘卡"},
        {"cmdSave", true, "", "07鼠标卡,08键盘卡"},
        // Unticked: 保存 keeps the editor on type 07, now changing it (确定 saves the change).
        {"cmdOK", false,
         "expect iptNumber 07\nexpect hidden chkContinue\nexpect hidden cmdOK\nset iptName 鼠标垫卡\n"
         "click cmdSave\nexpect dialog 已保存\nanswer OK\nclose\n",
         "07鼠标垫卡"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.continueTicked ? " continuing" : ""));
        // A fresh shop for each case, since each saves type 07 as a new one.
        MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
        // After the second save the boxes must be empty again, and the close that follows gets no
        // question: the emptied editor counts as unchanged.
        const std::string continuing =
            startsEmpty + nextType + "click " + c.button + "\n" + told + startsEmpty + "close\n";
        ui::Session s(std::string("expect chkContinue 1\nset chkContinue ") + (c.continueTicked ? "1" : "0") +
                      "\nset iptNumber 07\nset iptName 鼠标卡\nclick " + c.button + "\n" + told +
                      (c.continueTicked ? continuing : std::string(c.next)));
        newTypeEditor()->show(1);
        EXPECT_TRUE(s.finished());
        std::string types;
        // Collects the types 07 and 08 that exist, so one missing or renamed shows in the text, as
        // in 07鼠标卡,08键盘卡.
        for (const std::string code : {"07", "08"}) {
            const std::string where = " from T_Pos_VipType where FTypeId='" + code + "'";
            if (shop.value("select count(*)" + where).toInteger() == 0) continue;
            types += (types.empty() ? "" : ",") + code + shop.value("select type_name" + where).text();
        }
        EXPECT_EQ(types, c.types);
    }
}

// A type that cannot be read when the navigator moves to it is told: the
// boxes still hold the type before, which the clerk must not take for it.
TEST(CardTypeEditorTracking, ATypeThatCannotBeLoadedOnMovingIsTold) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
    ui::Session s(R"(
        nav adoMCType next
        expect dialog-contains 数据库中缺少所需的表
        answer OK
        close
    )");
    auto editor = typeEditor("01");
    // Shown without blocking, so that the test gets control back and can drop the table between
    // the opening and the move. The script waits for run() below.
    editor->show(0);
    shop.run("drop table T_Pos_VipType");
    s.run();
    EXPECT_TRUE(s.finished());
}

// Too long an input is refused as soon as it is set, and the box is emptied rather than cut. 123
// is three bytes against two; the sixteen characters of the name are 32 bytes against 30. The
// close then asks nothing.
TEST(CardTypeEditorTracking, ACodeOrNameLongerThanItsColumnIsRefusedAtTheBox) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
    // The code is two characters, the name thirty bytes (fifteen Chinese characters).
    ui::Session s(R"(
        set iptNumber 123
        expect dialog 【编码】最多只能输入2个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        expect iptNumber ""
        set iptName 一二三四五六七八九十一二三四五六
        expect dialog 【名称】最多只能输入30个字节（一个汉字算2个字节），输入的内容过长。
        answer OK
        expect iptName ""
        close
    )");
    newTypeEditor()->show(1);
    EXPECT_TRUE(s.finished());
}

// The first Yes meets an empty name, so the editor tells it and stays open with nothing saved. The
// second Yes, with a name in place, saves and closes.
TEST(CardTypeEditorTracking, TheCloseQuestionSavesOnlyValidInputAndNoDropsIt) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
    {
        ui::Session s(R"(
            set iptName ""
            close
            expect dialog 当前数据已修改，是否保存？
            answer Yes
            expect dialog 请输入名称！
            answer OK
            expect form frmMCTypeEdit
            set iptName 白银卡
            close
            answer Yes
        )");
        typeEditor("01")->show(1);
    }
    EXPECT_EQ(shop.value("select type_name from T_Pos_VipType where FTypeId='01'").text(), "白银卡");
    // One log row for two attempts: the refused save left none.
    EXPECT_EQ(shop.value("select count(*) from t_HostLog where FFunctionID='MCM0002'").toInteger(), 1);
}

// Two refusals at different moments. Type 02 is held by card C001, so its change to 22 is refused
// at the save and the box goes back to 02. A new type's code 01 is refused when the focus leaves
// the box, which is then emptied; the close question still comes, as the typing counts as a
// change.
TEST(CardTypeEditorTracking, ACodeInUseCannotChangeAndAnExistingCodeIsEmptied) {
    MemberUiShop shop(std::string(CategoryRows) + CardTypeRowsSql);
    {
        ui::Session s(R"(
            set iptNumber 22
            click cmdSave
            expect dialog 当前卡类别已有业务发生或已被使用，编码不能修改！
            answer OK
            expect iptNumber 02
            close
            answer No
        )");
        typeEditor("02")->show(1);
    }
    ui::Session s(R"(
        set iptNumber 01
        focus iptName
        expect dialog 编码已存在，请重新输入！
        answer OK
        expect iptNumber ""
        close
        answer No
    )");
    newTypeEditor()->show(1);
    EXPECT_EQ(shop.value("select count(*) from T_Pos_VipType where FTypeId='22'").toInteger(), 0);
}
