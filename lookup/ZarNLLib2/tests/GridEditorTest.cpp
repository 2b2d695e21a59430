// A list attached to a grid's cell editor follows the typing in the edited
// cell and writes the accepted number into it.
#include "NameListFixture.h"
#include "ui/SpreadGrid.h"

namespace ZARNLLIB_NAMESPACE::testing {
namespace {

class GridForm : public ui::Form {
public:
    GridForm() : Form("frmGridLookupTest") {
        move(0, 0, 9000, 6000);
        grid.move(300, 300, 6000, 3000);
        grid.setMaxCols(2);
        grid.setMaxRows(3);
    }
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
};

TEST(NameListOnAGrid, TheCellEditorIsWatchedWhileACellIsEdited) {
    ui::Session session;
    auto form = std::make_shared<GridForm>();
    form->show();
    form->grid.setFocus();
    auto list = std::make_shared<NameList>();
    auto data = list->data();
    data->setCols(2);
    data->setRows(3);
    // Ascending order matters: the typed text is found by binary search on this column.
    const char* keys[] = {"0101", "0102", "0201"};
    for (int32_t r = 1; r <= 3; ++r) {
        data->setText(r, 0, "id" + std::to_string(r));
        data->setText(r, 1, keys[r - 1]);
        data->setText(r, 2, std::string("item ") + keys[r - 1]);
    }
    std::vector<std::string> returned;
    // The second argument is the accepted row's number, after its id.
    list->events().connect("ReturnName",
                           [&](std::span<automation::Variant> a) { returned.push_back(a[1].toString()); });
    // The list starts hidden; the first character reported from the editor opens it, and the check
    // keeps later characters from showing it anew.
    list->events().connect("KeyPressed", [&](std::span<automation::Variant>) {
        if (!list->visible()) list->show();
    });
    automation::Variant font = automation::Variant::nothing();
    // Attached before editing starts, so the test also covers an editor window that receives its
    // typing only later.
    list->attach(form->grid.editWindow(), font);
    ui::SendKeys("0", true);  // starts the editing: the grid itself takes this key
    ui::SendKeys("1", true);
    ASSERT_TRUE(list->visible());
    // With the first two keys the cell now reads "0102", the key of row 2; "01" alone would also
    // match row 1.
    ui::SendKeys("02", true);
    EXPECT_EQ(list->window().selRow(), 2);
    ui::SendKeys("{ENTER}", true);
    EXPECT_EQ(returned, (std::vector<std::string>{"0102"}));
    EXPECT_FALSE(list->visible());
    EXPECT_EQ(form->grid.getText(1, 1), "0102");
}

}  // namespace
}  // namespace ZARNLLIB_NAMESPACE::testing
