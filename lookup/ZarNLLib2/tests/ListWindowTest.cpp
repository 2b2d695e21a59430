#include "NameListFixture.h"
#include "ui/MessageHook.h"
#include "ui/PopupWindow.h"
#include "ui/Screen.h"
#include "ui/TextMetrics.h"
#include "ui/WindowGeometry.h"

namespace ZARNLLIB_NAMESPACE::testing {
namespace {

constexpr bool older = kEdition == Edition::Older;

TEST_F(NameListTest, ArrowAndPageKeysMoveTheSelection) {
    struct Case {
        const char* typed;  // selects a row by its key first ("" selects none)
        const char* key;
        int32_t selRow;
        int32_t topRow;
    };
    const Case cases[] = {
        {"", "{DOWN}", 1, 1},  // no selection: Down selects TopRow
        {"", "{UP}", 9, 2},    // no selection: Up selects TopRow + 8 and scrolls to it
        {"00003", "{PGUP}", 1, 1}, {"00018", "{PGDN}", 20, 13}, {"00020", "{DOWN}", 20, 13},  // no wrap at the end
        {"00010", "{UP}", 9, 9},   {"00003", "+{DOWN}", 3, 3},  // with Shift the list leaves the key alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.key);
        newList();
        numbered(20);
        attach();
        boxHolds(c.typed);
        list->window().SelChanged = false;
        list->show();
        keys(c.key);
        ASSERT_TRUE(list->visible());
        EXPECT_EQ(w().selRow(), c.selRow);
        EXPECT_EQ(w().topRow(), c.topRow);
        list->hide();
    }
}

TEST_F(NameListTest, UsedKeysNeverReachTheBox) {
    numbered(20);
    attach();
    int keyDowns = 0;
    form->txtCode.onKeyDown([&](int&, int) { ++keyDowns; });
    list->show();
    keys("{DOWN}{DOWN}{PGDN}{UP}");
    EXPECT_EQ(keyDowns, 0);
    keys("+{DOWN}");
    EXPECT_EQ(keyDowns, 1);
}

TEST_F(NameListTest, PrefixSearchFindsTheFirstKeyStartingWithTheText) {
    struct Case {
        const char* text;
        bool notLocate;
        int32_t selRow;
    };
    const Case cases[] = {
        {"ab", false, 2}, {"AC", false, 3}, {"a", false, 1}, {"zz", false, 1}, {"zz", true, 0}, {"b", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rows({{"AA"}, {"AB"}, {"AC"}, {"B1"}, {"B2"}});
        attach();
        boxHolds(c.text);
        list->setNotLocate(c.notLocate);
        list->show();
        EXPECT_EQ(w().selRow(), c.selRow);
        list->hide();
    }
}

TEST_F(NameListTest, TypingFollowsTheTextAndReadsOnlyTheRowsItNeeds) {
    numbered(40000);
    attach();
    list->show();
    int before = requests;
    keys("0123");
    EXPECT_EQ(w().selRow(), 1230);
    // Each keystroke reads the nine rows drawn and about log2(40000) probes.
    EXPECT_LT(requests - before, 4 * (9 + 2 * 17));
    keys("9");
    EXPECT_EQ(w().selRow(), 1239);
    EXPECT_EQ(form->txtCode.text(), "01239");
}

TEST_F(NameListTest, ContainingSearchFindsTheFirstNameHoldingTheText) {
    rows({{"01", "Apple juice"}, {"02", "Green apple"}, {"03", "Pear"}});
    list->data()->setBoundCol(2);
    attach();
    form->txtCode.setText("APPLE");
    list->showLocation();
    EXPECT_EQ(w().selRow(), 1);
    form->txtCode.setText("ear");
    list->showLocation();
    EXPECT_EQ(w().selRow(), 3);
    form->txtCode.setText("kiwi");
    list->showLocation();
    EXPECT_EQ(w().selRow(), 0);
    // A double-click writes column 1 whatever BoundCol is.
    form->txtCode.setText("green");
    list->showLocation();
    w().popup()->userMouse(ui::wm::LButtonDblClk, 5, 3);
    EXPECT_EQ(form->txtCode.text(), "02");
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], (std::array<std::string, 3>{"id2", "02", "Green apple"}));
}

TEST_F(NameListTest, EnterWritesTheRowReportsItAndCloses) {
    rows({{"0101", "Apple"}, {"0102", "Pear"}});
    attach();
    boxHolds("010");
    list->show();
    keys("{DOWN}{ENTER}");
    EXPECT_EQ(form->txtCode.text(), "0102");
    EXPECT_EQ(form->txtCode.selStart(), 4);
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], (std::array<std::string, 3>{"id2", "0102", "Pear"}));
    EXPECT_TRUE(visibleDuringReturnName);
    EXPECT_FALSE(list->visible());
}

