// Attaching to boxes, the keys, the pictures, the account cache and what
// happens to failures.
#include <gtest/gtest.h>

#include "GLNameListShared/Pictures.h"
#include "LookupFixture.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "ui/GridCellEditor.h"
#include "ui/StdPicture.h"

using namespace ZarGLNameListLib2;
using automation::Variant;
using lookuptest::NewerLookup;

namespace {

std::string pictureName(const Variant& p) {
    auto picture = std::dynamic_pointer_cast<ui::StdPicture>(p.isObject() ? p.toObject() : nullptr);
    return picture ? picture->name() : std::string("<none>");
}

}  // namespace

TEST(Frame, AttachesToATextBoxOrAnInputBoxByItsHandle) {
    NewerLookup l;
    l.attach(nlCurrency);
    EXPECT_TRUE(l.list->hasAttached());
    EXPECT_EQ(l.list->textBox().get(), &l.form->txt);
    EXPECT_EQ(l.popup().objectWindow, l.form->txt.hWnd());
    l.f8();
    EXPECT_TRUE(l.popup().visible);

    // The input box's edit window, by handle: HasAttached and TextBox stay.
    Variant font = l.form->input.get("Font");
    // The handle passed is that of the inner edit window, yet attachedWindow() then reports the
    // input box's own. textBox() still names the text box, because a bare handle brings no box
    // object with it.
    l.list->attachByHWnd(l.form->input.subHWnd(), font, nlCurrency);
    EXPECT_TRUE(l.list->hasAttached());
    EXPECT_EQ(l.list->textBox().get(), &l.form->txt);
    EXPECT_EQ(l.list->attachedWindow(), l.form->input.hWnd());

    // An object without a window.
    auto none = Variant(automation::ObjectPtr(std::make_shared<automation::DynamicObject>("Label")));
    // A window handle of 0 is what marks the object as having no window, and attaching to it turns
    // hasAttached() back to false.
    std::static_pointer_cast<automation::DynamicObject>(none.toObject())->property("hWnd", Variant(0));
    l.list->attach(none, nlCurrency);
    EXPECT_FALSE(l.list->hasAttached());
}

TEST(Frame, AttachesToTheCellEditorOfASpreadsheetGrid) {
    NewerLookup l;
    Variant grid = lookuptest::boxOf(l.form->grid);
    l.list->attach(grid, nlCurrency);
    ASSERT_TRUE(l.list->hasAttached());
    EXPECT_EQ(l.list->attachedWindow(), l.form->grid.editWindow());
    EXPECT_NE(l.list->attachedWindow(), l.form->grid.hWnd());
    // The key goes to the editor, not the grid, because the hook sits on the edit window. 119 is
    // the key code of F8.
    l.form->grid.cellEditor().dispatchMessage({l.form->grid.editWindow(), ui::wm::KeyDown, 119, 0});
    EXPECT_TRUE(l.popup().visible) << "F8 in the cell editor";
}

TEST(Frame, AttachingAgainLeavesOneHookAndDetachLeavesNone) {
    NewerLookup l;
    l.attach(nlCurrency);
    l.attach(nlCurrency);
    l.f8();
    EXPECT_EQ(l.popup().shows, 1) << "one hook: F8 runs the list once";
    l.list->detach();
    // Hidden by hand, so that a popup left over from the first F8 cannot be mistaken for one shown
    // after Detach.
    l.popup().hide();
    l.f8();
    EXPECT_FALSE(l.popup().visible);
    EXPECT_EQ(l.list->attachedWindow(), 0);
    EXPECT_FALSE(l.list->textBox());
    EXPECT_TRUE(l.list->hasAttached()) << "Detach leaves HasAttached as it was";
}

TEST(Frame, ADisabledOrLockedBoxShowsNothing) {
    for (int how = 0; how < 2; ++how) {
        NewerLookup l;
        // The box is disabled or locked before the attach. The attach still succeeds, and it is
        // the showing that is refused, by F8 as well as by a direct call.
        if (how == 0) l.form->txt.setEnabled(false);
        else l.form->txt.setLocked(true);
        l.attach(nlCurrency);
        EXPECT_TRUE(l.list->hasAttached());
        l.f8();
        l.list->showMyNameListWindow();
        EXPECT_FALSE(l.popup().visible) << how;
    }
}

TEST(Frame, TypingRunsTheNumberListOnlyWithHotTraceAndF9IsTheControlsOwn) {
    NewerLookup l;
    l.attach(nlCurrency);
    l.form->txt.dispatchMessage({l.form->txt.hWnd(), ui::wm::Char, 'U', 0});
    EXPECT_FALSE(l.popup().visible);
    l.list->setHotTrace(true);
    // 13 and 27 arrive as characters like any letter, so they have to be told apart even with
    // HotTrace on.
    for (int c : {13, 27}) l.form->txt.dispatchMessage({l.form->txt.hWnd(), ui::wm::Char, c, 0});
    EXPECT_FALSE(l.popup().visible) << "Enter and Esc run nothing";
    l.form->txt.dispatchMessage({l.form->txt.hWnd(), ui::wm::Char, 'U', 0});
    EXPECT_TRUE(l.popup().visible);

    // 120 is the key code of F9. The list answers false for it and leaves the code unchanged.
    int16_t key = 120, shift = 0;
    EXPECT_FALSE(l.list->onKeyUp(key, shift));
    EXPECT_EQ(key, 120);
}

