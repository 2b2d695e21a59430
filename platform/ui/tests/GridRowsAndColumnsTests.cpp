// Inserting, deleting and clearing a spreadsheet grid's rows and columns:
// the texts move with their cells, what falls beyond the sheet is gone, and
// the header row stays above the rows (it moves with its columns).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

using namespace ui;

namespace {

class SheetForm : public Form {
public:
    SheetForm() : Form("SheetForm") {
        grid.setMaxCols(3);
        grid.setMaxRows(4);
        for (int c = 1; c <= 3; ++c) {
            const std::string letter(1, static_cast<char>('a' + c - 1));
            grid.setText(c, 0, Variant(std::string(1, static_cast<char>('A' + c - 1))));
            for (int r = 1; r <= 4; ++r) grid.setText(c, r, Variant(letter + std::to_string(r)));
        }
    }
    // Every cell, the header row first: columns by ",", rows by "/".
    std::string sheet() const {
        std::string out;
        for (int r = 0; r <= grid.maxRows(); ++r) {
            if (r) out += "/";
            for (int c = 1; c <= grid.maxCols(); ++c) out += (c > 1 ? "," : "") + grid.getText(c, r);
        }
        return out;
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
};

}  // namespace

TEST(GridRowsAndColumns, TextsMoveWithTheirCells) {
    Session s;
    auto form = std::make_shared<SheetForm>();
    form->show();
    SpreadGrid& g = form->grid;
    ASSERT_EQ(form->sheet(), "A,B,C/a1,b1,c1/a2,b2,c2/a3,b3,c3/a4,b4,c4");
    const struct {
        const char* what;
        std::function<void()> step;
        const char* sheet;
    } steps[] = {
        {"a row inserted pushes the last one out", [&] { g.insertRows(2, 1); }, "A,B,C/a1,b1,c1/,,/a2,b2,c2/a3,b3,c3"},
        {"a row deleted", [&] { g.deleteRows(1, 1); }, "A,B,C/,,/a2,b2,c2/a3,b3,c3/,,"},
        {"a column inserted, the header with it", [&] { g.insertCols(1, 1); }, ",A,B/,,/,a2,b2/,a3,b3/,,"},
        {"a column deleted", [&] { g.deleteCols(2, 1); }, ",B,/,,/,b2,/,b3,/,,"},
        {"a range cleared", [&] { g.clearRange(1, 1, 3, 2, true); }, ",B,/,,/,,/,b3,/,,"},
        {"a text set again", [&] { g.setText(3, 4, Variant("z")); }, ",B,/,,/,,/,b3,/,,z"},
        {"rows and columns cut off are gone when the sheet grows again",
         [&] {
             g.setMaxRows(2);
             g.setMaxCols(1);
             g.setMaxRows(4);
             g.setMaxCols(3);
         },
         ",,/,,/,,/,,/,,"},
    };
    for (const auto& step : steps) {
        step.step();
        EXPECT_EQ(form->sheet(), step.sheet) << step.what;
    }
    EXPECT_EQ(g.dataRowCnt(), 0);
}
