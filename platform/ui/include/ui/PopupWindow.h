#pragma once
// A topmost popup window that never takes the focus: the window of a
// drop-down list that follows the typing in an edit window (a popup name
// list). Its owner places it in screen pixels and tells it what it shows:
// the visible rows (the texts of their columns), which of them is selected,
// and its vertical scroll bar. The terminal prints an open popup under the
// form; a script reads it and uses the mouse on it (`popup` commands,
// ui/Script.h).
//
//   auto w = std::make_shared<ui::PopupWindow>();
//   w->place(x, y, width, height);          // shown, topmost, not activated
//   w->setView({.rows = {{"0101", "Apple"}}, .selected = 0, .firstRow = 1, .totalRows = 1});
//   w->on("MouseDown", ...);                // Button, Shift, X, Y (pixels)
//   w->hide();
//
// The mouse reaches it as window messages (ui/MessageHook.h), so hooks see
// them first: WM_MOUSEACTIVATE, then the button or move message, whose own
// procedure raises the VB events MouseDown, MouseUp, MouseMove (Button,
// Shift, X, Y) and DblClick. Clicking a popup never moves the focus. The
// scroll bar raises Scroll (Value) when the user moves it. A press outside
// the popup reaches it as WM_CANCELMODE, on which its owner closes it.
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class PopupWindow : public Control {
public:
    // The single fixed frame: outer size minus client size.
    static constexpr int BorderWidth = 2;
    static constexpr int BorderHeight = 2;
    static constexpr int ScrollBarWidth = 17;

    struct ScrollBar {
        bool visible = false;
        int min = 0;
        int max = 0;
        int value = 0;
        int largeChange = 1;
        bool operator==(const ScrollBar&) const = default;
    };
    struct View {
        std::vector<std::vector<std::string>> rows;  // the rows shown, top first
        int selected = -1;                           // index into rows, -1: none
        int firstRow = 1;                            // the list's number of rows[0]
        int totalRows = 0;
        int rowHeight = 1;  // pixels
        ScrollBar scroll;
        bool operator==(const View&) const = default;
    };

    PopupWindow();
    ~PopupWindow() override;
    const automation::ClassInfo& classInfo() const override;

    void place(int x, int y, int width, int height);
    void hide();
    bool shown() const { return shown_; }
    Rect rect() const { return rect_; }
    int clientWidth() const { return rect_.width() - BorderWidth; }
    int clientHeight() const { return rect_.height() - BorderHeight; }

    const View& view() const { return view_; }
    void setView(View v);
    // Counts the changes of what the popup shows and where (for redrawing).
    int revision() const { return revision_; }

    // What the user does, in client pixels: a button message
    // (wm::LButtonDown, LButtonUp, LButtonDblClk, RButtonDown, RButtonUp) or
    // wm::MouseMove with the buttons held (1 left, 2 right).
    void userMouse(uint32_t message, int x, int y, int buttons = 0);
    // The user double-clicks row `n` (1..8) of those shown: the button
    // messages in the order a window system sends them, stopping where the
    // list closed (choosing a row closes a name list).
    void userDblClickRow(int n);
    // The user drags the scroll bar to `value` (clamped to its range).
    void userScroll(int value);
    // The user presses the mouse outside the popup: it is told as
    // WM_CANCELMODE, on which its owner closes it (a name list does).
    void userClickOutside();

    // What a person sees of it, a line per row under a title line:
    //   [list: rows 3-10 of 40]
    //     00003 | name of 00003
    //   > 00004 | name of 00004      (the selected row)
    std::string describe() const;
    // Row `n` (1..8) of those shown: its vertical middle in client pixels.
    int rowMiddle(int n) const;

    // The popups shown now, oldest first.
    static std::vector<PopupWindow*> shownPopups();

protected:
    int64_t windowProc(WindowMessage& m) override;

private:
    bool shown_ = false;
    Rect rect_;
    View view_;
    int revision_ = 0;
    int buttons_ = 0;
};

}  // namespace ui