TEST(Frame, PicturesByListTypeAndByNumber) {
    NewerLookup l;
    l.list->setNameListType(nlCurrency);
    EXPECT_EQ(pictureName(l.list->picDefault()), "Cash");
    l.list->setNameListType(nlItem);
    EXPECT_EQ(pictureName(l.list->picDefault()), "Item");
    l.list->setNameListType(nlAccount);
    EXPECT_EQ(pictureName(l.list->picDefault()), "Detail");
    EXPECT_EQ(pictureName(l.list->picture("1002.01")), "Bank");
    EXPECT_EQ(pictureName(l.list->picture("1001")), "Cash");
    // No picture is stored for this number, so picture() gives none. In the popup such a row falls
    // back to the default, which is why the loop below expects "Detail" for it.
    EXPECT_EQ(pictureName(l.list->picture("6001")), "<none>");

    l.attach(nlAccount);
    l.f8();
    for (int32_t r = 1; r <= l.data().rows(); ++r) {
        std::string number = l.data().text(r, 1);
        std::string expected = number == "1001" ? "Cash" : number.starts_with("1002") ? "Bank" : "Detail";
        EXPECT_EQ(pictureName(l.data().picture(r)), expected) << number;
    }

    Variant apple = glnamelist::picture("Apple");
    l.list->setPicture("6001", apple);
    EXPECT_EQ(pictureName(l.list->picture("6001")), "Apple");
    l.list->setPicture("6001", Variant::nothing());
    EXPECT_EQ(pictureName(l.list->picture("6001")), "<none>");
    // Stored once more so that the attach has something to empty; without this line the last check
    // would hold whatever Attach did.
    l.list->setPicture("6001", apple);
    l.attach(nlAccount);
    EXPECT_EQ(pictureName(l.list->picture("6001")), "<none>") << "Attach empties the stored pictures";
}

TEST(Frame, ARowRequestOutsideTheListChangesNothingAndAcceptedRowsReachTheForm) {
    NewerLookup l;
    l.attach(nlAccount);
    l.f8();
    int32_t rows = l.data().rows();
    auto data = l.popup().data();
    // The valid rows run from 1 to rows, so these are the nearest values outside on either side.
    // Row 3 is read afterwards to show that the data is still intact.
    for (int32_t row : {0, rows + 1}) {
        Variant args[] = {Variant(row)};
        data->events().raise("DataRequest", args);
    }
    std::vector<std::string> got;
    l.list->events().connect("ReturnName", [&](std::span<Variant> a) {
        for (auto& v : a) got.push_back(v.toString());
    });
    // Columns 0 and 1 both hold the number and column 2 the name, hence the repeated "1002.02" in
    // the expected values.
    Variant texts[] = {Variant(data->text(3, 0)), Variant(data->text(3, 1)), Variant(data->text(3, 2))};
    l.popup().events().raise("ReturnName", texts);
    EXPECT_EQ(got, (std::vector<std::string>{"1002.02", "1002.02", "银行存款-建设银行"}));
}

// The account list is whole: kept once it holds TopN accounts.
TEST(Frame, ACachedAccountListOf49IsFetchedAgainOneOf50IsReused) {
    // The numbers start at 5100, so 49 accounts end at 5148 and 50 at 5149. With 49 the second F8
    // fetches again and the added 9999 becomes row 50. With 50 the stored set is reused and row 50
    // is still 5149; a new fetch would have given 51 rows.
    for (int count : {49, 50}) {
        std::string rows;
        for (int i = 0; i < count; ++i)
            rows += "insert into t_Account (FAccountID, FNumber, FName, FDetail) values (" + std::to_string(100 + i) +
                    ", '5" + std::to_string(100 + i) + "', 'A', 1);\n";
        NewerLookup l({}, "delete from t_Account;\n" + rows);
        l.attach(nlAccount);
        l.f8();
        l.shop.run(
            "update t_Account set FName = 'B'; insert into t_Account (FAccountID, FNumber, FName, FDetail) values "
            "(999, '9999', 'B', 1)");
        l.f8();
        EXPECT_EQ(l.data().rows(), 50) << count;
        EXPECT_EQ(l.data().text(50, 1), count == 49 ? "9999" : "5149") << count;
    }
}

TEST(Frame, AFailingQueryOrRowKeepsTheBoxWorkingAndIsLogged) {
    NewerLookup l;
    // A class must be set, since the list returns at once for class 0 and the missing object would
    // not be reached.
    l.list->setLookUpClassID(36);
    l.attach(nlSubMes);
    // Removed after the attach, so the failure falls in the query that F8 starts and not in the
    // set-up.
    automation::Registry::instance().remove("ZarCorvGL.SubMesSet");
    l.f8();
    EXPECT_FALSE(l.popup().visible);
    ASSERT_EQ(lookuptest::LookupShop::logged().size(), 1u);
    // The first 54 characters are the source of the error up to and including the bar. The text
    // after it is left out of the comparison.
    EXPECT_EQ(lookuptest::LookupShop::logged()[0].substr(0, 54),
              "[ZarGLNameListLib2]GLNameList::ShowMyNameListWindow()|");

    // The account set gone while the list handles a key: the key still reaches the box.
    NewerLookup gone;
    gone.attach(nlAccount);
    // The table goes after the attach and before any F8, so no stored account list can answer in
    // place of the failing query.
    gone.shop.run("drop table t_Account");
    int keyDowns = 0;
    gone.form->txt.onKeyDown([&](int&, int) { ++keyDowns; });
    gone.f8();
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(lookuptest::LookupShop::logged().size(), 1u);
}
