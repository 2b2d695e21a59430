// The text a number cell shows: its value with the cell's decimals, rounded
// on its decimal digits with halves away from zero, and no sign on a value
// that rounds to nothing.
#include <gtest/gtest.h>

#include <string>

#include "ui/Application.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"

using namespace ui;

namespace {

class AmountsForm : public Form {
public:
    // Column 1 shows two decimals (the default), column 2 none, column 3 four.
    AmountsForm() : Form("AmountsForm") {
        grid.setMaxCols(3);
        grid.setMaxRows(1);
        grid.setRow(-1);
        for (int c = 1; c <= 3; ++c) {
            grid.setCol(c);
            grid.setAddressedFormat("CellType", SpreadGrid::CellNumber);
        }
        grid.setCol(2);
        grid.setAddressedFormat("TypeNumberDecPlaces", 0);
        grid.setCol(3);
        grid.setAddressedFormat("TypeNumberDecPlaces", 4);
    }
    SpreadGrid& grid = add<SpreadGrid>("grid");
};

}  // namespace

TEST(GridNumberText, ShowsTheValueWithTheCellsDecimals) {
    Session s;
    auto form = std::make_shared<AmountsForm>();
    form->show();
    SpreadGrid& g = form->grid;
    const struct {
        int col;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, "1234.5", "1234.50"},
        {1, "10.25", "10.25"},
        {1, "-7", "-7.00"},
        {1, "0.125", "0.13"},    // a half goes away from zero
        {1, "1.005", "1.01"},    // though the double is a little below 1.005
        {1, "-1.005", "-1.01"},  // away from zero below it too
        {1, "100.005", "100.01"},
        {1, "-0.001", "0.00"},  // rounds to nothing: no sign
        {2, "-2.5", "-3"},      // no decimals
        {2, "-0.4", "0"},
        {2, "99999999999999.6", "100000000000000"},
        {3, "3.14159", "3.1416"},
        {3, "-0.00004", "0.0000"},
        {1, "", ""},
    };
    for (const auto& c : cases) {
        g.setText(c.col, 1, Variant(std::string(c.typed)));
        EXPECT_EQ(g.getText(c.col, 1), c.shown) << c.typed;
    }
}
