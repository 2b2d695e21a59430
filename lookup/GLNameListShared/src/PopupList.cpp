/*
 * Drives the popup list object by member name through automation. Plain properties and calls go
 * straight to the list, while the row members fetch its Data object again on each call and so
 * follow a replaced store. Window messages and keys carry by-reference arguments, whose changed
 * values are copied back to the caller.
 */
#include "GLNameListShared/PopupList.h"

#include "GLNameListShared/FailureLog.h"
#include "automation/Error.h"

namespace glnamelist {

using automation::Variant;

PopupList::PopupList(std::string_view progId) : list_(automation::CreateObject(progId)) {}

automation::ObjectPtr PopupList::data() const { return list_->get("Data").toObject(); }

int32_t PopupList::objectWindow() const { return list_->get("ObjectWindow").toLong(); }

void PopupList::setObjectWindow(int32_t hWnd) { list_->let("ObjectWindow", hWnd); }

void PopupList::setFonts(const Variant& font) {
    // Fonts are objects, so both properties are assigned with Set rather than Let.
    list_->set("ObjectFont", font);
    list_->set("Font", font);
}

bool PopupList::noKeyDownKeyUp() const { return list_->get("NoKeyDownKeyUp").toBool(); }

void PopupList::setNoKeyDownKeyUp(bool v) { list_->let("NoKeyDownKeyUp", v); }

bool PopupList::visible() const { return list_->get("Visible").toBool(); }

void PopupList::setNotLocate(bool v) { list_->let("NotLocate", v); }

void PopupList::show() { list_->call("Show"); }

void PopupList::showLocation() { list_->call("ShowLocation"); }

void PopupList::hide() { list_->call("Hide"); }

void PopupList::detach1() { list_->call("Detach1"); }

std::string PopupList::getSelLeftString(int32_t hWnd, bool includePoint) const {
    return list_->call("GetSelLeftString", hWnd, includePoint).toString();
}

// The caller must pass at least five arguments; the sixth, the result, is filled only when
// present.
void PopupList::forwardEnterWindowProc(std::span<automation::Variant> args, std::string_view place) {
    try {
        bool execProc = args[4].toBool();
        // wParam and lParam are read as 64-bit values and cut to their low 32 bits, the width
        // enterWindowProc takes.
        int32_t result = enterWindowProc(args[0].toLong(), args[1].toLong(), static_cast<int32_t>(args[2].toLongLong()),
                                         static_cast<int32_t>(args[3].toLongLong()), execProc);
        args[4] = automation::Variant(execProc);
        if (args.size() > 5) args[5] = automation::Variant(result);
    } catch (const automation::AutomationError& e) {
        logFailure(place, e);
        // True lets the box's own procedure run; a result argument stays as it came in.
        args[4] = automation::Variant(true);
    }
}

int32_t PopupList::enterWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam, bool& execProc) {
    // The flag travels in a Variant so that the list can change it; if the call throws, the
    // caller's execProc is untouched.
    Variant exec(execProc);
    int32_t result = list_->call("EnterWindowProc", hWnd, msg, wParam, lParam, automation::byRef(exec)).toLong();
    execProc = exec.toBool();
    return result;
}

void PopupList::leaveWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    list_->call("LeaveWindowProc", hWnd, msg, wParam, lParam);
}

bool PopupList::onKeyDown(int16_t& keyCode, int16_t& shift) {
    // Both values go by reference, so the list can replace the key or the shift state; the caller
    // sees the changes only after the call has succeeded.
    Variant k(keyCode), s(shift);
    bool used = list_->call("OnKeyDown", automation::byRef(k), automation::byRef(s)).toBool();
    keyCode = k.toInteger();
    shift = s.toInteger();
    return used;
}

bool PopupList::onKeyUp(int16_t& keyCode, int16_t& shift) {
    Variant k(keyCode), s(shift);
    bool used = list_->call("OnKeyUp", automation::byRef(k), automation::byRef(s)).toBool();
    keyCode = k.toInteger();
    shift = s.toInteger();
    return used;
}

void PopupList::setUp(const Layout& layout) {
    // One Data object is fetched for the whole set-up, so the writes below reach the same store.
    auto d = data();
    d->let("Cols", layout.cols);
    d->let("BoundCol", layout.boundCol);
    // Without a value the store keeps the BoundCol2 it had.
    if (layout.boundCol2) d->let("BoundCol2", *layout.boundCol2);
    d->let("Rows", layout.rows);
}

void PopupList::setText(int32_t row, int32_t col, const std::string& text) {
    Variant args[] = {Variant(row), Variant(col), Variant(text)};  // the indices, then the value
    // Text is an indexed property, so the assignment goes by name with the whole argument array.
    data()->invokeByName("Text", automation::CallType::Let, args);
}

std::string PopupList::text(int32_t row, int32_t col) const { return data()->get("Text", row, col).toString(); }

void PopupList::setPicture(int32_t row, const Variant& picture) {
    Variant args[] = {Variant(row), picture};
    // The row index comes first, then the picture; Set because the value is an object.
    data()->invokeByName("Picture", automation::CallType::Set, args);
}

int32_t PopupList::rows() const { return data()->get("Rows").toLong(); }

void PopupList::sortRows() { data()->call("Sort"); }

}  // namespace glnamelist
