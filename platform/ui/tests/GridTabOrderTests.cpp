// Tab and Enter in a spreadsheet grid take the clerk through the cells that
// take input, row by row, skipping locked and hidden columns; past the last
// of them Tab goes on to the next control.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

using namespace ui;

namespace {

// A top-up grid: card and name locked, top-up and paid amounts, a hidden
// payment column that is not locked, two hidden locked ones, the remark,
// then hidden locked figures. Leaving a top-up above 0 fills the paid
// amount, as the stored-value window does.
class TopUpForm : public Form {
public:
    TopUpForm() : Form("TopUpForm") {
        grid.setMaxCols(10);
        grid.setMaxRows(2);
        for (int c = 1; c <= 10; ++c) {
            grid.setCol(c);
            grid.setRow(-1);
            const bool open = c == 3 || c == 4 || c == 5 || c == 8;
            grid.setAddressedFormat("Lock", !open);
            grid.setAddressedFormat("CellType", c == 3 || c == 4 ? SpreadGrid::CellNumber : SpreadGrid::CellEdit);
            grid.setColHidden(c, c == 5 || c == 6 || c == 7 || c > 8);
        }
        grid.onLeaveCell([this](int col, int row, int, int, bool&) {
            if (col == 3 && grid.cellValue(3, row) != "0" && !grid.cellValue(3, row).empty())
                grid.setText(4, row, Variant(grid.getText(3, row)));
        });
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
    TextBox& txtAfter = add<TextBox>("txtAfter");
};

std::pair<int, int> activeCell(const SpreadGrid& g) { return {g.activeCol(), g.activeRow()}; }

}  // namespace

TEST(GridTabOrder, TabAndEnterWalkTheCellsThatTakeInputAndTabLeavesAfterTheLast) {
    Session s;
    auto f = std::make_shared<TopUpForm>();
    f->show();
    s.run("cell grid 3 1\ntype 100\nkey {TAB}\nexpect cell grid 4 1 100.00\n");
    EXPECT_EQ(activeCell(f->grid), std::pair(4, 1)) << "Tab from the top-up reaches the paid amount";
    struct Step {
        const char* keys;
        std::pair<int, int> cell;
    } steps[] = {
        {"{TAB}", {8, 1}},    // the hidden payment and the locked columns are passed over
        {"{TAB}", {3, 2}},    // then the next row's first
        {"+{TAB}", {8, 1}},   // and back
        {"{ENTER}", {3, 2}},  // Enter moves on as Tab does
        {"{ENTER}", {4, 2}}, {"{TAB}", {8, 2}},
    };
    for (const auto& step : steps) {
        s.run(std::string("key ") + step.keys + "\nexpect focus grid\n");
        EXPECT_EQ(activeCell(f->grid), step.cell) << step.keys;
    }
    s.run("type note\nkey {TAB}\nexpect focus txtAfter\nexpect cell grid 8 2 note\n");
    EXPECT_EQ(activeCell(f->grid), std::pair(8, 2));
}