TEST_F(NameListTest, CharactersThatEndANameAcceptTheRow) {
    struct Case {
        int ascii;
        bool accepts;
    };
    // A space, hyphen, underscore or point ends no name in the newer build;
    // the older one ends a name at anything but letters, digits, "_" and ".".
    const Case cases[] = {{' ', older}, {'-', older}, {'_', false}, {'.', false}, {13, true}, {127, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ascii);
        returned.clear();
        rows({{"0101", "Apple"}, {"0102", "Pear"}});
        list->data()->setBoundCol2(1);
        attach();
        boxHolds("0102");
        list->show();
        ASSERT_TRUE(list->visible());
        form->txtCode.dispatchMessage({form->txtCode.hWnd(), ui::wm::Char, c.ascii, 0});
        EXPECT_EQ(returned.size(), c.accepts ? 1u : 0u);
        if (c.accepts) {
            EXPECT_EQ(returned[0][1], "0102");
        }
        list->hide();
    }
}

TEST_F(NameListTest, EscClosesAndTheBoxNeverSeesIt) {
    numbered(3);
    attach();
    boxHolds("00002");
    list->show();
    form->txtCode.dispatchMessage({form->txtCode.hWnd(), ui::wm::Char, 27, 0});
    EXPECT_FALSE(list->visible());
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(form->txtCode.text(), "00002");
    EXPECT_TRUE(returned.empty());
}

// A click on a row only selects it; a press outside the list closes it as
// Esc does, and the list shows again when asked.
TEST_F(NameListTest, APressOutsideClosesTheListAndTheBoxKeepsItsText) {
    numbered(3);
    attach();
    boxHolds("0000");
    list->show();
    ui::PopupWindow* popup = w().popup();
    popup->userMouse(ui::wm::LButtonDown, 20, popup->rowMiddle(3));
    popup->userMouse(ui::wm::LButtonUp, 20, popup->rowMiddle(3));
    EXPECT_EQ(w().selRow(), 3);
    popup->userClickOutside();
    EXPECT_FALSE(list->visible());
    EXPECT_TRUE(returned.empty());
    EXPECT_EQ(form->txtCode.text(), "0000");
    EXPECT_TRUE(form->txtCode.hasFocus());
    list->show();
    EXPECT_TRUE(list->visible());
}

