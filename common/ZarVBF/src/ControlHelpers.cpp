/*
 * Works on a caller's controls by late binding (selection, list rows, byte limits) and keeps track
 * of which window belongs to which. The two row searches share one scan and differ only in the
 * test they pass to it. The window functions share one map of owner handles: setOwnerWindow and
 * setParentWindow write it, and getParentWindow climbs through it by way of parentOf. Handles are
 * looked up again when used, so an owner that no longer exists counts as none.
 */
#include "ControlHelpers.h"
#include "KeepCallersError.h"

#include <map>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/TextBox.h"
#include "vb/Strings.h"

namespace ZarVBF {

using automation::Variant;

namespace {

// Owner relations between top-level windows (forms), by handle.
std::map<int32_t, int32_t>& owners() {
    static std::map<int32_t, int32_t> m;
    return m;
}

// The parent or owner of a window, as GetParent answers it; 0 for none.
int32_t parentOf(int32_t hWnd) {
    ui::Control* c = ui::app().windowFromHandle(hWnd);
    if (!c) return 0;
    if (dynamic_cast<ui::Form*>(c) == nullptr) {
        if (ui::Control* holder = c->container()) return holder->hWnd();
        return c->form() ? c->form()->hWnd() : 0;
    }
    auto it = owners().find(hWnd);
    return it != owners().end() && ui::app().windowFromHandle(it->second) ? it->second : 0;
}

// Stops at the first match, so later duplicates are not reached. Without a match and with
// selectControl set, the result is read back from the box: for 3 rows and fallback 0, ListIndex is
// set to 0 and whatever the box then reports is returned.
template <class Matches>
int32_t selectRow(automation::Object& lst, bool selectControl, int32_t fallback, Matches matches) {
    int32_t n = lst.get("ListCount").toLong();
    for (int32_t i = 0; i < n; ++i) {
        if (matches(i)) {
            if (selectControl) lst.let("ListIndex", Variant(i));
            return i;
        }
    }
    if (!selectControl) return -1;
    lst.let("ListIndex", Variant(n > 0 ? fallback : -1));
    return lst.get("ListIndex").toLong();
}

void limitInBytes(automation::Object& control) {
    if (auto* box = dynamic_cast<ui::TextBox*>(&control)) {
        box->setMaxLengthInBytes(true);
        return;
    }
    // The limit is read before the switch to bytes and written again after it, so the control
    // takes the same number under the new way of counting.
    int32_t limit = control.get("MaxLength").toLong();
    if (control.get("hWnd").toLong() == 0) return;
    control.let("MaxLengthInBytes", Variant(true));
    control.let("MaxLength", Variant(limit));
}

}  // namespace

void selectCtrl(automation::Object& ctl) {
    ctl.let("SelStart", Variant(0));
    ctl.let("SelLength", Variant(vb::Len(ctl.get("Text").toString())));
}

int32_t selectItemData(automation::Object& lst, int32_t data, bool selectControl, int32_t fallback) {
    return selectRow(lst, selectControl, fallback, [&](int32_t i) { return lst.get("ItemData", i).toLong() == data; });
}

int32_t selectItemName(automation::Object& lst, std::string_view name, bool selectControl, int32_t fallback) {
    return selectRow(lst, selectControl, fallback, [&](int32_t i) { return lst.get("List", i).toString() == name; });
}

bool isTextReadOnly(const automation::ObjectPtr& txt) {
    auto box = std::dynamic_pointer_cast<ui::TextBox>(txt);
    return box && box->className() == "TextBox" && box->locked();
}

void setMaxLength(automation::Object& form) {
    KeepCallersError keep;
    std::vector<automation::ObjectPtr> controls;
    try {
        if (auto* f = dynamic_cast<ui::Form*>(&form)) {
            for (const auto& c : f->controls()) controls.push_back(c);
        } else {
            automation::Object& all = automation::objectOf(form.get("Controls"));
            int32_t n = all.get("Count").toLong();
            for (int32_t i = 0; i < n; ++i) controls.push_back(all.get("Item", i).toObject());
        }
    } catch (const automation::AutomationError&) {
        // Not a form with controls: nothing to limit.
        automation::DropError(automation::Dropped::Probe);
    }
    // Each control has its own try block, so one that fails does not stop the rest. Controls
    // gathered before a failed enumeration are handled too.
    for (const auto& c : controls) {
        if (!c) continue;
        try {
            limitInBytes(*c);
        } catch (const automation::AutomationError&) {
            // A control without a limit or a window.
            automation::DropError(automation::Dropped::Probe);
        }
    }
}

int32_t getParentWindow(int32_t hWnd) {
    int32_t outer = 0;
    int32_t seen = 0;
    // Ends at 0, at the starting window or after 64 steps, so owners that form a ring cannot hang
    // it: with A owned by B and B by A, starting from A gives B.
    for (int32_t p = parentOf(hWnd); p != 0 && p != hWnd && seen < 64; p = parentOf(p), ++seen) outer = p;
    return outer;
}

void setOwnerWindow(int32_t hWndChild, int32_t hWndParent) {
    auto& a = ui::app();
    if (a.windowFromHandle(hWndChild) && a.windowFromHandle(hWndParent)) owners()[hWndChild] = hWndParent;
}

void setParentWindow(int32_t hWndChild, int32_t hWndParent) {
    auto& a = ui::app();
    ui::Control* child = a.windowFromHandle(hWndChild);
    ui::Control* parent = a.windowFromHandle(hWndParent);
    if (!child) return;
    // A parent handle that is no window, such as 0, dissolves the recorded relation.
    if (!parent) {
        owners().erase(hWndChild);
        return;
    }
    // A control moves only into a container on its own form and otherwise stays where it is; the
    // owner map is for forms.
    if (dynamic_cast<ui::Form*>(child) == nullptr) {
        if (parent->isContainer() && parent->form() == child->form()) child->setContainer(parent);
        return;
    }
    owners()[hWndChild] = hWndParent;
}

}  // namespace ZarVBF
