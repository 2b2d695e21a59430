// What a clerk types into a spreadsheet grid: text outside ASCII, F2 to
// change a cell, and list cells chosen by the item text in sight.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

using namespace ui;

namespace {

// The item text ends where the run of 150 blanks begins; the fields after it are data the cell
// stores but does not show. Scripts below name the item as 条, while getText gives this whole
// string.
const std::string kPiece = "条" + std::string(150, ' ') + "|7|10";
const std::string kBox = "箱" + std::string(150, ' ') + "|8|12";

class UnitForm : public Form {
public:
    UnitForm() : Form("UnitForm") {
        grid.setMaxCols(3);
        grid.setMaxRows(3);
        grid.setCol(1);
        grid.setRow(-1);
        // Row -1 addresses the whole column, so these formats reach rows 1 to 3 alike.
        grid.setAddressedFormat("CellType", SpreadGrid::CellCombo);
        grid.setAddressedFormat("TypeComboBoxList", kPiece + "\t" + kBox);
        grid.setAddressedFormat("TypeComboBoxEditable", false);
        grid.setColWidth(1, 12);
        grid.setCol(3);
        // The addressed row is still -1 here, so column 3 becomes numeric in every row. Column 2
        // keeps the default type.
        grid.setAddressedFormat("CellType", SpreadGrid::CellNumber);
        // The event passes column and row; the handler records the stored text, hidden data
        // included.
        grid.on("ComboSelChange",
                [this](std::span<Variant> a) { chosen.push_back(grid.getText(a[0].toLong(), a[1].toLong())); });
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
    std::vector<std::string> chosen;
};

}  // namespace

TEST(GridTyping, TextOutsideAsciiGoesIntoTheCellAsTypedKeysDo) {
    // Typing straight into a cell replaces its text, while F2 first keeps it and adds at the end.
    // The number cell drops 中 and formats the 5 that is left as 5.00.
    Session s(R"(
        cell grid 2 1
        type a中文
        key {ENTER}
        expect cell grid 2 1 a中文
        cell grid 2 1
        key {F2}
        type 字
        key {ENTER}
        expect cell grid 2 1 a中文字
        cell grid 2 1
        type 新
        key {ENTER}
        expect cell grid 2 1 新
        cell grid 3 1
        type 中5
        key {ENTER}
        expect cell grid 3 1 5.00
    )");
    auto f = std::make_shared<UnitForm>();
    f->show();
    s.run();
    EXPECT_TRUE(s.finished());
}

TEST(GridTyping, AListCellIsChosenAndShownByTheItemTextInSight) {
    Session s(R"(
        edit grid 1 1 条
        expect cell grid 1 1 条
        cell grid 1 2
        type 箱
        key {ENTER}
        cell grid 1 2
        read grid
        cell grid 1 3
        type 袋
        key {ENTER}
        expect cell grid 1 3 ""
    )");
    auto f = std::make_shared<UnitForm>();
    f->show();
    s.run();
    EXPECT_EQ(f->grid.getText(1, 1), kPiece);  // the hidden data stays in the cell
    EXPECT_EQ(f->grid.getText(1, 2), kBox);
    // Two entries for three attempts: 袋 matches no item, so row 3 stays empty and raises no event.
    EXPECT_EQ(f->chosen, (std::vector<std::string>{kPiece, kBox}));
    EXPECT_NE(s.transcript().find("grid = 3 rows x 3 columns, active cell (1, 2): 箱\n"), std::string::npos)
        << s.transcript();
    // grid.Text reads the cell addressed by setCol and setRow, not the active one.
    f->grid.setCol(1);
    f->grid.setRow(1);
    s.run("read grid.Text");
    EXPECT_NE(s.transcript().find("grid.Text = 条\n"), std::string::npos) << s.transcript();
    // Unlike typing, which just leaves the cell empty, edit fails on an unknown item and lists the
    // valid ones.
    try {
        s.run("edit grid 1 3 袋");
        FAIL() << "袋 is no item";
    } catch (const ScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("中没有“袋”这一项。它有（也可用从 0 数起的序号）: “条”、“箱”"),
                  std::string::npos)
            << e.what();
    }
}

TEST(GridTyping, ASelectionMadeInTheCellBeingChangedIsReplacedByWhatIsTypedNext) {
    // The two numbers are the selection's ends, counted in characters from 0, and may run
    // backwards: 4 to 1 in 中文abc covers 文ab, so X leaves 中Xc.
    Session s(R"(
        cell grid 2 1
        type 中文abc
        selecttext grid 4 1
        type X
        key {ENTER}
        expect cell grid 2 1 中Xc
    )");
    auto f = std::make_shared<UnitForm>();
    f->show();
    s.run();
    EXPECT_TRUE(s.finished());
    // Only while a cell is being changed.
    EXPECT_THROW(f->grid.userSelectText(0, 1), automation::AutomationError);
}

TEST(GridTyping, F4AndAltDownDropAListCellsListAndLeaveTheCellWhereItIs) {
    Session s(R"(
        cell grid 1 1
        key {F4}
        expect cell grid 1 1 ""
        key %{DOWN}
        key {DOWN}
    )");
    auto f = std::make_shared<UnitForm>();
    f->show();
    s.run();
    EXPECT_EQ(f->grid.activeRow(), 2);  // only the plain Down moved on
    // The second argument is the shift state, where 4 means Alt.
    EXPECT_TRUE(f->grid.dropsList(key::F4, 0));
    EXPECT_TRUE(f->grid.dropsList(key::Down, 4));
    EXPECT_FALSE(f->grid.dropsList(key::Down, 0));
    f->grid.setActiveCell(3, 2);  // a number cell has no list: Alt+Down moves on
    EXPECT_FALSE(f->grid.dropsList(key::Down, 4));
    f->grid.setActiveCell(1, 2);
    // dropsList looks at the active cell but the format goes to the addressed one, so both must be
    // set to column 1, row 2.
    f->grid.setCol(1);
    f->grid.setRow(2);
    f->grid.setAddressedFormat("Lock", true);
    EXPECT_FALSE(f->grid.dropsList(key::F4, 0));  // a locked cell cannot be changed
    EXPECT_FALSE(f->grid.comboEditable(1, 1));
    EXPECT_TRUE(f->grid.comboEditable(2, 1));
}
