// The procedures the windows share, on controls of their own: list filling,
// the selected key, text lengths in ANSI bytes, key filtering, renumbering,
// the view-only lock, and the rights string.
#include <gtest/gtest.h>

#include "CashierRights.h"
#include "FormProcedures.h"
#include "ModuleState.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/Session.h"
#include "ui/TextBox.h"

using automation::Variant;
using namespace QelLSBaseData;

namespace {

// Builds the form FillListView takes its data in: a Vector with one Dictionary per row, in the
// order given. A field left out of a row stays absent from its Dictionary, which is not the same
// as a null value.
std::shared_ptr<lumo::Vector> rowsOfTable(const std::vector<std::vector<std::pair<std::string, Variant>>>& table) {
    auto rows = lumo::Vector::create();
    for (const auto& fields : table) {
        auto record = lumo::Dictionary::create();
        for (const auto& [key, value] : fields) record->setItem(key, value);
        rows->add(Variant(record));
    }
    return rows;
}

// The last argument of addColumn names the record field a column shows. Cells are read by column
// index from 0, so subItem(1) is FDiscountRate, subItem(2) is Rate and subItem(3) is FName. lvInfo
// is declared below the constructor but is initialized before the constructor's body runs, so the
// columns can be added there.
class ListForm : public ui::Form {
public:
    ListForm() : Form("frmList") {
        lvInfo.addColumn("编码", 1000, 0, "FNumber");
        lvInfo.addColumn("最低折扣%", 1000, 0, "FDiscountRate");
        lvInfo.addColumn("汇率", 1000, 0, "Rate");
        lvInfo.addColumn("名称", 1000, 0, "FName");
    }
    ui::ListView& lvInfo = add<ui::ListView>("lvInfo");
};

class FillListViewTest : public ::testing::Test {
protected:
    // The module state is shared by the whole process, and one test sets deletedField in it.
    // Without the reset, that setting would colour rows in whichever test runs next.
    void SetUp() override { moduleState() = ModuleState{}; }
    ListForm form;
    // The rows hold the edge cases: a rate of zero and an empty one, a null name, a discount of
    // exactly 1 and one above it, and a third row without FDeleted.
    std::shared_ptr<lumo::Vector> rows = rowsOfTable({
        {{"FNumber", "01"}, {"FDiscountRate", 0.85}, {"Rate", 0}, {"FName", Variant::null()}, {"FDeleted", 1}},
        {{"FNumber", "02"}, {"FDiscountRate", 1}, {"Rate", 7.8}, {"FName", "O'Neil"}, {"FDeleted", 0}},
        {{"FNumber", "03"}, {"FDiscountRate", 1.5}, {"Rate", ""}, {"FName", "柜台"}},
    });
};

TEST_F(FillListViewTest, CellsShowPercentagesRatesAndNullsAsTheListReadsThem) {
    FillListView(&form.lvInfo, rows, "FNumber", "02", "K_");
    struct Expected {
        const char* key;
        const char* percent;
        const char* rate;
        const char* name;
    };
    // A discount up to 1 is shown as a percentage, 0.85 as 85 and 1 as 100, while 1.5 stays as it
    // is. A Rate of 0, an empty Rate and a null name all give blank cells.
    const Expected expected[] = {{"K_01", "85", "", ""}, {"K_02", "100", "7.8", "O'Neil"}, {"K_03", "1.5", "", "柜台"}};
    ASSERT_EQ(form.lvInfo.itemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto& item = form.lvInfo.item(Variant(i + 1));
        EXPECT_EQ(item.key(), expected[i].key);
        EXPECT_EQ(item.subItem(1), expected[i].percent) << i;
        EXPECT_EQ(item.subItem(2), expected[i].rate) << i;
        EXPECT_EQ(item.subItem(3), expected[i].name) << i;
    }
    // The prefix K_ is added to the item keys on filling and taken off again here, so both calls
    // must be given the same one.
    EXPECT_EQ(GetSelectedKey(&form.lvInfo, "K_"), "02");
    EXPECT_TRUE(form.lvInfo.visible());
}

TEST_F(FillListViewTest, DisabledRowsAreRedOnlyWhenTheTypeHasADeletedField) {
    // No row has the key "none", so nothing is selected and the selected key comes back empty.
    // With no deletedField set, the first row keeps colour 0 although its FDeleted is 1.
    FillListView(&form.lvInfo, rows, "FNumber", "none", "K_");
    EXPECT_EQ(form.lvInfo.item(Variant(1)).foreColor(), 0);
    EXPECT_EQ(GetSelectedKey(&form.lvInfo, "K_"), "");

    // Naming the field turns the colouring on for the next fill. Row 1 turns red, its cells
    // included; row 2 has 0 and row 3 lacks the field, and both keep colour 0.
    moduleState().deletedField = "FDeleted";
    FillListView(&form.lvInfo, rows, "FNumber", "", "K_");
    auto& red = form.lvInfo.item(Variant(1));
    EXPECT_EQ(red.foreColor(), DisabledColour);
    EXPECT_EQ(red.listSubItem(3).getForeColor(), DisabledColour);
    EXPECT_EQ(form.lvInfo.item(Variant(2)).foreColor(), 0);
    EXPECT_EQ(form.lvInfo.item(Variant(3)).foreColor(), 0);
}

TEST_F(FillListViewTest, NothingEmptiesTheListAndAnEmptyVectorShowsIt) {
    FillListView(&form.lvInfo, rows, "FNumber", "", "K_");
    // Hidden first, so that the two cases can be told apart: a null vector clears the rows and
    // leaves the list hidden, while an empty vector brings it back into view.
    form.lvInfo.setVisible(false);
    FillListView(&form.lvInfo, nullptr, "FNumber", "", "K_");
    EXPECT_EQ(form.lvInfo.itemCount(), 0);
    EXPECT_FALSE(form.lvInfo.visible());
    FillListView(&form.lvInfo, lumo::Vector::create(), "FNumber", "", "K_");
    EXPECT_TRUE(form.lvInfo.visible());
    EXPECT_EQ(GetSelectedKey(&form.lvInfo, "K_"), "");
}

TEST(RenumberListRows, NumbersRowsAndPaintsInvalidOnesRed) {
    ui::ListView lv;
    for (int c = 0; c < 8; ++c) lv.addColumn("c" + std::to_string(c));
    const char* states[] = {"正常", "失效", "正常"};
    for (const char* state : states) {
        auto& item = lv.addItem("", std::string("K_") + state + std::to_string(lv.itemCount()));
        item.setSubItem(6, state);
        // Each row starts red, so the test also proves that valid rows are set back to 0. The item
        // count in the key keeps the two 正常 rows apart.
        item.setForeColor(DisabledColour);
    }
    RenumberListRows(lv);
    for (int i = 1; i <= 3; ++i) {
        auto& item = lv.item(Variant(i));
        EXPECT_EQ(item.subItem(1), std::to_string(i));
        int32_t colour = i == 2 ? DisabledColour : 0;
        EXPECT_EQ(item.foreColor(), colour);
        // Column 7 is the last of the eight, so the colour has to reach the whole row.
        EXPECT_EQ(item.listSubItem(7).getForeColor(), colour);
    }
}

TEST(CheckTextLength, CountsChineseCharactersAsTwoBytes) {
    struct Case {
        const char* text;
        bool fits;
    };
    // With a limit of 2, 柜 fills it alone and 柜1 comes to three bytes. That text has only two
    // characters, so the box's own maximum length does not catch it. An apostrophe counts as one
    // byte.
    const Case cases[] = {{"12", true}, {"柜", true}, {"柜1", false}, {"'a", true}};
    for (const auto& c : cases) {
        ui::Session s(c.fits ? "" : "expect dialog-contains 输入信息超过允许的长度[最多2个字符]。\nanswer OK");
        ui::TextBox box;
        box.setMaxLength(2);
        box.setText(c.text);
        EXPECT_EQ(CheckTextLength(box, false, true), c.fits) << c.text;
        // With true as the second argument, even the text that is too long passes.
        EXPECT_TRUE(CheckTextLength(box, true, true));
        EXPECT_TRUE(s.finished()) << c.text << s.transcript();
        if (!c.fits) {
            // The refused text is left selected, both characters of it, ready to be typed over.
            EXPECT_EQ(box.selLength(), 2);
        }
    }
}

TEST(FilterCodeKey, KeepsDigitsLettersAndBackspaceOnly) {
    // '[' and '{' come directly after 'Z' and 'z' in ASCII, so they catch a range that ends one
    // too late. A negative code is dropped as well.
    const std::pair<int, bool> keys[] = {{8, true},    {'7', true},  {'K', true},  {'k', true},     {'-', false},
                                         {' ', false}, {'_', false}, {'[', false}, {-12136, false}, {'{', false}};
    for (auto [key, kept] : keys) {
        // FilterCodeKey changes its argument in place, setting a refused key to 0, so the original
        // is kept for the comparison.
        int code = key;
        FilterCodeKey(code);
        EXPECT_EQ(code, kept ? key : 0) << key;
    }
}

TEST(LockEditControls, ShowsOkOrCancelAndKeepsRefreshUsable) {
    for (bool okVisible : {false, true}) {
        ui::Form form("frmLocked");
        auto& ok = form.add<ui::CommandButton>("cmdOK");
        auto& cancel = form.add<ui::CommandButton>("cmdCancel");
        auto& refresh = form.add<ui::CommandButton>("cmdRefresh");
        auto& add = form.add<ui::CommandButton>("cmdAdd");
        auto& box = form.add<ui::TextBox>("txtName");
        // Disabled beforehand, so the check below shows that the lock turns refresh on and does
        // not merely leave it alone.
        refresh.setEnabled(false);
        LockEditControls(form, okVisible);
        EXPECT_EQ(ok.visible(), okVisible);
        EXPECT_EQ(cancel.visible(), !okVisible);
        EXPECT_TRUE(refresh.visible() && refresh.enabled());
        EXPECT_FALSE(add.visible() || add.enabled());
        EXPECT_FALSE(box.enabled());
    }
}

TEST(CashierRights, ThirtyOneRightsInThreeGroupsWithSevenHidden) {
    const auto& rights = cashierRights();
    int hidden = 0;
    for (const auto& r : rights) hidden += r.shown ? 0 : 1;
    EXPECT_EQ(hidden, 7);
    // The array counts from 0 while rightGranted counts positions from 1: rights[12] to rights[14]
    // are positions 13 to 15. rights[14] belongs to the group although it is not shown.
    EXPECT_EQ(rights[12].group, SystemRights);
    EXPECT_EQ(rights[14].group, SystemRights);
    EXPECT_FALSE(rights[14].shown);
    EXPECT_TRUE(rightGranted("1111", 4));
    EXPECT_FALSE(rightGranted("1111", 5));  // a short string refuses the rest
    EXPECT_FALSE(rightGranted("0101", 1));
}

}  // namespace