TEST_F(NameListTest, ScrollBarFollowsTheNumberOfRows) {
    struct Case {
        int rows;
        bool shown;
        int max;
        int largeChange;
        int32_t scale;
        int32_t heightRows;
    };
    const Case cases[] = {{5, false, 0, 1, 1, 5}, {9, true, 1, 8, 1, 8}, {40000, true, 19997, 4, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        numbered(c.rows);
        attach();
        list->show();
        const auto& view = w().popup()->view();
        EXPECT_EQ(view.scroll.visible, c.shown);
        EXPECT_EQ(view.scroll.max, c.max);
        if (c.shown) {
            EXPECT_EQ(view.scroll.largeChange, c.largeChange);
        }
        EXPECT_EQ(w().scrollScale(), c.scale);
        EXPECT_EQ(w().winHeight(), c.heightRows * w().rowHeight() + ui::PopupWindow::BorderHeight);
        EXPECT_EQ(static_cast<int>(view.rows.size()), std::min(c.rows, 8));
        list->hide();
    }
    // Scrolling to value v shows from row (v + 1) x 2.
    numbered(40000);
    list->show();
    w().popup()->userScroll(100);
    EXPECT_EQ(w().topRow(), 202);
    EXPECT_EQ(w().popup()->view().rows[0][0], "00202");
}

TEST_F(NameListTest, SizeAndPlacementUnderTheBox) {
    // 9 pt: rows of 12 + 2 pixels, "X" 6 wide; two columns of keys "00001".
    numbered(5);
    attach();
    list->show();
    const ui::Rect box = ui::windowRect(form->txtCode);
    const ui::Rect r = w().popup()->rect();
    EXPECT_EQ(w().rowHeight(), 14);
    EXPECT_EQ(r.height(), 5 * 14 + 2);
    EXPECT_EQ(r.width(), 50 + 84 + 2 + 18);         // "00001": 36 < 50; "name of 00001": 14 * 6
    EXPECT_EQ(r.left, box.left + (older ? 1 : 0));  // the older list starts at the caret
    // Under the box: its text, which a window may draw anywhere in its
    // height, stays in sight (the caret's line ends at 1 + 14, inside it).
    ASSERT_GT(box.bottom, box.top + 1 + 14);
    EXPECT_EQ(r.top, box.bottom);
    list->hide();
}

// Drawn with a wider font than the headless metrics ("X" 9 pixels, rows 16
// high), the list measures with it: its rows and columns fit what is drawn.
TEST_F(NameListTest, TheListMeasuresWithTheFontItIsDrawnWith) {
    ui::setDrawingTextMeasure([](const ui::StdFont&, std::string_view utf8) {
        return ui::TextExtent{9 * static_cast<int>(utf8.size()), 16};
    });
    numbered(5);
    attach();
    list->show();
    EXPECT_EQ(w().rowHeight(), 18);
    EXPECT_EQ(w().popup()->rect().width(), 6 * 9 + 14 * 9 + 2 + 18);  // "00001" and "name of 00001", a blank each
    list->hide();
    ui::setDrawingTextMeasure({});
}

TEST_F(NameListTest, NearTheScreenEdgesTheListOpensAboveAndShiftsLeft) {
    numbered(20);
    attach();
    ui::screen()->setPixels(400, 300);
    form->move(0, 0, 9000, 6000);
    form->txtCode.move(5400, 3600, 1200, 315);  // near the bottom and the right edge
    list->show();
    const ui::Rect box = ui::windowRect(form->txtCode);
    const ui::Rect r = w().popup()->rect();
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, box.top + 1);
    EXPECT_EQ(r.height(), 8 * 14 + 2);
}

TEST_F(NameListTest, HoldingTheButtonBelowTheListScrollsOneRowPerTick) {
    numbered(30);
    attach();
    list->show();
    auto* popup = w().popup();
    popup->userMouse(ui::wm::LButtonDown, 20, 3);
    EXPECT_EQ(w().selRow(), 1);
    EXPECT_TRUE(form->txtCode.hasFocus());
    popup->userMouse(ui::wm::MouseMove, 20, w().winHeight() + 30, 1);
    EXPECT_EQ(w().selRow(), 9);
    EXPECT_EQ(w().topRow(), 2);
    session.advance(300);
    EXPECT_EQ(w().topRow(), 5);
    EXPECT_EQ(w().selRow(), 12);
    popup->userMouse(ui::wm::LButtonUp, 20, w().winHeight() + 30);
    session.advance(300);
    EXPECT_EQ(w().topRow(), 5);
    // At least a row above the list it selects the row before TopRow.
    popup->userMouse(ui::wm::LButtonDown, 20, 3);
    popup->userMouse(ui::wm::MouseMove, 20, -14, 1);
    EXPECT_EQ(w().selRow(), 4);
    session.advance(200);
    EXPECT_EQ(w().topRow(), 2);
    popup->userMouse(ui::wm::LButtonUp, 20, -14);
    EXPECT_TRUE(form->txtCode.hasFocus());
}

TEST_F(NameListTest, LosingTheFocusOrACharacterBeforeTheCaretClosesTheList) {
    numbered(20);
    attach();
    list->show();
    form->txtOther.setFocus();
    EXPECT_FALSE(list->visible());
    form->txtCode.setFocus();
    form->txtCode.setText("");
    list->show();
    keys("00");
    EXPECT_TRUE(list->visible());
    form->txtCode.setSelStart(0);
    form->txtCode.setSelText("\n");
    form->txtCode.setSelStart(2);
    keys("{END}");
    EXPECT_FALSE(list->visible());
}

}  // namespace
}  // namespace ZARNLLIB_NAMESPACE::testing
