/*
 * Models a list window that opens over a form without being activated, together with the mouse
 * actions a person can perform on it. Placing and hiding it keep a file-wide registry of shown
 * popups up to date, and a revision counter moves only when position, visibility or content really
 * changed. Simulated presses, moves and releases travel as window messages to windowProc, which
 * turns them into automation events; scrolling raises its event directly. Handlers may close the
 * popup at any step, so the user actions hold a reference to it and test its visibility again
 * between messages.
 */
#include "ui/PopupWindow.h"

#include <algorithm>

#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "ui/ActionRefusal.h"
#include "ui/Texts.h"
#include "ui/VisibleText.h"

namespace ui {

namespace {
// Raw pointers that own nothing, in the order the popups were shown, newest last. The destructor
// and hide() both erase from it, so no entry outlives its window.
std::vector<PopupWindow*>& popups() {
    static std::vector<PopupWindow*> list;
    return list;
}
}  // namespace

PopupWindow::PopupWindow() : Control("PopupWindow") { setTabStop(false); }

PopupWindow::~PopupWindow() { std::erase(popups(), this); }

void PopupWindow::place(int x, int y, int width, int height) {
    Rect r{x, y, x + width, y + height};
    // A hidden popup counts as changed even at its old rectangle, so showing it again moves the
    // revision.
    bool changed =
        !shown_ || r.left != rect_.left || r.top != rect_.top || r.right != rect_.right || r.bottom != rect_.bottom;
    rect_ = r;
    if (!shown_) {
        shown_ = true;
        popups().push_back(this);
    }
    if (changed) ++revision_;
}

void PopupWindow::hide() {
    if (!shown_) return;
    shown_ = false;
    std::erase(popups(), this);
    ++revision_;
}

void PopupWindow::setView(View v) {
    if (v == view_) return;
    view_ = std::move(v);
    ++revision_;
}

std::string PopupWindow::describe() const {
    std::string out = "   [list: ";
    if (view_.rows.empty()) {
        out += "no rows]\n";
        return out;
    }
    // Row numbers are inclusive: firstRow 3 with 5 rows gives 3 + 5 - 1 = 7, printed as "rows
    // 3-7".
    int last = view_.firstRow + static_cast<int>(view_.rows.size()) - 1;
    out += "rows " + std::to_string(view_.firstRow) + "-" + std::to_string(last) + " of " +
           std::to_string(view_.totalRows) + "]\n";
    for (size_t i = 0; i < view_.rows.size(); ++i) {
        // selected is an index into the rows on view, not into the whole list.
        out += static_cast<int>(i) == view_.selected ? "   > " : "     ";
        std::string line;
        for (const auto& cell : view_.rows[i]) line += (line.empty() ? "" : " | ") + visibleText(cell);
        out += line + "\n";
    }
    return out;
}

// n counts from 1 at the first row on view. With a row height of 16, row 3 gives 2 * 16 + 8 = 40.
int PopupWindow::rowMiddle(int n) const { return (n - 1) * view_.rowHeight + view_.rowHeight / 2; }

std::vector<PopupWindow*> PopupWindow::shownPopups() { return popups(); }

void PopupWindow::userMouse(uint32_t message, int x, int y, int buttons) {
    if (!shown_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("没有打开的列表。"));
    // A handler may drop the last other reference to this window; without this one, reading shown_
    // after the dispatch would touch a dead object.
    auto keep = shared_from_this();
    if (message == wm::LButtonDown || message == wm::RButtonDown || message == wm::LButtonDblClk) {
        // Whatever the answer, a popup is never activated: the focus stays.
        dispatchMessage({hWnd(), wm::MouseActivate, hWnd(), 0});
        // If the list was hidden while that message was handled, the press itself is not
        // delivered.
        if (!shown_) return;
    }
    // buttons_ remembers what is held between calls, 1 for left and 2 for right. It is updated
    // before the dispatch, so a release carries only the buttons still down: left and right held
    // is 3, and letting go of the left leaves 2.
    if (message == wm::LButtonDown || message == wm::LButtonDblClk) buttons_ |= 1;
    if (message == wm::RButtonDown) buttons_ |= 2;
    if (message == wm::LButtonUp) buttons_ &= ~1;
    if (message == wm::RButtonUp) buttons_ &= ~2;
    // A move reports the buttons its caller names instead of the remembered ones.
    int held = message == wm::MouseMove ? buttons : buttons_;
    dispatchMessage({hWnd(), message, held, wm::mousePoint(x, y)});
}

void PopupWindow::userDblClickRow(int n) {
    auto keep = shared_from_this();
    const int y = rowMiddle(n);
    // A double click is press, release, double click, release. Each later step tests shown_ first,
    // because userMouse refuses once a handler has closed the list.
    userMouse(wm::LButtonDown, 20, y);
    if (shown_) userMouse(wm::LButtonUp, 20, y);
    if (shown_) userMouse(wm::LButtonDblClk, 20, y);
    if (shown_) userMouse(wm::LButtonUp, 20, y);
}

void PopupWindow::userScroll(int value) {
    if (!shown_ || !view_.scroll.visible) refuseAction(*this, uierr::InvalidProcedureCall, uiText("列表没有滚动条。"));
    auto keep = shared_from_this();
    // An out-of-range position is moved to the nearer end, so 15 in a range of 0 to 10 becomes 10.
    // Scroll is raised even when the position stays the same.
    value = std::clamp(value, view_.scroll.min, view_.scroll.max);
    view_.scroll.value = value;
    raiseValues("Scroll", value);
}

void PopupWindow::userClickOutside() {
    if (!shown_) refuseAction(*this, uierr::InvalidProcedureCall, uiText("没有打开的列表。"));
    auto keep = shared_from_this();
    // windowProc has no case for this message, so Control::windowProc gets it; the list is not
    // hidden here.
    dispatchMessage({hWnd(), wm::CancelMode, 0, 0});
}

int64_t PopupWindow::windowProc(WindowMessage& m) {
    auto mouse = [&](const char* event, int button) {
        int shift = 0;
        // Arguments go out as button, shift, x, y, with the point unpacked from the lParam that
        // userMouse packed. Shift is 0 for each of these events.
        raiseValues(event, static_cast<int16_t>(button), static_cast<int16_t>(shift),
                    static_cast<float>(wm::mouseX(m.lParam)), static_cast<float>(wm::mouseY(m.lParam)));
    };
    switch (m.msg) {
        case wm::MouseActivate: return wm::MaNoActivate;
        case wm::LButtonDown: mouse("MouseDown", vbLeftButton); return 0;
        case wm::RButtonDown: mouse("MouseDown", vbRightButton); return 0;
        case wm::LButtonUp: mouse("MouseUp", vbLeftButton); return 0;
        case wm::RButtonUp: mouse("MouseUp", vbRightButton); return 0;
        // A move passes the mask of held buttons from wParam, while press and release pass the one
        // button that changed.
        case wm::MouseMove: mouse("MouseMove", static_cast<int>(m.wParam)); return 0;
        case wm::LButtonDblClk: raise("DblClick"); return 0;
        default: return Control::windowProc(m);
    }
}

const automation::ClassInfo& PopupWindow::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("PopupWindow");
        i.inherit(Control::commonMembers());
        return i;
    }();
    return info;
}

}  // namespace ui
