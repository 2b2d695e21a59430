// A click on a spreadsheet grid's column header: the form sees Click(col,
// 0); where the grid sorts on a header click its rows follow the column,
// each row's cells and formats together, an edit in progress kept.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

using namespace ui;

namespace {

class PriceListForm : public Form {
public:
    explicit PriceListForm(bool sortsOnHeader) : Form("PriceListForm") {
        grid.setMaxCols(3);
        grid.setMaxRows(6);
        grid.setCol(2);
        grid.setRow(-1);
        grid.setAddressedFormat("CellType", SpreadGrid::CellNumber);
        const char* rows[][2] = {{"苹果", "12"}, {"香蕉", "9.5"}, {"", "100"}, {"梨", "9.5"}};
        for (int r = 1; r <= 4; ++r) {
            grid.setText(1, r, Variant(std::string(rows[r - 1][0])));
            grid.setText(2, r, Variant(std::string(rows[r - 1][1])));
            grid.setText(3, r, Variant("row" + std::to_string(r)));
        }
        grid.setCol(3);
        grid.setRow(1);
        grid.setAddressedFormat("BackColor", 0xFF);  // a cell format goes with its row
        if (sortsOnHeader) {
            grid.setCol(-1);
            grid.setRow(-1);
            grid.setAddressedFormat("UserColAction", SpreadGrid::UserColActionSort);
        }
        grid.onCellClick([this](int c, int r) { clicks.push_back(std::to_string(c) + "," + std::to_string(r)); });
    }
    std::vector<std::string> rowTags() const {
        std::vector<std::string> tags;
        for (int r = 1; r <= 4; ++r) tags.push_back(grid.getText(3, r));
        return tags;
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
    std::vector<std::string> clicks;
};

using Tags = std::vector<std::string>;

}  // namespace

TEST(GridHeaderClick, SortsByTheColumnEachWayInTurnWhereTheGridSortsOnAHeaderClick) {
    Session s;
    auto f = std::make_shared<PriceListForm>(true);
    f->show();
    s.run("header grid 2");
    // Numbers as numbers (9.5 before 12 and 100), equal ones in their order.
    EXPECT_EQ(f->rowTags(), (Tags{"row2", "row4", "row1", "row3"}));
    EXPECT_EQ(f->grid.getText(2, 1), "9.50");
    EXPECT_EQ(f->grid.cellBackColor(3, 3), 0xFF);
    s.run("header grid 2");
    EXPECT_EQ(f->rowTags(), (Tags{"row3", "row1", "row2", "row4"}));
    s.run("header grid 1");
    // The empty name last, whichever way.
    EXPECT_EQ(f->rowTags(), (Tags{"row4", "row1", "row2", "row3"}));
    EXPECT_EQ(f->clicks, (Tags{"2,0", "2,0", "1,0"}));
}

TEST(GridHeaderClick, LeavesTheRowsWhereTheGridDoesNotSort) {
    Session s("header grid 2");
    auto f = std::make_shared<PriceListForm>(false);
    f->show();
    s.run();
    EXPECT_EQ(f->rowTags(), (Tags{"row1", "row2", "row3", "row4"}));
    EXPECT_EQ(f->clicks, Tags{"2,0"});
}

TEST(GridHeaderClick, EndsTheEditInProgressBeforeSortingAndRefusesAHiddenColumn) {
    Session s(R"(
        cell grid 2 4
        type 1
        header grid 2
        expect cell grid 2 1 1.00
    )");
    auto f = std::make_shared<PriceListForm>(true);
    f->show();
    s.run();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(f->rowTags(), (Tags{"row4", "row2", "row1", "row3"}));
    f->grid.setColHidden(3, true);
    EXPECT_THROW(f->grid.userClickHeader(3), automation::AutomationError);
    EXPECT_THROW(f->grid.userClickHeader(4), automation::AutomationError);
}
