// What a popup name list needs of the edit windows it watches: one unit
// (GBK bytes) for selections and lengths, EM_REPLACESEL, input-method text
// passing the hooks as characters, the caret, the grid's cell editor with
// its own handle, and a popup that never takes the focus.
#include <gtest/gtest.h>

#include <sstream>

#include "ui/Application.h"
#include "ui/GridCellEditor.h"
#include "ui/Keyboard.h"
#include "ui/MessageHook.h"
#include "ui/PopupWindow.h"
#include "ui/Session.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"
#include "ui/TextBox.h"
#include "ui/WindowGeometry.h"

using namespace ui;

namespace {

class EditForm : public Form {
public:
    EditForm() : Form("EditForm") {
        move(1500, 750, 6000, 4500);
        txt.move(300, 450, 2400, 315);
        grid.move(300, 1500, 4500, 2000);
        grid.setMaxCols(2);
        grid.setMaxRows(3);
    }
    TextBox& txt = add<TextBox>("txt");
    SpreadGrid& grid = add<SpreadGrid>("grid");
};

struct Recorder : MessageHook {
    std::vector<WindowMessage> seen;
    void before(WindowMessage& m, bool&, int64_t&) override { seen.push_back(m); }
    int count(uint32_t msg) const {
        int n = 0;
        for (const auto& m : seen) n += m.msg == msg;
        return n;
    }
};

int64_t send(Control& c, uint32_t msg, int64_t w = 0, int64_t l = 0) {
    return c.dispatchMessage({c.hWnd(), msg, w, l});
}

}  // namespace

TEST(EditWindowMessages, SelectionAndLengthCountGbkBytes) {
    Session s;
    auto f = std::make_shared<EditForm>();
    f->show();
    f->txt.setText("会员ab");
    f->txt.setSelStart(3);  // after "a"
    EXPECT_EQ(send(f->txt, wm::EmGetSel), 5 | (5 << 16));
    EXPECT_EQ(send(f->txt, wm::GetTextLength), 6);
    send(f->txt, wm::EmSetSel, 2, 4);
    EXPECT_EQ(f->txt.selText(), "员");
    int changes = 0;
    f->txt.onChange([&] { ++changes; });
    std::string replacement = "卡";
    send(f->txt, wm::EmReplaceSel, 0, reinterpret_cast<int64_t>(&replacement));
    EXPECT_EQ(f->txt.text(), "会卡ab");
    EXPECT_EQ(changes, 1);
    send(f->txt, wm::EmSetSel, 0, -1);
    EXPECT_EQ(f->txt.selText(), "会卡ab");
    // The caret, in client pixels of a 9 pt font: 6 per byte after a margin of 1.
    f->txt.setSelStart(2);
    EXPECT_EQ(f->txt.caretPosition().x, 1 + 4 * 6);
    const Rect r = windowRect(f->txt);
    EXPECT_EQ(r.left, 100 + FormFrame + 20);
    EXPECT_EQ(r.top, 50 + FormFrame + FormCaption + 30);
}

TEST(EditWindowMessages, InputMethodTextPassesTheHooksAsCharacters) {
    Session s;
    auto f = std::make_shared<EditForm>();
    f->show();
    f->txt.setFocus();
    auto rec = std::make_shared<Recorder>();
    f->txt.addMessageHook(rec);
    std::vector<int> keyAscii;
    f->txt.onKeyPress([&](int& k) {
        keyAscii.push_back(k);
        if (k == static_cast<int16_t>(0xD4B1)) k = 0;  // 员 in GBK: dropped by the form
    });
    SendKeys("会员a", true);
    EXPECT_EQ(f->txt.text(), "会a");
    EXPECT_EQ(rec->count(wm::Char), 3);
    ASSERT_GE(rec->seen.size(), 2u);
    EXPECT_EQ(rec->seen[0].wParam, 0x4F1A);  // the character's code point
    ASSERT_EQ(keyAscii.size(), 3u);
    EXPECT_EQ(keyAscii[0], static_cast<int16_t>(0xBBE1));  // 会 in GBK, as VB's negative Integer
    EXPECT_EQ(keyAscii[2], 'a');
}

TEST(EditWindowMessages, AnEditedGridCellPassesItsEditorWindow) {
    Session s;
    auto f = std::make_shared<EditForm>();
    f->show();
    f->grid.setFocus();
    auto rec = std::make_shared<Recorder>();
    Control* editor = app().windowFromHandle(f->grid.editWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(f->grid.get("EditHWnd").toLong(), f->grid.editWindow());
    editor->addMessageHook(rec);
    SendKeys("a", true);  // starts editing: this key reaches the grid itself
    SendKeys("b会", true);
    EXPECT_EQ(rec->count(wm::KeyDown), 1);
    EXPECT_EQ(rec->count(wm::Char), 2);
    EXPECT_EQ(editor->windowText(), "ab会");
    EXPECT_EQ(send(*editor, wm::EmGetSel), 4 | (4 << 16));
    send(*editor, wm::EmSetSel, 0, 2);
    std::string number = "0102";
    send(*editor, wm::EmReplaceSel, 0, reinterpret_cast<int64_t>(&number));
    EXPECT_EQ(editor->windowText(), "0102会");
    // The editor lies over the cell being changed, in the grid on the form:
    // a list under it opens under the cell.
    const Rect cell = f->grid.cellPlace(1, 1);
    EXPECT_GT(cell.left, 0);
    EXPECT_GT(cell.top, 0);
    EXPECT_EQ(windowRect(*editor).left, windowRect(f->grid).left + cell.left);
    EXPECT_EQ(windowRect(*editor).top, windowRect(f->grid).top + cell.top);
    EXPECT_EQ(windowRect(*editor).bottom - windowRect(*editor).top, cell.height());
    // Leaving the cell ends the editing: the editor hears of it.
    SendKeys("{ENTER}", true);
    EXPECT_EQ(f->grid.getText(1, 1), "0102会");
    f->txt.setFocus();
    SendKeys("{DOWN}", true);
    EXPECT_EQ(rec->count(wm::KeyDown), 2);  // Enter; nothing after the editing ended
}

TEST(EditWindowMessages, APopupNeverTakesTheFocusAndScriptsUseIt) {
    Session s;
    auto f = std::make_shared<EditForm>();
    f->show();
    f->txt.setFocus();
    auto popup = std::make_shared<PopupWindow>();
    popup->place(100, 100, 120, 44);
    popup->setView({.rows = {{"01", "Apple"}, {"02", "Pear"}, {"03", "Plum"}},
                    .selected = 0,
                    .firstRow = 1,
                    .totalRows = 3,
                    .rowHeight = 14});
    std::vector<std::pair<int, int>> downs;
    popup->on("MouseDown", [&](std::span<Variant> a) {
        downs.push_back({a[0].toLong(), static_cast<int>(a[3].toDouble())});
    });
    s.run("popup click 2\nexpect popup 01\nexpect focus txt");
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (std::pair<int, int>{vbLeftButton, 21}));
    EXPECT_EQ(popup->describe(), "   [list: rows 1-3 of 3]\n   > 01 | Apple\n     02 | Pear\n     03 | Plum\n");
    popup->hide();
    s.run("expect popup closed");
}
