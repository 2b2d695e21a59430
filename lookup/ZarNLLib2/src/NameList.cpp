/*
 * Ties a popup list to an edit window: it keeps the data, fonts and options, hands them to the
 * form when the list opens, and turns the form's results into events. Messages reach the form
 * either through the hook that attach sets or through enterWindowProc and leaveWindowProc called
 * by the host, which stand aside while a hook exists. The window must exist and the data must have
 * rows before show or showLocation does anything.
 */
#include "ZarNLLib2/NameList.h"

#include "FUNS.h"
#include "QelSubClassLib/SubClass.h"
#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "frmNameList.h"
#include "ui/PopupWindow.h"
#include "ui/StdFont.h"

namespace ZARNLLIB_NAMESPACE {

using automation::Variant;

namespace {

// Gives null for a value that is no object or is an object of another class; ShowWindow copes with
// null fonts.
std::shared_ptr<ui::StdFont> fontOf(const Variant& v) {
    if (!v.isObject()) return nullptr;
    return std::dynamic_pointer_cast<ui::StdFont>(v.toObject());
}

// The second build ignores the errors of hooking the box and of the hook's
// calls: the list is an offer beside typing, which goes on without it.
template <class F>
void maybeIgnoringErrors(F&& f) {
    if constexpr (kEdition == Edition::Older) {
        try {
            f();
        } catch (const automation::AutomationError&) {
            automation::DropError(automation::Dropped::Convenience);
        }
    } else {
        f();
    }
}

}  // namespace

NameList::NameList() : data_(std::make_shared<Data>()), frm_(std::make_shared<frmNameList>()) {
    // The callback holds a bare pointer to this object, so the destructor clears it before closing
    // the form.
    frm_->onReturnName = [this](const std::string& id, const std::string& number, const std::string& name) {
        events().raiseValues("ReturnName", id, number, name);
    };
}

NameList::~NameList() {
    if (sub1_) sub1_->unhookWindow();
    frm_->onReturnName = nullptr;
    frm_->CloseList();
}

void NameList::setData(std::shared_ptr<Data> d) {
    // data_ must not become null, as open reads its row count unchecked. A list already open keeps
    // the data it was given until the next open.
    if (!d)
        automation::raise(automation::err::ObjectRequired, std::string(kLibraryName) + ".NameList", "Object required");
    data_ = std::move(d);
}

void NameList::attach(int32_t hWnd, Variant& font) {
    maybeIgnoringErrors([&] {
        // A second attach replaces the first hook, so one message is not handled twice.
        if (sub1_) sub1_->unhookWindow();
        auto sub = std::make_shared<QelSubClassLib::SubClass>();
        sub1_ = sub;
        objectWindow_ = hWnd;
        objectFont_ = font;
        std::weak_ptr<automation::Object> self = shared_from_this();
        sub->events().connect("EnterWindowProc", [this, self](std::span<Variant> a) {
            // The strong reference keeps this object alive through the call, even if a handler
            // lets go of the last one outside.
            auto keep = self.lock();
            if (!keep || !visible()) return;
            // a[0] to a[3] describe the message, a[4] says whether the window's own procedure is
            // to run, and a[5] carries the result back.
            bool exec = a[4].toBool();
            int32_t result = 0;
            maybeIgnoringErrors([&] {
                result = frm_->EnterWindowProc(a[0].toLong(), a[1].toLong(), a[2].toLong(), a[3].toLong(), exec);
            });
            a[4] = Variant(exec);
            a[5] = Variant(result);
        });
        sub->events().connect("LeaveWindowProc", [this, self](std::span<Variant> a) {
            auto keep = self.lock();
            if (!keep) return;
            maybeIgnoringErrors([&] { afterMessage(a[0].toLong(), a[1].toLong(), a[2].toLong(), a[3].toLong()); });
        });
        // Hooked last, with both handlers in place for the first message.
        sub->hookWindow(hWnd);
    });
}

void NameList::detach() {
    if (sub1_) sub1_->unhookWindow();
    // Without sub1_ the forwarding methods start to act again.
    sub1_.reset();
}

// Closes the list but leaves the hook in place, unlike detach.
void NameList::detach1() {
    try {
        frm_->CloseList();
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Cleanup);  // the list closes with its window
    }
}

