/*
 * Raises two events around the messages of a hooked window. hookWindow gives the control a Hook,
 * whose before and after build the argument arrays and raise the events through guarded, which
 * turns an automation error into a call of the error callback. The Hook knows its owner by a plain
 * pointer, so unhookWindow, which the destructor also runs, clears it before the owner goes.
 */
#include "QelSubClassLib/SubClass.h"

#include "automation/ClassInfo.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/MessageHook.h"

namespace QelSubClassLib {

using automation::Variant;

// What the window holds: a hook that reaches the subclasser only while it lives.
class SubClass::Hook : public ui::MessageHook {
public:
    explicit Hook(SubClass* owner) : owner_(owner) {}
    void release() { owner_ = nullptr; }

    void before(ui::WindowMessage& m, bool& run, int64_t& result) override {
        if (!owner_) return;
        // A handler may drop the last outside reference; this one keeps the subclasser alive until
        // the event is over.
        auto keep = owner_->shared_from_this();
        Variant args[] = {Variant(m.hWnd),
                          Variant(static_cast<int32_t>(m.msg)),
                          Variant(static_cast<int32_t>(m.wParam)),
                          Variant(static_cast<int32_t>(m.lParam)),
                          Variant(true),
                          Variant(int32_t{0})};
        // After a failed handler, run and result stay as they came, even if it had already set
        // bExecProc to False.
        if (!owner_->guarded([&] { owner_->events().raise("EnterWindowProc", args); })) return;
        if (!args[4].toBool()) {
            run = false;
            result = args[5].toLong();
        }
    }
    void after(const ui::WindowMessage& m) override {
        if (!owner_) return;
        auto keep = owner_->shared_from_this();
        Variant args[] = {Variant(m.hWnd), Variant(static_cast<int32_t>(m.msg)),
                          Variant(static_cast<int32_t>(m.wParam)), Variant(static_cast<int32_t>(m.lParam))};
        owner_->guarded([&] { owner_->events().raise("LeaveWindowProc", args); });
    }

private:
    SubClass* owner_;
};

SubClass::SubClass() = default;

SubClass::~SubClass() { unhookWindow(); }

bool SubClass::guarded(const std::function<void()>& raiseEvent) {
    try {
        raiseEvent();
        return true;
    } catch (const automation::AutomationError& e) {
        if (onError_) onError_({e.number(), e.source(), e.description()});
        return false;
    }
}

void SubClass::hookWindow(int32_t hWnd) {
    // Comes first, so a handle that is no window still ends the old hook and leaves hooked_ at 0.
    unhookWindow();
    ui::Control* c = ui::app().windowFromHandle(hWnd);
    if (!c) return;
    hooked_ = hWnd;
    hook_ = std::make_shared<Hook>(this);
    c->addMessageHook(hook_);
}

void SubClass::unhookWindow() {
    if (!hook_) return;
    hook_->release();
    // The control is looked up again by its handle, because it may be gone by now.
    if (ui::Control* c = ui::app().windowFromHandle(hooked_)) c->removeMessageHook(hook_);
    hook_.reset();
    hooked_ = 0;
}

const automation::ClassInfo& SubClass::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<SubClass>("SubClass", [](auto& c) {
        c.method("HookWindow", &SubClass::hookWindow);
        c.method("UnhookWindow", &SubClass::unhookWindow);
    });
    return info;
}

}  // namespace QelSubClassLib