void NameList::afterMessage(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    auto keep = shared_from_this();
    if (visible()) {
        frm_->LeaveWindowProc(hWnd, msg, wParam, lParam);
        // LeaveWindowProc resets SelChanged on entry, so this reads the outcome of the present
        // message alone.
        if (frm_->SelChanged) events().raise("SelChanged");
    }
    // Raised whether or not the list is open.
    if (msg == 258)
        events().raiseValues("KeyPressed", static_cast<int16_t>(wParam & 0xFFFF), FUNS::KeyShiftState(lParam));
}

int32_t NameList::enterWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam, bool& execProc) {
    execProc = true;
    if (hWnd == objectWindow_ && visible() && !sub1_) return frm_->EnterWindowProc(hWnd, msg, wParam, lParam, execProc);
    return 0;
}

void NameList::leaveWindowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    if (hWnd != objectWindow_ || sub1_) return;
    afterMessage(hWnd, msg, wParam, lParam);
    // NotLocate thus lasts no longer than the next forwarded message.
    notLocate_ = false;
}

bool NameList::onKeyDown(int16_t& keyCode, int16_t& shift) {
    // Acts only when the host has taken over the keys; otherwise the key message itself drives the
    // list, and Down would move two rows.
    if (visible() && noKeyDownKeyUp_) return frm_->OnKeyDown(keyCode, shift);
    return false;
}

bool NameList::onKeyUp(int16_t& keyCode, int16_t& shift) {
    if (!(visible() && noKeyDownKeyUp_)) return false;
    auto keep = shared_from_this();
    bool r = frm_->OnKeyUp(keyCode, shift);
    if (frm_->SelChanged) events().raise("SelChanged");
    return r;
}

void NameList::open(bool containing) {
    if (!FUNS::WindowExists(objectWindow_) || data_->rows() <= 0) return;
    // ShowWindow reads these fields while it lays out and searches, so they are set before it.
    frm_->m_bLocate = containing;
    frm_->data = data_;
    frm_->hWndEdit = objectWindow_;
    frm_->NoKeyDownKeyUp = noKeyDownKeyUp_;
    frm_->FontDisp = fontOf(font_);
    frm_->FontObject = fontOf(objectFont_);
    if (!containing) frm_->NotLocate = notLocate_;
    frm_->ShowWindow();
    // Recorded after ShowWindow, since the popup may be created there.
    shownWindow_ = frm_->hWnd();
}

void NameList::show() { open(false); }

void NameList::showLocation() { open(true); }

void NameList::hide() {
    if (visible()) frm_->CloseList();
}

bool NameList::visible() const {
    // hWnd() is 0 without a window, so the match with a nonzero shownWindow_ has to come before
    // popup() is used.
    return shownWindow_ != 0 && frm_->hWnd() == shownWindow_ && frm_->popup()->shown() && isOpenList(shownWindow_);
}

std::string NameList::getSelLeftString(int32_t hWnd, const Variant& includePoint) {
    // One edition gives the name characters left of the caret, the other the whole text.
    if constexpr (kEdition == Edition::Older)
        return frm_->GetLeftString(hWnd, includePoint.isMissing() ? false : includePoint.toBool());
    return FUNS::ReadWindowText(hWnd);
}

const automation::ClassInfo& NameList::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<NameList>("NameList", [](auto& c) {
        c.objectProperty("Font", &NameList::font, &NameList::setFont);
        c.objectProperty("ObjectFont", &NameList::objectFont, &NameList::setObjectFont);
        c.property("ObjectWindow", &NameList::objectWindow, &NameList::setObjectWindow);
        c.property("NoKeyDownKeyUp", &NameList::noKeyDownKeyUp, &NameList::setNoKeyDownKeyUp);
        c.objectProperty("Data", &NameList::data, &NameList::setData).asDefault();
        c.writeOnly("ReturnItemInfo", &NameList::setReturnItemInfo);
        c.method("Attach", &NameList::attach);
        c.method("Detach", &NameList::detach);
        if constexpr (kEdition == Edition::Older) c.method("Detach1", &NameList::detach1);
        c.method("EnterWindowProc", &NameList::enterWindowProc);
        c.method("GetSelLeftString", &NameList::getSelLeftString);
        c.method("Hide", &NameList::hide);
        c.method("LeaveWindowProc", &NameList::leaveWindowProc);
        c.method("OnKeyDown", &NameList::onKeyDown);
        c.method("OnKeyUp", &NameList::onKeyUp);
        c.method("Show", &NameList::show);
        c.method("ShowLocation", &NameList::showLocation);
        c.property("Visible", &NameList::visible);
        c.property("NotLocate", &NameList::notLocate, &NameList::setNotLocate);
    });
    return info;
}

}  // namespace ZARNLLIB_NAMESPACE
